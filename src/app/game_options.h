#pragma once
// The player's options that travel with a saved game: music and sound volume, the window colours
// chosen from a fixed palette, the cursor, the difficulty, the stick sensitivity and full screen.
// Setting an option applies it at once: volumes to the sound manager, colours to the window
// statics, the difficulty to game variable 19, the sensitivity to the input dead zone. Two more
// options, the hidden overlay and the forced on-screen keyboard, are game switches.
//
// Stored form (37 bytes): font index, cursor index, music volume, sound volume, the four palette
// indices (font, border, upper and lower gradient), difficulty as 32-bit integers, then the
// full-screen flag as one byte. The colours are rebuilt from the indices by apply; the stick
// sensitivity is not stored and starts at 50 with every new instance.
#include <array>
#include <cstdint>
#include <string>

#include "platform/math_types.h"
#include "util/ibinarizable.h"

namespace Common {
class Log;
}

class Game_Options : public IBinarizable {
 public:
  static constexpr int32_t kPaletteSize = 145;
  // The only font index the game uses: the font of the language.
  static constexpr int32_t kFontIndex = 4;
  static constexpr int32_t kDifficultyVariable = 19;
  static constexpr int32_t kHiddenOverlaySwitch = 231;
  static constexpr int32_t kForceVKeyboardSwitch = 1022;
  static constexpr const char* kCursorPrefix = "cursor_";
  // A text colour less opaque than this cannot be read: the text colour falls back to white.
  static constexpr uint8_t kReadableAlpha = 128;

  // 0 white, 1 and 2 the default gradient, 3 black, 4 to 143 the named web colours in
  // alphabetical order without black, 144 yellow-green again.
  static const std::array<platform::Color, kPaletteSize> palette;
  // What the options menu shows for each palette entry.
  static const std::array<const char*, kPaletteSize> colour_names;
  static const std::array<const char*, 5> font_names;
  static const std::array<const char*, 6> cursor_names;

  Game_Options();

  int32_t get_FontIndex() const { return FontIndex; }
  int32_t get_CursorIndex() const { return CursorIndex; }
  int32_t get_MusicVolume() const { return MusicVolume; }
  int32_t get_SoundVolume() const { return SoundVolume; }
  platform::Color get_Border() const { return Border; }
  platform::Color get_Font() const { return Font; }
  platform::Color get_HiGradient() const { return HiGradient; }
  platform::Color get_LowGradient() const { return LowGradient; }
  platform::Color get_Borderc() const { return Border; }
  platform::Color get_Fontc() const { return Font; }
  platform::Color get_HiGradientc() const { return HiGradient; }
  platform::Color get_LowGradientc() const { return LowGradient; }
  int32_t get_FontColor() const { return FontColor; }
  int32_t get_BorderColor() const { return BorderColor; }
  int32_t get_HiGradientColor() const { return HiGradientColor; }
  int32_t get_LowGradientColor() const { return LowGradientColor; }
  int32_t get_Difficulty() const { return Difficulty; }
  bool get_Fullscreen() const { return Fullscreen; }
  int32_t get_StickSensibility() const { return StickSensibility; }

  void set_MusicVolume(int32_t v);
  void set_SoundVolume(int32_t v);
  // Palette colours. An index outside the palette is clamped to it (and logged), so a damaged
  // record cannot stop a save from loading. A text colour too transparent to read (as older games
  // could store) becomes white, and is logged too.
  void set_FontColor(int32_t i);
  void set_BorderColor(int32_t i);
  void set_HiGradientColor(int32_t i);
  void set_LowGradientColor(int32_t i);
  void set_Font(platform::Color c);
  void set_Border(platform::Color c);
  void set_HiGradient(platform::Color c);
  void set_LowGradient(platform::Color c);
  void set_Difficulty(int32_t d);
  // Leaving full screen switches to a window at once.
  void set_Fullscreen(bool b);
  // The dead zone becomes (100 - v) / 100.
  void set_StickSensibility(int32_t v);
  // Always the language's font: the argument is not used.
  void set_FontIndex(int32_t);
  void set_CursorIndex(int32_t i) { CursorIndex = i; }

  // Game switch 231: false without a game. The setters do nothing without a game.
  static bool get_HiddenOverlay();
  static void set_HiddenOverlay(bool value);
  // Game switch 1022: true without a game, false while the switch was never written.
  static bool get_ForceVKeyboard();
  static void set_ForceVKeyboard(bool value);

  // Applies every option (after a save was read).
  void apply();
  void applyVolumes();
  // The defaults again, except that the game goes windowed.
  void Reset();

  std::string fontName() const;
  std::string cursor_name() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // Where clamped palette indices are reported (none: not reported).
  static void set_log(Common::Log* log) { log_ = log; }

 private:
  // The index within the palette; a clamped index is logged.
  static int32_t PaletteIndex(int32_t i);
  // The hub's font and windowed mode; nothing before the graphics device exists.
  static void LoadFont();
  static void GoWindowed();

  int32_t FontIndex = kFontIndex;
  int32_t CursorIndex = 0;
  int32_t MusicVolume = 70;
  int32_t SoundVolume = 90;
  platform::Color Border = platform::Color::White();
  platform::Color Font = platform::Color::White();
  platform::Color HiGradient{64, 127, 192, 255};
  platform::Color LowGradient{0, 1, 128, 255};
  int32_t FontColor = 0;
  int32_t BorderColor = 0;
  int32_t HiGradientColor = 1;
  int32_t LowGradientColor = 2;
  int32_t Difficulty = 0;
  bool Fullscreen = true;
  int32_t StickSensibility = 50;

  static Common::Log* log_;
};
