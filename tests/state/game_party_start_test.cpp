// A new game's party on the sample database: the starting members and their followers, the
// heroes' classes within their class ranges, and class level-up costs paid with sample items.
#include <gtest/gtest.h>

#include <string>

#include "data/system.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "map/game_follower.h"
#include "platform/content_manager.h"
#include "world_fixture.h"

namespace {

// The world fixture with the sample game's system record, actors, classes, skills and items in
// place of its small database.
class SampleParty : public WorldFixture {
 protected:
  // The content root has to point at the sample game before the first load, since the relative
  // names such as data/System are resolved against it. The classes, actors and party are made anew
  // after the databases are replaced, so that nothing built on the small database is carried over.
  void SetUp() override {
    WorldFixture::SetUp();
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    Globals::data_system = std::make_unique<RPG::System>(XnaExtensions::Content_Load_Binary1<RPG::System>("data/System"));
    Globals::data_actors = XnaExtensions::Content_Load_Binary_KR<RPG::Actor>("data/Actors");
    Globals::data_classes = XnaExtensions::Content_Load_Binary_KR<RPG::Class>("data/Classes");
    Globals::data_skills = XnaExtensions::Content_Load_Binary_KR<RPG::Skill>("data/Skills");
    Globals::data_items = XnaExtensions::Content_Load_Binary_KR<RPG::Item>("data/Items");
    Globals::game_classes = std::make_shared<Game_Classes>();
    Globals::game_actors = std::make_shared<Game_Actors>();
    Globals::game_party = std::make_shared<Game_Party>();
  }
  // The root is global state, so it goes back to its earlier value, or later tests would look for
  // content in the sample game.
  void TearDown() override {
    Globals::data_items.clear();
    platform::TitleContainer::SetRoot(saved_root_);
    WorldFixture::TearDown();
  }

 private:
  // The content root found at set-up, kept until tear-down.
  std::string saved_root_;
};

TEST_F(SampleParty, StartingMembersFollowTheLeaderInTheirFirstClasses) {
  Game_Party& party = *Globals::game_party;
  party.setup_starting_members();
  EXPECT_EQ(party.actors, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(variables().get_Item(1), 1);
  ASSERT_EQ(party.followers.size(), 2u);
  for (int32_t hero = 1; hero <= 3; ++hero) {
    SCOPED_TRACE(hero);
    const Game_Actor& actor = *party.actor(hero - 1);
    // Each hero owns ten class ids: hero 1 has 1 to 10, hero 2 has 11 to 20 and hero 3 has 21 to
    // 30.
    EXPECT_GE(actor.class_id, 10 * (hero - 1) + 1);
    EXPECT_LE(actor.class_id, 10 * hero);
    EXPECT_FALSE(actor.get_skills_id().empty());
    // Variables 50 to 52 hold the place of the class within its hero's ten, counted from 1: for
    // hero 2 in class 11 this is 11 - 20 + 10 = 1.
    EXPECT_EQ(variables().get_Item(49 + hero), actor.class_id - 10 * hero + 10);
    // The leader has no follower, so hero 2 is follower 0 and hero 3 is follower 1.
    if (hero > 1) {
      const Game_Follower& follower = *party.followers[static_cast<size_t>(hero - 2)];
      EXPECT_EQ(follower.get_actor(), hero);
      EXPECT_EQ(follower.character_name, actor.character_name);
      EXPECT_EQ(follower.character_index, actor.character_index);
    }
  }
  EXPECT_EQ(variables().get_Item(60), party.actor(0)->class_id);
}

TEST_F(SampleParty, EveryHeroClassLevelIsPaidWithSampleCrystals) {
  for (int32_t class_id = 1; class_id <= 30; ++class_id) {
    ASSERT_NE(Globals::game_classes->get_Item(class_id), nullptr) << class_id;
    for (int32_t level = 0; level < 20; ++level) {
      const auto costs = Game_Classes::class_levelup_cost(class_id, level);
      // An assertion, because the loop below dereferences the optional.
      ASSERT_TRUE(costs.has_value());
      for (const Game_Classes::Cost& cost : *costs) {
        const int32_t item_id = cost.first;
        SCOPED_TRACE(testing::Message() << "class " << class_id << " level " << level << " item " << item_id);
        EXPECT_GE(item_id, 218);
        EXPECT_LE(item_id, 238);
        // Ids count from 1 and the list from 0, so an id equal to the size is still the last valid
        // item; the assertion stops the test before the two lookups could run past the end.
        ASSERT_LE(static_cast<size_t>(item_id), Globals::data_items.size());
        EXPECT_EQ(Globals::data_items[static_cast<size_t>(item_id) - 1]->id, item_id);
        EXPECT_FALSE(Globals::data_items[static_cast<size_t>(item_id) - 1]->name.empty());
      }
    }
  }
}

}  // namespace
