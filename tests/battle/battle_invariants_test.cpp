// Whole battles stay well-formed: seeded sample battles, offline and online with perks on both
// sides (among them the perks that grant turns, reactions, revivals and summons), are watched after
// every timeline entry, and the watch itself notices a battle that goes wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/battle_invariants.h"
#include "battle/game_perks.h"
#include "battle/headless_battles.h"
#include "engine_fixture.h"
#include "harness/sample_game_test.h"
#include "state/game_party.h"

namespace battle_invariants_test {

constexpr int64_t kStepCap = 100000;

class SampleBattleInvariants : public harness::SampleGameTest {
 public:
  void SetUp() override {
    NewGame(true);
    HeadlessBattles::EquipFirstSkills(*Globals::game_party);
  }

  static int32_t PerkId(const std::string& name) {
    for (const auto& perk : Globals::data_perks) {
      if (perk && perk->name == name) return perk->id;
    }
    ADD_FAILURE() << "no sample perk " << name;
    return 0;
  }
  static std::vector<int32_t> PerkIds(const std::vector<std::string>& names) {
    std::vector<int32_t> ids;
    for (const std::string& name : names) ids.push_back(PerkId(name));
    return ids;
  }
  static void EquipParty(const std::vector<int32_t>& ids) {
    Game_Perks& perks = Globals::game_party->get_perks();
    for (int32_t slot = 0; slot < Game_Perks::slot_count; ++slot) {
      const auto at = static_cast<size_t>(slot);
      perks.equipPerk(at < ids.size() ? ids[at] : 0, slot);
    }
  }
};

TEST_F(SampleBattleInvariants, OfflineBattlesStayWellFormed) {
  const std::vector<int32_t> troops = HeadlessBattles::PlayableTroops(Globals::database());
  ASSERT_FALSE(troops.empty());
  BattleInvariants watch;
  for (int32_t battle = 0; battle < 1000; ++battle) {
    HeadlessBattles::Play(Globals::database(), *Globals::game_party, troops[size_t(battle) % troops.size()],
                          battle + 1, kStepCap, &watch);
  }
  EXPECT_EQ(watch.count(), 0) << watch.report();
}

struct PerkSet {
  std::vector<std::string> party, troop;
};

// Plays `per_set` online battles with each perk set, over the playable troops in turn, under one watch.
template <size_t N>
void ExpectWellFormedOnline(const PerkSet (&sets)[N], int32_t per_set) {
  const std::vector<int32_t> troops = HeadlessBattles::PlayableTroops(Globals::database());
  BattleInvariants watch;
  int32_t battle = 0;
  for (const auto& set : sets) {
    SampleBattleInvariants::EquipParty(SampleBattleInvariants::PerkIds(set.party));
    const std::vector<int32_t> troop_perks = SampleBattleInvariants::PerkIds(set.troop);
    for (int32_t i = 0; i < per_set; ++i, ++battle) {
      HeadlessBattles::PlayOnline(Globals::database(), *Globals::game_party, troops[size_t(battle) % troops.size()],
                                  troop_perks, battle + 1, kStepCap, {}, &watch);
    }
  }
  EXPECT_EQ(watch.count(), 0) << watch.report();
}

TEST_F(SampleBattleInvariants, OnlineBattlesWithPerksOnBothSidesStayWellFormed) {
  // Extra turns from kills, summons at the start and from kills, casts before turns, double
  // strikes, failing skills.
  const PerkSet sets[] = {
      {{"Supply Pack", "Lingering Venom", "Opening Ward", "Quick Start", "Heavy Blows", "Drill", "Ambush",
        "Desperation"},
       {"Iron Will", "Jinx", "Marsh Call", "Momentum", "Festival Garb", "Wild Card", "Veil", "Shaman's Call"}},
  };
  ExpectWellFormedOnline(sets, 1000);
}

// Death skills, lost members (among them a hidden troop member knocked out before it appears),
// summons that outlive their summoner, copies, and members that fell before the battle.
TEST_F(SampleBattleInvariants, OnlineBattlesWithEveryTurnPerkStayWellFormed) {
  const PerkSet sets[] = {
      {{"Momentum", "Last Words", "Marsh Call", "Ambush", "Bond", "Heavy Blows", "Blood Price", "Backlash"},
       {"Momentum", "Last Words", "Mirror Image", "Shaman's Call", "Ambush", "Jinx", "Ambuscade", "Stubborn"}},
      {{"Shaman's Call", "Momentum", "Bond", "Ambuscade", "Mirror Image", "Last Words", "Second Wind", "Exploit"},
       {"Marsh Call", "Bond", "Momentum", "Last Words", "Heavy Blows", "Venom Master", "Beast Master", "Veteran"}},
  };
  ExpectWellFormedOnline(sets, 334);
}

TEST_F(SampleBattleInvariants, AnExtraTurnFromAKillByACastBeforeATurnIsOneTurn) {
  // The party's Ambush makes a bat's Fire kill Mira before a turn; the troop's Momentum grants the
  // bat its extra turn. Nobody may lose its turn, or hold two.
  EquipParty({1, 5, 6, 14, 24, 29, 37, 46});
  BattleInvariants watch;
  const HeadlessBattles::Played played = HeadlessBattles::PlayOnline(
      Globals::database(), *Globals::game_party, 2, {7, 10, 11, 18, 25, 26, 35, 50}, 7, kStepCap, {}, &watch);
  EXPECT_NE(played.result, Scene_BattleHeadless::kDraw);
  EXPECT_EQ(watch.count(), 0) << watch.report();
}

// The watch on a hand-made battle.
class BattleInvariantsWatch : public engine_fixture::EngineTest {};

TEST_F(BattleInvariantsWatch, ItNamesTheBattleTheEntryAndTheRuleBroken) {
  engine_fixture::TestBattler& hero = Add(0);
  Add(1);
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  BattleInvariants watch;
  watch.start("troop 9 seed 3");
  battle.invariants = &watch;
  battle.BattleEventList_Process();
  EXPECT_EQ(watch.count(), 0) << watch.report();

  // A second turn for the battler that is not acting.
  Game_Battler& idle = battle.active_battler == &hero ? *battle.battlers[1] : static_cast<Game_Battler&>(hero);
  idle.next_turn_time = 40.0f;
  battle.AddBattlerTurn(idle);
  watch.check(battle);
  ASSERT_EQ(watch.count(), 1) << watch.report();
  const std::string line = watch.violations().front();
  EXPECT_NE(line.find("troop 9 seed 3"), std::string::npos) << line;
  EXPECT_NE(line.find("entry 1 ("), std::string::npos) << line;
  EXPECT_NE(line.find("stands and holds 2 turn entries"), std::string::npos) << line;
}

TEST_F(BattleInvariantsWatch, ItNoticesAClockThatStandsStill) {
  Scene_BattleHeadless& battle = Engine();
  battle.setup();
  BattleInvariants watch;
  battle.invariants = &watch;
  // An entry filed again under the key it just left, over and over.
  for (int i = 0; i <= BattleInvariants::kStillEntries + 1; ++i) {
    battle.battle_event_list_add(3.0f, std::make_shared<Game_BattleEvent>(3.0f, -1, BattleEvent_Type::SkillEffect));
    battle.BattleEventList_Process();
  }
  EXPECT_EQ(watch.count(), 1) << watch.report();
  EXPECT_NE(watch.report().find("the clock stands still at 3"), std::string::npos) << watch.report();
}

}  // namespace battle_invariants_test
