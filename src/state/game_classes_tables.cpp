/*
 * Works out what one level of a class costs, as pairs of item id and amount. class_levelup_cost
 * turns the class id into an element number through class_elements, and that number picks
 * pure_element, mix_element or, for a combined class, one of the two depending on the level. Both
 * helpers read the same row of levelup_tiers and levelup_amounts, so the two tables must stay in
 * step. Level caps and tags take no part in this.
 */
#include <stdexcept>

#include "state/game_classes.h"

// Rows by class level 0..19: pure amount, mixed amount, unused.
const std::array<std::array<int32_t, 3>, Game_Classes::kCostLevels> Game_Classes::levelup_amounts = {{
    {1, 1, 0}, {2, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 0}, {5, 3, 0}, {5, 3, 0},
    {6, 3, 0}, {7, 4, 0}, {8, 4, 0}, {8, 4, 0}, {2, 1, 0}, {4, 2, 0}, {5, 3, 0},
    {5, 3, 0}, {6, 3, 0}, {7, 4, 0}, {8, 4, 0}, {8, 4, 0}, {10, 5, 0},
}};

// Rows by class level 0..19: pure tier flag, mixed tier flag, how a combined class pays.
const std::array<std::array<int32_t, 3>, Game_Classes::kCostLevels> Game_Classes::levelup_tiers = {{
    {1, 2, 1},    {1, 2, 1},    {1, 2, 1},    {1, 2, 1},    {4, 8, 4},   {4, 8, 4},   {4, 8, 4},
    {4, 8, 4},    {16, 32, 16}, {16, 32, 16}, {16, 32, 16}, {16, 32, 16}, {10, 5, 0}, {10, 5, 0},
    {10, 5, 0},   {10, 5, 0},   {4, 8, 2},    {4, 8, 2},    {4, 8, 2},   {16, 32, 0},
}};

// Each hero's ten classes: the three pure elements, the three mixed ones, the three combined
// classes and a class that costs nothing.
const std::array<int32_t, Game_Classes::kCostClasses> Game_Classes::class_elements = {
    1, 3, 5, 2, 4, 6, 12, 14, 16, 7,  //
    1, 3, 5, 2, 4, 6, 12, 14, 16, 7,  //
    1, 3, 5, 2, 4, 6, 12, 14, 16, 7,  //
    1, 3, 5, 2, 4, 6, 12, 14, 16, 7,
};

// By class id - 1: a hero's tenth class stops at 10, the classes past the heroes' at 5.
const std::array<int32_t, Game_Classes::kSlotCount> Game_Classes::class_max_levels = {
    20, 20, 20, 20, 20, 20, 20, 20, 20, 10,  //
    20, 20, 20, 20, 20, 20, 20, 20, 20, 10,  //
    20, 20, 20, 20, 20, 20, 20, 20, 20, 10,  //
    20, 20, 20, 20, 20, 20, 20, 20, 20, 10,  //
    5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
};

namespace {
// These lists must stay above class_tags: objects in one source file are built in order of
// definition, and the map copies them while it is built.
const std::vector<std::string> kHeroFighterPhysical = {"Hero", "Fighter", "Physical"};
const std::vector<std::string> kHeroFighterMagical = {"Hero", "Fighter", "Magical"};
const std::vector<std::string> kHeroFighter = {"Hero", "Fighter"};
}  // namespace

// Some ids have no entry, 5 to 9 for example, so a lookup has to allow for a miss.
const std::map<int32_t, std::vector<std::string>> Game_Classes::class_tags = {
    {1, kHeroFighterPhysical},  {4, kHeroFighterPhysical},  {11, kHeroFighterPhysical},
    {13, kHeroFighterPhysical}, {14, kHeroFighterPhysical}, {41, kHeroFighterPhysical},
    {43, kHeroFighterPhysical}, {2, {"Hero", "Archer", "Physical"}}, {3, {"Mage", "Physical"}},
    {12, kHeroFighterMagical},  {23, kHeroFighterMagical},  {31, kHeroFighterMagical},
    {32, kHeroFighterMagical},  {42, kHeroFighterMagical},  {44, kHeroFighterMagical},
    {21, {"Hero", "Healer", "Magical"}}, {22, {"Mage", "Magical"}}, {24, {"Hero", "Thief", "Physical"}},
    {33, {"Hero", "Summoner", "Magical"}}, {10, kHeroFighter}, {20, kHeroFighter},
    {30, kHeroFighter},         {39, kHeroFighter},         {40, kHeroFighter},
    {45, kHeroFighter},
};

std::array<int32_t, 4> Game_Classes::loaded_values = {100, 50, 25, 10};

// Ids count from 1: class 10 reads index 9. Id 0 wraps to a huge index, for which at() throws
// std::out_of_range.
int32_t Game_Classes::max_level_of(int32_t class_id) {
  return class_max_levels.at(static_cast<size_t>(class_id - 1));
}

namespace {

// A flag that matches none of the three gives 0, as the 10 and 5 in the rows for levels 12 to 15
// do.
int32_t Tier(int32_t flag, int32_t low, int32_t mid, int32_t high) {
  return flag == high ? 3 : flag == mid ? 2 : flag == low ? 1 : 0;
}

}  // namespace

// Item ids step by three per kind and the tier is added on top: level 4, kind 1 has flag 4, so
// tier 2, and costs four of item kFirstLevelUpItem + 3 + 2.
Game_Classes::Cost Game_Classes::pure_element(int32_t level, int32_t kind) {
  const size_t row = static_cast<size_t>(level);
  return {kFirstLevelUpItem + 3 * kind + Tier(levelup_tiers.at(row)[0], 1, 4, 16), levelup_amounts.at(row)[0]};
}

Game_Classes::Cost Game_Classes::mix_element(int32_t level, int32_t kind) {
  const size_t row = static_cast<size_t>(level);
  return {kFirstLevelUpItem + 3 * kind + Tier(levelup_tiers.at(row)[1], 2, 8, 32), levelup_amounts.at(row)[1]};
}

std::optional<std::vector<Game_Classes::Cost>> Game_Classes::class_levelup_cost(int32_t class_id, int32_t level) {
  if (class_id < 1) throw std::out_of_range("class id " + std::to_string(class_id));
  // No value means the tables hold no such step, while an empty list means the step is free, as
  // for class 10.
  if (level > kCostLevels - 1 || class_id > kCostClasses) return std::nullopt;
  const int32_t k = class_elements[static_cast<size_t>(class_id) - 1];
  std::vector<Cost> costs;
  switch (k) {
    case kPure1: case kPure3: case kPure5:
      costs.push_back(pure_element(level, k));
      break;
    case kMixed2: case kMixed4: case kMixed6:
      costs.push_back(mix_element(level, k));
      break;
    case kCombined12: case kCombined14: case kCombined16: {
      const int32_t split = levelup_tiers.at(static_cast<size_t>(level))[2];
      if (split == 1 || split == 4 || split == 16) {
        // Element 12 pays with kinds 1 and 3, 14 with 3 and 5, and 16 with 5 and 1, where % 6
        // wraps round. Halves round down: the 5 of level 5 becomes 2 of each.
        for (Cost cost : {pure_element(level, k - 11), pure_element(level, (k - 10) % 6 + 1)}) {
          costs.push_back({cost.first, cost.second / 2});
        }
      } else {
        // From level 12 on the class pays one mixed kind in full: element 12 at level 16 costs 4
        // of kind 2 at tier 2.
        costs.push_back(mix_element(level, k - 10));
      }
      break;
    }
    default:
      break;
  }
  return costs;
}
