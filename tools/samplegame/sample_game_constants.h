#pragma once
// The game-constants dictionary of the sample game: the tuning values read with the database.
#include <string>

namespace samplegame {

void WriteSampleGameConstants(const std::string& content_root);

}  // namespace samplegame
