#pragma once
// The sample party: three heroes, each with the ten classes of its class range (hero a owns
// classes 10(a-1)+1 to 10a), skills learned by class level, and the crystals that buy class
// levels (item ids 218 to 238).
#include <vector>

namespace RPG {
class Actor;
class Class;
class Item;
}  // namespace RPG

namespace samplegame {

// Actors 1 to 3, each in the starting class of its path.
std::vector<RPG::Actor> PartyActors();
// Classes 1 to 30.
std::vector<RPG::Class> PartyClasses();
// Pads the item list with blank entries up to the first crystal id, then appends the crystals.
void AddClassCrystals(std::vector<RPG::Item>& items);

}  // namespace samplegame
