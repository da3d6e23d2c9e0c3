// The class mentor in town played through input: his gifts unlock classes and pay a class level,
// the class change opens over the map, a costume is put on, the fencer's class level is raised
// with crystals (and refused once they run short), another class is equipped after its preview
// was shown, and the scene closes back to the map. Screenshots are kept in <build>/class_change/.
#include <gtest/gtest.h>

#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/usable_item.h"
#include "menus/scene_new_class.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"

namespace class_change_test {

using platform::Keys;

// The mentor stands at (24, 8) in the town; the player speaks to him from below.
constexpr int32_t kMentorX = 24, kMentorY = 8, kFacingUp = 8;
constexpr int32_t kFireShard = 221, kShardsGiven = 3, kFirstLevelUpCost = 2;
constexpr int32_t kFestivalCostume = 101;

class ClassChange : public PlayTest {
 protected:
  ClassChange() : PlayTest("class_change") {}
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_NewClass* ClassScene() { return dynamic_cast<Scene_NewClass*>(Globals::get_scene()); }
  static Game_Actor& Aren() { return *Globals::game_actors->get_Item(1); }
  static int32_t Shards() { return Globals::game_party->item_number(Globals::data_items[kFireShard - 1].get()); }
  static const std::string& CurrentText() { return ClassScene()->current->text; }
  // The class level-up tells what the new level brings; each box closes on confirm.
  void DismissMessages() {
    for (int i = 0; i < 10 && Busy(); ++i) {
      runner->Step(10);
      Press(Keys::Enter);
    }
  }
  static bool Busy() {
    const Window_Message* window = Globals::get_message_window();
    return Messages_Manager::queued() > 0 || (window && window->visible);
  }
  static Game_Class* CurrentClass() {
    const auto* cls = ClassScene()->current->value_as<Game_Class*>();
    return cls ? *cls : nullptr;
  }
};

TEST_F(ClassChange, TheMentorsGiftsBuyACostumeAClassLevelAndANewClass) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  runner->Step(30);
  NoEncounters();
  Player().reserve_transfer(kTown, kMentorX, kMentorY + 1, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
  Settle();
  Shot("0_mentor");

  Talk();
  ASSERT_TRUE(StepUntil([] { return ClassScene() && !ClassScene()->transitioning(); }, 200))
      << "no class change; next scene: " << Globals::game_temp->get_next_scene() << ", shards " << Shards();
  runner->Step(10);
  ASSERT_EQ(Shards(), kShardsGiven);
  Scene_NewClass& scene = *ClassScene();
  ASSERT_EQ(scene.current, &scene.root->get_child(0)) << "the first member";
  // The member cards label their gauges and give the figures, as the main menu's do.
  EXPECT_TRUE(Shows(Vocab::hp_label, platform::Rectangle(0, 0, 312, 416)));
  EXPECT_TRUE(Shows(Vocab::mp_label, platform::Rectangle(0, 0, 312, 416)));

  // The fencer's own class, its page, the costumes: the festival garb after the class's attire.
  Press(Keys::Right);
  ASSERT_TRUE(CurrentClass());
  ASSERT_EQ(CurrentClass()->class_id, 1);
  // The fencer has no weak element, and his page says so under its heading.
  EXPECT_TRUE(Shows(Vocab::status_no_affinities, platform::Rectangle(312, 0, 232, 416)));
  Press(Keys::Right);
  EXPECT_EQ(CurrentText(), Vocab::class_current_entry);
  Press(Keys::Down);
  ASSERT_EQ(CurrentText(), Vocab::class_costume_entry);
  Press(Keys::Right);
  Press(Keys::Down);
  const auto* costume = scene.current->value_as<Scene_NewClass::CostumeValue>();
  ASSERT_TRUE(costume);
  ASSERT_EQ(costume->first, std::to_string(kFestivalCostume));
  Press(Keys::Enter);
  EXPECT_EQ(Aren().get_game_class()->get_costume_id(), kFestivalCostume);
  Shot("1_costume");

  // Two shards buy class level 2; the next level costs two more than the one left.
  Press(Keys::Left);
  Press(Keys::Down);
  ASSERT_EQ(CurrentText(), Vocab::class_levelup_entry);
  Shot("2_cost");
  Press(Keys::Enter);
  runner->Step(2);
  DismissMessages();
  EXPECT_EQ(Globals::game_classes->get_Item(1)->get_Level(), 2);
  EXPECT_EQ(Shards(), kShardsGiven - kFirstLevelUpCost);
  ASSERT_EQ(CurrentText(), Vocab::class_levelup_entry) << "the selection stays on the level-up entry";
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_FALSE(Busy()) << "a refused level-up only buzzes";
  EXPECT_EQ(Globals::game_classes->get_Item(1)->get_Level(), 2) << "one shard is not enough";
  EXPECT_EQ(Shards(), kShardsGiven - kFirstLevelUpCost);

  // The marksman's page: its stat preview is drawn every frame and leaves the fencer as he is.
  Press(Keys::Left);
  ASSERT_TRUE(CurrentClass()) << CurrentText() << " depth " << scene.current->depth;
  Press(Keys::Down);
  ASSERT_TRUE(CurrentClass()) << CurrentText() << " depth " << scene.current->depth;
  ASSERT_EQ(CurrentClass()->class_id, 2);
  Press(Keys::Right);
  ASSERT_EQ(CurrentText(), Vocab::class_equip_entry);
  const int32_t hp = Aren().hp, mp = Aren().mp, max_hp = Aren().get_maxhp();
  runner->Step(10);
  Shot("3_preview");
  EXPECT_EQ(Aren().get_class_id(), 1);
  EXPECT_EQ(Aren().hp, hp);
  EXPECT_EQ(Aren().mp, mp);
  EXPECT_EQ(Aren().get_maxhp(), max_hp);

  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_EQ(Aren().get_class_id(), 2);
  EXPECT_EQ(CurrentText(), Vocab::class_current_entry) << "the page of the class now worn";
  Shot("4_equipped");

  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120)) << "the class change closes to the map";
}

}  // namespace class_change_test
