#include "battle/battle_rules.h"

#include <stdexcept>

#include "app/globals.h"
#include "util/random.h"

namespace {

// A world without units, battle or perks: what a battler sees before anything is registered.
class NoWorld final : public BattleProvider {
 public:
  Game_Unit* unit_of_side(int32_t) override { return nullptr; }
  bool in_battle() const override { return false; }
  bool is_online_battle() const override { return false; }
  bool has_perk_effect(Game_Unit&, int32_t) override { return false; }
  void activate_perk_effect(Game_Unit&, int32_t) override {}
  bool perk_resists_state_removal(Game_Unit&, int32_t) override { return false; }
  int32_t perk_element_rate(Game_Unit&, int32_t rate) override { return rate; }
};

NoWorld no_world;
BattleListener nobody;
BattleRules game_rules;

}  // namespace

BattleRules& game_battle_rules() { return game_rules; }

BattleProvider& battle_provider(const BattleRules* own) {
  const BattleRules& rules = own ? *own : game_rules;
  return rules.provider ? *rules.provider : no_world;
}

BattleListener& battle_listener(const BattleRules* own) {
  const BattleRules& rules = own ? *own : game_rules;
  return rules.listener ? *rules.listener : nobody;
}

Random& battle_random(const BattleRules* own) {
  const BattleRules& rules = own ? *own : game_rules;
  if (rules.random) return *rules.random;
  // The world's generator is replaced with the world, so it is looked up at every draw.
  if (!Globals::random) throw std::logic_error("the battle rules draw without a generator");
  return *Globals::random;
}
