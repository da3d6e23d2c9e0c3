/*
 * Draws a sheet of stars that fill up in tenths, one row per chain level, and saves it as a PNG
 * under the content root. The cell size and file name come from Node_Menu_Journal, so the sheet
 * follows that class when they change.
 */
#include "journal_pictures.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "canvas.h"
#include "menus/node_menu_journal.h"

namespace samplegame {

namespace {

constexpr int kCell = Node_Menu_Journal::kQuestCell;
// Ten fill steps, then one column for the hollow star.
constexpr int kColumns = 11;
constexpr int kLevels = 4;
constexpr Color kHollow{58, 62, 80, 255};
constexpr Color kRim{20, 24, 40, 255};
// The star of each chain level: green, blue, gold, violet.
constexpr std::array<Color, kLevels> kFills = {Color{70, 200, 90, 255}, Color{70, 140, 235, 255},
                                                 Color{235, 190, 60, 255}, Color{180, 90, 220, 255}};

// A five-pointed star inside the cell at (x, y).
std::array<Vector2, 10> Star(int x, int y) {
  std::array<Vector2, 10> points{};
  // The top point reaches 11 up but the lower ones only about 8.9 down, so one pixel down centres
  // the star.
  const float cx = x + kCell / 2.0f, cy = y + kCell / 2.0f + 1;
  for (int i = 0; i < 10; ++i) {
    // Even points are tips and odd ones notches, 36 degrees apart, starting straight up.
    const float radius = i % 2 == 0 ? 11.0f : 4.6f;
    const float angle = -1.5707964f + float(i) * 0.62831855f;
    points[size_t(i)] = Vector2(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  return points;
}

Canvas Sheet() {
  Canvas sheet(kCell * kColumns, kCell * kLevels);
  for (int level = 0; level < kLevels; ++level) {
    const int y = kCell * level;
    for (int column = 0; column < 10; ++column) {
      const int x = kCell * column;
      const auto star = Star(x, y);
      // The whole star in the rim colour goes first and stays visible wherever the clipped fill
      // does not reach.
      sheet.FillPolygon(star, kRim);
      // Filled from the left by column + 1 tenths.
      sheet.SetClip({x, y, (column + 1) * kCell / 10, kCell});
      sheet.FillPolygon(star, kFills[size_t(level)]);
      // Without this the next star's rim would be cut to the old clip.
      sheet.ResetClip();
    }
  }
  // Only the top row has a hollow star; column 10 stays undrawn below it.
  const auto empty = Star(kCell * 10, 0);
  sheet.FillPolygon(empty, kHollow);
  return sheet;
}

}  // namespace

void WriteJournalPictures(const std::string& content_root) {
  const std::filesystem::path path = std::filesystem::path(content_root) / "graphics/system" /
                                     (std::string(Node_Menu_Journal::kQuestIconSheet) + ".png");
  std::filesystem::create_directories(path.parent_path());
  if (!Sheet().SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace samplegame
