#pragma once
// The texts of battle rules in the active language: the conditions of an action entry (an enemy's
// action, a skill's automatic action or an auto-battle rule) as a short title and as a full text,
// the condition kinds behind the choices of the auto-battle rule editor, the names of the battle
// resources and the scope of a skill.
#include <cstdint>
#include <string>

namespace RPG {
class Enemy_Action;
class Skill;
}  // namespace RPG

class Traduci {
 public:
  // Pieces that no language changes: between the two turns, after the low and the high percentage,
  // and the pattern of a member-count condition ({0} the members counted, {1} the count).
  static constexpr const char* kRangeSeparator = "-";
  static constexpr const char* kPercentFrom = "% - ";
  static constexpr const char* kPercentTo = "%";
  static constexpr const char* kCountPattern = "{0}: {1}";

  Traduci() = delete;

  // The condition kind of the rule editor's choice; choice 7 is a turn range for the user and an
  // actor for the target.
  static int32_t Condition(int32_t choice, bool target);
  // The short title of the user's condition (target false) or of the target's.
  static std::string Formula(const RPG::Enemy_Action& action, bool target);
  // The whole condition with its numbers.
  static std::string Condizione(const RPG::Enemy_Action& action, bool target);
  // The name of a battle resource kind (1 to 6); any other kind is no resource.
  static std::string Risorsa(int32_t resource);
  // The scope text of a skill.
  static std::string Bersaglio(const RPG::Skill& skill);
};
