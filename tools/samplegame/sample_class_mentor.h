#pragma once
// The class mentor of Brookvale: on the first talk he hands over the emblems that unlock a few
// classes, the crystals that pay a class level and two costumes, then opens the class change;
// later talks open it straight away. The items: class emblems (item 180 + class id, one per
// class) and the costume items, which stand in blank places below the crystals.
#include <cstdint>
#include <vector>

#include "data/event.h"

namespace RPG {
class Item;
}

namespace samplegame {

inline constexpr int32_t kMentorEventId = 11;
inline constexpr int32_t kMentorX = 24, kMentorY = 8;
inline constexpr int32_t kFirstEmblem = 181;
// The costume items: a festival garb of the fencer (owned once given), a robe of the mage (never
// given: it shows locked) and a cloak the first class of every hero's range may wear.
inline constexpr int32_t kFestivalGarb = 211, kMageRobe = 212, kTravellerCloak = 213;
inline constexpr int32_t kFestivalCostume = 101, kMageRobeCostume = 112, kCloakCostume = 141;
// What the mentor gives: the fencer's first level-up takes two of the fire shards.
inline constexpr int32_t kFireShard = 221, kShardsGiven = 3;
// The classes he unlocks: the fencer's second, third and eighth (never offered), the mage's first.
// The heroes' starting classes are theirs from the new game on: the party holds those emblems.
inline constexpr int32_t kMentorClasses[] = {2, 3, 8, 11};

// Names the emblems of classes 1 to 30 and fills the costume items in. Runs after the crystals.
void AddClassEmblems(std::vector<RPG::Item>& items);
RPG::Event TownClassMentor();

}  // namespace samplegame
