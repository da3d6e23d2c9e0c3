#pragma once
// What the save crystal and the game-over screen need: the commands that mark the crystal as the
// save point the game-over screen returns to, the game-over pictures, and the chapter pictures and
// class walking sheets the save screen shows for a slot.
#include <string>

#include "samplegame/event_commands.h"

namespace samplegame {

// Stores the place in front of the crystal at (x, y) on the map as the save point.
Commands SavePointCommands(int32_t map_id, int32_t x, int32_t y);
void WriteSavePointPictures(const std::string& content_root);

}  // namespace samplegame
