#pragma once
// The harbour: a scrolling map that shows the tile set's auto-tiles: a lake with shores and an
// animated waterfall, a house with wall tops and sides that cast shadows on its plank floor, a
// table with legs, a roofed shed, a path, trees, an arch drawn over the characters and a signpost
// drawn with the tiles.
#include <cstdint>
#include <string>

namespace RPG {
class Map;
class ShortTable;
}

namespace samplegame {

// Gives every auto-tile of the ground layer the shape its neighbours call for; the map's edge
// counts as more of the same kind. The town's rooms are laid out with it too.
void ShapeAutotiles(RPG::Map& map);

// Tables block walking; that also lifts them (and their legs) above the floor they stand on.
void AddTablePassages(RPG::ShortTable& passages);

inline constexpr int32_t kHarbourMap = 12;  // 36 x 20

void WriteHarbourMap(const std::string& content_root);

}  // namespace samplegame
