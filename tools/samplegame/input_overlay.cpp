/*
 * Draws the touch overlay pictures in memory and saves them as PNG files in the system graphics
 * folder under the content root. One helper per picture returns a finished Canvas, and the stick
 * sheet is composed on a square grid from the shared button and arrow helpers. WriteInputOverlay
 * builds the whole set before it writes the first file, and takes the file names from InputHelper.
 */
#include "input_overlay.h"

#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "app/input_helper.h"
#include "canvas.h"
#include "sample_graphics.h"

namespace samplegame {

namespace {

constexpr int kCell = 128;
constexpr float kHalf = kCell / 2.0f;
constexpr Color kRing{255, 255, 255, 150};
constexpr Color kKnob{255, 255, 255, 210};
constexpr Color kButtonA{90, 200, 110, 220};
constexpr Color kButtonB{220, 80, 80, 220};
constexpr Color kMenuTint{120, 150, 230, 220};
constexpr Color kGlyph{255, 255, 255, 240};
constexpr Color kCorner{30, 36, 60, 200};
constexpr Color kCornerEdge{255, 255, 255, 230};

// Takes the column first, then the row: cell (3, 1) has its centre at (448, 192).
Vector2 CellCentre(int column, int row) { return {column * kCell + kHalf, row * kCell + kHalf}; }

// A triangle pointing along (dx, dy) in the cell.
void Arrow(Canvas& canvas, Vector2 centre, Vector2 direction) {
  // The direction turned by a quarter. The direction must have length 1, since the offsets scale
  // with it: {-1, 0} around (64, 320) puts the tip at (38, 320) and the base corners at (78, 298)
  // and (78, 342).
  const Vector2 side(-direction.Y, direction.X);
  const Vector2 points[] = {centre + direction * 26, centre - direction * 14 + side * 22,
                            centre - direction * 14 - side * 22};
  canvas.FillPolygon(points, kGlyph);
}

void Button(Canvas& canvas, int column, int row, Color fill) {
  // Radius 56 plus the 4 pixel outline stays within the 64 pixel half cell, so a button never
  // spills into its neighbour.
  canvas.FillCircle(CellCentre(column, row), 56, fill);
  canvas.StrokeCircle(CellCentre(column, row), 56, 4, kGlyph);
}

// The sheet of 4 x 4 cells of 128 pixels, plus the three long-hold dots at (255, 0), (265, 0) and
// (275, 0).
Canvas DrawStickSheet() {
  Canvas sheet(4 * kCell, 4 * kCell);
  sheet.FillCircle(CellCentre(0, 0), 30, kKnob);         // left knob
  sheet.StrokeCircle(CellCentre(1, 0), 60, 6, kRing);    // left ring
  sheet.FillCircle(CellCentre(0, 1), 28, kKnob);         // right knob
  sheet.StrokeCircle(CellCentre(3, 1), 60, 6, kRing);    // right ring
  // Row 2: sideways icons, game then menu colours; column 0 doubles as the B button.
  Button(sheet, 0, 2, kButtonB);
  // Drawn after the button, whose fill would otherwise cover the arrow.
  Arrow(sheet, CellCentre(0, 2), {-1, 0});
  Button(sheet, 1, 2, kMenuTint);
  Arrow(sheet, CellCentre(1, 2), {-1, 0});
  Button(sheet, 2, 2, kButtonB);
  Arrow(sheet, CellCentre(2, 2), {1, 0});
  Button(sheet, 3, 2, kMenuTint);
  Arrow(sheet, CellCentre(3, 2), {1, 0});
  // Up (row 1) and down (row 3) icons, game then menu colours.
  for (int column : {1, 2}) {
    // Column 1 holds the game colour and column 2 the menu colour, in both rows.
    const Color fill = column == 1 ? kButtonB : kMenuTint;
    Button(sheet, column, 1, fill);
    Arrow(sheet, CellCentre(column, 1), {0, -1});
    Button(sheet, column, 3, fill);
    Arrow(sheet, CellCentre(column, 3), {0, 1});
  }
  Button(sheet, 3, 3, kButtonA);  // the A button and the centred right-stick icon
  sheet.FillCircle(CellCentre(3, 3), 18, kGlyph);
  const Color dots[] = {{255, 240, 120, 255}, {180, 180, 180, 255}, {120, 230, 140, 255}};
  // Each dot sits in a 10 pixel square: dot 1 has its centre at (270, 5), and radius 4.5 leaves
  // half a pixel free on each side.
  for (int i = 0; i < 3; ++i) sheet.FillCircle({255.0f + 10 * i + 5, 5}, 4.5f, dots[i]);
  return sheet;
}

Canvas DrawCornerHelp() {
  Canvas corner(120, 40);
  corner.FillRoundedRect({0, 0, 120, 40}, 8, kCorner);
  corner.StrokeRoundedRect({0, 0, 120, 40}, 8, 2, kCornerEdge);
  return corner;
}

// The paused state gets the triangle, the running state the two bars.
Canvas DrawCornerPause(bool paused) {
  Canvas corner(40, 40);
  corner.FillRoundedRect({0, 0, 40, 40}, 8, kCorner);
  if (paused) {
    const Vector2 play[] = {{14, 10}, {30, 20}, {14, 30}};
    corner.FillPolygon(play, kCornerEdge);
  } else {
    corner.FillRect({12, 10, 6, 20}, kCornerEdge);
    corner.FillRect({22, 10, 6, 20}, kCornerEdge);
  }
  return corner;
}

// The menu button: three bars, as menus are drawn on phones.
Canvas DrawCornerMenu() {
  Canvas corner(40, 40);
  corner.FillRoundedRect({0, 0, 40, 40}, 8, kCorner);
  corner.StrokeRoundedRect({0, 0, 40, 40}, 8, 2, kCornerEdge);
  // The bars start at y 11, 19 and 27, so the last one ends at 31 of 40.
  for (int bar = 0; bar < 3; ++bar) corner.FillRect({10, 11 + 8 * bar, 20, 4}, kCornerEdge);
  return corner;
}

// The controls sketched on a dark picture: the left stick, the right-hand tap and the corners.
Canvas DrawHelp(Color accent) {
  // No text is drawn, so the accent colour is all that tells one language's picture from
  // another's.
  Canvas help(544, 416);
  help.FillVerticalGradient({0, 0, 544, 416}, {16, 20, 40, 255}, {40, 48, 80, 255});
  // The knob is off the ring's centre by (30, -20), about 36 pixels, which shows the stick pushed
  // up and right yet still inside the ring.
  help.StrokeCircle({136, 280}, 70, 6, accent);
  help.FillCircle({166, 260}, 28, accent);
  help.FillCircle({408, 280}, 40, WithAlpha(accent, 160));
  help.StrokeRect({8, 8, 60, 30}, 3, accent);
  help.StrokeRect({476, 8, 60, 30}, 3, accent);
  help.DrawLine({272, 60}, {272, 380}, 3, WithAlpha(accent, 120));
  return help;
}

}  // namespace

void WriteInputOverlay(const std::string& content_root) {
  // An existing folder is left as it is. A failure to create it throws filesystem_error, which is
  // also a std::runtime_error.
  const std::filesystem::path folder = std::filesystem::path(content_root) / kSystemGraphicsFolder;
  std::filesystem::create_directories(folder);
  const std::pair<Canvas, std::string> pictures[] = {
      {DrawStickSheet(), InputHelper::kStickSheetPicture},
      {DrawCornerHelp(), InputHelper::kCornerButtonPicture},
      {DrawCornerPause(false), InputHelper::kPauseIconPicture},
      {DrawCornerPause(true), InputHelper::kPausedIconPicture},
      {DrawCornerMenu(), InputHelper::kMenuIconPicture},
      {DrawHelp({250, 210, 90, 255}), InputHelper::HelpPictureName(InputHelper::kTouchInput, "en")},
      {DrawHelp({110, 200, 250, 255}), InputHelper::HelpPictureName(InputHelper::kTouchInput, "it")},
  };
  for (const auto& [canvas, name] : pictures) {
    const std::filesystem::path path = folder / (name + ".png");
    // The first failure ends the loop: pictures already saved stay on disk and the later ones are
    // not written.
    if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace samplegame
