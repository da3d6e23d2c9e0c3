#include "samplegame/sample_arena_hub.h"

#include <string>

#include "map/script_keywords.h"
#include "samplegame/event_commands.h"

namespace samplegame {

RPG::Event ArenaMaster() {
  constexpr int32_t kScript = 355;
  // Only the hub opens: the switch that would drop its skill set-up page also hides the main
  // menu's battle powers, which a visit to the arena master must not take away.
  const std::string line = std::string(ScriptKeywords::kMarker) + std::string(ScriptKeywords::kArena);
  return MakeEvent(kArenaMasterId, "Arena master", kArenaMasterX, kArenaMasterY, "npc_guard",
                   {Command(kScript, 0, {line})});
}

}  // namespace samplegame
