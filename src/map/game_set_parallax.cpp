// The parallax behind a map: taken from the record, scrolled automatically when it loops, and
// otherwise moved with the view in proportion to how much larger than the screen it is.
#include "app/globals.h"
#include "data/rpg_map.h"
#include "map/game_set.h"
#include "platform/texture.h"

namespace {

// The parallax's horizontal rule measures against this width whatever the screen's.
constexpr int32_t kParallaxScreenWidth = 544;

// The parallax offset on one axis, in pixels.
int32_t parallax_offset(bool auto_scroll, bool map_loops, int32_t texture_size, int32_t screen_size, int32_t map_size,
                        int32_t parallax) {
  if (auto_scroll) return parallax / 16;
  if (map_loops) return 0;
  const int32_t extra = texture_size - screen_size;
  if (extra <= 0) return 0;
  const int32_t range = map_size * Game_Set::kTilePixels - screen_size;
  if (range <= 0) return 0;
  return static_cast<int32_t>((int64_t{extra} * parallax / range) / 8);
}

}  // namespace

void Game_Set::setup_parallax() {
  const RPG::Map* map = get_map();
  parallax_name = map ? map->parallax_name : std::string();
  parallax_loop_x = map && map->parallax_loop_x;
  parallax_loop_y = map && map->parallax_loop_y;
  parallax_sx = map ? map->parallax_sx : 0;
  parallax_sy = map ? map->parallax_sy : 0;
  parallax_x = parallax_y = 0;
}

void Game_Set::update_parallax() {
  if (parallax_loop_x) parallax_x += parallax_sx * 4;
  if (parallax_loop_y) parallax_y += parallax_sy * 4;
}

int32_t Game_Set::calc_parallax_x(const platform::Texture2D* texture) const {
  return texture ? calc_parallax_x(texture->Width()) : 0;
}

int32_t Game_Set::calc_parallax_y(const platform::Texture2D* texture) const {
  return texture ? calc_parallax_y(texture->Height()) : 0;
}

int32_t Game_Set::calc_parallax_x(int32_t texture_width) const {
  return parallax_offset(parallax_loop_x, get_loop_horizontal(), texture_width, kParallaxScreenWidth, get_width(),
                         parallax_x);
}

int32_t Game_Set::calc_parallax_y(int32_t texture_height) const {
  return parallax_offset(parallax_loop_y, get_loop_vertical(), texture_height, Globals::screen_height, get_height(),
                         parallax_y);
}
