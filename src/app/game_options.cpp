/*
 * Couples stored options with the global state they drive. The volume and difficulty setters keep
 * the value even when their target does not exist yet, and apply sends the fields through again
 * later. Loading relies on this: binary_read only fills fields, and apply must follow before the
 * game shows them. A colour is held twice, as the palette index that is saved and as the colour
 * looked up from it.
 */
#include "app/game_options.h"

#include <algorithm>

#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "ui/window.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/log.h"

Common::Log* Game_Options::log_ = nullptr;

const std::array<const char*, 5> Game_Options::font_names = {"body", "small", "title", "body", "body"};
const std::array<const char*, 6> Game_Options::cursor_names = {"arrow", "hand", "star", "dot", "sword", "ring"};

Game_Options::Game_Options() = default;

// Limits the index to 0 to 144, so 200 gives 144 and -3 gives 0. The colour setters index the
// palette with the result without a further check.
int32_t Game_Options::PaletteIndex(int32_t i) {
  const int32_t clamped = std::clamp(i, 0, kPaletteSize - 1);
  if (clamped != i && log_)
    log_->error("window colour " + std::to_string(i) + " is not in the palette; " + std::to_string(clamped) +
                " is used instead");
  return clamped;
}

void Game_Options::LoadFont() {
  if (Globals::graphics_device) Globals::LoadFont(false);
}

void Game_Options::GoWindowed() {
  if (Globals::graphics_device) Globals::goWindowed();
}

void Game_Options::set_MusicVolume(int32_t v) {
  if (Globals::sound_manager) Globals::sound_manager->set_MusicVolume_100(v);
  MusicVolume = v;
}

void Game_Options::set_SoundVolume(int32_t v) {
  if (Globals::sound_manager) Globals::sound_manager->set_SoundVolume_100(v);
  SoundVolume = v;
}

// The index is clamped before its alpha is looked up. The fallback changes FontColor itself, so
// the next save stores 0 and not the unreadable choice.
void Game_Options::set_FontColor(int32_t i) {
  FontColor = PaletteIndex(i);
  if (palette[size_t(FontColor)].A < kReadableAlpha) {
    if (log_)
      log_->error("text colour " + std::to_string(FontColor) + " cannot be read; white is used instead");
    FontColor = 0;
  }
  set_Font(palette[size_t(FontColor)]);
}

void Game_Options::set_BorderColor(int32_t i) {
  BorderColor = PaletteIndex(i);
  set_Border(palette[size_t(BorderColor)]);
}

void Game_Options::set_HiGradientColor(int32_t i) {
  HiGradientColor = PaletteIndex(i);
  set_HiGradient(palette[size_t(HiGradientColor)]);
}

void Game_Options::set_LowGradientColor(int32_t i) {
  LowGradientColor = PaletteIndex(i);
  set_LowGradient(palette[size_t(LowGradientColor)]);
}

// Changes the colour but not FontColor. Only the index is saved, so a colour set here directly
// lasts until set_FontColor or apply runs; the other three colours work the same way.
void Game_Options::set_Font(platform::Color c) {
  Font = c;
  Window::set_normalFontColor(c);
}

void Game_Options::set_Border(platform::Color c) {
  Border = c;
  Window::border_default_color = c;
}

// The window static takes the new colour before the gradient is remade; in the other order the
// remake would run while the old colour was still set.
void Game_Options::set_HiGradient(platform::Color c) {
  HiGradient = c;
  Window::gradient_high_color = c;
  Window::RemakeGradient(false);
}

void Game_Options::set_LowGradient(platform::Color c) {
  LowGradient = c;
  Window::gradient_low_color = c;
  Window::RemakeGradient(false);
}

void Game_Options::set_Difficulty(int32_t d) {
  Difficulty = d;
  if (Globals::game_variables) Globals::game_variables->set_Item(kDifficultyVariable, d);
}

// Only leaving full screen acts at once; true is merely recorded here.
void Game_Options::set_Fullscreen(bool b) {
  if (!b) GoWindowed();
  Fullscreen = b;
}

void Game_Options::set_StickSensibility(int32_t v) {
  StickSensibility = v;
  // A sensitivity of 100 gives a dead zone of 0, 50 gives 0.5 and 0 gives 1. The value is not
  // clamped, so 120 would give -0.2.
  InputHelper::deadZone = float(100 - v) / 100.0f;
}

void Game_Options::set_FontIndex(int32_t) {
  FontIndex = kFontIndex;
  LoadFont();
}

bool Game_Options::get_HiddenOverlay() {
  return Globals::game_switches && Globals::game_switches->get_Item(kHiddenOverlaySwitch);
}

void Game_Options::set_HiddenOverlay(bool value) {
  if (Globals::game_switches) Globals::game_switches->set_Item(kHiddenOverlaySwitch, value);
}

bool Game_Options::get_ForceVKeyboard() {
  return !Globals::game_switches || Globals::game_switches->get_Item(kForceVKeyboardSwitch);
}

void Game_Options::set_ForceVKeyboard(bool value) {
  if (Globals::game_switches) Globals::game_switches->set_Item(kForceVKeyboardSwitch, value);
}

void Game_Options::applyVolumes() {
  set_MusicVolume(MusicVolume);
  set_SoundVolume(SoundVolume);
}

// Goes through the setters instead of copying fields, so palette indices that came unchecked from
// a save are clamped here and an unreadable text colour is replaced.
void Game_Options::apply() {
  applyVolumes();
  set_FontColor(FontColor);
  set_BorderColor(BorderColor);
  set_HiGradientColor(HiGradientColor);
  set_LowGradientColor(LowGradientColor);
  set_Difficulty(Difficulty);
  FontIndex = kFontIndex;
  LoadFont();
  if (!Fullscreen) GoWindowed();
  set_StickSensibility(StickSensibility);
}

void Game_Options::Reset() {
  set_MusicVolume(70);
  set_SoundVolume(90);
  set_BorderColor(0);
  set_FontColor(0);
  set_HiGradientColor(1);
  set_LowGradientColor(2);
  set_Difficulty(0);
  FontIndex = kFontIndex;
  LoadFont();
  GoWindowed();
  Fullscreen = false;
  CursorIndex = 0;
  StickSensibility = 50;
}

// The clamp keeps the lookup inside the five names whatever FontIndex holds; the fixed index 4
// gives "body".
std::string Game_Options::fontName() const { return font_names[size_t(std::clamp(FontIndex, 0, 4))]; }

std::string Game_Options::cursor_name() const {
  return std::string(kCursorPrefix) + cursor_names[size_t(std::clamp(CursorIndex, 0, 5))];
}

void Game_Options::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t v : {FontIndex, CursorIndex, MusicVolume, SoundVolume, FontColor, BorderColor, HiGradientColor,
                    LowGradientColor, Difficulty})
    writer.WriteInt32(v);
  writer.WriteBoolean(Fullscreen);
}

// Takes the fields in exactly the order binary_write puts them, since nothing in the data names
// them; a change to one list needs the same change in the other.
void Game_Options::binary_read(Common::BinaryReader& reader) {
  for (int32_t* v : {&FontIndex, &CursorIndex, &MusicVolume, &SoundVolume, &FontColor, &BorderColor,
                     &HiGradientColor, &LowGradientColor, &Difficulty})
    *v = reader.ReadInt32();
  Fullscreen = reader.ReadBoolean();
  // The stored font index had to be read to reach the values behind it, but the fixed one replaces
  // it.
  FontIndex = kFontIndex;
}
