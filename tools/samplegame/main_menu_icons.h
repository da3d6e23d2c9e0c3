#pragma once
// The main menu's icon sheet among the system pictures:
//   menu_icons  256 x 32: eight 32 x 32 cells, one per menu page: a bag (inventory), a figure
//               (status), a star (powers), a sword (battle powers), two figures (social), a book
//               (journal), a globe (encyclopedia), a gear (options and the developer page)
#include <string>

namespace samplegame {

// Writes it under the content root; throws std::runtime_error when the file cannot be written.
void WriteMainMenuIcons(const std::string& content_root);

}  // namespace samplegame
