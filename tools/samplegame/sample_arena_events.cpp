#include "samplegame/sample_arena_events.h"

#include <string>

#include "map/script_keywords.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_town_events.h"

namespace samplegame {

namespace arena_events {

constexpr int32_t kScript = 355;
constexpr int32_t kIfVariable = 1;
constexpr int32_t kEqual = 0, kNotEqual = 5;
// The outcome the choice writes when the player has no account (offline, or never signed up).
constexpr int32_t kNoAccount = 5;

RPG::EventCommand Script(std::string_view keyword, int32_t indent = 0) {
  return Command(kScript, indent, {std::string(ScriptKeywords::kMarker) + std::string(keyword)});
}

}  // namespace arena_events

RPG::Event LadderBoard() {
  using namespace arena_events;
  return MakeEvent(kLadderBoardId, "Ladder board", kLadderBoardX, kLadderBoardY, "board",
                   {Script(std::string(ScriptKeywords::kLadder) + " 0")});
}

RPG::Event ArenaGate() {
  using namespace arena_events;
  const Commands list = Join({
      {// The outcome starts unknown; the choice and the server's answers write it.
       Command(kControlVariables, 0, {kRankedStateVariable, kRankedStateVariable, int32_t{0}, int32_t{0}, int32_t{0}}),
       Script(ScriptKeywords::kChooseOpponent),
       Command(kLoop, 0),
       Command(kConditionalBranch, 1, {kIfVariable, kRankedStateVariable, int32_t{0}, int32_t{0}, kNotEqual}),
       Command(kBreakLoop, 2),
       Command(kWait, 1, {int32_t{1}}),
       Command(kRepeatAbove, 0),
       // Without an account the gate says why it stays shut, where it did nothing at all.
       Command(kConditionalBranch, 0, {kIfVariable, kRankedStateVariable, int32_t{0}, kNoAccount, kEqual})},
      MessageCommands("", 0, {"arena_gate_no_account"}, 1),
      {Command(kConditionalBranch, 0, {kIfVariable, kRankedStateVariable, int32_t{0}, int32_t{1}, kEqual}),
       Script(ScriptKeywords::kRankedBattle, 1)},
  });
  return MakeEvent(kArenaGateId, "Arena gate", kArenaGateX, kArenaGateY, "shrine", list);
}

}  // namespace samplegame
