#pragma once
// The pictures the resource cache falls back on or serves for special names: the default face, the
// picture shown for a missing picture, and the four special character and battler sheets.
#include <string>

namespace samplegame {

// Writes them under the content root; throws std::runtime_error when a file cannot be written.
void WriteCachePictures(const std::string& content_root);

}  // namespace samplegame
