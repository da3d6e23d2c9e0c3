// The community translation played through input on the sample game: the options' translation
// page, a beta language chosen with the translation tools, the restart on the map, and the bar
// that comes with the town elder's message afterwards. Screenshots are kept in
// <build>/community_translation/.
#include <gtest/gtest.h>

#include "app/beta_languages.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "menus/node_menu_crowd_translation.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"
#include "ui/window_translation_support.h"

namespace community_translation_test {

using platform::Keys;

// The translation page is the second row of the advanced settings, the fifth group.
constexpr int32_t kAdvancedGroup = 4;

class CommunityTranslation : public PlayTest {
 protected:
  CommunityTranslation() : PlayTest("community_translation") {}

  void OpenTranslationPage() {
    ASSERT_NO_FATAL_FAILURE(OpenPage(kOptionsPage));
    Nav(Keys::Right);
    Nav(Keys::Down, kAdvancedGroup);
    ASSERT_EQ(Current().text, Vocab::advanced_options_1);
    Nav(Keys::Right);
    Nav(Keys::Down);
    ASSERT_EQ(Current().text, Vocab::crowd_translation_title);
    Nav(Keys::Right);
  }
  static std::string PopupText() {
    const auto& lines = Globals::game_message->text_lines;
    std::string text;
    for (const auto& line : lines) text += line;
    return text;
  }
  // (Only its start: a long text is wrapped over several lines.)
  bool PopupShows(const std::string& text) {
    const std::string start = text.substr(0, 16);
    return StepUntil([&] { return PopupText().find(start) != std::string::npos; }, 300);
  }
  // Takes the first answer once the question has typed out and its choices stand.
  void AnswerFirst() {
    ASSERT_TRUE(StepUntil(
        [] {
          Window_Message* w = Globals::get_scene() ? Globals::get_scene()->get_message_window() : nullptr;
          return w && w->active;
        },
        300));
    const std::string question = PopupText();
    // The press that closed the popup before may still count as held: the question takes the next.
    for (int i = 0; i < 4 && PopupText() == question; ++i) Nav(Keys::Enter);
  }
  // Presses until the popup showing `part` has gone.
  void ClosePopup(const std::string& text) {
    const std::string start = text.substr(0, 16);
    for (int i = 0; i < 10 && PopupText().find(start) != std::string::npos; ++i) Nav(Keys::Enter);
  }
};

TEST_F(CommunityTranslation, ALanguageChosenWithTheToolsRestartsTheGameWithTheBar) {
  StartOnTheMap();
  OpenTranslationPage();
  // The flags: no beta language, German, French and Dutch; Portuguese is no language the game knows.
  const ThreeNode& page = *Current().parent;
  std::vector<int32_t> languages;
  for (const auto& child : page.children)
    languages.push_back(static_cast<const Node_Menu_CrowdTranslation::Node_Flag&>(*child).language_index);
  EXPECT_EQ(languages, (std::vector<int32_t>{0, 1, 2, 4}));
  EXPECT_FALSE(page.get_child(0).enabled) << "the current choice (none) is dimmed";
  Shot("1_flags");

  // Without an account the player is asked to register first.
  RPG::Preferences::set_username("");
  Nav(Keys::Down);
  Nav(Keys::Enter);
  ASSERT_TRUE(PopupShows(Vocab::crowd_translation_lists[10]));
  ClosePopup(Vocab::crowd_translation_lists[10]);

  RPG::Preferences::set_username("hero");
  ASSERT_TRUE(StepUntil([] { return Menu() && Menu()->current->enabled; }, 200));
  Nav(Keys::Enter);
  ASSERT_TRUE(PopupShows(Vocab::crowd_translation_lists[0]));
  ClosePopup(Vocab::crowd_translation_lists[0]);
  ASSERT_TRUE(PopupShows(Vocab::crowd_translation_lists[9]));
  AnswerFirst();  // "Translate": with the tools
  ASSERT_TRUE(PopupShows(Vocab::crowd_translation_lists[4]));
  ClosePopup(Vocab::crowd_translation_lists[4]);
  ASSERT_TRUE(PopupShows(Vocab::crowd_translation_confirm));
  AnswerFirst();  // "Yes"
  EXPECT_EQ(Globals::game_strings->get_beta_lang(), "de");
  EXPECT_TRUE(Globals::game_switches->get_translation_tools());

  // Back on the map the game restarts and loads the save it kept, with the language chosen.
  // (The restarted game loads its state afresh: new objects.)
  const Game_Strings* before = Globals::game_strings.get();
  ASSERT_TRUE(StepUntil([&] { return MapScene() && Globals::game_strings.get() != before; }, 2000))
      << "the game never restarted";
  Settle();
  ASSERT_TRUE(Globals::game_strings);
  EXPECT_EQ(Globals::game_strings->get_beta_lang(), "de");
  // The elder's greeting comes with the bar at the corner of its box.
  Globals::game_message->add_texts("elder_greeting");
  const auto bar = [] {
    Window_Message* message = Globals::get_message_window();
    return message && message->get_openness() == 255 ? message->translation_bar.get() : nullptr;
  };
  ASSERT_TRUE(StepUntil([&] { return bar() && bar()->visible; }, 200)) << "no translation bar";
  runner->Step(30);
  Shot("2_bar");
  const Window_Message& message = *Globals::get_message_window();
  EXPECT_EQ(bar()->home_rect.X + bar()->home_rect.Width, message.home_rect.X + message.home_rect.Width);
}

}  // namespace community_translation_test
