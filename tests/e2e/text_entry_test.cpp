// Text entry in the running game: a name typed on the physical keyboard into the desktop's
// keyboard dialog, a text typed by touching the on-screen keys, and an entry set up from a worker
// thread, which starts on the game thread.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../app/game1_fixture.h"
#include "app/game_options.h"
#include "app/globals.h"
#include "platform/input.h"
#include "state/game_switches.h"
#include "ui/scene_base.h"
#include "ui/window_text_input.h"
#include "ui/window_virtual_keyboard.h"

namespace {

class EntryScene : public Scene_Base {
 public:
  EntryScene() {
    entry = std::make_unique<Window_TextInput>();
    entry->visible = false;
    start();
  }
  void Update() override {
    Scene_Base::Update();
    entry->Update();
  }
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  std::unique_ptr<Window_TextInput> entry;
};

class TextEntryTest : public Game1Test {
 protected:
  void SetUp() override {
    Game1Test::SetUp();
    // The guide waits longer right after an entry ended: the entry of the test before (a second of
    // real time ago or less) must not change how long this one waits.
    Window_TextInput::last_input_end = Common::DateTimeOffset::Now().AddSeconds(-5);
    Boot("Desktop");
    ASSERT_TRUE(runner->Step());
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::scene_stack_push(std::make_unique<EntryScene>());
    entry = static_cast<EntryScene*>(Globals::get_scene())->entry.get();
  }
  void TearDown() override {
    Game1Test::TearDown();
    Globals::game_switches.reset();
  }

  void Subscribe() {
    entry->add_onAccept([this](const std::optional<std::string>& v) { results.push_back(v); });
  }
  // Taps the centre of an on-screen key; the menu area is drawn twice its size. The scene sees the
  // input of the step before: the key is typed in the step after the tap.
  void TapKey(int32_t i) {
    const Window_VirtualKeyboard& k = *entry->get_keyboard();
    const platform::Rectangle r = k.item_rect(i);
    runner->Tap(2 * (k.home_rect.X + r.X + r.Width / 2), 2 * (k.home_rect.Y + r.Y + r.Height / 2));
  }
  void PressKey(platform::Keys key) {
    runner->Key(key, true);
    ASSERT_TRUE(runner->Step());
    runner->Key(key, false);
    ASSERT_TRUE(runner->Step());
  }

  Window_TextInput* entry = nullptr;
  std::vector<std::optional<std::string>> results;
};

}  // namespace

TEST_F(TextEntryTest, ANameTypedOnThePhysicalKeyboardEndsWithEnter) {
  entry->setup("Name");
  Subscribe();
  ASSERT_TRUE(runner->Step(20));
  ASSERT_TRUE(platform::KeyboardDialog::IsVisible());
  runner->Type("Herx");
  PressKey(platform::Keys::Back);
  runner->Type("o");
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(entry->get_text(), "Hero");
  EXPECT_TRUE(results.empty());
  PressKey(platform::Keys::Enter);
  EXPECT_EQ(results, std::vector<std::optional<std::string>>{"Hero"});
  EXPECT_FALSE(entry->visible);
  EXPECT_FALSE(platform::KeyboardDialog::IsVisible());
}

TEST_F(TextEntryTest, TouchesOnTheOnScreenKeysTypeTheText) {
  Game_Options::set_ForceVKeyboard(true);
  entry->setup("Name");
  Subscribe();
  ASSERT_TRUE(runner->Step(2));
  ASSERT_TRUE(entry->get_keyboard());
  // h, i, shift, j, OK on the small-letter page.
  for (int32_t key : {35, 22, 45, 36}) TapKey(key);
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(entry->get_text(), "hiJ");
  TapKey(59);
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(results, std::vector<std::optional<std::string>>{"hiJ"});
  EXPECT_FALSE(entry->get_keyboard());
}

TEST_F(TextEntryTest, AnEntrySetUpFromAWorkerThreadStartsOnTheGameThread) {
  Game_Options::set_ForceVKeyboard(true);
  std::thread worker([this] {
    entry->setup("Mail");
    Subscribe();
  });
  worker.join();
  EXPECT_FALSE(entry->visible) << "nothing changes between updates";
  ASSERT_TRUE(runner->Step());
  EXPECT_TRUE(entry->visible);
  ASSERT_TRUE(runner->Step());
  ASSERT_TRUE(entry->get_keyboard());
  TapKey(30);  // a
  TapKey(59);
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(results, std::vector<std::optional<std::string>>{"a"}) << "the handler subscribed after setup stays";
}
