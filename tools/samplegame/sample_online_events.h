#pragma once
// Brookvale's way into the online features: a speaking stone that opens the chat room.
#include "data/event.h"

namespace samplegame {

inline constexpr int32_t kChatStoneId = 21;
inline constexpr int32_t kChatStoneX = 22, kChatStoneY = 9;

// Spoken to, it opens the chat room of the player's language.
RPG::Event TownChatStone();

}  // namespace samplegame
