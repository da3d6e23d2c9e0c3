#pragma once
// Pictures of the menus, in the system folder: the credits background (a night sky over hills as
// large as the screen, drawn tinted by the credits scene) and the achievement sheet (32 x 32 cells,
// ten a row: the first 80 cells the achievements' own medals, the next 80 the same medals locked).
#include <string>

namespace samplegame {

// Writes them under the content root; throws std::runtime_error when a file cannot be written.
void WriteMenuPictures(const std::string& content_root);

}  // namespace samplegame
