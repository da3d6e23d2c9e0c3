// The main menu's status page as a newcomer meets it, played through keys on the sample game: a
// new hero's description says in words that it holds no state, has no weakness and wears nothing
// (where it showed two empty boxes and headings over nothing), and the words give way to what
// the hero has; a line under the heroes tells how to move one and, while one moves, which and how
// to stop; a held key stops at the last hero instead of running past that line to the top.
// Screenshots are kept in <build>/status_page/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/vocab.h"
#include "data/class.h"
#include "data/equip.h"
#include "menus/node_menu_status.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"

namespace status_page_test {

using platform::Color;
using platform::Keys;
using platform::Rectangle;

constexpr int32_t kStatusPage = 1;
constexpr int32_t kPoison = 2, kBronzeSword = 1;

class StatusPage : public PlayTest {
 protected:
  StatusPage() : PlayTest("status_page") {}

  // The first and last screen rows of `r` that `text` draws on (-1 when it draws on none): the
  // frame with the text and the frame without it differ there.
  std::pair<int, int> DrawnLines(std::string& text, const Rectangle& r) {
    const std::string kept = text;
    runner->Step(3);
    const std::vector<Color> written = Region(r);
    text.clear();
    runner->Step(3);
    const std::vector<Color> blank = Region(r);
    text = kept;
    runner->Step(3);
    int first = -1, last = -1;
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i] == blank[i]) continue;
      const int y = r.Y + static_cast<int>(i) / r.Width;
      if (first < 0) first = y;
      last = y;
    }
    return {first, last};
  }

  // Opens the status page and enters it: the cursor on the first hero, the description beside it.
  const ThreeNode& EnterThePage() {
    OpenPage(kStatusPage);
    Nav(Keys::Right);
    Settle();
    return Current();
  }
};

TEST_F(StatusPage, TheDescriptionSaysInWordsWhatANewHeroHasNotAndGivesWayToWhatItHas) {
  StartOnTheMap();
  // The first hero as one who wears nothing (a new game may hand him a sword on the way out).
  Game_Class& outfit = *Globals::game_actors->get_Item(Globals::game_party->actors.at(0))->get_game_class();
  outfit.weapon_id = outfit.armor1_id = outfit.armor2_id = outfit.armor3_id = outfit.armor4_id = 0;
  const ThreeNode& hero = EnterThePage();
  ASSERT_NE(dynamic_cast<const Node_Menu_Status::Node_Status*>(&hero), nullptr);
  const int32_t first = static_cast<const Node_Menu_Status::Node_Status&>(hero).actor_id;
  const Rectangle description = RowRect(&hero, 0);
  ASSERT_GT(description.Height, 0) << "the description is drawn beside the heroes";
  Shot("0_new_hero");
  EXPECT_TRUE(Shows(Vocab::status_no_states, description)) << "no state: a word, not two empty boxes";
  EXPECT_TRUE(Shows(Vocab::status_no_affinities, description));
  EXPECT_TRUE(Shows(Vocab::status_nothing_worn, description));
  CloseMenu();

  // Poisoned and wearing the sword: the state's icon and the sword stand where the words were.
  Game_Actor& aren = *Globals::game_actors->get_Item(first);
  aren.add_state(kPoison, 1, nullptr);
  aren.get_game_class()->weapon_id = kBronzeSword;
  const ThreeNode& again = EnterThePage();
  const Rectangle shown = RowRect(&again, 0);
  ASSERT_GT(shown.Height, 0);
  Shot("1_poisoned_with_a_sword");
  EXPECT_FALSE(Shows(Vocab::status_no_states, shown));
  EXPECT_FALSE(Shows(Vocab::status_nothing_worn, shown));
  EXPECT_TRUE(Shows(Globals::data_weapons[size_t(kBronzeSword - 1)]->name, shown)) << "the sword is listed";
  CloseMenu();
}

// The fencer sets out with a sword and a helm and nothing on his body: the empty slot left a blank
// row between the two, and the helm's row sat on the window's bottom edge. The pieces worn are
// listed one under the other and the last stays inside the description, with a bought vest too.
TEST_F(StatusPage, TheEquipmentListsTheWornPiecesOneUnderTheOtherInsideTheWindow) {
  StartOnTheMap();
  Game_Class& outfit = *Globals::game_actors->get_Item(Globals::game_party->actors.at(0))->get_game_class();
  const std::vector<const RPG::Equip*> slots = outfit.get_equips();
  ASSERT_GE(slots.size(), 3u);
  ASSERT_TRUE(slots[0] && !slots[1] && slots[2]) << "the fencer no longer sets out with an empty slot between two pieces";
  const int32_t vest = Globals::data_armors.front()->id;
  for (const int32_t body : {0, vest}) {
    outfit.armor2_id = body;
    const ThreeNode& hero = EnterThePage();
    const Rectangle description = RowRect(&hero, 0);
    ASSERT_GT(description.Height, 0);
    Shot(body ? "5_equipment_with_a_vest" : "5_equipment");
    // Below the description's top, to the screen's bottom: anything drawn past its end shows.
    const Rectangle below(description.X, description.Y, description.Width,
                          Window_Smart::kScreenHeight - description.Y);
    int previous_bottom = -1;
    for (const RPG::Equip* piece : outfit.get_equips()) {
      if (!piece) continue;
      // The class hands out read-only views of the database's own records.
      const auto [first, last] = DrawnLines(const_cast<RPG::Equip*>(piece)->name, below);
      ASSERT_GE(first, 0) << piece->name << " is not listed";
      if (previous_bottom >= 0) {
        EXPECT_LT(first - previous_bottom, 12) << piece->name << " stands a blank row under the piece before it";
      }
      EXPECT_LT(last, description.Bottom() - 2) << piece->name << " runs onto the window's edge";
      previous_bottom = last;
    }
    CloseMenu();
  }
}

TEST_F(StatusPage, ALineUnderTheHeroesTellsHowToMoveOneAndWhichOneMoves) {
  StartOnTheMap();
  const ThreeNode& hero = EnterThePage();
  const ThreeNode& page = *hero.parent;
  const int32_t last = page.child_count() - 1;
  ASSERT_NE(dynamic_cast<const Node_Menu_Status::Node_ReorderHint*>(&page.get_child(last)), nullptr);
  EXPECT_FALSE(page.get_child(last).selectable);
  const Rectangle hint = RowRect(&page, last);
  ASSERT_GT(hint.Height, 0) << "the hint is drawn under the heroes";
  EXPECT_TRUE(Shows(Vocab::status_reorder_hints[0], hint));
  const std::vector<Color> before = Region(hint);
  Shot("2_hint");

  Nav(Keys::Enter);
  ASSERT_TRUE(Scene_NewInterface::reorder_mode);
  const std::string name = static_cast<const Node_Menu_Status::Node_Status&>(hero).actor()->get_name();
  EXPECT_NE(Node_Menu_Status::Node_ReorderHint::lines().first.find(name), std::string::npos)
      << "the hint names the hero that moves";
  EXPECT_NE(Region(hint), before);
  EXPECT_TRUE(Shows(Vocab::status_reorder_hints[3], hint)) << "and says how to move it and stop";
  Shot("3_moving");

  Nav(Keys::Enter);
  EXPECT_FALSE(Scene_NewInterface::reorder_mode);
  runner->Step(3);
  EXPECT_EQ(Region(hint), before) << "the first hint is back once the hero stays";
  CloseMenu();
}

// Each hero's tags are those of the class it starts in, as the game tags its classes: the fencer a
// physical fighter, the mage and the ranger fighters who cast (the mage's page read Physical and
// the ranger's Healer while neither's class was either).
TEST_F(StatusPage, EachHeroReadsTheTagsOfTheClassItStartsIn) {
  StartOnTheMap();
  struct Expected {
    int32_t actor_id;
    std::string class_name;
    std::vector<std::string> tags;
  };
  const std::vector<Expected> heroes = {{1, "Fencer", {"Hero", "Fighter", "Physical"}},
                                        {2, "Mage", {"Hero", "Fighter", "Magical"}},
                                        {3, "Ranger", {"Hero", "Fighter", "Magical"}}};
  const std::vector<std::string> every_tag = {"Hero",   "Fighter", "Physical", "Magical", "Archer",
                                              "Mage", "Healer",  "Thief",    "Summoner"};
  for (const Expected& hero : heroes) {
    const ThreeNode& page = *EnterThePage().parent;
    int32_t place = -1;
    for (int32_t i = 0; i < page.child_count(); ++i) {
      const auto* row = dynamic_cast<const Node_Menu_Status::Node_Status*>(&page.get_child(i));
      if (row && row->actor_id == hero.actor_id) place = i;
    }
    ASSERT_GE(place, 0) << hero.class_name << " is in the party";
    Nav(Keys::Down, place);
    Settle();
    const Rectangle description = RowRect(&Current(), 0);
    ASSERT_GT(description.Height, 0) << hero.class_name;
    Shot("4_tags_of_" + hero.class_name);
    const Game_Class& path = *Globals::game_actors->get_Item(hero.actor_id)->get_game_class();
    EXPECT_EQ(Globals::data_classes.at(size_t(path.class_id - 1))->name, hero.class_name);
    for (const std::string& tag : every_tag) {
      auto text = Vocab::keyed_texts.find("class_tag_" + tag);
      ASSERT_NE(text, Vocab::keyed_texts.end()) << tag;
      const bool expected = std::find(hero.tags.begin(), hero.tags.end(), tag) != hero.tags.end();
      EXPECT_EQ(Shows(text->second, description), expected) << hero.class_name << " reads " << tag;
    }
    CloseMenu();
  }
}

// A held key used to run from the last hero past the hint (a row the cursor cannot take) round to
// the first; a fresh press still wraps.
TEST_F(StatusPage, AHeldKeyStopsAtTheLastHeroAndAPressWrapsToTheFirst) {
  StartOnTheMap();
  const ThreeNode& page = *EnterThePage().parent;
  const int32_t heroes = static_cast<int32_t>(Globals::game_party->actors.size());
  ASSERT_GE(heroes, 2);
  bool reached_the_last = false, back_at_the_first = false;
  runner->Key(Keys::Down, true);
  for (int frame = 0; frame < 150; ++frame) {
    runner->Step();
    const int32_t at = Current().index_on_parent();
    if (at == heroes - 1) reached_the_last = true;
    if (reached_the_last && at == 0) back_at_the_first = true;
  }
  runner->Key(Keys::Down, false);
  runner->Step(kRepeatFrames);
  EXPECT_TRUE(reached_the_last);
  EXPECT_FALSE(back_at_the_first) << "the held key ran round to the first hero";
  EXPECT_EQ(&Current(), &page.get_child(heroes - 1));
  Nav(Keys::Down);
  EXPECT_EQ(&Current(), &page.get_child(0)) << "a fresh press wraps over the hint";
  CloseMenu();
}

}  // namespace status_page_test
