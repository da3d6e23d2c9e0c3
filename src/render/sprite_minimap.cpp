/*
 * Turns the player's tile and a list of pins into a scrolling window on one large texture. The
 * update step handles only the toggle and the slide, while drawing works out the window's corner
 * afresh from the player's position and places the markers relative to it. Pins stay in tiles
 * until then, so they need no change when the window scrolls.
 */
#include "render/sprite_minimap.h"

#include <algorithm>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "platform/texture.h"
#include "state/game_temp.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;
using platform::Vector2;

namespace {

// The window's margins around the player, in tiles.
constexpr int32_t kMarginX = 64;
// Half the window in tiles: 192 pixels / 2 per tile / 2 = 48, and 256 / 2 / 2 = 64 across. Both
// must follow a change of the window's size.
constexpr int32_t kMarginY = 48;
// Pins this close to the window's bottom are left out.
constexpr int32_t kPinBottom = 182;
// Markers are 8 x 8, drawn about their centre.
constexpr float kMarkerHalf = 4;
constexpr float kSlideStep = 0.1f;
constexpr float kWindowDepth = 0.95f;
constexpr float kMarkerDepth = 0.96f;
constexpr Color kSilver{192, 192, 192, 255};

// What the player may do with the minimap now: not while boarding, talking or running an event.
bool CanToggle() {
  // A missing player blocks the toggle, while a missing message or interpreter counts as idle.
  if (!Globals::game_player || !Globals::game_player->get_minimap_can_open()) return false;
  if (Globals::game_message && Globals::game_message->get_busy()) return false;
  return !(Globals::game_map && Globals::game_map->interpreter && Globals::game_map->interpreter->running());
}

}  // namespace

Sprite_Minimap::Sprite_Minimap() {
  map_bitmap = RPG::Cache::System(kMapTexture);
  player_bitmap = RPG::Cache::System(kPlayerTexture);
  marker_bitmap = RPG::Cache::System(kMarkerTexture);
  z = 180;
}

void Sprite_Minimap::add_pin(int32_t px, int32_t py) { markers.emplace_back(float(px), float(py)); }

void Sprite_Minimap::update() {
  if (CanToggle() && Globals::input && Globals::input->click(Command::ACCEPT)) shown = !shown;
  // The slide goes on while toggling is blocked, and a toggle halfway turns it back from where it
  // stands.
  alpha = std::clamp(alpha + (shown ? kSlideStep : -kSlideStep), 0.0f, 1.0f);
}

Point Sprite_Minimap::window_corner(int32_t px, int32_t py) const {
  const int32_t w = map_bitmap ? map_bitmap->Width() : 0;
  const int32_t h = map_bitmap ? map_bitmap->Height() : 0;
  // With a texture 512 wide, px 200 is cut to 192 and gives corner 256, so the window ends exactly
  // at the texture's edge. Near the left, px 30 gives -68, which is raised to 0 below.
  const int32_t sx = 2 * (std::min(px, w / 2 - kMarginX) - kMarginX);
  const int32_t sy = 2 * (std::min(py, h / 2 - kMarginY) - kMarginY);
  return {std::max(sx, 0), std::max(sy, 0)};
}

void Sprite_Minimap::Draw(int32_t) {
  if (alpha <= 0 || !Globals::sprite_batch || !Globals::game_map || !Globals::game_player) return;
  if ((Globals::game_temp && Globals::game_temp->get_in_battle()) || Globals::game_map->map_id != kMapId) return;
  MySpriteBatch& batch = *Globals::sprite_batch;
  // Cut to whole pixels: alpha 0.5 puts the window at -96, half of it above the screen.
  const float top = float(int32_t((alpha - 1) * float(kWindowHeight)));
  const int32_t px = Globals::game_player->x;
  const int32_t py = Globals::game_player->y;
  const Point corner = window_corner(px, py);
  const auto none = platform::SpriteEffects_None;
  batch.Draw(map_bitmap.get(), Vector2(0, top), Rectangle(corner.X, corner.Y, kWindowWidth, kWindowHeight),
             Color::White(), 0, Vector2(), 1, none, kWindowDepth);
  const Vector2 player(float(2 * px - corner.X) - kMarkerHalf, top + float(2 * py - corner.Y) - kMarkerHalf);
  batch.Draw(player_bitmap.get(), player, std::nullopt, Color::Red(), 0, Vector2(), 1, none, kMarkerDepth);
  for (const Vector2& pin : markers) {
    const float mx = 2 * pin.X - float(corner.X);
    const float my = 2 * pin.Y - float(corner.Y);
    // Only the right and bottom need a test: the window starts at x 0 and no lower than y 0, so
    // pins left of it or above it get negative coordinates.
    if (mx >= kWindowWidth || my >= kPinBottom) continue;
    batch.Draw(marker_bitmap.get(), Vector2(mx - kMarkerHalf, top + my - kMarkerHalf), std::nullopt, kSilver, 0,
               Vector2(), 1, none, kMarkerDepth);
  }
}

void Sprite_Minimap::dispose() {
  map_bitmap = nullptr;
  player_bitmap = nullptr;
  marker_bitmap = nullptr;
  bitmap = nullptr;
  markers.clear();
}
