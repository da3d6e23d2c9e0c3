#pragma once
// Brookvale's talking NPCs, built with the event layout the interpreter reads: a message is a 101
// (face, face index, background, position) followed by one 401 per line; choices are a 102 with
// one 402 block per choice (403 for a cancel); blocks are marked by indent alone.
#include <cstdint>
#include <string>
#include <vector>

#include "data/event.h"

namespace samplegame {

// The elder greets with a face, then asks a two-way question; "We will help" turns switch 1 on.
RPG::Event TownElder();
// The child walks a square of its own, looping, and answers when spoken to.
RPG::Event TownChild();
// The notice board asks a number with a two-digit input into variable 2, then branches on it.
RPG::Event TownNoticeBoard();

// A person standing among the characters, with a walking sheet, who runs `list` when spoken to.
RPG::Event Npc(int32_t id, const std::string& name, int32_t x, int32_t y, const std::string& sheet,
               std::vector<RPG::EventCommand> list);

// A 101 with its 401 lines, at `indent`.
std::vector<RPG::EventCommand> MessageCommands(const std::string& face, int32_t face_index,
                                               const std::vector<std::string>& lines, int32_t indent = 0);

}  // namespace samplegame
