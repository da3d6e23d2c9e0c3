// The text entry window: keys of the on-screen keyboard applied one per frame (editing, cursor
// keys, confirm and cancel), the placement beside the keyboard, the masked password line with its
// blinking cursor, and the platform dialog's delay and cancel.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "platform/input.h"
#include "state/game_switches.h"
#include "ui/window_text_input.h"
#include "ui/window_virtual_keyboard.h"
#include "ui_fixture.h"

using K = Window_VirtualKeyboard;

namespace {

class TextInputTest : public UiTest {
 protected:
  void TearDown() override {
    platform::input_feed::Reset();
    UiTest::TearDown();
  }

  // Starts an entry with the on-screen keyboard and collects what the handlers get.
  std::unique_ptr<Window_TextInput> Start(const std::string& prompt = "Name") {
    auto w = std::make_unique<Window_TextInput>();
    w->setup(prompt);
    w->add_onAccept([this](const std::optional<std::string>& v) { results.push_back(v); });
    w->Update();  // the first frame shows the keyboard
    return w;
  }
  // Hands the keys to the keyboard and runs one frame per key.
  static void Keys(Window_TextInput& w, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      w.get_keyboard()->key_queue.push(key);
      w.Update();
    }
  }

  std::vector<std::optional<std::string>> results;
};

}  // namespace

TEST_F(TextInputTest, KeysEditTheTextAtTheCursorAndEndTheEntry) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"typed and confirmed", {"a", "b", K::kOkKey}, "ab"},
      {"enter confirms too", {"a", K::kEnterKey}, "a"},
      {"backspace deletes the character before the cursor", {"a", "b", K::kBackspaceKey, "c", K::kOkKey}, "ac"},
      {"backspace at the start cancels", {"a", K::kHomeKey, K::kBackspaceKey}, ""},
      {"escape cancels", {"a", K::kEscapeKey}, ""},
      {"home then a letter inserts at the start", {"b", "c", K::kHomeKey, "a", K::kOkKey}, "abc"},
      {"end then a letter appends", {"a", "c", K::kHomeKey, K::kEndKey, "d", K::kOkKey}, "acd"},
      {"left and right move by one", {"a", "c", K::kLeftKey, "b", K::kRightKey, "d", K::kOkKey}, "abcd"},
      {"a long key goes in whole", {"x", K::kHomeKey, "www.", "y", K::kOkKey}, "www.yx"},
      {"space is a blank", {"a", K::kSpaceKey, "b", K::kOkKey}, "a b"},
  };
  for (const Case& c : cases) {
    results.clear();
    auto w = Start();
    ASSERT_TRUE(w->get_keyboard()) << c.name;
    Keys(*w, c.keys);
    ASSERT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(results[0], c.result) << c.name;
    EXPECT_FALSE(w->visible) << c.name;
    EXPECT_FALSE(w->get_keyboard()) << c.name;
  }
}

TEST_F(TextInputTest, TheKeyboardSitsBelowTheWindowAndTheWindowReturnsWhenItGoes) {
  auto w = Start();
  const K& k = *w->get_keyboard();
  EXPECT_EQ(k.home_rect.Y, w->home_rect.Y + w->home_rect.Height);
  EXPECT_EQ(w->home_rect.Y, (416 - w->home_rect.Height - k.home_rect.Height) / 2);
  EXPECT_EQ(k.home_rect.X, 272 - k.home_rect.Width / 2);
  Keys(*w, {K::kEscapeKey});
  EXPECT_EQ(w->home_rect.Y, (416 - 62) / 2) << "centred again";

  Window_TextInput bottom(platform::Rectangle(0, 0, 200, 62));
  bottom.setup("Mail");
  bottom.Update();
  ASSERT_TRUE(bottom.get_keyboard());
  EXPECT_EQ(bottom.get_keyboard()->home_rect.Y + bottom.get_keyboard()->home_rect.Height, 416);
}

TEST_F(TextInputTest, APasswordIsMaskedAndTheCursorMarkBlinks) {
  auto w = Start("Password");
  w->password = true;
  Keys(*w, {"s", "\u00e8", "c", K::kLeftKey});
  // Four frames have run since the keyboard came: the mark is in the first half of the blink.
  EXPECT_EQ(w->shown_text(), "**|*");
  for (int i = 0; i < 30; ++i) w->Update();
  EXPECT_EQ(w->shown_text(), "***") << "the mark is hidden in the second half";
  w->password = false;
  EXPECT_EQ(w->shown_text(), "s\u00e8c");
}

TEST_F(TextInputTest, ThePlatformDialogWaitsLongerAfterARecentEntry) {
  Globals::game_switches = std::make_shared<Game_Switches>();  // the option is off: the platform dialog
  Window_TextInput w;
  Window_TextInput::last_input_end = Common::DateTimeOffset::Now().AddSeconds(-0.5);
  w.setup("Name");
  EXPECT_FALSE(w.get_use_virtual_keyboard());
  EXPECT_NEAR(w.get_guide_delay(), 30, 1);
  Window_TextInput::last_input_end = Common::DateTimeOffset::Now().AddSeconds(-5);
  w.setup("Name");
  EXPECT_EQ(w.get_guide_delay(), 15);
  for (int i = 0; i < 14; ++i) w.Update();
  EXPECT_FALSE(platform::KeyboardDialog::IsVisible());
  w.Update();
  EXPECT_TRUE(platform::KeyboardDialog::IsVisible());
  EXPECT_EQ(platform::KeyboardDialog::Title(), "Name");
  // The typed text shows in the window; Escape cancels with nothing.
  std::vector<std::optional<std::string>> got;
  w.add_onAccept([&got](const std::optional<std::string>& v) { got.push_back(v); });
  platform::input_feed::Text("Al");
  w.Update();
  EXPECT_EQ(w.get_text(), "Al");
  platform::input_feed::Key(platform::Keys::Escape, true);
  EXPECT_EQ(got, std::vector<std::optional<std::string>>{std::nullopt});
  EXPECT_FALSE(w.visible);
}
