#pragma once
// The battle stage's pictures: the battler sheets of the party, the enemies and the heroes the
// game turns into foes, and the pictures that action clips show.
//
//   party_classes  4 x 8 cells of 48 x 48: row = character index of the walking sheet of the same
//                  name (heroes 0 to 2, four more for the other places of the sheet); columns 0 to 2
//                  breathe, column 3 is the hurt pose the stage lays down for a fallen hero.
//   hero_battler   3 x 4 cells of 48 x 48: the heroes as foes (auto-battles, online opponents).
//   slime, bat, wisp, shaman
//                  3 x 4 cells of 48 x 48; bandit (the chief) and warlord 3 x 4 cells of 64 x 64.
//                  Columns are three poses, rows the four colour variants the troop hands out to
//                  look-alikes. An enemy is drawn from the sheet named as its record.
// Every figure faces left with its feet at the bottom centre of its cell.
//
//   battle_picture_1, battle_picture_2  160 x 90 pictures (a burst, a rune circle) for the
//                  Picture events of the clips, numbered by the clip's parameter.
#include <string>

namespace samplegame {

class Canvas;

// Cell sides of the battler sheets, and the battle pictures.
inline constexpr int kBattlerCell = 48;
inline constexpr int kChiefCell = 64;
inline constexpr int kBattlePictureCount = 2;
inline constexpr const char* kBattlePicturePrefix = "battle_picture_";

// Writes every sheet and picture above; throws std::runtime_error when a file cannot be written.
void WriteBattlerSheets(const std::string& content_root);

// The drawings on their own, for the tests; pictures are numbered from 1.
Canvas PartyBattlerSheet();
// By battler name; a name without a drawing gives an empty 3 x 4 sheet.
Canvas EnemyBattlerSheet(const std::string& name);
Canvas BattlePicture(int number);

}  // namespace samplegame
