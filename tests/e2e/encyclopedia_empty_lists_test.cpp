// The encyclopedia played through keys: its skills and states lists, which hold nothing while no
// class is unlocked or no state met, say so beside their rows instead of being rows that open
// nothing; once the party has a skill to show, the list shows it and not the text. (A new party
// holds its starting classes' emblems: the test takes them away to have no class unlocked.)
// Screenshots are kept in <build>/encyclopedia_empty_lists/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vocab.h"
#include "data/usable_item.h"
#include "menus/node_skill.h"
#include "play_fixture.h"
#include "state/game_party.h"

namespace encyclopedia_empty_lists_test {

using platform::Color;
using platform::Keys;

// The emblem that unlocks the first hero's first class.
constexpr int32_t kFirstClassEmblem = Game_Party::first_class_item_id;

class EncyclopediaEmptyLists : public PlayTest {
 protected:
  EncyclopediaEmptyLists() : PlayTest("encyclopedia_empty_lists") {}

  // Opens the encyclopedia and moves down its lists to the one titled `title`.
  void GoTo(const std::string& title) {
    OpenPage(kEncyclopediaPage);
    Nav(Keys::Right);
    while (Current().text != title && Current().index_on_parent() + 1 < Current().parent->child_count())
      Nav(Keys::Down);
    ASSERT_EQ(Current().text, title);
    Settle();
  }
  // Whether the first row beside the current one shows its text: its pixels change when it reads
  // otherwise.
  bool ShownBeside() {
    platform::Rectangle r;
    for (const auto& row : Menu()->drawn_rows)
      if (row.column == &Current() && row.index == 0) r = row.rect;
    if (r.Height <= 0) return false;
    const auto region = [&] {
      std::vector<Color> pixels;
      for (int y = r.Y; y < r.Bottom(); ++y)
        for (int x = r.X; x < r.Right(); ++x) pixels.push_back(runner->PixelAt(x, y));
      return pixels;
    };
    const std::string kept = Menu()->current->get_child(0).text;
    Menu()->current->get_child(0).text = "WWWWWWWW";
    runner->Step(3);
    const std::vector<Color> written = region();
    Menu()->current->get_child(0).text.clear();
    runner->Step(3);
    const std::vector<Color> blank = region();
    Menu()->current->get_child(0).text = kept;
    runner->Step(3);
    return written != blank;
  }
};

TEST_F(EncyclopediaEmptyLists, EmptySkillsAndStatesSayWhyAndAListedSkillTakesTheTextsPlace) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  for (int32_t k = 0; k < Game_Party::kClassGroups * Game_Party::kClassesPerGroup; ++k)
    party.items.erase(Game_Party::first_class_item_id + k);
  const struct {
    std::string title;
    size_t text;
  } lists[] = {{Vocab::skills_page_title, 0}, {Vocab::states_page_title, 1}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.title);
    ASSERT_NO_FATAL_FAILURE(GoTo(list.title));
    ASSERT_EQ(Current().child_count(), 1);
    const ThreeNode& line = Current().get_child(0);
    EXPECT_EQ(line.text, Vocab::encyclopedia_empty_texts[list.text]);
    EXPECT_FALSE(line.selectable);
    EXPECT_TRUE(ShownBeside()) << "the text stands beside the list's row";
    Shot("0_empty_" + std::to_string(list.text));
    const ThreeNode* at = &Current();
    Nav(Keys::Right);
    EXPECT_EQ(&Current(), at) << "the text is not a row to enter";
    CloseMenu();
  }

  // The first hero's class unlocked: its learnt skill is listed, and the text is gone.
  Globals::game_party->gain_item(Globals::data_items[size_t(kFirstClassEmblem - 1)].get(), 1, false);
  ASSERT_NO_FATAL_FAILURE(GoTo(Vocab::skills_page_title));
  ASSERT_GE(Current().child_count(), 1);
  EXPECT_NE(dynamic_cast<const Node_Skill*>(&Current().get_child(0)), nullptr);
  for (const auto& row : Current().children) EXPECT_NE(row->text, Vocab::encyclopedia_empty_texts[0]);
  Shot("1_a_skill");
  CloseMenu();
}

}  // namespace encyclopedia_empty_lists_test
