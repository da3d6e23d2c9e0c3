#pragma once
// Builds the levels of side quests from their definition text.
//
// A definition is a list of lines: the description, then one line per level,
//   kill 5 bat, 2 goblin > 100 gold
//   own 3 "iron ore"; visit 4 > 1 potion, 50 gold
// Objectives and rewards are separated by a level separator; objectives by either objective
// separator; rewards by the first objective separator or the reward separator. An objective
// without a kind word takes the kind of the one before it. Double quotes group words.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class Game_Sidequest;
namespace Common {
class LocalDictionary;
}

// A definition text that cannot be read: an unknown kind word or a malformed number.
class Sidequest_Definition_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace Sidequest_Factory {

inline constexpr const char* kLevelSeparators[] = {">", "|"};
inline constexpr const char* kObjectiveSeparators[] = {",", ";"};
inline constexpr const char* kRewardSeparator = "+";
inline constexpr const char* kKillWord = "kill";
inline constexpr const char* kOwnWord = "own";
inline constexpr const char* kVisitWord = "visit";
inline constexpr const char* kGoldWords[] = {"gold", "coins", "g"};
inline constexpr const char* kUnknownKindSuffix = " is not a side-quest objective";

// The levels of one quest, in line order, each at level 1 and not yet chained. Throws
// Sidequest_Definition_Error.
std::vector<std::shared_ptr<Game_Sidequest>> Create(const std::string& name, const std::vector<std::string>& lines);

// Builds every quest of the definition data in its order into Globals::game_sidequests, chaining
// the levels of a name and numbering their list places.
void create_sidequests(const Common::LocalDictionary& definitions);

}  // namespace Sidequest_Factory
