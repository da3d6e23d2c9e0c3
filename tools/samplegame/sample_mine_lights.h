#pragma once
// The old mine's lights: lantern, wall torches and a campfire named as lights, wall tops that cast
// their shadows, and the light picture every light texture starts from.
#include <cstdint>
#include <string>

namespace RPG {
class Map;
}

namespace samplegame {

// The game variable that holds the campfire's radius, in 32nds of a tile.
inline constexpr int32_t kCampfireRadiusVariable = 40;

// Builds the walls and the light events into the mine (25 x 25).
void AddMineLights(RPG::Map& map);
// The light picture of the system pictures.
void WriteLightPicture(const std::string& content_root);

}  // namespace samplegame
