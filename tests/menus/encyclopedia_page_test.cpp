// The encyclopedia's own rules: collections with one placeholder per run of records not met, the
// artifacts only with their title, states only once met, the enemy picture's frame and size, and
// the enemy card's skill list.
#include <gtest/gtest.h>

#include <memory>

#include "data/equip.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "menu_fixture.h"
#include "menus/node_base_item.h"
#include "menus/node_menu_rizidazud.h"
#include "menus/node_progress_bar.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"
#include "util/local_dictionary.h"

namespace encyclopedia_page_test {

// Checks the encyclopedia at two levels: picture sizes and skill names through static functions
// with plain arguments, and the collections by building a whole Node_Menu_Rizidazud page. The page
// takes its records, unlock counters and titles from Globals, so a test sets these before
// constructing it. Its collections are then found by title and compared with the counters.
TEST(EnemyPicture, FrameFromTheNameOrTheSheetAndDrawnAtMost48High) {
  const struct {
    const char* name;
    int32_t texture_w, texture_h;
    platform::Point frame, drawn;
  } cases[] = {
      {"slime", 96, 192, {32, 48}, {32, 48}},     // a sheet of four rows, at full size
      {"boss_f64", 0, 0, {64, 64}, {44, 48}},     // scaled by 0.7: 44.8 truncated
      {"bat_f32", 0, 0, {32, 32}, {32, 32}},
      {"imp_f48", 0, 0, {32, 48}, {32, 48}},
      {"worm_row", 96, 40, {32, 40}, {32, 40}},   // one row
      {"giant", 120, 400, {40, 100}, {32, 48}},   // scaled by 0.4, but never narrower than 32
      {"nothing", 0, 0, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    // A sheet has three columns: 96 / 3 = 32 wide and, with four rows, 192 / 4 = 48 high. Without
    // a texture the number after "_f" gives the height, and the width is 32 for 32 and 48 but 64
    // for 64.
    const platform::Point frame = Node_Menu_Rizidazud::FrameSize(c.name, c.texture_w, c.texture_h);
    EXPECT_EQ(frame, c.frame) << c.name;
    EXPECT_EQ(Node_Menu_Rizidazud::DrawnSize(frame), c.drawn) << c.name;
  }
}

class EncyclopediaPageTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Ids start at 1 and records are appended in order, so record id sits at index id - 1.
    for (int32_t id = 1; id <= 6; ++id) {
      auto skill = std::make_unique<RPG::Skill>();
      skill->id = id;
      skill->name = "skill " + std::to_string(id);
      Globals::data_skills.push_back(std::move(skill));
    }
    for (int32_t id = 1; id <= 4; ++id) {
      auto weapon = std::make_unique<RPG::Weapon>();
      weapon->id = id;
      weapon->name = "weapon " + std::to_string(id);
      Globals::data_weapons.push_back(std::move(weapon));
      auto state = std::make_unique<RPG::State>();
      state->id = id;
      // Both names are equal, so the tests do not depend on which one the page shows.
      state->name = state->display_name = "state " + std::to_string(id);
      Globals::data_states.push_back(std::move(state));
    }
    Globals::game_party = std::make_shared<Game_Party>();
    Party_Unlocks& unlocks = *Globals::game_party->party_unlocks;
    // Counters are parallel to the records: index 3 marks weapon 4 as met, and index 1 below marks
    // state 2.
    unlocks.weapon_counters = {0, 0, 0, 1};
    unlocks.state_counters = {0, 2, 0, 0};
  }

  static RPG::Enemy WithSkills(std::vector<int32_t> skills) {
    RPG::Enemy enemy;
    for (int32_t id : skills) {
      RPG::Enemy_Action action;
      action.kind = id > 0 ? 1 : 0;
      // A plain attack carries skill_id 1, which is a real skill here. Only its kind of 0 keeps
      // "skill 1" out of the list.
      action.skill_id = id > 0 ? id : 1;
      enemy.actions.push_back(action);
    }
    return enemy;
  }
  // A page child by its title.
  static const ThreeNode* Collection(const Node_Menu_Rizidazud& page, const std::string& title) {
    // Gives null when no child has the title. The result belongs to the page and must not outlive
    // it.
    for (const auto& child : page.children)
      if (child->text == title) return child.get();
    return nullptr;
  }
};

TEST_F(EncyclopediaPageTest, ARunOfRecordsNotMetIsOnePlaceholderAndTheGaugeCountsAll) {
  Vocab::weapons_page_title = "Weapons";
  Node_Menu_Rizidazud page;
  const auto* weapons = static_cast<const Node_ProgressBar*>(Collection(page, "Weapons"));
  ASSERT_NE(weapons, nullptr);
  // Weapons 1 to 3 share one placeholder and weapon 4 follows: two children, although the gauge
  // counts 1 of 4.
  ASSERT_EQ(weapons->child_count(), 2);
  EXPECT_EQ(weapons->get_child(0).text, Node_Menu_Rizidazud::kPlaceholderText);
  EXPECT_EQ(weapons->get_child(1).text, "weapon 4");
  EXPECT_EQ(weapons->maximum, 4);
  EXPECT_EQ(weapons->get_current(), 1);
  EXPECT_EQ(weapons->status_text, "25%");
}

TEST_F(EncyclopediaPageTest, ArtifactsNeedTheirTitleAndStatesShowOnlyOnceMet) {
  Vocab::states_page_title = "States";
  auto items = std::make_shared<Common::LocalDictionary>();
  Globals::item_dictionary = items;
  // Counts the children of a temporary page while the dictionary still lacks the artifact title.
  // `items` and Globals share one dictionary, so the entry added next reaches the second page.
  const size_t without = Node_Menu_Rizidazud().child_count();
  (*items)[Node_Menu_Rizidazud::kArtifactTitleKey] = {"Artifacts"};
  Node_Menu_Rizidazud page;
  EXPECT_EQ(size_t(page.child_count()), without + 1);
  EXPECT_NE(Collection(page, "Artifacts"), nullptr);
  const ThreeNode* states = Collection(page, "States");
  ASSERT_NE(states, nullptr);
  // States 1, 3 and 4 leave no placeholder, unlike weapons not met.
  ASSERT_EQ(states->child_count(), 1);
  EXPECT_EQ(states->get_child(0).text, "state 2");
  Globals::item_dictionary.reset();
}

TEST_F(EncyclopediaPageTest, TheCardListsFourSkillsThenTheContinuationAndARepeatOnce) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Node_Menu_Rizidazud::SkillNames(WithSkills({1, 2, 3, 4, 5, 6})),
            (V{"skill 1", "skill 2", "skill 3", "skill 4", Node_Menu_Rizidazud::kContinuationText}));
  // The second 2 repeats the action before it and is skipped. The attack adds no name but ends the
  // run, so the last 2 is listed again.
  EXPECT_EQ(Node_Menu_Rizidazud::SkillNames(WithSkills({2, 2, 0, 2})), (V{"skill 2", "skill 2"}))
      << "only a repeat of the action just before is skipped";
  EXPECT_TRUE(Node_Menu_Rizidazud::SkillNames(WithSkills({0, 0})).empty()) << "plain attacks are no skills";
}

}  // namespace encyclopedia_page_test
