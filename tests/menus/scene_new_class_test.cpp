// The class change on the sample database: which classes a member lists, what a class page holds,
// the costume rows, equipping a class, a level-up paid with crystals, the stat preview that leaves
// the member as it was, and the heights the class drawers report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_constants.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/class.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "harness/sample_game_test.h"
#include "menus/node_skill.h"
#include "menus/scene_new_class.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "ui/messages_manager.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "harness/faulty_storage.h"
#include "harness/headless.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"
#include "util/clock.h"

namespace scene_new_class_test {

// The sample's items: the emblem of class c is 180 + c; the fencer's first level-up costs two fire
// shards; the costume items.
constexpr int32_t kFireShard = 221;
constexpr int32_t kFestivalGarb = 211, kMageRobe = 212, kTravellerCloak = 213;

// Every test starts from a new sample game with five classes unlocked and opens the scene itself
// through Open(). The helpers then search the node tree by text or class id, so a test does not
// depend on row positions unless it indexes a child directly.
class SceneNewClassTest : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(true);
    // Classes 1 to 3 belong to the first member and 12 is Mira's current class. The eighth is
    // unlocked too, so its absence from the first member's list cannot be put down to a missing
    // emblem.
    for (int32_t c : {1, 2, 3, 8, 12}) Unlock(c);
  }
  // Messages and scenes are global and would carry over into the next test. The scenes are taken
  // down before ReleaseShared() lets go of what the interface scenes share.
  void TearDown() override {
    Messages_Manager::TerminateMessage();
    Globals::clear_stack();
    Globals::drop_retired_scenes();
    Scene_NewInterface::ReleaseShared();
  }
  static Game_Party& Party() { return *Globals::game_party; }
  static Game_Actor& Aren() { return *Globals::game_actors->get_Item(1); }
  // Class ids start at 1, so class 1 maps to first_class_item_id itself and class 12 to the item
  // eleven places after it. The count is set to 1, not raised, so unlocking twice changes nothing.
  static void Unlock(int32_t class_id) { Party().items[Game_Party::first_class_item_id + class_id - 1] = 1; }
  static const RPG::Item* Item(int32_t id) { return Globals::data_items[size_t(id - 1)].get(); }

  // The reference is taken before the move and stays good because moving a unique_ptr does not
  // move the object. The stack owns the scene from then on, so the reference must not be used
  // after clear_stack() and drop_retired_scenes(). Tests read the tree straight after this call,
  // without an update.
  Scene_NewClass& Open() {
    auto scene = std::make_unique<Scene_NewClass>();
    Scene_NewClass& s = *scene;
    Globals::scene_stack_push(std::move(scene));
    return s;
  }
  // value_as gives a pointer to the stored value, here a pointer to a Game_Class pointer, and null
  // when the row holds another type. Locked placeholders therefore come back as null, which
  // ClassRow has to check before reading class_id.
  static Game_Class* ClassOf(const ThreeNode& row) {
    const auto* cls = row.value_as<Game_Class*>();
    return cls ? *cls : nullptr;
  }
  // The first child whose text is `text`.
  static ThreeNode* Entry(ThreeNode& parent, const std::string& text) {
    for (int32_t i = 0; i < parent.child_count(); ++i)
      if (parent.get_child(i).text == text) return &parent.get_child(i);
    return nullptr;
  }
  // The class row of class `id` under the first member.
  static ThreeNode* ClassRow(Scene_NewClass& s, int32_t id, int32_t member_index = 0) {
    ThreeNode& member = s.root->get_child(member_index);
    for (int32_t i = 0; i < member.child_count(); ++i)
      if (ClassOf(member.get_child(i)) && ClassOf(member.get_child(i))->class_id == id) return &member.get_child(i);
    return nullptr;
  }
};

TEST_F(SceneNewClassTest, AMemberListsItsHerosClassesWithoutTheEighth) {
  Scene_NewClass& s = Open();
  ASSERT_EQ(s.root->child_count(), 3) << "one row per member";
  ThreeNode& aren = s.root->get_child(0);
  ASSERT_EQ(aren.child_count(), 9) << "classes 1 to 10 but the eighth, unlocked or not";
  for (int32_t i = 0; i < aren.child_count(); ++i) {
    const ThreeNode& row = aren.get_child(i);
    // The list skips class 8, so the row index and the class id drift apart: row 6 is class 7, row
    // 7 is class 9 and row 8 is class 10.
    const int32_t id = i < 7 ? i + 1 : i + 2;
    if (id <= 3) {
      ASSERT_TRUE(ClassOf(row)) << id;
      EXPECT_EQ(ClassOf(row)->class_id, id);
      EXPECT_TRUE(row.selectable);
      EXPECT_TRUE(row.populate_callback);
    } else {
      EXPECT_EQ(row.text, Vocab::class_locked_text) << "class " << id << " is a locked placeholder";
      EXPECT_FALSE(row.selectable);
      EXPECT_FALSE(row.enabled);
    }
  }
}

TEST_F(SceneNewClassTest, TheCurrentClassPageOffersCostumesAndAnotherClassOffersTheEquipEntry) {
  Scene_NewClass& s = Open();
  ThreeNode& current = *ClassRow(s, 1);
  ThreeNode* current_entry = Entry(current, Vocab::class_current_entry);
  ASSERT_TRUE(current_entry);
  EXPECT_FALSE(current_entry->enabled);
  EXPECT_FALSE(Entry(current, Vocab::class_equip_entry));
  ThreeNode* costumes = Entry(current, Vocab::class_costume_entry);
  ASSERT_TRUE(costumes);
  EXPECT_TRUE(costumes->enabled);
  EXPECT_TRUE(costumes->has_children());
  ThreeNode* levelup = Entry(current, Vocab::class_levelup_entry);
  ASSERT_TRUE(levelup);
  EXPECT_TRUE(levelup->enabled) << "class level 1 of a class with more learnings";
  EXPECT_EQ(levelup->child_count(), 1) << "the cost block";

  ThreeNode& other = *ClassRow(s, 2);
  ThreeNode* equip = Entry(other, Vocab::class_equip_entry);
  ASSERT_TRUE(equip);
  EXPECT_TRUE(equip->has_action);
  EXPECT_EQ(equip->child_count(), 1) << "the stat preview";
  ThreeNode* locked_costumes = Entry(other, Vocab::class_costume_entry);
  ASSERT_TRUE(locked_costumes);
  // Costumes can only be changed on the class being worn. The entry stays visible on another
  // class's page, but dimmed and without rows to open.
  EXPECT_FALSE(locked_costumes->enabled);
  EXPECT_FALSE(locked_costumes->has_children());
  // The next skills to learn: one row per learning left, up to three.
  int32_t skills = 0;
  // Skill rows are recognised by their node type, since the cast gives null for the other entries
  // on the page.
  for (int32_t i = 0; i < other.child_count(); ++i) skills += dynamic_cast<Node_Skill*>(&other.get_child(i)) ? 1 : 0;
  EXPECT_EQ(skills, 3);
}

TEST_F(SceneNewClassTest, CostumeRowsOwnedLockedAndShared) {
  Party().items[kFestivalGarb] = 1;
  Party().items[kTravellerCloak] = 1;
  Scene_NewClass& s = Open();
  ThreeNode& fencer_costumes = *Entry(*ClassRow(s, 1), Vocab::class_costume_entry);
  struct Expected {
    std::string costume;
    int32_t item;
    bool wearable;
  };
  // Heading, the class's own attire, the garb; the shared heading and the cloak of every first class.
  const std::vector<Expected> expected = {{"1", 0, true}, {"101", kFestivalGarb, true}, {"141", kTravellerCloak, true}};
  std::vector<Expected> rows;
  int32_t headings = 0;
  for (int32_t i = 0; i < fencer_costumes.child_count(); ++i) {
    const ThreeNode& row = fencer_costumes.get_child(i);
    // A CostumeValue pairs the costume id as text with the item that unlocks it, 0 meaning that no
    // item is needed. Rows without such a value are counted as headings when they cannot be
    // selected.
    if (const auto* value = row.value_as<Scene_NewClass::CostumeValue>())
      rows.push_back({value->first, value->second, row.has_action});
    else
      headings += row.selectable ? 0 : 1;
  }
  EXPECT_EQ(headings, 2);
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].costume, expected[i].costume) << i;
    EXPECT_EQ(rows[i].item, expected[i].item) << i;
    EXPECT_EQ(rows[i].wearable, expected[i].wearable) << i;
  }

  // Mira's current class: the robe is not owned, so its row shows locked and cannot be worn.
  constexpr int32_t kMirasClass = 12;
  // The robe check below only makes sense on a current class, because other classes show no
  // costume rows. This stops the test early if the sample data gives Mira another class.
  ASSERT_EQ(Globals::game_actors->get_Item(2)->get_class_id(), kMirasClass);
  ThreeNode* mira_row = ClassRow(s, kMirasClass, 1);
  ASSERT_TRUE(mira_row);
  ThreeNode& mira_class = *mira_row;
  ThreeNode& mira_costumes = *Entry(mira_class, Vocab::class_costume_entry);
  bool robe_seen = false;
  for (int32_t i = 0; i < mira_costumes.child_count(); ++i) {
    const auto* value = mira_costumes.get_child(i).value_as<Scene_NewClass::CostumeValue>();
    if (!value || value->second != kMageRobe) continue;
    robe_seen = true;
    EXPECT_FALSE(mira_costumes.get_child(i).has_action);
    // A costume that is not owned can still be reached with the cursor, unlike a heading; it only
    // lacks the action to put it on.
    EXPECT_TRUE(mira_costumes.get_child(i).selectable);
  }
  EXPECT_TRUE(robe_seen);

  // Wearing the garb changes the class's costume and nothing else.
  ThreeNode& garb = fencer_costumes.get_child(2);
  ASSERT_EQ(garb.value_as<Scene_NewClass::CostumeValue>()->first, "101");
  garb.execute();
  EXPECT_EQ(Aren().get_game_class()->get_costume_id(), 101);
  EXPECT_EQ(Aren().get_class_id(), 1);
}

TEST_F(SceneNewClassTest, EquippingAClassRebuildsTheMembersRows) {
  Scene_NewClass& s = Open();
  Entry(*ClassRow(s, 2), Vocab::class_equip_entry)->execute();
  EXPECT_EQ(Aren().get_class_id(), 2);
  s.Update();  // the rebuild runs at the next update
  // The rows are looked up again after the update, because the rebuild may have replaced the nodes
  // found before it. Pointers from before Update() must not be reused here.
  ThreeNode& now_current = *ClassRow(s, 2);
  EXPECT_TRUE(Entry(now_current, Vocab::class_current_entry));
  ThreeNode* costumes = Entry(now_current, Vocab::class_costume_entry);
  ASSERT_TRUE(costumes);
  EXPECT_TRUE(costumes->enabled);
  EXPECT_TRUE(Entry(*ClassRow(s, 1), Vocab::class_equip_entry)) << "the old class can be equipped again";
}

TEST_F(SceneNewClassTest, ALevelUpIsPaidWithTheCostItemsOrNotAtAll) {
  // The amount is read from the game's own cost table, so the cases below follow the data. The
  // checks on size and item make sure that fire shards are the whole price.
  const std::vector<Game_Classes::Cost> cost = *Game_Classes::class_levelup_cost(1, 1);
  ASSERT_EQ(cost.size(), 1u);
  ASSERT_EQ(cost[0].first, kFireShard);
  const int32_t needed = cost[0].second;
  struct Case {
    const char* what;
    int32_t owned;
    int32_t max_level;
    int32_t level_after;
    int32_t owned_after;
  };
  const int32_t saved_max_level = GameConstants::max_class_level;
  // With a cost of two shards, the first case goes from 2 shards to level 2 and none left, and the
  // second keeps its single shard at level 1. The third can pay, but its limit equals the current
  // level, so both shards stay.
  const Case cases[] = {
      {"exactly the cost", needed, 12, 2, 0},
      {"one short: the buzzer, nothing spent", needed - 1, 12, 1, needed - 1},
      {"at the scene's highest level: the popup", needed, 1, 1, needed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A successful level-up changes the class level and the inventory, so each case needs its own
    // game, and with it the emblem of class 1 again.
    NewGame(true);
    Unlock(1);
    Party().items[kFireShard] = c.owned;
    GameConstants::max_class_level = c.max_level;
    Scene_NewClass& s = Open();
    ThreeNode* levelup = Entry(*ClassRow(s, 1), Vocab::class_levelup_entry);
    ASSERT_TRUE(levelup);
    // The entry does not look at the shards: it is enabled even in the case that is one short.
    // Whether the party can pay is decided when the entry is executed.
    ASSERT_TRUE(levelup->enabled) << "enabled by the learnings alone";
    levelup->execute();
    s.Update();
    EXPECT_EQ(Globals::game_classes->get_Item(1)->get_Level(), c.level_after);
    EXPECT_EQ(Party().item_number(Item(kFireShard)), c.owned_after);
    if (c.level_after == 2) {
      // The test never moved the selection, so it is the level-up itself that places the cursor on
      // this entry.
      EXPECT_EQ(s.current->text, Vocab::class_levelup_entry) << "back on the level-up entry";
    }
    Globals::clear_stack();
    Globals::drop_retired_scenes();
    Messages_Manager::TerminateMessage();
  }
  GameConstants::max_class_level = saved_max_level;
}

TEST_F(SceneNewClassTest, ThePreviewLeavesTheMemberAsItWas) {
  Game_Actor& aren = Aren();
  // A class keeps its own fraction of hit points. Zero is the extreme case: applied as it stands,
  // it would leave a living member with 0 hp during the preview.
  Globals::game_classes->get_Item(2)->hp_ratio = 0.0f;
  // Both values are worked out before the first pass, so half the maximum comes from the member's
  // untouched state and not from anything the first preview left behind.
  for (const int32_t hp : {0, aren.get_maxhp() / 2}) {
    SCOPED_TRACE(hp);
    aren.hp = hp;
    const int32_t class_id = aren.get_class_id(), mp = aren.mp, max_hp = aren.get_maxhp();
    {
      // The preview lasts as long as this object: its constructor puts the member in class 2 and
      // its destructor, at the closing brace, puts everything back. The checks on the changed
      // member must therefore stay inside the block.
      const ClassPreview preview(aren, 2);
      EXPECT_EQ(aren.get_class_id(), 2);
      if (hp == 0) {
        EXPECT_EQ(aren.hp, 0) << "a fallen member is not revived";
      } else {
        EXPECT_GE(aren.hp, 1) << "a living member is not felled by the class's empty fraction";
      }
    }
    EXPECT_EQ(aren.get_class_id(), class_id);
    EXPECT_EQ(aren.hp, hp);
    EXPECT_EQ(aren.mp, mp);
    EXPECT_EQ(aren.get_maxhp(), max_hp);
    const std::vector<int32_t> stats = Scene_NewClass::preview_stats(aren, 2);
    EXPECT_EQ(stats.size(), 8u);
    EXPECT_EQ(aren.get_class_id(), class_id);
    EXPECT_EQ(aren.hp, hp);
  }
}

TEST_F(SceneNewClassTest, PassiveStatesChangeThePreviewedStats) {
  // Two lists of states: the new lists add each state's change per power to its stats, the old
  // lists take it off.
  auto& states = Globals::data_states;
  ASSERT_GE(states.size(), 3u);
  RPG::State& a = *states[1];
  RPG::State& b = *states[2];
  const auto keep_a = std::make_pair(a.param_list, a.int_c);
  const auto keep_b = std::make_pair(b.param_list, b.int_c);
  a.param_list = {0, 3};
  a.int_c = 5;
  b.param_list = {3};
  b.int_c = 2;
  // The old lists come first and the new ones second. State a appears in two new lists and counts
  // twice: stat 0 gets 5 + 5 = 10, and stat 3 gets 5 + 5 - 2 = 8 once b is taken off.
  const std::vector<int32_t> change = Scene_NewClass::generaArrayPassiveInc({{b.id}}, {{a.id}, {a.id}});
  EXPECT_EQ(change, (std::vector<int32_t>{10, 0, 0, 8, 0, 0, 0, 0}));
  std::tie(a.param_list, a.int_c) = keep_a;
  std::tie(b.param_list, b.int_c) = keep_b;
}

TEST_F(SceneNewClassTest, ClassDrawersReportTheHeightsTheyDraw) {
  Scene_NewClass& s = Open();
  RPG::Class& record = *Globals::data_classes[0];
  // The record belongs to the shared database and is edited in place below, so a full copy is kept
  // and written back at the end.
  const RPG::Class saved = record;
  ThreeNode row(Globals::game_classes->get_Item(1));

  EXPECT_EQ(s.h_drawClassTags(row, std::nullopt), 96);

  record.element_ranks = RPG::Table(5);
  for (int32_t e = 0; e < 5; ++e) record.element_ranks.set(e, 0, 0, 3);
  EXPECT_EQ(s.h_drawClassElementalWeaks(row, std::nullopt), 48) << "no weakness: heading and a free line";
  // Ranks 1 and 2 count as weaknesses and rank 3 does not. Three of the five elements now qualify,
  // giving a heading and three lines of 24 each, 96 in all.
  record.element_ranks.set(0, 0, 0, 1);
  record.element_ranks.set(2, 0, 0, 2);
  record.element_ranks.set(4, 0, 0, 1);
  EXPECT_EQ(s.h_drawClassElementalWeaks(row, std::nullopt), 96) << "three weaknesses below the heading";

  // Sixteen learnings of which the class level reaches nine: the second row ends locked and the
  // listing stops there.
  record.learnings.clear();
  // The class is at level 1, so learnings 0 to 8 are reached and the other seven are not. They all
  // name the same skill, which shows that entries are counted, not distinct skills.
  for (int32_t i = 0; i < 16; ++i) {
    RPG::Learning learning;
    learning.level = i < 9 ? 1 : 2;
    learning.skill_id = 1;
    record.learnings.push_back(learning);
  }
  // The first row is covered by the fixed 26 + 30 and each further row adds 24. Two rows make 80,
  // and the three rows checked below make 104.
  EXPECT_EQ(s.h_drawClassCompact(row, std::nullopt), 26 + 24 + 30);
  for (RPG::Learning& learning : record.learnings) learning.level = 1;
  EXPECT_EQ(s.h_drawClassCompact(row, std::nullopt), 26 + 2 * 24 + 30) << "all learned: three rows";
  record = saved;
}

}  // namespace scene_new_class_test

namespace scene_new_class_test {

// What the save code shows the player, recorded.
class ToldScenes : public SaveScenes {
 public:
  std::unique_ptr<Scene_Base> make_map_scene() override { return nullptr; }
  void enter_map() override {}
  // Saving has to be allowed, or the attempt would end before it reached the full disk.
  bool can_save() override { return true; }
  void ask(const std::string&, const std::vector<std::string>&, std::function<void(int32_t)>) override {}
  void show_error(const std::string& text) override { errors.push_back(text); }
  void show_busy() override {}
  std::vector<std::string> errors;
};

// Leaving the class change saves the game at a safe moment; on a full disk the player is told, as
// at the crystal, and plays on.
TEST_F(SceneNewClassTest, LeavingOnAFullDiskTellsThePlayerAndPlaysOn) {
  harness::TempDir folder;
  auto disk = std::make_shared<harness::FaultyStorage>(folder.path());
  disk->space_left = 0;
  RPG::FileTools::setSaveManager(disk);
  RPG::Preferences::SetToDefault();
  Common::Time::Update();
  auto told = std::make_shared<ToldScenes>();
  LoadSaveUtilities::set_scenes(told);
  Open();
  // Taking the scene down is what triggers the save, so a storage error that is not caught inside
  // would come out of these two calls.
  EXPECT_NO_THROW({
    Globals::clear_stack();
    Globals::drop_retired_scenes();
  });
  ASSERT_EQ(told->errors.size(), 1u);
  EXPECT_EQ(told->errors[0], "The game could not be saved: No space left on device");
  // The save code, the preferences and the file tools are global. They are reset before the
  // temporary folder behind the disk goes out of scope at the end of the test.
  LoadSaveUtilities::Reset();
  RPG::Preferences::Reset();
  RPG::FileTools::Reset();
}

}  // namespace scene_new_class_test
