// The map scene's drawing: the map through its sprite set, then the fade, flash, pause overlay,
// timer, floating numbers, additive sprites and the battle transition over it.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/mc.h"
#include "data/my_tone.h"
#include "map/game_map.h"
#include "platform/graphics_device.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/sprite.h"
#include "render/spriteset_map.h"
#include "state/game_screen.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "ui/scene_map.h"
#include "ui/window_action.h"
#include "ui/window_base.h"
#include "util/ext_xna.h"

using platform::Color;
using platform::SpriteSortMode;

namespace {

constexpr float kTimerScale = 1.5f;
constexpr int32_t kTimerMargin = 14;
constexpr float kTimerShadowDepth = 0.99f;
constexpr float kTimerDepth = 1.0f;
constexpr int32_t kVersionRowHeight = 24;
constexpr int32_t kVersionRowWidth = 532;
constexpr int32_t kVersionLeft = 6;
// The rows stand at the foot of the menu area: its top corners hold the pause and corner buttons.
constexpr int32_t kVersionRowStep = 26;
constexpr int32_t kVersionBottom = 416 - 6;

// 255 is full brightness, also assumed when there is no graphics manager; draw darkens the map by
// whatever is missing from it.
uint8_t Brightness() { return static_cast<uint8_t>(Globals::graphics ? Globals::graphics->fadeAmount() : 255); }

// The local date and time in full, or the short day and month.
std::string LocalTime(bool short_date) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  const size_t length = short_date ? std::strftime(text, sizeof text, "%d.%m.", &local)
                                   : std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // strftime returns 0 when the text does not fit and then leaves the buffer unspecified, so an
  // empty string is returned instead.
  return length ? text : "";
}

std::string ZoneText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The format always writes a sign and at least two digits of whole hours: an offset of 7200
  // seconds gives "UTC+02", and -18000 gives "UTC-05".
  std::snprintf(text, sizeof text, "UTC%+03ld", local.tm_gmtoff / 3600);
  return text;
}

}  // namespace

// The shake is cut to whole pixels, and is 0 without a map or screen. draw and DrawAdditive both
// use it, so the two passes move together.
int32_t Scene_Map::shake_offset() {
  return Globals::game_map && Globals::game_map->screen ? static_cast<int32_t>(Globals::game_map->screen->shake) : 0;
}

// Sets the global tint for the coming frame from the screen's tone; the default tone means plain
// white. It runs ahead of draw, so the sprite set's own preparation already finds the new tint.
void Scene_Map::pre_draw() {
  const Game_Screen* screen = Globals::game_map ? Globals::game_map->screen.get() : nullptr;
  if (!screen || screen->tone.isDefault()) {
    Globals::screen_tint = Color::White();
  } else {
    const std::array<float, 4> tint = screen->tone.toAlphaMultiplyColor();
    const float b = static_cast<float>(Brightness()) / 255.0f;
    // Brightness scales the three colour parts only; the tint's alpha is passed on as it is.
    Globals::screen_tint = Color::FromFloats(tint[0] * b, tint[1] * b, tint[2] * b, tint[3]);
  }
  if (spriteset && spriteset->tilemap) spriteset->pre_draw();
}

// Draws from back to front: the parallax, then the sprite set, then a black layer for the fade.
void Scene_Map::draw() {
  if (!Globals::sprite_batch || !spriteset) return;
  if (spriteset->get_has_parallax()) spriteset->DrawParallax(false);
  // FrontToBack sorts by layer depth, so within this batch the depth of a sprite decides what
  // covers what, not the order of the calls.
  Globals::SpriteBatchBegin(DrawContext::Map, SpriteSortMode::FrontToBack);
  spriteset->draw(shake_offset());
  Globals::sprite_batch->End();
  const uint8_t b = Brightness();
  if (b == 255) return;
  Globals::SpriteBatchBegin(DrawContext::Map, SpriteSortMode::Deferred);
  // The black layer's alpha is the missing brightness: at b = 55 it is 200. The rectangle reaches
  // one pixel past the 544 x 416 screen on each side, so no edge stays lit.
  draw_overlay(Color(0, 0, 0, static_cast<uint8_t>(255 - b)), platform::Rectangle(-1, -1, 546, 418));
  Globals::sprite_batch->End();
}

// Recolours the shared one-pixel texture and stretches it over the rectangle. The caller must have
// a batch open. Use it once per batch: a deferred batch draws at End, so a second colour could
// also change the first rectangle.
void Scene_Map::draw_overlay(Color colour, const platform::Rectangle& destination) {
  if (!overlay_texture) return;
  overlay_texture->SetData(&colour, 1);
  Globals::sprite_batch->Draw(overlay_texture.get(), destination, Color::White());
}

// Adds the layers over the finished map, and the order of the blocks is the order of stacking.
// Each block closes its batch before the next one starts, because blend state and draw context are
// fixed when a batch begins.
void Scene_Map::post_draw() {
  if (!Globals::sprite_batch) return;
  const Game_Screen* screen = Globals::game_map ? Globals::game_map->screen.get() : nullptr;
  if (screen && screen->flash_color.alpha > 0) {
    Globals::SpriteBatchBegin(DrawContext::Map, SpriteSortMode::Deferred, platform::BlendState::Additive());
    const RPG::MyColor& flash = screen->flash_color;
    const platform::Viewport& view = Globals::graphics_device->GetViewport();
    // Brings the flash's parts from 0..255 down to 0..1, then multiplies the colour by its alpha.
    // Full red at alpha 51 becomes a red of about 51, so a fading flash adds less and less light.
    draw_overlay(Ext_Xna::preMultiplied(Color::FromFloats(flash.red / 255, flash.green / 255, flash.blue / 255,
                                                          flash.alpha / 255)),
                 platform::Rectangle(view.X, view.Y, view.Width, view.Height));
    Globals::sprite_batch->End();
  }
  // Both tests are needed: the pause menu is dereferenced below to place the version rows.
  if (get_paused() && get_pause_menu()) {
    Globals::SpriteBatchBegin(DrawContext::Map, SpriteSortMode::Deferred);
    drawDarkOverlay();
    DrawVersion(*get_pause_menu());
    Globals::sprite_batch->End();
  }
  // Runs with no batch open, and before the timer and floating numbers, which therefore lie over
  // what the base class draws.
  Scene_Base::post_draw();
  Globals::SpriteBatchBegin(DrawContext::Menu, SpriteSortMode::Deferred);
  const bool timer_hidden = Globals::game_switches && Globals::game_switches->get_Item(kHideTimerSwitch);
  if (Globals::game_system && Globals::game_system->timer_shown() && !timer_hidden) DrawTimer();
  for (const auto& message : gameplay_messages) message->Draw();
  Globals::sprite_batch->End();
  // Needs additive blending, so it waits until the menu batch has ended and opens its own.
  DrawAdditive();
  // Last, so that the sliding halves cover everything else, the timer included.
  if (battle_transition_running) drawBattleTransition();
}

// Formats minutes and seconds with at least two digits each: 65 gives "01:05" and 600 gives
// "10:00". Minutes are not wrapped into hours, so 6000 gives "100:00".
std::string Scene_Map::timer_text(int32_t seconds) {
  return std::string(seconds < 600 ? kTimerPad : "") + std::to_string(seconds / 60) + kTimerSeparator +
         (seconds % 60 < 10 ? kTimerPad : "") + std::to_string(seconds % 60);
}

void Scene_Map::DrawTimer() {
  const int32_t frame_rate = Globals::graphics ? Globals::graphics->frame_rate : 60;
  // The zero test guards the division below, and the text cannot be measured without the first
  // font.
  if (frame_rate == 0 || Globals::fonts.empty() || !Globals::fonts[0]) return;
  // The timer counts frames: 3900 at 60 frames a second is 65 seconds, shown as "01:05".
  const std::string text = timer_text(Globals::game_system->timer / frame_rate);
  const platform::SpriteFont* font = Globals::fonts[0].get();
  // Aligns the text to the right by its scaled width: a text measuring 60 takes 90 pixels, so x =
  // 544 - 90 - 14 = 440.
  const float x = 544 - font->MeasureString(text).X * kTimerScale - kTimerMargin;
  // The shadow goes first because the deferred batch draws in call order. The white copy then
  // lands over it, two pixels up and to the left.
  Globals::sprite_batch->DrawString(font, text, {x, float(kTimerMargin)}, Color::Black(), 0, {}, kTimerScale,
                                    platform::SpriteEffects_None, kTimerShadowDepth);
  Globals::sprite_batch->DrawString(font, text, {x - 2, float(kTimerMargin - 2)}, Color::White(), 0, {}, kTimerScale,
                                    platform::SpriteEffects_None, kTimerDepth);
}

void Scene_Map::DrawVersion(Window_Base& w) {
  // Screen positions into the window's coordinates.
  const platform::Rectangle& at = w.home_rect;
  const auto row = [&w, &at](int32_t y, int32_t width, const std::string& text, int32_t align) {
    // Subtracting the window's origin cancels its position, so the rows stay at the same place on
    // the screen wherever the pause menu stands.
    w.draw_text_now(kVersionLeft - at.X, y - at.Y, width, kVersionRowHeight, text, align);
  };
  // The block grows upwards from a fixed foot: two rows start at 410 - 52 = 358, three at 410 - 78
  // = 332, and the last row is at 384 either way.
  const int32_t top = kVersionBottom - (developer_mode ? 3 : 2) * kVersionRowStep;
  // Three texts share this row at full width and differ only in their alignment value, so a long
  // version text could run into the time.
  row(top, kVersionRowWidth, Globals::version_string, 0);
  row(top, kVersionRowWidth, LocalTime(false), 1);
  row(top, kVersionRowWidth, LocalTime(true), 2);
  row(top + kVersionRowStep, kVersionRowWidth, Globals::data_version_text, 0);
  row(top + kVersionRowStep, kVersionRowWidth, ZoneText(), 2);
  if (developer_mode) row(top + 2 * kVersionRowStep, kVersionRowWidth, kDeveloperText, 0);
}

void Scene_Map::DrawAdditive() {
  // Avoids opening a batch and changing the blend state for nothing.
  if (Globals::additive_sprites.empty()) return;
  Globals::SpriteBatchBegin(DrawContext::Map, SpriteSortMode::Deferred, platform::BlendState::Additive());
  Sprite::DrawAdditiveSprites(shake_offset());
  Globals::sprite_batch->End();
}

void Scene_Map::drawBattleTransition() {
  // The transition can be running without its picture; then nothing is drawn for it.
  if (!battle_transition_texture) return;
  Globals::SpriteBatchBegin(DrawContext::Map, SpriteSortMode::Deferred);
  const platform::Texture2D* texture = battle_transition_texture.get();
  Globals::sprite_batch->Draw(texture, left_half_position, Color::White());
  // The right half is the same picture mirrored, so one texture serves both sides.
  Globals::sprite_batch->Draw(texture, right_half_position, std::nullopt, Color::White(), 0, {}, 1.0f,
                              platform::FlipHorizontally, 0);
  Globals::sprite_batch->End();
}

// Draws the bare map into the given target: no fade, flash, timer or floating numbers. The target
// is cleared to black first, so nothing from earlier use shows through.
void Scene_Map::saveScreenTo(platform::RenderTarget2D* target) {
  if (!Globals::sprite_batch || !Globals::graphics || !spriteset) return;
  Globals::graphics->SetRenderTarget(target);
  Globals::graphics_device->Clear(Color::Black());
  spriteset->DrawParallax(false);
  Globals::SpriteBatchBegin(DrawContext::Screen, SpriteSortMode::FrontToBack);
  // A shake of 0 keeps the saved picture at its resting position even while the screen shakes.
  spriteset->draw(0);
  Globals::sprite_batch->End();
  // Must follow the last draw: without it, later drawing would still go into the saved picture.
  Globals::graphics->SetRenderTarget(nullptr);
}
