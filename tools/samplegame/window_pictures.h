#pragma once
// The smaller system pictures the windows read, and the actors' face sheet:
//   digit_strip       64 x 12: digit d drawn 7 x 12 at x = 6 d (neighbours share a blank column)
//   suggestion_arrow  16 x 16: an arrow pointing left, drawn at the right end of a command row
//   rank_sheet        240 x 264, 24 x 24 cells ten to a row: ranks 1 to 10 in cells 0 to 9 (one to
//                     ten bars on a medal), battle results in cells 100 to 104 (a star for a win,
//                     growing with the margin, a broken ring for a loss), and the icon of every
//                     sample perk in the cell of its icon index (copied from the icon sheet)
//   status_icons      120 x 48: the game log's icons in 24 x 24 cells, five to a row: 1 online,
//                     2 log-in failed, 3 autosave, 4 mail waiting, 5 downloading, 6 uploading,
//                     7 download failed, 8 upload failed, 9 done (cell 0 empty)
//   battler_shadow    64 x 16: a soft dark ellipse under the battle characters
//   message_dim       64 x 32: the band behind a dimmed message, darkest along the middle
//   faces (faces folder) 384 x 96: four 96 x 96 faces, one per actor face index
#include <string>

namespace samplegame {

class Canvas;

// Writes them under the content root; throws std::runtime_error when a file cannot be written.
void WriteWindowPictures(const std::string& content_root, const Canvas& icon_sheet);

}  // namespace samplegame
