/*
 * Lays copies of the texture in columns and rows, starting up to one texture size left of and
 * above the corner so that no gap shows there. The origin sets only that start, and the covered
 * area sets where the loops stop. Pieces that begin before the corner or reach past the far edge
 * are cut by shrinking source and destination together, which keeps the texture unscaled.
 */
#include "render/sprite_wrapped.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "map/game_map.h"
#include "platform/texture.h"
#include "state/game_temp.h"

using platform::Point;
using platform::Rectangle;

namespace {

// The first copy's corner lies this far up and left of the screen's: the origin wrapped into the
// texture.
int32_t Wrapped(float origin, int32_t size) {
  // The inner remainder keeps the origin's sign, so the size is added and the remainder taken
  // again: for size 100, -30 becomes 70 and 250 becomes 50.
  const float s = float(size);
  return int32_t(std::fmod(std::fmod(origin, s) + s, s));
}

}  // namespace

Sprite_Wrapped::Sprite_Wrapped(const Rectangle& viewport_) { Sprite_Wrapped::initialize(viewport_); }

void Sprite_Wrapped::initialize(const Rectangle& r) { viewport = r; }

Point Sprite_Wrapped::covered_area() {
  const Point screen(Globals::screen_width, Globals::screen_height);
  if (Globals::game_temp && Globals::game_temp->get_in_battle()) return screen;
  // Without a map, the size of a map without a record.
  const int32_t columns = Globals::game_map ? Globals::game_map->get_width() : 17;
  const int32_t rows = Globals::game_map ? Globals::game_map->get_height() : 13;
  return {std::min(screen.X, columns * Game_Set::kTilePixels), std::min(screen.Y, rows * Game_Set::kTilePixels)};
}

void Sprite_Wrapped::Draw(int32_t offset_x) {
  if (!visible || !bitmap || !Globals::sprite_batch) return;
  const int32_t w = bitmap->Width();
  const int32_t h = bitmap->Height();
  // A step of zero would keep the loops below from ending.
  if (w <= 0 || h <= 0) return;
  const int32_t fx = Wrapped(origin.X, w);
  const int32_t fy = Wrapped(origin.Y, h);
  const Point area = covered_area();
  const platform::Color colour = get_bitmapColor();
  const float depth = float(z) / kLevelsPerDepth;
  for (int32_t px = -fx; px < area.X; px += w) {
    const int32_t c = px + offset_x;
    if (c < 0) {
      destination_.X = offset_x;
      destination_.Width = source_.Width = c + w;
      source_.X = -c;
    } else {
      destination_.X = c;
      // With no offset, w 100, fx 30 and an area 240 wide, the columns start at -30, 70 and 170
      // and are 70, 100 and 70 wide.
      destination_.Width = source_.Width = px >= area.X - w ? area.X - px : w;
      source_.X = 0;
    }
    for (int32_t py = -fy; py < area.Y; py += h) {
      // Only the first row can start above the corner; its hidden top is skipped in the source.
      // The draw offset is horizontal, so rows ignore it.
      if (py < 0) {
        destination_.Y = 0;
        destination_.Height = source_.Height = py + h;
        source_.Y = -py;
      } else {
        destination_.Y = py;
        destination_.Height = source_.Height = py > area.Y - h ? area.Y - py : h;
        source_.Y = 0;
      }
      Globals::sprite_batch->Draw(bitmap.get(), destination_, source_, colour, angle, platform::Vector2(),
                                  platform::SpriteEffects_None, depth);
    }
  }
}
