/*
 * Answers the battle's perk questions by handing them to the Game_Perks of the unit passed in, so
 * the caller's choice of unit decides whose perks count. Most methods only pass the call on;
 * perk_effect_values and the chain-reaction pair read the perk entries themselves. A chain
 * reaction takes two calls: chainReactions lists what may fire, and chainReactionFired then marks
 * one of them by its position in that list. Nothing is kept here between the two calls, so that
 * position is their only link.
 */
#include "battle/unit_perks.h"

#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "state/game_unit.h"

namespace {

// The chain-reaction effect type: params[0] the kind, params[1] the enemy of a summon.
constexpr int32_t kChainReactionEffect = 16;

}  // namespace

bool UnitPerksProvider::has_perk_effect(Game_Unit& unit, int32_t effect_type) {
  return unit.get_perks().hasPerkEffect(effect_type);
}

void UnitPerksProvider::activate_perk_effect(Game_Unit& unit, int32_t effect_type) {
  unit.get_perks().attivaPerk_viaEffectType(effect_type);
}

bool UnitPerksProvider::perk_resists_state_removal(Game_Unit& unit, int32_t state_id) {
  return unit.get_perks().checkStateResist(state_id);
}

int32_t UnitPerksProvider::perk_element_rate(Game_Unit& unit, int32_t rate) {
  return unit.get_perks().checkStatsModifierPerks(rate);
}

// The perks take the damage third, after the user and the item, while this interface has it before
// them.
float UnitPerksProvider::perk_final_damage(Game_Unit& unit, float damage, Game_Battler& user,
                                           const RPG::UsableItem& item, Game_Battler& target) {
  return unit.get_perks().expandFinalDamage(user, item, damage, target);
}

int32_t UnitPerksProvider::perk_element_resistance(Game_Unit& unit, int32_t element, int32_t rate) {
  return unit.get_perks().modifiedElementalResistance(element, rate);
}

// The list is taken by value, so the result is what is returned; a caller that passes a copy keeps
// its own list as it was.
std::vector<int32_t> UnitPerksProvider::perk_element_set(Game_Unit& unit, std::vector<int32_t> elements) {
  return unit.get_perks().modifyElementSet(elements);
}

void UnitPerksProvider::perk_state_token_change(Game_Unit& unit, StateCounts& add, StateCounts& remove,
                                                const RPG::Skill& skill, Game_Battler& user, Game_Battler& target) {
  unit.get_perks().applyStateTokenChange(add, remove, skill, user, target);
}

void UnitPerksProvider::perk_inversion(Game_Unit& unit, StateCounts& add, StateCounts& remove) {
  unit.get_perks().checkInversionPerk(add, remove);
}

int32_t UnitPerksProvider::perk_skill_cost_change(Game_Unit& unit, const RPG::Skill& skill, bool own) {
  return unit.get_perks().getSkillCostChange(skill, own);
}

int32_t UnitPerksProvider::perk_resource_theft(Game_Unit& unit, int32_t cost) {
  return unit.get_perks().deltaResourceTheftPerk(cost);
}

void UnitPerksProvider::perk_recycling(Game_Unit& unit, int32_t kind, int32_t amount) {
  unit.get_perks().checkForRecicling(kind, amount);
}

// Gives the first parameter of each entry with this effect, in entry order and with duplicates
// kept: entries holding 5, 5 and 20 give {5, 5, 20}. Without the effect the list is empty.
std::vector<int32_t> UnitPerksProvider::perk_effect_values(Game_Unit& unit, int32_t effect_type) {
  const Game_Perks& perks = unit.get_perks();
  std::vector<int32_t> values;
  if (!perks.hasPerkEffect(effect_type)) return values;
  for (const Game_Perks::Entry& entry : perks.entries(effect_type)) values.push_back(Game_Perks::param(*entry.effect, 0));
  return values;
}

int32_t UnitPerksProvider::perk_state_resist_plus(Game_Unit& unit, int32_t state_id) {
  return unit.get_perks().getStateResistPlus(state_id);
}

// The battler is ignored: the answer depends on the unit alone.
int32_t UnitPerkHooks::checkImprovedInitiativePerk(Game_Unit& unit, Game_Battler&) {
  return unit.get_perks().checkImprovedInitiativePerk();
}

int32_t UnitPerkHooks::checkForTurnSales(Game_Unit& unit, Game_Battler& battler) {
  return unit.get_perks().checkForTurnSales(battler);
}

// The count returned must match the casts put on the back of the list. The engine adds up both
// units' counts and files one timeline entry per cast, and each entry pops one cast from the back.
// Too low a count would leave a cast behind for a later turn; too high a one would file entries
// that find the list empty. The list may already hold the other unit's casts, so it must not be
// cleared.
size_t UnitPerkHooks::checkForPreTurnSkillCast(Game_Unit& unit, int32_t battle_index,
                                              std::vector<std::unique_ptr<Game_BattleAction>>& casts) {
  return unit.get_perks().checkForPreTurnSkillCast(battle_index, casts);
}

void UnitPerkHooks::checkForLowHPMPPerk(Game_Unit& unit, Game_Battler& battler) {
  unit.get_perks().checkForLowHPMPPerk(battler);
}

void UnitPerkHooks::checkForLostMember(Game_Unit& unit) { unit.get_perks().checkForLostMember(); }

std::vector<int32_t> UnitPerkHooks::getDeathSkills(Game_Unit& unit, Game_Battler&) {
  return unit.get_perks().getDeathSkills();
}

std::vector<std::shared_ptr<Game_Battler>> UnitPerkHooks::checkForSummonPerks(Game_Unit& unit) {
  return unit.get_perks().checkForSummonPerks();
}

void UnitPerkHooks::checkForStatsUpgrade(Game_Unit& unit, Game_Battler& battler) {
  unit.get_perks().checkForStatsUpgrade(battler);
}

void UnitPerkHooks::checkForUpgradeSummonStats(Game_Unit& unit, Game_Battler& summon) {
  unit.get_perks().checkForUpgradeSummonStats(unit, summon);
}

std::vector<BattlePerkHooks::ChainReaction> UnitPerkHooks::chainReactions(Game_Unit& unit) {
  const Game_Perks& perks = unit.get_perks();
  std::vector<ChainReaction> reactions;
  if (!perks.hasPerkEffect(kChainReactionEffect)) return reactions;
  const Game_Perks::EntryList entries = perks.entries(kChainReactionEffect);
  // One reaction per entry: the list is made at its size, not grown (asked at every kill).
  reactions.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const RPG::Perk_PerkEffect& effect = *entries[i].effect;
    // The third field is the entry's place in this list, counted from 0, so the third entry
    // carries 2; chainReactionFired looks it up again by that number.
    reactions.push_back({Game_Perks::param(effect, 0), Game_Perks::param(effect, 1), static_cast<int32_t>(i)});
  }
  return reactions;
}

// The entries are fetched afresh, so the position names the same perk only while the list keeps
// its order since chainReactions. A position outside the list does nothing: with two entries, 2 or
// -1 activates no perk.
void UnitPerkHooks::chainReactionFired(Game_Unit& unit, const ChainReaction& reaction) {
  Game_Perks& perks = unit.get_perks();
  const Game_Perks::EntryList entries = perks.entries(kChainReactionEffect);
  if (reaction.entry >= 0 && static_cast<size_t>(reaction.entry) < entries.size()) {
    perks.attivaPerk_viaEffect(entries[static_cast<size_t>(reaction.entry)].ref);
  }
}

Game_Battler* UnitPerkHooks::checkForMemberCopyPerks(Game_Unit& unit) {
  return unit.get_perks().checkForMemberCopyPerks();
}

bool UnitPerkHooks::checkForDoubleSlash(Game_Unit& unit, const Game_BattleAction& action) {
  return unit.get_perks().checkForDoubleSlash(action.kind);
}

// The unit asked is the one passed as the opponents, not the user's own; the battler plays no
// part.
bool UnitPerkHooks::skillFails(Game_Unit& opponents, const RPG::Skill& skill, Game_Battler&) {
  return opponents.get_perks().skillFails(skill);
}

void UnitPerkHooks::reflectAreaDamageOnCaster(Game_Unit& opponents, Game_Battler& user, const RPG::Skill* skill,
                                              std::vector<Game_Battler*>& targets) {
  opponents.get_perks().reflectAreaDamageOnCaster(user, skill, targets);
}

// One instance serves every caller. It is built on the first call and lives until the program
// ends, so callers may keep the reference but must not delete it.
UnitPerkHooks& unit_perk_hooks() {
  static UnitPerkHooks hooks;
  return hooks;
}
