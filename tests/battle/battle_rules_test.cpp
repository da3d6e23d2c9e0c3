// The battler rules take everything they ask and tell from the rules handed to the battle: two
// battles run side by side in one process give the same results as each alone.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battler_fixture.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestListener;
using battler_fixture::TestRules;
using battler_fixture::TestUnit;

// A hero against an enemy, with the rules of their own battle.
struct Battle {
  explicit Battle(bool online) {
    hero = TestBattler::Living();
    enemy = TestBattler::Living();
    enemy->side = 1;
    hero->set_index(1);
    for (TestBattler* b : {hero.get(), enemy.get()}) b->rules = &world.rules;
    party.list = {hero.get()};
    troop.list = {enemy.get()};
    party.set_opponent(&troop);
    troop.set_opponent(&party);
    world.provider.units = {&party, &troop};
    world.provider.battle = true;
    world.provider.online = online;
    world.provider.perk_effects = {Game_Battler::kDeathPostponingPerk};
    world.provider.resisted_states = {9};
    world.provider.element_rate_change = -25;
    enemy->rank = 1;
  }

  // One action after another: states with tokens, damage, a postponed and a real death, a revival.
  std::vector<std::function<void()>> Steps() {
    return {
        [this] { enemy->apply_state_add(9, 3, hero.get()); },
        [this] { enemy->apply_state_removal(9, 1, hero.get()); },
        [this] { hero->apply_state_add(10, 2, enemy.get()); },
        [this] { enemy->set_hp(enemy->hp - enemy->element_rate(1) / 4); },
        [this] { enemy->set_hp(0); },
        [this] { enemy->set_hp(0); },
        [this] { hero->set_hp(hero->hp - 20); },
        [this] { enemy->apply_state_removal(Game_Battler::kDeathState, 1, hero.get()); },
    };
  }

  std::string Summary() const {
    std::ostringstream out;
    for (const TestBattler* b : {hero.get(), enemy.get()}) {
      out << "hp " << b->hp << " mp " << b->mp << " states";
      for (int32_t id : b->state_ids) out << ' ' << id << 'x' << b->state_power(id);
      out << " hate " << b->hate.size() << " booked " << b->death_booked << '\n';
    }
    const TestListener& told = world.listener;
    out << "died " << told.died.size() << " revived " << told.revived.size() << " booked " << told.booked.size()
        << " perks used " << world.provider.activated.size() << '\n';
    return out.str();
  }

  TestRules world;
  TestUnit party;
  TestUnit troop{Game_Unit::kTroopSide};
  std::unique_ptr<TestBattler> hero;
  std::unique_ptr<TestBattler> enemy;
};

std::string Alone(bool online) {
  Battle battle(online);
  for (const auto& step : battle.Steps()) step();
  return battle.Summary();
}

TEST_F(BattlerTest, TwoBattlesSideBySideGiveWhatEachGivesAlone) {
  State(9).flag_f = true;
  Game_Battler::hate_per_state_token_bad = 2;
  const std::string offline_alone = Alone(false);
  const std::string online_alone = Alone(true);
  ASSERT_NE(offline_alone, online_alone) << "the perks act only in the online battle";

  Battle offline(false);
  Battle online(true);
  const auto offline_steps = offline.Steps();
  const auto online_steps = online.Steps();
  for (size_t i = 0; i < offline_steps.size(); ++i) {
    online_steps[i]();
    offline_steps[i]();
  }
  EXPECT_EQ(offline.Summary(), offline_alone);
  EXPECT_EQ(online.Summary(), online_alone);
  // The game's own rules heard nothing of either battle.
  EXPECT_TRUE(told().died.empty() && told().booked.empty());
}

}  // namespace
