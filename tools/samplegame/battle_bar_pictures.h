#pragma once
// The skin of the battle's turn-order bar, 128 x 128 in the system folder, its pieces where the bar
// reads them:
//   (1, 1, 36, 30)    a tile of the strip, the time axis across row 10
//   (83, 37, 40, 41)  the strip's rounded left end
//   (1, 37, 80, 46)   the strip's right end: the head of the queue, a ring where the acting battler
//                     stands
//   (1, 84, 42, 31), (44, 84, 16, 31), (61, 84, 42, 31)
//                     the info box hanging under the strip: left end, tile, right end
//   (38, 1, 30, 35)   the plain portrait frame: a dark card with a pin pointing at the axis
//   (68, 0, 30, 35)   the frame of a targeted battler, red, open in the middle
//   (97, 0, 30, 35)   the frame of the acting battler, gold, open in the middle
//   (0, 0, 30, 4)     the border across a shortened portrait; it edges the strip tile's top too
#include <string>

namespace samplegame {

// Writes it under the content root, with the battle transition's curtain (one half, 288 x 416,
// the seam at its right edge); throws std::runtime_error when a file cannot be written.
void WriteBattleBarPictures(const std::string& content_root);

}  // namespace samplegame
