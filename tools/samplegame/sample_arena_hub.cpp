#include "samplegame/sample_arena_hub.h"

#include <string>

#include "map/script_keywords.h"
#include "samplegame/event_commands.h"

namespace samplegame {

RPG::Event TownArenaMaster() {
  constexpr int32_t kScript = 355;
  // The hub of the arena master leaves the skill set-up to the main menu.
  constexpr int32_t kNoSkillPageSwitch = 224, kSwitchOn = 0;
  const std::string line = std::string(ScriptKeywords::kMarker) + std::string(ScriptKeywords::kArena);
  return MakeEvent(kArenaMasterId, "Arena master", kArenaMasterX, kArenaMasterY, "npc_guard",
                   {Command(kControlSwitches, 0, {kNoSkillPageSwitch, kNoSkillPageSwitch, kSwitchOn}),
                    Command(kScript, 0, {line})});
}

}  // namespace samplegame
