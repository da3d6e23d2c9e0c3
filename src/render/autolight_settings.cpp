/*
 * Holds the light settings and stores them as a plain sequence of fields, without tags or a
 * version.
 */
#include "render/autolight_settings.h"

#include "data/xna_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

// Ambient starts as opaque black, while light_color and mode_flag keep their zero defaults.
Autolight_Settings::Autolight_Settings(bool enabled_, bool player_light_, ObstacleGenMode obstacle_mode_)
    : enabled(enabled_), player_light(player_light_), ambient_color(0, 0, 0, 255), obstacle_mode(obstacle_mode_) {}

void Autolight_Settings::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteBoolean(enabled);
  writer.WriteBoolean(player_light);
  writer.WriteInt32(obstacle_mode);
  XnaExtensions::WriteColor(writer, light_color);
  XnaExtensions::WriteColor(writer, ambient_color);
  writer.WriteInt32(mode_flag);
}

// Must read in exactly the order binary_write uses; a field out of step shifts those after it.
void Autolight_Settings::binary_read(Common::BinaryReader& reader) {
  enabled = reader.ReadBoolean();
  player_light = reader.ReadBoolean();
  obstacle_mode = reader.ReadInt32();
  light_color = XnaExtensions::ReadColor(reader);
  ambient_color = XnaExtensions::ReadColor(reader);
  mode_flag = reader.ReadInt32();
}
