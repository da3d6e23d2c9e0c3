#pragma once
// The sample game's fonts: DejaVu TrueType files copied from the system, with the sprite-font
// descriptors the content manager reads (fonts/<name>.font).
#include <string>

namespace samplegame {

// Throws std::runtime_error when a font file is missing or cannot be written.
void WriteSampleFonts(const std::string& content_root, const std::string& dejavu_folder);

}  // namespace samplegame
