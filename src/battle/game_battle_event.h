#pragma once
// One entry of the battle timeline: a battler's turn, the end of a state token, a tick of damage
// over time, a stage of an action, an escape, a forced skill or a death, filed under a time key.
// An entry may be held by the timeline and by an action's planned entries at once.
#include <cstdint>
#include <memory>
#include <string>

enum class BattleEvent_Type : int32_t {
  BattlerTurn = 0,
  StateRemoval = 1,
  Escape = 2,
  SkillEffect = 3,
  SkillReturn = 4,
  TriggeredEffects = 5,
  // Only in the battle scene's preview list, never on the timeline.
  PreviewActive = 6,
  PreviewTarget = 7,
  SlipDamage = 8,
  InterruptReturn = 9,
  ForcedSkill = 10,
  Death = 11,
};

// The type's name ("BattlerTurn"...); "?" for a value outside the twelve.
const char* BattleEvent_TypeName(BattleEvent_Type kind);

class Game_BattleEvent {
 public:
  Game_BattleEvent(float time, int32_t battler_index, BattleEvent_Type kind, int32_t parameter = 0,
                   float full_value = 0.0f)
      : type(kind), battler(battler_index), param(parameter), turn(time), value(full_value) {}

  float get_turno() const { return turn; }
  void set_turn(float time) { turn = time; }
  // Time, battler, type, param and value on one line, for the debug log.
  std::string ToString() const;

  BattleEvent_Type type;
  // The battle index of the battler concerned, -1 for none.
  int32_t battler;
  // State id (removal, slip damage), skill id (forced skill) or hit index (skill effect, -1 all).
  int32_t param;
  // The key the entry is filed under.
  float turn;
  // The token's full duration (state removal); 0 otherwise.
  float value;
  // The token id (removal, slip damage); for a forced skill its target's battle index, or -1 to let
  // the action choose.
  int32_t token = 0;
};

// A new entry. Entries are made and dropped at every turn of every battle: their memory is kept,
// a bounded amount per thread, for the next ones.
std::shared_ptr<Game_BattleEvent> MakeBattleEvent(float time, int32_t battler_index, BattleEvent_Type kind,
                                                  int32_t parameter = 0, float full_value = 0.0f);
