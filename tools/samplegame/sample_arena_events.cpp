#include "samplegame/sample_arena_events.h"

#include <string>

#include "map/script_keywords.h"
#include "samplegame/event_commands.h"

namespace samplegame {

namespace arena_events {

constexpr int32_t kScript = 355;
constexpr int32_t kIfVariable = 1;
constexpr int32_t kEqual = 0, kNotEqual = 5;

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
  const Commands list = {
      // The outcome starts unknown; the choice and the server's answers write it.
      Command(kControlVariables, 0, {kRankedStateVariable, kRankedStateVariable, int32_t{0}, int32_t{0}, int32_t{0}}),
      Script(ScriptKeywords::kChooseOpponent),
      Command(kLoop, 0),
      Command(kConditionalBranch, 1, {kIfVariable, kRankedStateVariable, int32_t{0}, int32_t{0}, kNotEqual}),
      Command(kBreakLoop, 2),
      Command(kWait, 1, {int32_t{1}}),
      Command(kRepeatAbove, 0),
      Command(kConditionalBranch, 0, {kIfVariable, kRankedStateVariable, int32_t{0}, int32_t{1}, kEqual}),
      Script(ScriptKeywords::kRankedBattle, 1),
  };
  return MakeEvent(kArenaGateId, "Arena gate", kArenaGateX, kArenaGateY, "shrine", list);
}

}  // namespace samplegame
