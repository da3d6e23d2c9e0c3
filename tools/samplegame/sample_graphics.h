#pragma once
// The generated pictures of the sample game, written under its content root.
#include <string>

namespace samplegame {

// Where the game's system pictures live, relative to the content root, and the file names of
// the window skin and the icon sheet in that folder.
inline constexpr const char* kSystemGraphicsFolder = "graphics/system";
inline constexpr const char* kWindowSkinFile = "window_skin.png";
inline constexpr const char* kIconSheetFile = "icon_sheet.png";

// Writes the window skin and the icon sheet; throws std::runtime_error when a file cannot be written.
void WriteSampleGraphics(const std::string& content_root);

}  // namespace samplegame
