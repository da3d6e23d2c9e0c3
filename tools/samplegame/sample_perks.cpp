/*
 * Builds the sample game's perks from a table. Perks() holds one Spec row for each perk, its
 * effects made by E(), then copies the rows in order into RPG::Perk records and numbers them as it
 * goes. A perk's id is thus its place in the table and is written nowhere else. No state is kept:
 * each call builds the table and the list again.
 */
#include "sample_perks.h"

#include <string>
#include <utility>

namespace SamplePerks {
namespace {

// Elements, states, skills and enemies of the sample data the perks name.
constexpr int32_t kVenom = 2, kFire = 3;
constexpr int32_t kPoison = 2, kSleep = 3, kStrengthUp = 4, kWeakness = 5;
// The class learnings in sample_party.cpp use the same numbers for Fire (1) and Heal (2), so
// renumber them in both places. kFire above is an element id, not a skill id; mixing the two would
// still compile.
constexpr int32_t kFireSkill = 1, kHealSkill = 2, kVenomBite = 6, kSpite = 9;
// Marsh Call passes kSlime as its second parameter; Mirror Image has 1000 in that place, for a
// copy of a foe.
constexpr int32_t kSlime = 1, kBogShaman = 5;
// Icons of the sample icon sheet: symbols, goods and gems.
constexpr int32_t kHeartIcon = 16, kStarIcon = 17, kMoonIcon = 18, kSunIcon = 19, kBoltIcon = 20, kFlameIcon = 21,
                  kDropIcon = 22, kLeafIcon = 23, kHourglassIcon = 24, kAlertIcon = 25, kKeyIcon = 26,
                  kChestIcon = 27, kBagIcon = 28, kScrollIcon = 29, kLockIcon = 30, kBookIcon = 31, kCoinIcon = 32,
                  kShardIcon = 35, kGemIcon = 96;

// One table row, filled by position. Cost and rank are both int32_t, so swapping them compiles and
// quietly changes the perk: Pickpocket's 2, 1 means cost 2 and required rank 1.
struct Spec {
  const char* name;
  int32_t icon;
  int32_t cost;
  int32_t rank;
  const char* description;
  // The rows with a type 22 effect pair it with a type 23 or 24, whose parameters pick the skills,
  // such as kVenomBite for Venom Master.
  std::vector<RPG::Perk_PerkEffect> effects;
};

// Pads the parameters with zeros to five, so a row needs to give just the leading ones: E(23,
// {-1}) holds -1, 0, 0, 0, 0. A longer list keeps all its values, as the new size is never below
// the old one. E(0) takes the default of five zeros.
RPG::Perk_PerkEffect E(int32_t type, std::vector<int32_t> params = {0, 0, 0, 0, 0}) {
  params.resize(std::max<size_t>(params.size(), 5), 0);
  return {type, std::move(params)};
}

}  // namespace

std::vector<RPG::Perk> Perks() {
  // The order of the rows is part of the data. Add a new perk at the end: a row put in between
  // would raise the id of each later perk by one, and a stored id would then mean another perk.
  // Ranks rise down the table, but nothing here sorts or checks them.
  const std::vector<Spec> specs = {
      // 1, 2: every side's first perks.
      {"Supply Pack", kBagIcon, 2, 0, "Start online battles with herbs, ore and coin.", {E(1, {3, 3, 2, 2, 20})}},
      {"Thrifty Casting", kScrollIcon, 3, 0, "Fire skills cost less.", {E(3, {1, 20, kFire, 0, 0})}},
      // 3 to 10
      {"Keepsake", kHeartIcon, 1, 0, "A memento. It does nothing in battle.", {E(0)}},
      {"Pickpocket", kKeyIcon, 2, 1, "Stealing skills take more.", {E(2, {1, 150, 0, 0, 0})}},
      {"Lingering Venom", kDropIcon, 3, 2, "Poison on the foes takes one token more.", {E(4, {1, kPoison, 0, 1, 0})}},
      {"Opening Ward", kStarIcon, 3, 2, "The party starts with Strength Up.", {E(5, {1, kStrengthUp, 0, 0, 0})}},
      {"Hoarder", kChestIcon, 3, 3, "Starting resources grow by half.", {E(6, {50, 50, 50, 50, 50})}},
      {"Iron Will", kLockIcon, 2, 3, "Resist sleep.", {E(7, {3, kSleep, 0, 0, 0})}},
      {"Backlash", kBoltIcon, 4, 4, "Foes' area skills hit their caster too.", {E(8)}},
      {"Jinx", kMoonIcon, 4, 4, "Foes' skills fail one time in ten.", {E(9, {5, 10, 0, 0, 0})}},
      // 11 to 20
      {"Marsh Call", kLeafIcon, 4, 5, "A slime joins at the start.", {E(10, {1, kSlime, 0, 0, 0})}},
      {"Mirror Image", kShardIcon, 5, 5, "A copy of a foe joins at the start.", {E(10, {1, 1000, 0, 0, 0})}},
      {"Recycler", kCoinIcon, 3, 6, "Gain a fifth of what foes spend.", {E(11, {20, 20, 20, 20, 20})}},
      {"Quick Start", kHourglassIcon, 2, 6, "Act sooner at the start.", {E(12, {5, 0, 0, 0, 0})}},
      {"Masked Band", kMoonIcon, 1, 7, "Fight in anonymous garb.", {E(13)}},
      {"Venom Flame", kFlameIcon, 3, 7, "Venom burns as fire.", {E(14, {kVenom, kFire, 0, 0, 0})}},
      {"Last Words", kScrollIcon, 4, 8, "A fallen member casts Spite.", {E(15, {kSpite, 0, 0, 0, 0})}},
      {"Momentum", kBoltIcon, 4, 8, "A kill grants another turn.", {E(16, {0, 0, 0, 0, 0})}},
      {"Purifier", kSunIcon, 2, 9, "Cleansing removes one poison token more.", {E(17, {1, kPoison, 0, 0, 0})}},
      {"Antivenom", kGemIcon, 3, 9, "Poison on the party turns into Weakness.", {E(18, {kPoison, kWeakness, 0, 0, 0})}},
      // 21 to 30
      {"Lucky Charm", kStarIcon, 1, 10, "Brings luck outside battles.", {E(19)}},
      {"Old Coin", kCoinIcon, 1, 10, "Worth keeping.", {E(21)}},
      {"Exploit", kAlertIcon, 4, 11, "Weaknesses hurt more.", {E(20, {10, 50, 0, 0, 0})}},
      {"Heavy Blows", kShardIcon, 5, 11, "Attacks strike twice.", {E(22, {100, 200, 100, 1, 0}), E(23, {-1})}},
      {"Venom Master", kDropIcon, 4, 12, "Venom Bite costs less, hits harder and adds more poison.",
       {E(22, {50, 150, 80, 2, 0}), E(23, {kVenomBite, 0, 0, 0, 0})}},
      {"Mana Burn", kFlameIcon, 4, 12, "Skills that cost mp are quicker and cheaper.",
       {E(22, {80, 120, 70, 1, 2}), E(24, {0, 0, 1, 0, 0})}},
      {"Festival Garb", kSunIcon, 1, 13, "Fight in festive garb.", {E(25)}},
      {"Wild Card", kStarIcon, 5, 13, "Two random perks join for the battle.", {E(26, {2, 0, 0, 0, 0})}},
      {"Drill", kHeartIcon, 4, 14, "More maximum hp for the party.", {E(27, {0, 0, 20, 0, 0})}},
      {"Elemental Ward", kLockIcon, 3, 14, "Foes' elements hurt half as much.", {E(27, {1, 0, 50, 0, 0})}},
      // 31 to 40
      {"Veteran", kBookIcon, 4, 15, "Fighters gain in every stat.", {E(27, {2, 3, 0, 3, 0})}},
      {"Scout", kBookIcon, 1, 15, "See the skills of the chosen foe.", {E(28)}},
      {"Mimic", kShardIcon, 4, 16, "Copy one of the foe's perks.", {E(29)}},
      {"Spy", kKeyIcon, 1, 16, "See the foe's resources.", {E(30)}},
      {"Treasure Hunt", kChestIcon, 3, 17, "Start with a random amount of everything.", {E(31, {1, 8, 0, 0, 0})}},
      {"Disarm", kLockIcon, 5, 17, "The foe's dearest perk is switched off.", {E(32)}},
      {"Ambush", kAlertIcon, 4, 18, "Sometimes Fire strikes a random battler before a turn.",
       {E(33, {kFireSkill, 1, 30, 0, 0})}},
      {"Embargo", kBagIcon, 4, 18, "The foe starts with half its resources.", {E(34, {50, 50, 50, 50, 50})}},
      {"Veil", kMoonIcon, 1, 19, "The help window shows the party's hp and mp.", {E(35)}},
      {"Bond", kHeartIcon, 2, 19, "Summons stay when their summoner falls.", {E(36)}},
      // 41 to 48
      {"Blood Price", kDropIcon, 3, 20, "Pay mp with hp when short.", {E(37, {50, 0, 0, 0, 0})}},
      {"Stubborn", kLockIcon, 2, 20, "Hard to cleanse.", {E(38, {30, 0, 0, 0, 0})}},
      {"Beast Master", kLeafIcon, 3, 21, "Summons hit harder.", {E(39)}},
      {"Showcase", kStarIcon, 1, 21, "The arena shows your perks.", {E(40)}},
      {"Humble", kSunIcon, 4, 22, "The foe's lowest-rank perk is switched off.", {E(41)}},
      {"Desperation", kHeartIcon, 3, 22, "More luck while hp is low.", {E(42, {10, 2, 0, 30, 0})}},
      {"Ambuscade", kAlertIcon, 6, 23, "One member of each side falls at once.", {E(43)}},
      {"Alchemy", kGemIcon, 2, 23, "Rare brews strengthen their user.", {E(44)}},
      {"Second Wind", kLeafIcon, 3, 24, "Heal is cheaper and quicker for all.",
       {E(22, {70, 100, 60, 1, 2}), E(23, {kHealSkill, 0, 0, 0, 0})}},
      {"Shaman's Call", kBookIcon, 5, 24, "A Bog Shaman joins when a foe falls.", {E(16, {1, kBogShaman, 0, 0, 0})}},
  };
  std::vector<RPG::Perk> perks;
  for (const Spec& spec : specs) {
    RPG::Perk perk(spec.name, spec.icon);
    // Read before the push below, so the size counts the perks already stored: Supply Pack gets 0
    // + 1 = 1, Thrifty Casting 2 and Marsh Call 11.
    perk.id = static_cast<int32_t>(perks.size()) + 1;
    perk.cost = spec.cost;
    perk.required_rank = spec.rank;
    perk.description = spec.description;
    perk.effects = spec.effects;
    perks.push_back(std::move(perk));
  }
  return perks;
}

}  // namespace SamplePerks
