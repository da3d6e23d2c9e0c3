/*
 * Checks the game options from three sides: the binary record they are saved in, the places their
 * values are passed on to, and the palette that the colour indices point into. Loading takes two
 * calls, binary_read to fill an instance and then apply() to correct unusable colour indices and
 * hand the values to the windows, the sound manager and the input. Those targets are shared static
 * state, so the fixture creates what the setters need and clears it afterwards.
 */
#include "app/game_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/input_helper.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "harness/headless.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "ui/window.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/log.h"
#include "util/memory_stream.h"

namespace {

using platform::Color;

// A log that keeps its lines in memory.
class LinesLog : public Common::Log {
 public:
  explicit LinesLog(FileManager& storage) : Common::Log(storage, "options.log", false) {}
  // The category is dropped, so the tests can check only how many messages came and what they say.
  void log(const std::string& text, Category) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

class GameOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RPG::Preferences::SetToDefault();
    Globals::sound_manager = std::make_shared<RPG::SoundManager>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_switches = std::make_shared<Game_Switches>();
  }
  void TearDown() override {
    // The log is a local variable of the test body and is already destroyed here, so the pointer
    // to it has to go before the resets run.
    Game_Options::set_log(nullptr);
    Globals::Reset();
    Window::Reset();
    InputHelper::ResetStatics();
    RPG::Preferences::Reset();
  }

  // Goes through the real binary_write, so the byte positions used in the tests are those of a
  // saved game.
  static std::vector<uint8_t> Bytes(const Game_Options& options) {
    Common::MemoryStream memory;
    Common::BinaryWriter writer(memory);
    options.binary_write(writer);
    return memory.ToArray();
  }
  static void Read(Game_Options& options, const std::vector<uint8_t>& bytes) {
    Common::MemoryStream memory(bytes);
    Common::BinaryReader reader(memory);
    options.binary_read(reader);
  }
};

TEST_F(GameOptionsTest, TheRecordIsThirtySevenBytesAndAlwaysKeepsFontFour) {
  Game_Options options;
  options.set_MusicVolume(20);
  options.set_CursorIndex(3);
  options.set_BorderColor(40);
  options.set_Difficulty(2);
  options.set_Fullscreen(true);
  std::vector<uint8_t> bytes = Bytes(options);
  ASSERT_EQ(bytes.size(), 37u);
  EXPECT_EQ(bytes[0], 4);
  bytes[0] = 2;  // a stored font index other than 4
  Game_Options copy;
  Read(copy, bytes);
  EXPECT_EQ(copy.get_FontIndex(), 4);
  EXPECT_EQ(copy.get_MusicVolume(), 20);
  EXPECT_EQ(copy.get_BorderColor(), 40);
  EXPECT_EQ(copy.get_Difficulty(), 2);
  EXPECT_EQ(copy.get_CursorIndex(), 3);
  EXPECT_EQ(copy.cursor_name(), "cursor_dot");
  // The copy writes font 4 again, so the changed byte is put back before the comparison. The other
  // 36 bytes must come through reading and writing unchanged.
  bytes[0] = 4;
  EXPECT_EQ(Bytes(copy), bytes);
}

TEST_F(GameOptionsTest, SettersReachTheSoundManagerWindowsVariablesAndDeadZone) {
  Game_Options options;
  options.set_MusicVolume(50);
  options.set_SoundVolume(25);
  EXPECT_EQ(Globals::sound_manager->get_MusicVolume_100(), 50);
  EXPECT_EQ(Globals::sound_manager->get_SoundVolume_100(), 25);

  options.set_FontColor(3);
  EXPECT_EQ(Window::get_normalFontColor(), Color::Black());
  options.set_BorderColor(116);  // Red
  EXPECT_EQ(Window::border_default_color, Color(255, 0, 0, 255));
  options.set_HiGradientColor(144);
  options.set_LowGradientColor(3);
  EXPECT_EQ(Window::gradient_high_color, Color(154, 205, 50, 255));
  EXPECT_EQ(Window::gradient_low_color, Color::Black());
  EXPECT_EQ(options.get_HiGradientc(), Color(154, 205, 50, 255));

  options.set_Difficulty(3);
  // The difficulty is mirrored in game variable 19.
  EXPECT_EQ(Globals::game_variables->get_Item(19), 3);
  options.set_StickSensibility(80);
  // The dead zone is 1 minus a hundredth of the sensitivity: 80 gives 0.2, 50 gives 0.5 and 10
  // gives 0.9.
  EXPECT_FLOAT_EQ(InputHelper::deadZone, 0.2f);

  // A loaded save's options start from a new instance: the sensitivity is back to 50.
  Game_Options loaded;
  Read(loaded, Bytes(options));
  loaded.apply();
  EXPECT_FLOAT_EQ(InputHelper::deadZone, 0.5f);
  // The font colour is part of the record, unlike the sensitivity, so index 3 comes back as black.
  EXPECT_EQ(Window::get_normalFontColor(), Color::Black());
}

TEST_F(GameOptionsTest, APaletteIndexOutsideThePaletteIsClampedAndLogged) {
  harness::TempDir dir;
  FileManager_StorageFolder storage(dir.path(), true);
  LinesLog log(storage);
  Game_Options::set_log(&log);
  std::vector<uint8_t> bytes = Bytes(Game_Options());
  // Numbers are stored with the low byte first, so one byte is enough for 200, while -1 needs all
  // four set.
  bytes[16] = 200;                                                          // font colour 200
  bytes[20] = 0xFF, bytes[21] = 0xFF, bytes[22] = 0xFF, bytes[23] = 0xFF;  // border colour -1
  Game_Options loaded;
  Read(loaded, bytes);
  EXPECT_NO_THROW(loaded.apply());
  // Each index goes to the nearer end of the palette: -1 becomes 0 and 200 becomes 144, the last
  // entry. Each correction writes one line to the log, which makes two.
  EXPECT_EQ(loaded.get_BorderColor(), 0);
  EXPECT_EQ(loaded.get_FontColor(), 144);
  EXPECT_EQ(Window::get_normalFontColor(), Game_Options::palette[144]);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(Bytes(loaded)[16], 144) << "the clamped index is saved";
}

// A game saved with the transparent text colour showed no text at all once loaded.
TEST_F(GameOptionsTest, ATextColourTooTransparentToReadLoadsAsWhite) {
  harness::TempDir dir;
  FileManager_StorageFolder storage(dir.path(), true);
  LinesLog log(storage);
  Game_Options::set_log(&log);
  std::vector<uint8_t> bytes = Bytes(Game_Options());
  // Index 136 lies inside the palette, so clamping would let it pass. It is the zero alpha of its
  // colour that makes apply() fall back to index 0, white, with one line in the log.
  bytes[16] = 136;  // Transparent
  Game_Options loaded;
  Read(loaded, bytes);
  loaded.apply();
  EXPECT_EQ(loaded.get_FontColor(), 0);
  EXPECT_EQ(Window::get_normalFontColor(), Color::White());
  EXPECT_EQ(log.lines.size(), 1u);
  loaded.set_BorderColor(136);
  EXPECT_EQ(loaded.get_BorderColor(), 136) << "a transparent outline leaves the text readable";
}

TEST_F(GameOptionsTest, ResetGoesWindowedWhileANewInstanceStaysFullScreen) {
  Game_Options options;
  EXPECT_TRUE(options.get_Fullscreen());
  // This moves the dead zone to 0.9, a value that differs from the default and so shows below
  // whether Reset touches it.
  options.set_StickSensibility(10);
  options.Reset();
  EXPECT_FALSE(options.get_Fullscreen());
  EXPECT_EQ(options.get_StickSensibility(), 50);
  EXPECT_FLOAT_EQ(InputHelper::deadZone, 0.9f) << "Reset does not recompute the dead zone";
  // The music volume, unlike the dead zone, is passed on to the sound manager by Reset.
  EXPECT_EQ(Globals::sound_manager->get_MusicVolume_100(), 70);
}

TEST_F(GameOptionsTest, SwitchBackedOptions) {
  EXPECT_FALSE(Game_Options::get_HiddenOverlay());
  EXPECT_FALSE(Game_Options::get_ForceVKeyboard()) << "never written in this game";
  Game_Options::set_HiddenOverlay(true);
  Game_Options::set_ForceVKeyboard(true);
  // The hidden overlay option has no field of its own here: switch 231 holds it.
  EXPECT_TRUE(Globals::game_switches->get_Item(231));
  EXPECT_TRUE(Game_Options::get_ForceVKeyboard());
  // Without switches each getter falls back to its own answer, false for the overlay and true for
  // the keyboard, although both were set to true above.
  Globals::game_switches.reset();
  EXPECT_FALSE(Game_Options::get_HiddenOverlay());
  EXPECT_TRUE(Game_Options::get_ForceVKeyboard()) << "no game state yet";
}

// A saved game holds the index and not the colour, so moving an entry would change the colours of
// existing saves.
TEST(GameOptionsPalette, NamedColoursFollowTheFixedEntries) {
  EXPECT_EQ(Game_Options::palette[0], Color::White());
  EXPECT_EQ(Game_Options::palette[1], Color(64, 127, 192, 255));
  EXPECT_EQ(Game_Options::palette[2], Color(0, 1, 128, 255));
  EXPECT_EQ(Game_Options::palette[3], Color::Black());
  EXPECT_EQ(Game_Options::palette[4], Color(240, 248, 255, 255));  // Alice Blue
  EXPECT_EQ(Game_Options::palette[136], Color(0, 0, 0, 0));        // Transparent
  EXPECT_EQ(Game_Options::palette[143], Color(154, 205, 50, 255));
  // The last entry repeats the one before it, so an index clamped to 144 shows the same colour as
  // 143.
  EXPECT_EQ(Game_Options::palette[144], Game_Options::palette[143]);
  // Names and colours share one index, so both tables must be changed together.
  EXPECT_STREQ(Game_Options::colour_names[4], "Alice Blue");
}

}  // namespace
