// Paying for a skill: the mp cost from the actor, the resource cost from the party's stock of the
// skill's resource kind, the mp paid counted in the actor's statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_perks.h"
#include "state/actor_stats.h"
#include "world_fixture.h"

namespace {

// Fixture for paying skill costs: one actor in the party, an item record for each id up to the
// gold item, and an equal stock of five resource kinds. The tests set the costs on the shared
// skill, call apply_skill_cost, then compare mp, mp statistics, stock and change log with their
// values before.
class ActorSkillCostTest : public WorldFixture {
 protected:
  static constexpr int32_t kStock = 10;

  void SetUp() override {
    WorldFixture::SetUp();
    for (int32_t id = 1; id <= Game_Party::kGoldItemId; ++id) {
      auto item = std::make_unique<RPG::Item>("item" + std::to_string(id), id);
      item->id = id;
      Globals::data_items.push_back(std::move(item));
    }
    Globals::game_party->add_actor(1);
    // change_resource takes the kind counted from 0, while resource_count and resource_item_id
    // count from 1, hence the kind - 1.
    for (int32_t kind : {1, 2, 3, 4, Game_Party::kGoldItemId})
      Globals::game_party->change_resource(kind - 1, kStock, false);
    skill.id = 9;
    skill.scope = 1;
  }
  // SetUp appends to the global item table, so it is emptied here to keep the next test's ids and
  // positions in step.
  void TearDown() override {
    Globals::data_items.clear();
    WorldFixture::TearDown();
  }

  Game_Actor& Hero() { return *Globals::game_actors->get_Item(1); }
  Game_Party& Party() { return *Globals::game_party; }

  RPG::Skill skill{"spark", 1};
};

// A negative cost gives resource back: kind 3 at -3 goes from 10 to 13 and logs {2, 3}. Only
// payments made for a reaction enter resource_changes.
TEST_F(ActorSkillCostTest, EachResourceKindIsPaidFromThePartyAfterTheMp) {
  const struct {
    int32_t kind, mp_cost, resource_cost;
    bool for_reaction;
  } cases[] = {{1, 3, 4, false}, {2, 0, 2, true}, {3, 5, -3, true}, {4, 1, 0, false}, {6, 2, 7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    Game_Actor& a = Hero();
    a.set_mp(a.get_maxmp());
    // The statistic keeps growing from case to case, so each case checks the difference.
    const int32_t mp = a.mp, spent = a.stats->get_mp_spent();
    const int32_t stock = Party().resource_count(c.kind);
    // The log is compared whole, so entries of the previous case must go first.
    Party().resource_changes.clear();
    skill.mp_cost = c.mp_cost;
    skill.resource_cost = c.resource_cost;
    skill.resource_item_id = c.kind;
    EXPECT_EQ(a.apply_skill_cost(skill, c.for_reaction), c.mp_cost);
    EXPECT_EQ(a.mp, mp - c.mp_cost);
    EXPECT_EQ(a.stats->get_mp_spent(), spent + c.mp_cost);
    EXPECT_EQ(Party().resource_count(c.kind), stock - c.resource_cost);
    const std::vector<Game_Unit::ResourceChange> logged =
        c.for_reaction ? std::vector<Game_Unit::ResourceChange>{{c.kind - 1, -c.resource_cost}}
                       : std::vector<Game_Unit::ResourceChange>{};
    EXPECT_EQ(Party().resource_changes, logged);
  }
}

// The stock of 10 would cover the resource cost of 4, yet 2 mp against a cost of 3 stops both
// payments. The reaction flag is set so that a resource payment would also show in the log.
TEST_F(ActorSkillCostTest, TooLittleMpPaysNothing) {
  Game_Actor& a = Hero();
  a.set_mp(2);
  ASSERT_EQ(a.mp, 2);
  skill.mp_cost = 3;
  skill.resource_cost = 4;
  skill.resource_item_id = 1;
  EXPECT_EQ(a.apply_skill_cost(skill, true), 0);
  EXPECT_EQ(a.mp, 2);
  EXPECT_EQ(a.stats->get_mp_spent(), 0);
  EXPECT_EQ(Party().resource_count(1), kStock);
  EXPECT_TRUE(Party().resource_changes.empty());
}

TEST_F(ActorSkillCostTest, ASkillWithoutResourceKindCostsOnlyMp) {
  Game_Actor& a = Hero();
  a.set_mp(a.get_maxmp());
  const int32_t mp = a.mp;
  skill.mp_cost = 1;
  skill.resource_cost = 5;
  // Kind 0 means no resource, so the cost of 5 is ignored.
  skill.resource_item_id = 0;
  EXPECT_EQ(a.apply_skill_cost(skill, true), 1);
  EXPECT_EQ(a.mp, mp - 1);
  for (int32_t kind : {1, 2, 3, 4, Game_Party::kGoldItemId}) EXPECT_EQ(Party().resource_count(kind), kStock);
  EXPECT_TRUE(Party().resource_changes.empty());
}

TEST_F(ActorSkillCostTest, InAnOnlineBattleThePartysPerksMakeSkillsCheaper) {
  // A perk making skills of element 1 cost 2 less, mp and resource alike.
  auto perk = std::make_unique<RPG::Perk>();
  perk->effects = {{3, {2, 0, 1, 0, 0}}};
  Globals::data_perks.push_back(std::move(perk));
  Party().get_perks().set_to_default();
  // Only the is_online_battle answer matters here; there is no troop to hand out.
  struct OnlineBattle final : TroopSource {
    Game_Unit* troop() override { return nullptr; }
    bool is_online_battle() const override { return true; }
    Game_Unit* setup_troop(int32_t) override { return nullptr; }
  } online;
  skill.mp_cost = 10;
  skill.resource_cost = 4;
  skill.resource_item_id = 1;
  skill.element_set = {1};
  Game_Actor& a = Hero();
  a.set_mp(a.get_maxmp());
  const int32_t mp = a.mp;
  // Mp is not refilled between the rounds: 10 offline and 8 online add up to the 18 checked at the
  // end, and the stock goes 10, 6, 4.
  for (const bool is_online : {false, true}) {
    SCOPED_TRACE(is_online ? "online" : "offline");
    world_battle_provider().troops = is_online ? &online : nullptr;
    const int32_t before = a.mp, spent = a.stats->get_mp_spent(), stock = Party().resource_count(1);
    const int32_t paid = is_online ? 8 : 10;
    EXPECT_EQ(a.apply_skill_cost(skill, false), paid);
    EXPECT_EQ(a.mp, before - paid);
    EXPECT_EQ(a.stats->get_mp_spent(), spent + paid);
    EXPECT_EQ(Party().resource_count(1), stock - (is_online ? 2 : 4));
  }
  EXPECT_EQ(a.mp, mp - 18);
  // The provider holds a plain pointer to a local object, so it is cleared before that object goes
  // out of scope.
  world_battle_provider().troops = nullptr;
}

}  // namespace
