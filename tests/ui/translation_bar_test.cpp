/*
 * Builds message windows with a translation bar and checks when the bar exists, where it sits, how
 * taps open and close it, and how it collects text keys in its cart. The bar depends on two shared
 * settings, the beta language and the translation tools switch, which must be set before a window
 * is made. The current key comes from the static list of recent keys in Game_Message, which is
 * touched under its lock.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/beta_languages.h"
#include "message_fixture.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "ui/window_translation_support.h"

class TranslationBarTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    Globals::game_strings = std::make_shared<Game_Strings>();
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_strings->set_beta_lang("de");
    Globals::game_switches->set_translation_tools(true);
    std::lock_guard lock(Game_Message::recent_keys_lock);
    Game_Message::recent_text_keys.clear();
  }
  // The inner block releases the lock before the shared objects are reset and the base class
  // cleans up.
  void TearDown() override {
    {
      std::lock_guard lock(Game_Message::recent_keys_lock);
      Game_Message::recent_text_keys.clear();
    }
    Globals::game_strings.reset();
    Globals::game_switches.reset();
    MessageTest::TearDown();
  }
  // Adds a key to the recent list as if its text had just been shown, which makes it the bar's
  // current key.
  static void Shown(const std::string& key) {
    std::lock_guard lock(Game_Message::recent_keys_lock);
    Game_Message::recent_text_keys.Add(key);
  }
  // A tap on the bar's button column.
  void TapColumn(Window_Message& w, int column) {
    const Window_TranslationSupport& bar = *w.translation_bar;
    // Aims at the middle of the button, from the bar's present position, because opening or
    // closing the bar changes its rectangle. Press and release get a frame each, so that the
    // window sees both.
    const float x = float(bar.home_rect.X + column * bar.icon_size + bar.icon_size / 2);
    const float y = float(bar.home_rect.Y + bar.icon_size / 2);
    Down(x, y);
    Frame(w);
    Up(x, y);
    Frame(w);
    // The bar takes its new width and place in the next frame.
    Frame(w);
  }
};

// The settings are read when a window is made, so a new one is built after each change.
TEST_F(TranslationBarTest, ComesWithTheToolsAndABetaLanguageOnly) {
  EXPECT_NE(MakeWindow()->translation_bar, nullptr);
  Globals::game_switches->set_translation_tools(false);
  EXPECT_EQ(MakeWindow()->translation_bar, nullptr);
  Globals::game_switches->set_translation_tools(true);
  Globals::game_strings->set_beta_lang(std::string(BetaLanguages::kNone));
  EXPECT_EQ(MakeWindow()->translation_bar, nullptr);
}

TEST_F(TranslationBarTest, SitsAtTheMessageCornerAndOpensWithATap) {
  auto w = MakeWindow();
  model().add_texts("Hello");
  OpenAndType(*w);
  const Window_TranslationSupport& bar = *w->translation_bar;
  // Touch input: large buttons. The message sits at the bottom, so the bar stands above it.
  EXPECT_EQ(bar.icon_size, Window_TranslationSupport::kLargeIcon);
  EXPECT_EQ(bar.home_rect.Width, 48);
  EXPECT_EQ(bar.home_rect.Height, 44);
  EXPECT_EQ(bar.home_rect.X + bar.home_rect.Width, w->home_rect.X + w->home_rect.Width);
  EXPECT_EQ(bar.home_rect.Y + bar.home_rect.Height, w->home_rect.Y);
  TapColumn(*w, 0);
  EXPECT_TRUE(bar.expanded);
  EXPECT_EQ(bar.home_rect.Width, 192);
  // The touch on the bar did not reach the message.
  EXPECT_TRUE(model().get_busy());
  TapColumn(*w, 4);
  EXPECT_FALSE(bar.expanded);
}

TEST_F(TranslationBarTest, MarksAndUnmarksTheCurrentKey) {
  auto w = MakeWindow();
  model().add_texts("Hello");
  OpenAndType(*w);
  Window_TranslationSupport& bar = *w->translation_bar;
  Shown("elder_greeting");
  TapColumn(*w, 0);
  TapColumn(*w, 1);
  EXPECT_TRUE(bar.addedToCart());
  // The same button works both ways: a second tap on a marked key takes it out of the cart.
  TapColumn(*w, 1);
  EXPECT_FALSE(bar.addedToCart());
  EXPECT_TRUE(bar.cart.empty());
  // A full cart drops its oldest key.
  for (int i = 0; i <= Window_TranslationSupport::kCartCapacity; ++i) {
    Shown("key_" + std::to_string(i));
    bar.ProcessAddToCart();
  }
  ASSERT_EQ(bar.cart.size(), size_t(Window_TranslationSupport::kCartCapacity));
  EXPECT_EQ(bar.cart[0], "key_1");
}
