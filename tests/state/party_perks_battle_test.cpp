// The party's perks around online battles: the stat upgrades of its actors and the class costumes
// perks replace come back after the battle, and each battle starts from the actors' own values.
#include <array>
#include <vector>

#include "battle/game_perks.h"
#include "data/perk.h"
#include "world_fixture.h"

namespace {

class PartyPerksBattleTest : public WorldFixture {
 protected:
  struct OnlineBattle final : TroopSource {
    Game_Unit* troop() override { return nullptr; }
    bool is_online_battle() const override { return true; }
    Game_Unit* setup_troop(int32_t) override { return nullptr; }
  };

  void SetUp() override {
    WorldFixture::SetUp();
    party().add_actor(1);
    party().add_actor(3);
    for (Game_Actor* actor : party().get_actor_members()) {
      actor->cache_stats();
      actor->recover_all();
    }
  }

  void Online() { world_battle_provider().troops = &online_; }
  Game_Party& party() { return *Globals::game_party; }
  Game_Perks& perks() { return party().get_perks(); }
  static Game_Actor& Actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
  // The perk record of an id, its lower ids empty records.
  static void Perk(int32_t id, std::vector<RPG::Perk_PerkEffect> effects) {
    while (Globals::data_perks.size() < static_cast<size_t>(id)) {
      Globals::data_perks.push_back(std::make_unique<RPG::Perk>());
    }
    Globals::data_perks[static_cast<size_t>(id) - 1]->effects = std::move(effects);
  }

  // What an upgrade may change: max hp, cached max hp, hp and the eight stats.
  static std::vector<int32_t> Values(const Game_Actor& a) {
    std::vector<int32_t> values = {a.get_maxhp(), a.cached_maxhp, a.hp};
    for (int32_t stat = 0; stat < Game_Battler::kStatCount; ++stat) values.push_back(a.GetChar(stat));
    return values;
  }

  // One battle: the upgrades of every member, then the clean-up.
  void Battle() {
    for (Game_Battler* member : party().members()) perks().checkForStatsUpgrade(*member);
    during_ = {Values(Actor(1)), Values(Actor(3))};
    perks().clearDataAfterBattleEnd();
  }

  std::array<std::vector<int32_t>, 2> during_;

 private:
  OnlineBattle online_;
};

TEST_F(PartyPerksBattleTest, StatUpgradesComeBackAndTheNextBattleStartsFromTheActorsOwnValues) {
  const int32_t fighter = 0;  // the tag number of fighters: actor 1's class is one, actor 3's is not
  Perk(1, {{27, {0, 0, 50, 0, 0}}, {27, {3, 5, 0, 3, fighter}}, {27, {2, 2, 0, 3, fighter}}});
  perks().equipPerk(1, 2);
  Online();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const std::vector<int32_t> own1 = Values(Actor(1));
    const std::vector<int32_t> own3 = Values(Actor(3));
    Battle();
    const Game_Actor& a = Actor(1);
    EXPECT_EQ(during_[0][1], own1[1] + own1[2] / 2) << "max hp grows by half the hp";
    EXPECT_EQ(during_[0][3 + Game_Battler::kMig], own1[3 + Game_Battler::kMig] + 7);
    EXPECT_EQ(during_[0][3 + Game_Battler::kLuk], own1[3 + Game_Battler::kLuk] + 2);
    EXPECT_EQ(during_[1][3 + Game_Battler::kMig], own3[3 + Game_Battler::kMig]) << "not a fighter";
    EXPECT_EQ(Values(a), own1);
    EXPECT_EQ(Values(Actor(3)), own3);
    EXPECT_TRUE(perks().saved_hp.empty() && perks().saved_all_stats.empty() && perks().saved_mig_cha_ski.empty());
    // Between the battles the actors change: the next clean-up comes back to these values.
    Actor(1).set_mig(Actor(1).get_mig() + 3);
    Actor(1).hp = Actor(1).hp / 2;
    Actor(3).set_luk(Actor(3).get_luk() + 1);
  }
}

TEST_F(PartyPerksBattleTest, CostumePerksDressTheHeroesForOneBattle) {
  Perk(1, {{13, {}}, {25, {}}});
  perks().equipPerk(1, 2);
  Online();
  Actor(1).get_game_class()->set_costume_id(7);
  Actor(3).get_game_class()->set_costume_id(9);
  ASSERT_TRUE(perks().checkForAnonClassesPerk());
  ASSERT_TRUE(perks().checkForCostumesChange());
  const std::array<int32_t, 4> given = {
      perks().assegnaAnonCostumeForSpecificActor(1), perks().assegnaAlternativeCostumeForSpecificActor(3),
      perks().assegnaAlternativeCostumeForSpecificActor(1), perks().assegnaAnonCostumeForSpecificActor(5)};
  EXPECT_EQ(given, (std::array<int32_t, 4>{110, 230, 210, 0}));
  // The battle screen dresses them.
  Actor(1).get_game_class()->set_costume_id(210);
  Actor(3).get_game_class()->set_costume_id(230);
  EXPECT_TRUE(perks().costumes_changed);

  perks().clearDataAfterBattleEnd();
  EXPECT_EQ(Actor(1).get_game_class()->get_costume_id(), 7) << "the first costume kept, not the perk's";
  EXPECT_EQ(Actor(3).get_game_class()->get_costume_id(), 9);
  EXPECT_FALSE(perks().costumes_changed);
  Actor(1).get_game_class()->set_costume_id(8);
  perks().clearDataAfterBattleEnd();
  EXPECT_EQ(Actor(1).get_game_class()->get_costume_id(), 8) << "nothing left to put back";
}

}  // namespace
