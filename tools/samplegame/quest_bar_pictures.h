#pragma once
// The side-quest bars of the results screen, in the system folder: 22 x 22 cells on a 24-pixel
// grid from (1, 1). Columns 1 to 9 hold a segment filled 1 to 9 tenths, column 10 a full segment,
// column 11 an empty one; row L is the colour of chain level L (four levels).
#include <string>

namespace samplegame {

// Writes it under the content root; throws std::runtime_error when the file cannot be written.
void WriteQuestBarPictures(const std::string& content_root);

}  // namespace samplegame
