/*
 * Draws the side-quest bar cells, one row per chain level and one column per fill, and saves them
 * as one PNG. Each cell gets a rim and a hollow, and all but the last column a coloured fill on
 * top. Grid, cell size and file name come from the results scene.
 */
#include "quest_bar_pictures.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include "battle_ui/scene_new_victory.h"
#include "canvas.h"

namespace samplegame {

namespace {

constexpr int kColumns = 11;
constexpr int kLevels = 4;
constexpr int kGrid = KR::Scene_NewVictory::kBarGrid;
constexpr int kCell = KR::Scene_NewVictory::kBarCell;
constexpr Color kRim{20, 24, 40, 255};
constexpr Color kHollow{58, 62, 80, 255};
// The fill of each chain level: green, blue, gold, violet.
constexpr std::array<Color, kLevels> kFills = {Color{70, 200, 90, 255}, Color{70, 140, 235, 255},
                                                 Color{235, 190, 60, 255}, Color{180, 90, 220, 255}};

Canvas Sheet() {
  // The extra pixel matches the grid's start at 1: 24 * 11 + 1 = 265 wide and 24 * 4 + 1 = 97
  // high.
  Canvas sheet(kGrid * kColumns + 1, kGrid * kLevels + 1);
  for (int level = 1; level <= kLevels; ++level) {
    // 23 is the 24-pixel grid less one, which puts the first cell at 1; it must change along with
    // the grid.
    const int y = kGrid * level - 23;
    for (int column = 1; column <= kColumns; ++column) {
      const int x = kGrid * column - 23;
      sheet.FillRect({x, y, kCell, kCell}, kRim);
      sheet.FillRect({x + 2, y + 2, kCell - 4, kCell - 4}, kHollow);
      if (column == kColumns) continue;
      // Filled from the left by `column` tenths of the inner width.
      const int inner = kCell - 4;
      // Multiplied before dividing, as column / 10 would be 0 up to column 9. With an inner width
      // of 18, columns 1, 5, 9 and 10 fill 1, 9, 16 and 18 pixels.
      const int filled = column * inner / 10;
      const Color fill = kFills[static_cast<size_t>(level - 1)];
      sheet.FillVerticalGradient({x + 2, y + 2, filled, inner}, Shade(fill, 0.25f), Shade(fill, -0.2f));
    }
  }
  return sheet;
}

}  // namespace

void WriteQuestBarPictures(const std::string& content_root) {
  const std::filesystem::path path = std::filesystem::path(content_root) / "graphics/system" /
                                     (std::string(KR::Scene_NewVictory::kQuestBarPicture) + ".png");
  std::filesystem::create_directories(path.parent_path());
  if (!Sheet().SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace samplegame
