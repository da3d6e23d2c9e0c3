#pragma once
// The sample tile set: the nine tile sheets (A1 water and falls, A2 ground and tables, A3 roofs,
// A4 wall tops and sides, A5 plain ground, B-E objects), drawn in the block layout the tile map
// reads (render/tile_quarters.h) and written to the system pictures folder under the names the
// map sprite set asks for.
#include <string>

namespace samplegame {

void WriteTileSheets(const std::string& content_root);

}  // namespace samplegame
