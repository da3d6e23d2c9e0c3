/*
 * Copies the state of a picture into the sprite's own fields, once on construction and then at
 * every update, so that drawing need not read the picture. The place is decided in steps, the
 * later ones changing or replacing the earlier: the picture's own position, the shift to the
 * screen centre, then the map's scroll. A picture with an empty name only hides the sprite and
 * leaves the other fields as they were.
 */
#include "render/sprite_picture.h"

#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "map/game_map.h"
#include "platform/texture.h"
#include "state/game_picture.h"
#include "state/game_switches.h"

namespace {

bool SwitchOn(int32_t id) { return Globals::game_switches && Globals::game_switches->get_Item(id); }

}  // namespace

Sprite_Picture::Sprite_Picture(const platform::Rectangle& viewport_, Game_Picture* p) {
  this->viewport = viewport_;
  picture = p;
  update();
}

void Sprite_Picture::update() {
  if (picture_name != picture->name) {
    picture_name = Vocab::localize(picture->name);
    if (!picture_name.empty()) bitmap = RPG::Cache::Picture(picture_name);
  }
  if (picture_name.empty()) {
    visible = false;
    return;
  }
  visible = true;
  // Halved in whole pixels: a texture 33 wide turns about x 16.
  origin = picture->origin != 0 && bitmap ? platform::Vector2(float(bitmap->Width() / 2), float(bitmap->Height() / 2))
                                          : platform::Vector2();
  x = int32_t(picture->x);
  y = int32_t(picture->y);
  if (SwitchOn(kCentredSwitch)) {
    x += Globals::screen_width / 2;
    y += Globals::screen_height / 2;
  }
  // Replaces both coordinates, so the picture's own position and the centre shift have no effect
  // here. For picture 5 this is switch 66.
  if (SwitchOn(kMapFixedSwitch + picture->number) && Globals::game_map) {
    const Game_Map& map = *Globals::game_map;
    x = map.camera_bounds.X * Game_Set::kTilePixels - map.display_x / 8;
    y = map.camera_bounds.Y * Game_Set::kTilePixels - map.display_y / 8;
  }
  z = picture->number + kBaseLevel;
  set_zoom_x(picture->zoom_x);
  set_zoom_y(picture->zoom_y);
  const auto opacity = uint8_t(picture->opacity);
  if (opacity != get_opacity()) set_opacity(opacity);
  blend_type = picture->blend_type;
  set_angle(int32_t(picture->angle));
  picture_tone = picture->tone;
}

void Sprite_Picture::dispose() { bitmap = nullptr; }
