// The skill and achievement rows in the running game: the skill rows with their full and compact
// description blocks, and the achievements list with its medals, coloured when complete and
// locked otherwise, probed in the drawn frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/window_screen_fixture.h"
#include "app/globals.h"
#include "data/usable_item.h"
#include "menus/node_achievement.h"
#include "menus/node_skill.h"
#include "menus/scene_new_interface.h"
#include "online/game_achievements.h"

namespace node_rows_screen_test {

using platform::Color;
using platform::Keys;

class RowsScene : public Scene_NewInterface {
 public:
  RowsScene() {
    fire.id = 101;
    fire.description = "Sets one foe ablaze. The flames linger for a while and hurt again.";
    fire.base_damage = 40;
    fire.mp_cost = 6;
    fire.scope = 1;
    fire.element_set = {2};
    ice.id = 102;
    ice.description =
        "A cold wind that slows every foe it touches, then freezes the slowest of them solid for a turn or two, "
        "and leaves frost on the ground that hurts whoever walks on it.";
    ice.base_damage = 25;
    ice.scope = 2;
    build();
  }
  void PopulateThreeStructure() override {
    Scene_NewInterface::PopulateThreeStructure();
    addNodeToCurrentAndBegin(std::string("Skills"), drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
    addNodeToCurrent(std::make_unique<Node_Skill>(&fire, nullptr, Node_Skill::FullDescription));
    addNodeToCurrent(std::make_unique<Node_Skill>(&ice, nullptr, Node_Skill::CompactDescription));
    setCurrentNodeToParent();
    list = static_cast<Node_Achievement*>(&addNodeToCurrent(std::make_unique<Node_Achievement>("Achievements")));
  }
  std::vector<DrawnRow> RowsOf(const ThreeNode& node) const {
    std::vector<DrawnRow> rows;
    for (const DrawnRow& r : drawn_rows)
      if (r.column == &node) rows.push_back(r);
    return rows;
  }

  RPG::Skill fire{"Fire", 12};
  RPG::Skill ice{"Ice", 13};
  Node_Achievement* list = nullptr;
};

class NodeRowsScreenTest : public WindowScreenTest {
 protected:
  void TearDown() override {
    WindowScreenTest::TearDown();
    Scene_NewInterface::ReleaseShared();
    Game_Achievements::fixed_list.clear();
  }
  void Press(Keys key) {
    runner->Key(key, true);
    runner->Step();
    runner->Key(key, false);
    runner->Step(2);
  }
  void Shot(const std::string& name) { runner->SaveFrame(::testing::TempDir() + "/rows_" + name + ".png"); }
};

TEST_F(NodeRowsScreenTest, SkillBlocksAndAchievementMedals) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  Game_Achievements::fixed_list = {{1, 5, 1, "First steps", 1}, {2, 5, 0, "", 0}, {3, 10, 5, "Explorer", 2}};
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  Globals::scene_stack_push(std::make_unique<RowsScene>());
  auto& s = static_cast<RowsScene&>(*Globals::get_scene());
  runner->Step(40);

  // The full block beside the first skill, the compact one beside the second.
  Press(Keys::Right);
  runner->Step(20);
  const auto full = s.RowsOf(s.root->get_child(0).get_child(0));
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0].rect.Height, Node_Skill::kFullHeight);
  Shot("skill_full");
  Press(Keys::Down);
  runner->Step(20);
  const auto compact = s.RowsOf(s.root->get_child(0).get_child(1));
  ASSERT_EQ(compact.size(), 1u);
  EXPECT_EQ(compact[0].rect.Height, Node_Skill::kCompactHeight);
  Shot("skill_compact");

  // The achievements: the first row, then 1 (complete) and 3 (under way).
  Press(Keys::Left);
  Press(Keys::Down);
  Press(Keys::Right);
  Press(Keys::Down);
  runner->Step(20);
  ASSERT_EQ(s.list->child_count(), 3);
  const auto rows = s.RowsOf(*s.list);
  ASSERT_EQ(rows.size(), 3u);
  Shot("achievements");
  // A point of each medal's disc left of its star: achievement 1's red, achievement 3's yellow
  // only once complete.
  const auto disc = [&](const Scene_NewInterface::DrawnRow& row) {
    return Virtual(row.rect.X + 16 + 16 - 10, row.rect.Y + Node_Icon::kCustomCellTop + 16);
  };
  EXPECT_TRUE(Close(disc(rows[1]), Color(255, 63, 63), 45)) << "complete: the coloured medal";
  EXPECT_FALSE(Close(disc(rows[2]), Color(255, 255, 63), 80)) << "under way: the locked medal";
  const auto block = s.RowsOf(s.list->get_child(1));
  ASSERT_EQ(block.size(), 1u) << "the description beside the chosen achievement";
  EXPECT_EQ(block[0].rect.Height, Node_Achievement::kDescriptionHeight);
}

}  // namespace node_rows_screen_test
