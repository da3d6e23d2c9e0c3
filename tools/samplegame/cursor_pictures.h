#pragma once
// The six target pointers the player can choose among in the options, in the system folder as
// cursor_<name>: 32 x 96, three frames of 32 x 32 that bob over the battler they point at (the
// battle stage steps through them 0, 1, 2, 1). Each points down at its target.
#include <string>

namespace samplegame {

// Throws std::runtime_error when a file cannot be written.
void WriteCursorPictures(const std::string& content_root);

}  // namespace samplegame
