// The keyboard as the desktop's second way to give commands: keys act like their command's touch
// binding, come from the options file's bindings, and are recorded in snapshots.
#include <gtest/gtest.h>

#include "app/key_codes.h"
#include "app/recorded_input.h"
#include "data/file_tools.h"
#include "input_fixture.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"

namespace {

using platform::Keys;

// A key clicks in the very update that sees it up. A touch needs one update more, because its
// release is still reported as a touch first.
TEST_F(InputTest, AnAcceptKeyTapsLikeATouchAndALongHoldDoesNotClick) {
  for (Keys key : {Keys::Enter, Keys::Space, Keys::Z}) {
    Restart();
    Key(key, true);
    Step();
    EXPECT_TRUE(input().hold(Command::ACCEPT));
    EXPECT_FALSE(input().click(Command::ACCEPT)) << "a tap clicks on its release";
    Step(3);
    Key(key, false);
    Step();
    EXPECT_TRUE(input().click(Command::ACCEPT)) << int(key);
    EXPECT_EQ(input().acceptFlash, InputHelper::kAcceptFlashFrames);
    Step();
    EXPECT_FALSE(input().click(Command::ACCEPT));
  }
  // Held for thirty updates, the key counts as a long hold: turbo comes on, and the release no
  // longer gives a click.
  Key(Keys::Enter, true);
  Step(30);
  EXPECT_TRUE(input().turbo());
  Key(Keys::Enter, false);
  Step();
  EXPECT_FALSE(input().click(Command::ACCEPT));
}

// Unlike ACCEPT, these commands need not wait to tell a tap from a long hold, so they click on the
// way down. After that only hold stays true until the key is released.
TEST_F(InputTest, DirectionAndBackKeysClickOnTheirFirstUpdateAndHoldAfter) {
  const struct {
    Keys key;
    const Command* command;
  } cases[] = {{Keys::Left, &Command::LEFT},   {Keys::A, &Command::LEFT},       {Keys::W, &Command::UP},
               {Keys::Down, &Command::DOWN},   {Keys::D, &Command::RIGHT},      {Keys::Escape, &Command::BACK},
               {Keys::Back, &Command::BACK},   {Keys::X, &Command::BACK},       {Keys::LeftShift, &Command::RUN},
               {Keys::Q, &Command::PAGELEFT},  {Keys::PageDown, &Command::PAGERIGHT}, {Keys::P, &Command::PAUSE_BUTTON}};
  for (const auto& c : cases) {
    Restart();
    Key(c.key, true);
    Step();
    EXPECT_TRUE(input().click(*c.command)) << int(c.key);
    EXPECT_TRUE(input().press(*c.command)) << int(c.key);
    Step();
    EXPECT_FALSE(input().click(*c.command)) << int(c.key);
    EXPECT_TRUE(input().hold(*c.command)) << int(c.key);
    Key(c.key, false);
    Step();
    EXPECT_FALSE(input().hold(*c.command)) << int(c.key);
  }
}

TEST_F(InputTest, KeysOfTheDefaultTableGiveWayToTheFixedDesktopKeys) {
  Key(Keys::A, true);
  Step();
  EXPECT_EQ(input().GetMoveDir(), 4);
  EXPECT_FALSE(input().hold(Command::RUN)) << "A is LEFT of the WASD keys, not RUN";
  // A held RUN command turns run() false, so a true result here also shows that A did not reach
  // RUN.
  EXPECT_TRUE(input().run());
  Key(Keys::W, true);
  Key(Keys::Escape, true);
  Step();
  // A is still down from the step before, so left (4) and up (8) are both held and only up is
  // returned.
  EXPECT_EQ(input().GetMoveDir(), 8) << "up goes first";
  EXPECT_FALSE(input().hold(Command::PAUSE)) << "Escape is BACK";
}

// A binding the player changed wins over the fixed desktop keys, while an untouched default
// binding gives way to them. W shows the first case: it is UP in the fixed list but becomes RUN
// alone once bound.
TEST_F(InputTest, ARebindingInTheOptionsFileTakesEffect) {
  harness::TempDir saves;
  RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(saves.path(), true));
  RPG::Preferences::get_instance()->key_bindings.at("ACCEPT") = KeyCodes::CodeFromKey(Keys::K);
  RPG::Preferences::get_instance()->key_bindings.at("RUN") = KeyCodes::CodeFromKey(Keys::W);
  RPG::Preferences::try_save_options();
  // The bindings in memory are dropped so that the ones checked below can only have come from the
  // saved file.
  RPG::Preferences::Reset();
  ASSERT_TRUE(RPG::Preferences::Load());
  // The fixture's input object was made under the default options, so a new one is built after the
  // load.
  input_ = std::make_unique<InputHelper>();

  Key(Keys::K, true);
  Step();
  Key(Keys::K, false);
  Step();
  EXPECT_TRUE(input().click(Command::ACCEPT));
  Key(Keys::Z, true);
  Step();
  Key(Keys::Z, false);
  Step();
  EXPECT_FALSE(input().click(Command::ACCEPT)) << "Z was the default";
  Key(Keys::W, true);
  Step();
  EXPECT_TRUE(input().hold(Command::RUN));
  EXPECT_FALSE(input().hold(Command::UP)) << "a key the player bound leaves the fixed list";
  // The save manager was built on a folder object local to this test, so it is dropped before that
  // object goes out of scope.
  RPG::FileTools::Reset();
}

TEST_F(InputTest, KeysAreNotCommandsWhileTextIsTyped) {
  input().textInputActive = true;
  Key(Keys::Left, true);
  Step();
  EXPECT_FALSE(input().hold(Command::LEFT));
  input().textInputActive = false;
  // Left has been down all along. The first update after typing ends treats it as a new press, so
  // it clicks here and not only holds.
  Step();
  EXPECT_TRUE(input().click(Command::LEFT));
}

TEST_F(InputTest, ClearedKeysNeitherClickAgainNorTapOnRelease) {
  Key(Keys::Enter, true);
  Key(Keys::Up, true);
  Step();
  // After clear() a key that is still down keeps holding its command, but its press is used up: Up
  // does not click a second time, and letting go of Enter is not taken as the end of a tap.
  input().clear();
  Step();
  EXPECT_FALSE(input().click(Command::UP));
  EXPECT_TRUE(input().hold(Command::UP));
  Key(Keys::Enter, false);
  Step();
  EXPECT_FALSE(input().click(Command::ACCEPT));
}

TEST_F(InputTest, SnapshotsCarryKeysAndTouchesThroughTheirStoredForm) {
  Key(Keys::Right, true);
  Down(100, 200);
  Step();
  const auto snapshot = input().Serialize();
  EXPECT_EQ(snapshot->keys, std::vector<int32_t>{39});

  Common::MemoryStream memory;
  Common::BinaryWriter writer(memory);
  snapshot->binary_write(writer);
  // One key and one touch take 44 bytes. A change to the stored layout shows up here first, and
  // snapshots written earlier would no longer read back.
  EXPECT_EQ(memory.ToArray().size(), size_t(4 + 4 + 4 + 8 + 4 + 4 + 16));
  Common::MemoryStream source(memory.ToArray());
  Common::BinaryReader reader(source);
  auto copy = std::make_shared<InputHelper::Recorded_Input>();
  copy->binary_read(reader);
  EXPECT_TRUE(copy->Equals(*snapshot));
  copy->longValue = 5;
  EXPECT_TRUE(copy->Equals(*snapshot)) << "the long is not compared";
  // Equals does look at touch positions, so a shift of a single pixel makes the two snapshots
  // differ.
  copy->touches[0].Position.X += 1;
  EXPECT_FALSE(copy->Equals(*snapshot));

  // Replaying the snapshot gives the same commands without the live keyboard.
  Key(Keys::Right, false);
  input().deserialize(snapshot);
  Step();
  EXPECT_TRUE(input().hold(Command::RIGHT));
}

}  // namespace
