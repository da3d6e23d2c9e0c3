#pragma once
// Between the party and a saved battle configuration: a hero's part taken from the hero as it
// stands, a part put back onto a class, and the skill-slot lists rebuilt from saved skill ids with
// the class levels that open each slot.
#include <cstdint>
#include <memory>
#include <vector>

class ActorBattleConfig;
class Game_Actor;
class Game_Class;
class Game_Class_Slot;
class SingleBattleConfiguration;

namespace BattleConfigSlots {

// Slot kinds of the saved lists.
enum Kind : int32_t { kActive = 1, kPassive = 2, kItem = 3 };
// A rebuilt list holds at least this many slots.
inline constexpr int32_t kListSlots = 4;

// The skill id of every slot in order (-1 for an empty slot).
std::vector<int32_t> getListSkillID(const std::vector<Game_Class_Slot>& slots);
// The slots of a class for saved ids: slot k (from 1) opens at getLvToUnlock(k, kind) and is open
// when the class has reached that level; padded with empty closed slots up to kListSlots.
std::vector<Game_Class_Slot> getListSkillFromId(const Game_Class& cls, const std::vector<int32_t>& ids, int32_t kind);
// The class level that opens slot 1 to 4 of a kind; 0 outside.
int32_t getLvToUnlock(int32_t slot_number, int32_t kind);

// The hero's part as it stands: class, costume, rules and the three skill lists.
std::unique_ptr<ActorBattleConfig> Capture(const Game_Actor& actor);
// Costume, rules and slot lists of the part onto the class.
void Apply(Game_Class& cls, const ActorBattleConfig& part);
// The hero of part `index` (actor index + 1); null when the game has no such hero.
Game_Actor* HeroOf(int32_t index);
// Every part whose hero exists names a class unlocked for that party position.
bool ClassesUnlocked(const SingleBattleConfiguration& config);

}  // namespace BattleConfigSlots
