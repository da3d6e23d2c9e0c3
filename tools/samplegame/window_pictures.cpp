#include "window_pictures.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "canvas.h"
#include "sample_perks.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

constexpr Color kInk{250, 250, 250, 255};
constexpr Color kOutline{20, 24, 40, 255};
constexpr int kCell = 24;
constexpr int kFace = 96;

void Save(const Canvas& canvas, const fs::path& path) {
  fs::create_directories(path.parent_path());
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

// Seven-segment digits, segments a to g as bits 0 to 6.
constexpr std::array<int, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

Canvas DigitStrip() {
  Canvas strip(64, 12);
  for (int d = 0; d < 10; ++d) {
    const int x = 6 * d + 1;  // columns x .. x + 4 of the cell; the shared column stays blank
    const int bits = kSegments[size_t(d)];
    const std::array<Rectangle, 7> segments = {{{x, 1, 5, 1},
                                                {x + 4, 1, 1, 5},
                                                {x + 4, 6, 1, 5},
                                                {x, 10, 5, 1},
                                                {x, 6, 1, 5},
                                                {x, 1, 1, 5},
                                                {x, 5, 5, 1}}};
    for (int s = 0; s < 7; ++s)
      if (bits & (1 << s)) strip.FillRect(segments[size_t(s)], kInk);
  }
  return strip;
}

Canvas SuggestionArrow() {
  Canvas arrow(16, 16);
  const std::array<Vector2, 3> outer = {{{1, 8}, {11, 1}, {11, 15}}};
  const std::array<Vector2, 3> inner = {{{3.5f, 8}, {9.5f, 3.5f}, {9.5f, 12.5f}}};
  arrow.FillPolygon(outer, kOutline);
  arrow.FillPolygon(inner, Color{255, 214, 64, 255});
  arrow.FillRect({11, 6, 4, 4}, kOutline);
  arrow.FillRect({10, 7, 4, 2}, Color{255, 214, 64, 255});
  return arrow;
}

Vector2 CellCentre(int index) {
  return {float((index % 10) * kCell) + kCell / 2.0f, float((index / 10) * kCell) + kCell / 2.0f};
}

// The menus draw a perk's icon from this sheet (the battle draws it from the icon sheet): each
// icon a sample perk shows is copied from the icon sheet into its cell here.
void CopyPerkIcons(const Canvas& icons, Canvas& sheet) {
  for (const RPG::Perk& perk : SamplePerks::Perks()) {
    const int index = perk.icon_index;
    if (index < 10 || index >= 1024 || (index >= 100 && index < 110)) continue;  // ranks, results
    const int from_x = index % 16 * kCell, from_y = index / 16 * kCell;
    const int to_x = index % 10 * kCell, to_y = index / 10 * kCell;
    if (to_y + kCell > sheet.height() || from_y + kCell > icons.height()) continue;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) sheet.Blend(to_x + x, to_y + y, icons.At(from_x + x, from_y + y));
  }
}

Canvas RankSheet(const Canvas& icons) {
  Canvas sheet(10 * kCell, 11 * kCell);
  CopyPerkIcons(icons, sheet);
  for (int rank = 0; rank < 10; ++rank) {
    const Vector2 c = CellCentre(rank);
    sheet.FillCircle(c, 10.5f, kOutline);
    sheet.FillCircle(c, 9.0f, Mix(Color{205, 127, 50, 255}, Color{255, 215, 0, 255}, rank / 9.0f));
    for (int bar = 0; bar <= rank; ++bar)
      sheet.FillRect({int(c.X) - 6 + (bar % 5) * 3, int(c.Y) - 4 + (bar / 5) * 5, 2, 4}, kOutline);
  }
  for (int n = 0; n < 5; ++n) {
    const Vector2 c = CellCentre(100 + n);
    if (n < 4) {
      const float r = 5.0f + float(4 - n) * 1.5f;
      const std::array<Vector2, 4> star = {{{c.X, c.Y - r}, {c.X + r * 0.3f, c.Y}, {c.X, c.Y + r}, {c.X - r * 0.3f, c.Y}}};
      const std::array<Vector2, 4> cross = {{{c.X - r, c.Y}, {c.X, c.Y - r * 0.3f}, {c.X + r, c.Y}, {c.X, c.Y + r * 0.3f}}};
      sheet.FillPolygon(star, Color{255, 230, 90, 255});
      sheet.FillPolygon(cross, Color{255, 230, 90, 255});
    } else {
      sheet.StrokeCircle(c, 8.0f, 2.5f, Color{200, 60, 60, 255});
      sheet.DrawLine({c.X - 6, c.Y + 6}, {c.X + 6, c.Y - 6}, 2.5f, Color{200, 60, 60, 255});
    }
  }
  return sheet;
}

Canvas Faces() {
  constexpr std::array<Color, 4> kHair = {{{120, 70, 30, 255}, {230, 200, 90, 255}, {60, 60, 70, 255}, {170, 60, 50, 255}}};
  constexpr std::array<Color, 4> kBack = {{{70, 110, 160, 255}, {90, 140, 90, 255}, {120, 90, 150, 255}, {150, 110, 70, 255}}};
  // The first row: the party (and a fourth); the second row starts with the town's elder.
  Canvas faces(4 * kFace, 2 * kFace);
  for (int i = 0; i < 4; ++i) {
    const float x = float(i * kFace);
    faces.FillVerticalGradient({i * kFace, 0, kFace, kFace}, Shade(kBack[size_t(i)], 0.2f), Shade(kBack[size_t(i)], -0.3f));
    faces.FillRoundedRect({i * kFace + 18, 64, 60, 40}, 16.0f, Shade(kBack[size_t(i)], -0.5f));
    faces.FillCircle({x + 48, 42}, 22.0f, Color{240, 200, 170, 255});
    faces.FillRoundedRect({i * kFace + 24, 14, 48, 16}, 8.0f, kHair[size_t(i)]);
    faces.FillCircle({x + 40, 42}, 2.5f, kOutline);
    faces.FillCircle({x + 56, 42}, 2.5f, kOutline);
    faces.DrawLine({x + 42, 54}, {x + 54, 54}, 1.5f, Color{150, 80, 70, 255});
  }
  // The elder (face 4): grey hair, a white beard and a wrinkled brow on a warm brown.
  const float ey = float(kFace);
  faces.FillVerticalGradient({0, kFace, kFace, kFace}, Color{190, 150, 100, 255}, Color{110, 80, 50, 255});
  faces.FillRoundedRect({18, kFace + 64, 60, 40}, 16.0f, Color{90, 60, 110, 255});
  faces.FillCircle({48, ey + 42}, 22.0f, Color{230, 190, 160, 255});
  faces.FillRoundedRect({22, kFace + 16, 52, 12}, 6.0f, Color{200, 200, 205, 255});
  const std::array<Vector2, 5> beard = {{{30, ey + 50}, {66, ey + 50}, {62, ey + 74}, {48, ey + 86}, {34, ey + 74}}};
  faces.FillPolygon(beard, Color{240, 240, 240, 255});
  faces.FillCircle({40, ey + 40}, 2.5f, kOutline);
  faces.FillCircle({56, ey + 40}, 2.5f, kOutline);
  faces.DrawLine({36, ey + 33}, {44, ey + 33}, 1.5f, Color{140, 100, 80, 255});
  faces.DrawLine({52, ey + 33}, {60, ey + 33}, 1.5f, Color{140, 100, 80, 255});
  faces.DrawLine({42, ey + 56}, {54, ey + 56}, 1.5f, Color{150, 80, 70, 255});
  return faces;
}

// The game log's status icons, 24 x 24 cells in a row: autosave (a disk), mail (an envelope), a
// step started (an arrow), done (a tick) and failed (a cross).
// The game log's status icons, cell i at column i mod 5, row i / 5; cell 0 stays empty.
Canvas StatusIcons() {
  Canvas sheet(5 * kCell, 2 * kCell);
  const auto cell = [](int icon) { return Vector2{float(icon % 5 * kCell), float(icon / 5 * kCell)}; };
  const Color blue{70, 120, 200, 255}, green{80, 200, 90, 255}, red{220, 60, 60, 255}, amber{255, 170, 40, 255};
  // 1 online: a globe.
  {
    const Vector2 o = cell(1);
    sheet.FillCircle({o.X + 12, o.Y + 12}, 9.0f, blue);
    sheet.StrokeCircle({o.X + 12, o.Y + 12}, 9.0f, 1.5f, kOutline);
    sheet.DrawLine({o.X + 3.5f, o.Y + 12}, {o.X + 20.5f, o.Y + 12}, 1.0f, kInk);
    sheet.DrawLine({o.X + 12, o.Y + 3.5f}, {o.X + 12, o.Y + 20.5f}, 1.0f, kInk);
  }
  // 2 log-in failed: a padlock in red.
  {
    const Vector2 o = cell(2);
    sheet.StrokeCircle({o.X + 12, o.Y + 9}, 5.0f, 2.0f, kOutline);
    sheet.FillRoundedRect({int(o.X) + 5, int(o.Y) + 10, 14, 11}, 2.0f, red);
    sheet.FillRect({int(o.X) + 11, int(o.Y) + 13, 2, 5}, kOutline);
  }
  // 3 autosave: a disk.
  {
    const Vector2 o = cell(3);
    const int x = int(o.X), y = int(o.Y);
    sheet.FillRoundedRect({x + 3, y + 3, 18, 18}, 3.0f, kOutline);
    sheet.FillRoundedRect({x + 5, y + 5, 14, 14}, 2.0f, blue);
    sheet.FillRect({x + 8, y + 5, 8, 5}, Color{230, 230, 240, 255});
    sheet.FillRect({x + 8, y + 13, 8, 6}, Color{40, 60, 110, 255});
  }
  // 4 mail waiting: an envelope.
  {
    const Vector2 o = cell(4);
    const int x = int(o.X), y = int(o.Y);
    sheet.FillRect({x + 2, y + 6, 20, 13}, kOutline);
    sheet.FillRect({x + 3, y + 7, 18, 11}, Color{245, 235, 210, 255});
    sheet.DrawLine({o.X + 3.5f, o.Y + 7.5f}, {o.X + 12, o.Y + 13}, 1.5f, kOutline);
    sheet.DrawLine({o.X + 20.5f, o.Y + 7.5f}, {o.X + 12, o.Y + 13}, 1.5f, kOutline);
  }
  // 5 to 8: arrows down (download) and up (upload), blue and amber while they run, red when they
  // failed.
  const auto arrow = [&](int icon, bool down, Color colour) {
    const Vector2 o = cell(icon);
    const float tip = down ? 21.0f : 3.0f, base = down ? 11.0f : 13.0f;
    sheet.FillRect({int(o.X) + 9, int(o.Y) + (down ? 3 : 13), 6, 8}, colour);
    const std::array<Vector2, 3> head = {{{o.X + 4, o.Y + base}, {o.X + 20, o.Y + base}, {o.X + 12, o.Y + tip}}};
    sheet.FillPolygon(head, colour);
  };
  arrow(5, true, blue);
  arrow(6, false, amber);
  arrow(7, true, red);
  arrow(8, false, red);
  // 9 done: a green tick.
  {
    const Vector2 o = cell(9);
    sheet.DrawLine({o.X + 5, o.Y + 13}, {o.X + 10, o.Y + 18}, 3.0f, green);
    sheet.DrawLine({o.X + 10, o.Y + 18}, {o.X + 19, o.Y + 6}, 3.0f, green);
  }
  return sheet;
}

// A soft dark ellipse, 64 x 16, that the battle characters stand on.
Canvas BattlerShadow() {
  Canvas shadow(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (float(x) + 0.5f - 32) / 32, dy = (float(y) + 0.5f - 8) / 8;
      const float d = dx * dx + dy * dy;
      if (d < 1) shadow.Blend(x, y, Color{0, 0, 0, uint8_t(150 * (1 - d))});
    }
  return shadow;
}

// The dim band of a dimmed message, 64 x 32: black, most opaque along the middle rows and fading
// towards the top and bottom edges.
Canvas MessageDim() {
  Canvas band(64, 32);
  for (int y = 0; y < 32; ++y) {
    const float from_middle = std::abs(float(y) + 0.5f - 16) / 16;
    band.FillRect({0, y, 64, 1}, Color{0, 0, 0, uint8_t(170 - 110 * from_middle * from_middle)});
  }
  return band;
}

}  // namespace

void WriteWindowPictures(const std::string& content_root, const Canvas& icon_sheet) {
  const fs::path system = fs::path(content_root) / "graphics/system";
  Save(DigitStrip(), system / "digit_strip.png");
  Save(SuggestionArrow(), system / "suggestion_arrow.png");
  Save(RankSheet(icon_sheet), system / "rank_sheet.png");
  Save(StatusIcons(), system / "status_icons.png");
  Save(BattlerShadow(), system / "battler_shadow.png");
  Save(MessageDim(), system / "message_dim.png");
  Save(Faces(), fs::path(content_root) / "graphics/faces/faces.png");
}

}  // namespace samplegame
