/*
 * Draws eight small icons side by side on one canvas and saves it as a PNG among the system
 * pictures. Most drawing helpers take the left edge of their cell and add fixed offsets to it, so
 * the shapes fit only a 32-pixel cell. Later shapes paint over earlier ones, which makes the order
 * of calls inside each helper part of the picture. The cell side and the sheet's name come from
 * the main menu's own node, so the two agree.
 */
#include "main_menu_icons.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "canvas.h"
#include "menus/node_menu_main_menu.h"
#include "sample_graphics.h"

namespace samplegame {

namespace {

constexpr int kCell = Node_Menu_MainMenu::kIconSide;
constexpr Color kInk{240, 236, 220, 255};
constexpr Color kAccent{250, 200, 80, 255};
constexpr Color kDeep{70, 110, 190, 255};
constexpr Color kRim{20, 24, 40, 255};

void Bag(Canvas& c, float x) {
  c.FillRoundedRect({int(x) + 6, 11, 20, 17}, 5, Color{170, 120, 70, 255});
  c.StrokeCircle({x + 16, 10}, 5, 2, Color{120, 80, 40, 255});
  c.FillRect({int(x) + 9, 17, 14, 2}, kAccent);
}

// Unlike the other helpers, this takes the middle of the head, not the cell's edge, so that two
// figures can share one cell. The body ends 20 pixels below that point, so y may be at most 12 in
// a 32-pixel cell.
void Figure(Canvas& c, float x, float y, Color colour) {
  c.FillCircle({x, y}, 5, colour);
  c.FillRoundedRect({int(x) - 7, int(y) + 7, 14, 13}, 5, colour);
}

void Star(Canvas& c, float x) {
  std::array<Vector2, 10> points{};
  // Ten corners 36 degrees apart, on radii 13 and 5.5 in turn. The angle starts at minus a quarter
  // turn, straight up as y grows downward, so the first tip lies at (x + 16, 4).
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 13.0f : 5.5f;
    const float a = -1.5708f + float(i) * 0.6283f;
    points[size_t(i)] = {x + 16 + r * std::cos(a), 17 + r * std::sin(a)};
  }
  c.FillPolygon(points, kAccent);
}

void Sword(Canvas& c, float x) {
  c.DrawLine({x + 8, 25}, {x + 25, 7}, 3.5f, Color{210, 220, 235, 255});
  c.DrawLine({x + 7, 19}, {x + 14, 26}, 3, Color{150, 100, 50, 255});
}

void Book(Canvas& c, float x) {
  c.FillRoundedRect({int(x) + 6, 6, 20, 21}, 2, Color{150, 60, 50, 255});
  c.FillRect({int(x) + 9, 8, 15, 17}, kInk);
  c.FillRect({int(x) + 11, 12, 10, 1}, kRim);
  c.FillRect({int(x) + 11, 16, 10, 1}, kRim);
}

void Globe(Canvas& c, float x) {
  c.FillCircle({x + 16, 16}, 11, kDeep);
  c.StrokeCircle({x + 16, 16}, 11, 1.5f, kInk);
  c.DrawLine({x + 5, 16}, {x + 27, 16}, 1.2f, kInk);
  c.DrawLine({x + 16, 5}, {x + 16, 27}, 1.2f, kInk);
}

void Gear(Canvas& c, float x) {
  // Eight spokes 45 degrees apart reach 12 pixels out; the disc of radius 8 drawn next covers
  // their inner part and leaves the ends as teeth.
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 0.7854f;
    c.DrawLine({x + 16, 16}, {x + 16 + 12 * std::cos(a), 16 + 12 * std::sin(a)}, 4, Color{170, 175, 185, 255});
  }
  c.FillCircle({x + 16, 16}, 8, Color{170, 175, 185, 255});
  c.FillCircle({x + 16, 16}, 3.5f, kRim);
}

}  // namespace

void WriteMainMenuIcons(const std::string& content_root) {
  Canvas sheet(8 * kCell, kCell);
  Bag(sheet, 0);
  Figure(sheet, 1 * kCell + 16, 9, kInk);
  Star(sheet, 2 * kCell);
  Sword(sheet, 3 * kCell);
  Figure(sheet, 4 * kCell + 11, 10, kInk);
  Figure(sheet, 4 * kCell + 21, 12, kAccent);
  Book(sheet, 5 * kCell);
  Globe(sheet, 6 * kCell);
  Gear(sheet, 7 * kCell);
  const std::filesystem::path folder = std::filesystem::path(content_root) / kSystemGraphicsFolder;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / (std::string(Node_Menu_MainMenu::kIconSheetName) + ".png");
  // SavePng reports failure only through its result, so it is turned into an exception here.
  if (!sheet.SavePng(file.string())) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace samplegame
