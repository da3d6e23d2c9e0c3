#pragma once
// The journal's quest icons, in the system folder: 24 x 24 cells, one row per chain level (four
// levels). Columns 0 to 8 hold a star filled 1 to 9 tenths, column 9 the full star, and column 10
// of the first row the empty star of a first level (later levels show the previous level's full
// star as their empty one).
#include <string>

namespace samplegame {

// Writes it under the content root; throws std::runtime_error when the file cannot be written.
void WriteJournalPictures(const std::string& content_root);

}  // namespace samplegame
