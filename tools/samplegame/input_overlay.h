#pragma once
// The touch overlay pictures of the sample game: the stick sheet, the corner buttons and the help
// pictures of touch input, in the system folder. English and Italian have a help picture; Spanish
// falls back to the English one.
#include <string>

namespace samplegame {

// Writes the overlay pictures; throws std::runtime_error when a file cannot be written.
void WriteInputOverlay(const std::string& content_root);

}  // namespace samplegame
