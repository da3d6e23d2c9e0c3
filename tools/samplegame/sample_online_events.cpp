/*
 * Builds the chat stone's event, whose one command is a 355 script line made of the marker and the
 * chat keyword, without arguments.
 */
#include "samplegame/sample_online_events.h"

#include <string>

#include "map/script_keywords.h"
#include "samplegame/event_commands.h"

namespace samplegame {

RPG::Event TownChatStone() {
  constexpr int32_t kScript = 355;
  const std::string line = std::string(ScriptKeywords::kMarker) + std::string(ScriptKeywords::kChat);
  return MakeEvent(kChatStoneId, "Chat stone", kChatStoneX, kChatStoneY, "chat_stone", {Command(kScript, 0, {line})});
}

}  // namespace samplegame
