#include "render/autolight_settings.h"

#include "data/xna_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

Autolight_Settings::Autolight_Settings(bool enabled, bool player_light, ObstacleGenMode obstacle_mode)
    : enabled(enabled), player_light(player_light), ambient_color(0, 0, 0, 255), obstacle_mode(obstacle_mode) {}

void Autolight_Settings::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteBoolean(enabled);
  writer.WriteBoolean(player_light);
  writer.WriteInt32(obstacle_mode);
  XnaExtensions::WriteColor(writer, light_color);
  XnaExtensions::WriteColor(writer, ambient_color);
  writer.WriteInt32(mode_flag);
}

void Autolight_Settings::binary_read(Common::BinaryReader& reader) {
  enabled = reader.ReadBoolean();
  player_light = reader.ReadBoolean();
  obstacle_mode = reader.ReadInt32();
  light_color = XnaExtensions::ReadColor(reader);
  ambient_color = XnaExtensions::ReadColor(reader);
  mode_flag = reader.ReadInt32();
}
