/*
 * Paints the game's icon sheet in code, one 24-pixel cell per icon number. DrawIconSheet walks
 * several tables and number ranges and hands each entry to PaintIcon, which clips the canvas to
 * the cell, runs a painter and adds the rim. Painters draw through Cell, which turns cell
 * coordinates into canvas pixels and can shrink a drawing about the cell's middle; that is how an
 * element's symbol fits on its orb. Later strokes cover earlier ones, so the order of calls inside
 * a painter matters.
 */
#include "icon_sheet.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "canvas.h"

namespace samplegame {

namespace {

constexpr int kCell = 24;
// Two blocks of 16 columns stand side by side, each 64 rows high: 768 x 1536 pixels, room for
// icons 0 to 2047.
constexpr int kSheetWidth = 2 * 16 * kCell;
constexpr int kSheetHeight = 64 * kCell;

constexpr Color kOutline{24, 18, 36, 230};
constexpr Color kInk{40, 30, 50};
constexpr Color kWhite = Color::White();
constexpr Color kShine{255, 255, 255, 210};
constexpr Color kWood{140, 90, 48};
constexpr Color kGold{240, 196, 64};
constexpr Color kSteel{200, 210, 225};
constexpr Color kBone{236, 230, 210};
constexpr Color kGlass{200, 222, 238, 200};
constexpr Color kRed{230, 50, 50};

// Icons from 1024 on go to the right-hand block. Icon 1983 has local number 959, which is column
// 15 of row 59, so its corner is at (384 + 360, 1416) = (744, 1416). An index past 2047 would land
// below the sheet.
Vector2 CellOrigin(int index) {
  const int block = index < 1024 ? 0 : 1, local = index - 1024 * block;
  return {float(block * 16 * kCell + local % 16 * kCell), float(local / 16 * kCell)};
}

// Drawing in one icon cell's own coordinates (0 to 24 from its top-left corner), optionally
// scaled about the cell's centre.
class Cell {
 public:
  // Keeps a pointer to the canvas, so a cell must not outlive it. Copies of a cell draw on the
  // same canvas.
  Cell(Canvas& canvas, int index) : canvas_(&canvas), origin_(CellOrigin(index)) {}

  // Returns a changed copy and leaves this cell as it was. The new scale replaces the old one and
  // is not multiplied with it.
  Cell Scaled(float scale) const {
    Cell cell = *this;
    cell.scale_ = scale;
    return cell;
  }
  // The whole cell in canvas pixels, whatever the scale is; clipping, the rim and Shape rely on
  // that.
  Rectangle Bounds() const { return {int(origin_.X), int(origin_.Y), kCell, kCell}; }

  // Positions go through At, while radii and thicknesses are multiplied by the scale, so a
  // shrunken drawing keeps its proportions.
  void Circle(float x, float y, float r, Color c) const { canvas_->FillCircle(At(x, y), r * scale_, c); }
  void Ring(float x, float y, float r, float thickness, Color c) const {
    canvas_->StrokeCircle(At(x, y), r * scale_, thickness * scale_, c);
  }
  void Line(float x0, float y0, float x1, float y1, float thickness, Color c) const {
    canvas_->DrawLine(At(x0, y0), At(x1, y1), thickness * scale_, c);
  }
  // Takes the points by value because it converts them in place; the caller's list keeps its cell
  // coordinates.
  void Poly(std::vector<Vector2> points, Color c) const {
    for (Vector2& p : points) p = At(p.X, p.Y);
    canvas_->FillPolygon(points, c);
  }
  void Box(float x, float y, float w, float h, float radius, Color c) const {
    canvas_->FillRoundedRect(Pixels(x, y, w, h), radius * scale_, c);
  }
  void Frame(float x, float y, float w, float h, float radius, float thickness, Color c) const {
    canvas_->StrokeRoundedRect(Pixels(x, y, w, h), radius * scale_, thickness * scale_, c);
  }
  // `inside` is asked in cell coordinates.
  void Shape(const std::function<bool(Vector2)>& inside, Color c) const {
    // Runs At backwards: each canvas point is brought back to cell coordinates before the test. At
    // scale 0.55 a point 6.5 from the cell's left edge is tested as (6.5 - 12) / 0.55 + 12 = 2.
    // The scale must not be zero.
    const Vector2 origin = origin_, centre(kCell / 2.0f);
    const float scale = scale_;
    canvas_->FillShape(Bounds(), [&](Vector2 p) { return inside((p - origin - centre) / scale + centre); }, c);
  }

 private:
  // The cell's middle stays fixed under scaling: at 0.55, x 2 becomes 12 - 10 * 0.55 = 6.5 from
  // the cell's left edge.
  Vector2 At(float x, float y) const {
    const Vector2 centre(kCell / 2.0f);
    return origin_ + centre + (Vector2(x, y) - centre) * scale_;
  }
  // Rectangles hold whole pixels, so position and size are each rounded to the nearest. Boxes
  // given in whole cell units stay exact at scale 1; at other scales an edge may shift by a pixel.
  Rectangle Pixels(float x, float y, float w, float h) const {
    const Vector2 p = At(x, y);
    return {int(std::lround(p.X)), int(std::lround(p.Y)), int(std::lround(w * scale_)), int(std::lround(h * scale_))};
  }

  Canvas* canvas_;
  Vector2 origin_;
  float scale_ = 1.0f;
};

float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

// A leaf-like lens from a to b, `half_width` wide at its middle.
void Lens(const Cell& cell, Vector2 a, Vector2 b, float half_width, Color c) {
  // The lens is where two equal circles overlap, both passing through a and b. The points must
  // differ and half_width must be above zero, or the divisions below have a zero divisor.
  const Vector2 mid = (a + b) / 2, along = b - a;
  const float half_length = along.Length() / 2;
  const Vector2 normal = Vector2(-along.Y, along.X) / along.Length();
  // Follows from the chord a-b and the height half_width of the arc over it. For the leaf from (5,
  // 19) to (19, 5) with half width 5, the squared half length is 98, so the radius is (98 + 25) /
  // 10 = 12.3 and the centres lie 7.3 to either side of the middle.
  const float radius = (half_length * half_length + half_width * half_width) / (2 * half_width);
  const Vector2 c1 = mid + normal * (radius - half_width), c2 = mid - normal * (radius - half_width);
  cell.Shape([=](Vector2 p) { return Distance(p, c1) <= radius && Distance(p, c2) <= radius; }, c);
}

void StarShape(const Cell& cell, Vector2 centre, float outer, float inner, Color c) {
  std::vector<Vector2> points;
  for (int k = 0; k < 10; ++k) {
    // Begins at minus a quarter turn, which is straight up as y grows downwards, and goes round in
    // tenths of a turn. Even points are the tips, odd ones the notches.
    const float angle = float(std::numbers::pi) * (k / 5.0f - 0.5f);
    const float r = k % 2 ? inner : outer;
    points.emplace_back(centre.X + r * std::cos(angle), centre.Y + r * std::sin(angle));
  }
  cell.Poly(points, c);
}

// A letter Z of three strokes, with (x, y) as its top-left corner and `size` as both width and
// height.
void Zee(const Cell& cell, float x, float y, float size, Color c) {
  cell.Line(x, y, x + size, y, 2, c);
  cell.Line(x + size, y, x, y + size, 2, c);
  cell.Line(x, y + size, x + size, y + size, 2, c);
}

// ---- States and symbols ----

void Skull(const Cell& cell, Color bone) {
  // The round cranium and the jaw box overlap, so they read as one shape; eyes, nose and teeth are
  // then inked over the bone.
  cell.Circle(12, 10, 7.5f, bone);
  cell.Box(8, 14, 8, 7, 2, bone);
  cell.Circle(9.2f, 10.5f, 2.2f, kInk);
  cell.Circle(14.8f, 10.5f, 2.2f, kInk);
  cell.Poly({{12, 13}, {13.2f, 15.5f}, {10.8f, 15.5f}}, kInk);
  for (float x : {10.0f, 12.0f, 14.0f}) cell.Line(x, 18, x, 20.5f, 0.8f, kInk);
}

void Drop(const Cell& cell, Color c) {
  // The triangle's base sits where the circle is nearly as wide: at y 13 it reaches 5.2 from the
  // middle and the circle about 5.1, so the outline runs on without a visible step.
  cell.Poly({{12, 2.5f}, {17.2f, 13}, {6.8f, 13}}, c);
  cell.Circle(12, 15, 5.5f, c);
  cell.Circle(10, 14.5f, 1.6f, kShine);
}

void Poison(const Cell& cell, Color c) {
  // Reuses the plain drop and adds two lighter bubbles in the free space at its upper right.
  Drop(cell, c);
  cell.Circle(18.5f, 6, 2, Shade(c, 0.4f));
  cell.Circle(20, 10.5f, 1.3f, Shade(c, 0.4f));
}

void Sleep(const Cell& cell, Color c) {
  Zee(cell, 3.5f, 10, 9, c);
  Zee(cell, 14.5f, 3, 6, c);
}

void Stun(const Cell& cell, Color c) {
  StarShape(cell, {12, 12.5f}, 10.5f, 4.2f, c);
  StarShape(cell, {12, 12.5f}, 5, 2, Shade(c, 0.6f));
}

void Silence(const Cell& cell, Color c) {
  cell.Box(3, 4, 18, 12, 4, c);
  // The speech bubble's tail starts at y 15, one unit inside the box that ends at 16, so no seam
  // shows between them.
  cell.Poly({{7, 15}, {12, 15}, {6, 21}}, c);
  cell.Line(4, 20, 20, 3.5f, 2.4f, kRed);
}

void Confusion(const Cell& cell, Color c) {
  Vector2 last(12, 12);
  // A spiral made of short lines: the radius grows with the angle, from the centre to about 8.9 at
  // the last step (angle 9.3, just under one and a half turns). Adding half the stroke's width
  // still keeps it inside the cell.
  for (float a = 0.3f; a <= 3 * float(std::numbers::pi); a += 0.3f) {
    const float r = 1 + a * 0.85f;
    const Vector2 next(12 + r * std::cos(a), 12 + r * std::sin(a));
    cell.Line(last.X, last.Y, next.X, next.Y, 2.2f, c);
    last = next;
  }
}

void Blind(const Cell& cell, Color c) {
  Lens(cell, {3, 12}, {21, 12}, 5.5f, kBone);
  cell.Circle(12, 12, 3.6f, c);
  cell.Circle(12, 12, 1.6f, kInk);
  cell.Line(4, 20, 20, 4, 2.2f, kRed);
}

void Flame(const Cell& cell, Color c) {
  cell.Poly({{13, 1.5f}, {18.6f, 14}, {5.4f, 14}}, c);
  cell.Circle(12, 15.5f, 6.2f, c);
  // The core repeats the flame's outline smaller and lower, in the given colour mixed towards pale
  // yellow, so it suits any colour the tables pass.
  const Color core = Mix(c, {255, 240, 150}, 0.7f);
  cell.Poly({{12.5f, 8}, {15.4f, 16.5f}, {8.6f, 16.5f}}, core);
  cell.Circle(12, 17.5f, 3.5f, core);
}

void Snowflake(const Cell& cell, Color c) {
  // Three lines through the middle, 60 degrees apart, make the six arms. With their end dots they
  // reach 9.5 + 1.4 = 10.9 from the centre, inside the cell's 12.
  for (int k = 0; k < 3; ++k) {
    const float a = float(std::numbers::pi) * k / 3;
    const float dx = 9.5f * std::cos(a), dy = 9.5f * std::sin(a);
    cell.Line(12 - dx, 12 - dy, 12 + dx, 12 + dy, 1.8f, c);
    cell.Circle(12 + dx, 12 + dy, 1.4f, c);
    cell.Circle(12 - dx, 12 - dy, 1.4f, c);
  }
  cell.Circle(12, 12, 2.4f, Shade(c, 0.5f));
}

void ArrowUp(const Cell& cell, Color c) {
  cell.Poly({{12, 3}, {20.5f, 12}, {15.5f, 12}, {15.5f, 21}, {8.5f, 21}, {8.5f, 12}, {3.5f, 12}}, c);
}

void ArrowDown(const Cell& cell, Color c) {
  cell.Poly({{12, 21}, {20.5f, 12}, {15.5f, 12}, {15.5f, 3}, {8.5f, 3}, {8.5f, 12}, {3.5f, 12}}, c);
}

void Heart(const Cell& cell, Color c) {
  cell.Circle(8.4f, 9.5f, 4.8f, c);
  cell.Circle(15.6f, 9.5f, 4.8f, c);
  // The triangle begins at y 11, where the two lobes together span about 3.8 to 20.2, the same as
  // its top edge, so the sides join smoothly.
  cell.Poly({{3.8f, 11}, {20.2f, 11}, {12, 20.5f}}, c);
  cell.Circle(7.5f, 8, 1.4f, kShine);
}

void Star(const Cell& cell, Color c) {
  StarShape(cell, {12, 12.5f}, 10.5f, 4.4f, c);
  cell.Circle(10.5f, 10, 1.4f, kShine);
}

void Moon(const Cell& cell, Color c) {
  // The crescent is a disc without the part a second disc covers. The bite is left unpainted
  // instead of being painted over, so what lies behind shows through, such as the orb under a dark
  // element's symbol.
  cell.Shape([](Vector2 p) { return Distance(p, {12, 12}) <= 8.5f && Distance(p, {16.5f, 8.5f}) > 7; }, c);
}

void Sun(const Cell& cell, Color c) {
  // Eight rays, 45 degrees apart, run from 7.5 to 10.5 units out. The disc has radius 5.8, which
  // leaves a gap between it and the rays.
  for (int k = 0; k < 8; ++k) {
    const float a = float(std::numbers::pi) * k / 4;
    cell.Line(12 + 7.5f * std::cos(a), 12 + 7.5f * std::sin(a), 12 + 10.5f * std::cos(a), 12 + 10.5f * std::sin(a),
              1.8f, c);
  }
  cell.Circle(12, 12, 5.8f, c);
  cell.Circle(10.5f, 10.5f, 1.5f, kShine);
}

void Lightning(const Cell& cell, Color c) {
  cell.Poly({{14.5f, 1.5f}, {5.5f, 13.5f}, {11, 13.5f}, {8.5f, 22.5f}, {18.5f, 9.5f}, {13, 9.5f}, {16.5f, 1.5f}}, c);
}

void Leaf(const Cell& cell, Color c) {
  Lens(cell, {5, 19}, {19, 5}, 5, c);
  cell.Line(6.5f, 17.5f, 16.5f, 7.5f, 1, Shade(c, -0.3f));
  cell.Line(2.5f, 21.5f, 6, 18, 1.5f, kWood);
}

void Hourglass(const Cell& cell, Color sand) {
  // Works from back to front: glass, sand, posts, then the two wooden caps, which hide the ends of
  // the posts and the outer edges of the glass.
  cell.Poly({{7, 5}, {17, 5}, {12, 12}}, kGlass);
  cell.Poly({{7, 19}, {17, 19}, {12, 12}}, kGlass);
  cell.Poly({{9.5f, 7.5f}, {14.5f, 7.5f}, {12, 10.5f}}, sand);
  cell.Poly({{8, 19}, {16, 19}, {12, 15}}, sand);
  cell.Line(6, 4, 6, 20, 1.2f, kWood);
  cell.Line(18, 4, 18, 20, 1.2f, kWood);
  cell.Box(4, 2, 16, 3, 1, kWood);
  cell.Box(4, 19, 16, 3, 1, kWood);
}

void Alert(const Cell& cell, Color c) {
  cell.Poly({{12, 2.5f}, {21.5f, 20}, {2.5f, 20}}, c);
  cell.Box(11, 8, 2, 7, 1, kInk);
  cell.Circle(12, 17.3f, 1.2f, kInk);
}

void Key(const Cell& cell, Color c) {
  cell.Ring(8, 8, 4, 2.4f, c);
  cell.Line(10.8f, 10.8f, 19.5f, 19.5f, 2.4f, c);
  cell.Line(16, 16, 18.5f, 13.5f, 2, c);
  cell.Line(18.5f, 18.5f, 20.5f, 16.5f, 2, c);
}

void Chest(const Cell& cell, Color wood) {
  cell.Box(3, 9, 18, 12, 1, wood);
  cell.Box(3, 5, 18, 6, 3, Shade(wood, 0.15f));
  cell.Box(3, 10, 18, 2, 0, kGold);
  cell.Box(10, 10, 4, 5, 1, kGold);
  cell.Circle(12, 13, 0.9f, kInk);
}

void Bag(const Cell& cell, Color c) {
  cell.Circle(12, 15, 7, c);
  cell.Poly({{9, 9}, {15, 9}, {17, 4.5f}, {7, 4.5f}}, c);
  cell.Line(8.5f, 8.5f, 15.5f, 8.5f, 1.5f, kGold);
  cell.Circle(9.5f, 13.5f, 1.5f, WithAlpha(kWhite, 120));
}

void Scroll(const Cell& cell, Color paper) {
  cell.Box(5, 5, 14, 14, 0, paper);
  cell.Box(3, 3, 18, 4, 2, Shade(paper, -0.2f));
  cell.Box(3, 17, 18, 4, 2, Shade(paper, -0.2f));
  for (float y : {9.0f, 11.5f, 14.0f}) cell.Line(7.5f, y, 16.5f, y, 0.9f, WithAlpha(kInk, 160));
}

void Lock(const Cell& cell, Color c) {
  // The shackle is a band of radius 5, 1.4 to either side, cut off below y 11. The body starts at
  // y 10 and is drawn afterwards, so it covers the cut ends.
  cell.Shape([](Vector2 p) { return std::fabs(Distance(p, {12, 10}) - 5) <= 1.4f && p.Y <= 11; }, kSteel);
  cell.Box(5, 10, 14, 11, 2, c);
  cell.Circle(12, 14.5f, 1.6f, kInk);
  cell.Line(12, 15, 12, 18, 1.2f, kInk);
}

void Book(const Cell& cell, Color c) {
  cell.Box(5, 3, 14, 18, 1, c);
  // The pages go over the cover near its right edge, and the darker spine over its left, so the
  // cover has to be painted first.
  cell.Box(16, 4, 2, 16, 0, kBone);
  cell.Box(5, 3, 3, 18, 1, Shade(c, -0.35f));
  cell.Box(10, 7, 5, 3, 0, kGold);
}

// ---- Goods ----

void Coin(const Cell& cell, Color c) {
  cell.Circle(12, 12, 8.5f, c);
  cell.Ring(12, 12, 6.2f, 1, Shade(c, -0.3f));
  cell.Box(11, 8, 2, 8, 1, Shade(c, -0.3f));
  cell.Circle(9.5f, 9, 1.6f, kShine);
}

void CoinStack(const Cell& cell, Color c) {
  // Stacks from the bottom up, with tops at y 17, 13, 9 and 5. Odd coins shift one unit right and
  // are a little darker, which keeps equal coins apart to the eye.
  for (int i = 0; i < 4; ++i) {
    const float y = 17.0f - 4 * i;
    cell.Box(4 + i % 2, y, 15, 4, 2, Shade(c, i % 2 ? -0.12f : 0.0f));
    cell.Line(6 + i % 2, y + 1, 16 + i % 2, y + 1, 0.8f, Shade(c, 0.5f));
  }
}

void Shard(const Cell& cell, Color c) {
  cell.Poly({{12, 2}, {17, 8}, {15, 21}, {9, 21}, {7, 8}}, c);
  // The left half again in a lighter shade, sharing the line x 12 with the full shape, so the
  // shard looks folded along its middle.
  cell.Poly({{12, 2}, {12, 21}, {9, 21}, {7, 8}}, Shade(c, 0.35f));
}

// The colour passed in tints the specks; the rock itself is a fixed grey.
void Ore(const Cell& cell, Color vein) {
  cell.Poly({{4, 16}, {7, 8}, {13, 5}, {19, 9}, {21, 17}, {15, 21}, {8, 21}}, {130, 125, 120});
  cell.Circle(10, 12, 1.8f, vein);
  cell.Circle(15, 15, 1.5f, vein);
  cell.Circle(14.5f, 9, 1.2f, vein);
  cell.Circle(9, 17.5f, 1.1f, vein);
}

void Orb(const Cell& cell, Color c) {
  cell.Circle(12, 12, 9, c);
  cell.Circle(10.5f, 10.5f, 6, WithAlpha(Shade(c, 0.45f), 120));
  cell.Circle(8.5f, 8, 2, kShine);
}

void Gem(const Cell& cell, Color c) {
  cell.Poly({{5, 9}, {9, 4}, {15, 4}, {19, 9}, {12, 20}}, c);
  // The lower facet is darkened and the top one lightened over the full outline, so a single
  // colour per gem gives three tones.
  cell.Poly({{5, 9}, {19, 9}, {12, 20}}, Shade(c, -0.25f));
  cell.Poly({{9, 4}, {15, 4}, {13.5f, 9}, {10.5f, 9}}, Shade(c, 0.45f));
}

void Jewel(const Cell& cell, Color c) {
  cell.Circle(12, 12, 7, c);
  cell.Circle(11, 11, 4.5f, WithAlpha(Shade(c, 0.4f), 140));
  cell.Circle(9.5f, 9, 1.5f, kShine);
}

void Check(const Cell& cell, Color c) {
  cell.Line(5, 12.5f, 10, 18, 3, c);
  cell.Line(10, 18, 19.5f, 6, 3, c);
}

// ---- Weapons ----

void Sword(const Cell& cell, Color blade) {
  // The blade runs from lower left to upper right. The guard crosses it at a right angle and is
  // drawn later, so it covers the place where blade and grip meet.
  cell.Line(7, 17, 19.5f, 4.5f, 3.2f, blade);
  cell.Line(8, 15.5f, 18.5f, 5, 1, Shade(blade, 0.6f));
  cell.Line(4, 13.5f, 10.5f, 20, 2.4f, kGold);
  cell.Line(6.5f, 17.5f, 3.5f, 20.5f, 2.4f, kWood);
  cell.Circle(3, 21, 1.8f, kGold);
}

void Dagger(const Cell& cell, Color blade) {
  cell.Line(9, 15, 16.5f, 7.5f, 3, blade);
  cell.Line(6.5f, 12.5f, 11.5f, 17.5f, 2.2f, kGold);
  cell.Line(8.5f, 15.5f, 5, 19, 2.4f, kWood);
  cell.Circle(4.5f, 19.5f, 1.6f, kGold);
}

void Axe(const Cell& cell, Color head) {
  cell.Line(5, 20.5f, 17, 6, 2.2f, kWood);
  cell.Poly({{12.5f, 5.5f}, {17, 2.5f}, {21.5f, 8}, {19, 14}, {15.5f, 9.5f}}, head);
  cell.Line(17.5f, 3.2f, 21, 8.2f, 1, Shade(head, 0.6f));
}

void Spear(const Cell& cell, Color head) {
  cell.Line(3, 21, 16, 8, 1.8f, kWood);
  cell.Poly({{15, 9}, {19.6f, 7.6f}, {21, 3}, {16.4f, 4.4f}}, head);
  cell.Line(13.5f, 9, 15, 10.5f, 2, kGold);
}

void Bow(const Cell& cell, Color wood) {
  constexpr float kReach = 0.73f;  // half the arc, in radians
  // The bow is part of a circle of radius 14 centred left of the cell at (-2, 12). At the angle
  // 0.73 its ends lie near (8.4, 2.7) and (8.4, 21.3), which is where the string below is drawn.
  Vector2 last(-2 + 14 * std::cos(-kReach), 12 + 14 * std::sin(-kReach));
  // Each step joins the previous point to the next. The last angle drawn is 0.71, as one more step
  // of 0.12 would pass the limit.
  for (float a = -kReach + 0.12f; a <= kReach + 0.01f; a += 0.12f) {
    const Vector2 next(-2 + 14 * std::cos(a), 12 + 14 * std::sin(a));
    cell.Line(last.X, last.Y, next.X, next.Y, 2.6f, wood);
    last = next;
  }
  cell.Line(8.4f, 2.6f, 8.4f, 21.4f, 0.8f, kBone);
  cell.Line(5, 12, 19, 12, 1, kSteel);
  cell.Poly({{19, 10}, {22, 12}, {19, 14}}, kSteel);
}

void Staff(const Cell& cell, Color orb) {
  cell.Line(5, 21, 15.5f, 8.5f, 2.2f, kWood);
  cell.Circle(16.5f, 7, 4.2f, orb);
  cell.Circle(15.2f, 5.8f, 1.3f, kShine);
}

void Hammer(const Cell& cell, Color head) {
  cell.Line(4.5f, 20.5f, 14, 11, 2.4f, kWood);
  // A rectangle turned by 45 degrees, its long side across the handle, whose end it covers.
  cell.Poly({{9.1f, 6.4f}, {13.4f, 2.1f}, {21.9f, 10.6f}, {17.6f, 14.9f}}, head);
}

// ---- Armour ----

void KiteShield(const Cell& cell, Color c) {
  cell.Poly({{4, 3.5f}, {20, 3.5f}, {20, 11}, {12, 21}, {4, 11}}, c);
  cell.Line(12, 6, 12, 16, 1.8f, kGold);
  cell.Line(7.5f, 9, 16.5f, 9, 1.8f, kGold);
}

void RoundShield(const Cell& cell, Color c) {
  cell.Circle(12, 12, 9.2f, c);
  cell.Ring(12, 12, 7.2f, 1.1f, Shade(c, -0.3f));
  cell.Circle(12, 12, 2.6f, kSteel);
}

void Helmet(const Cell& cell, Color c) {
  // The dome is the upper half of a disc; the brim drawn over y 13 to 16 hides its flat cut, and
  // the two cheek pieces hang from the brim.
  cell.Shape([](Vector2 p) { return Distance(p, {12, 14}) <= 8.5f && p.Y <= 14; }, c);
  cell.Box(11, 5, 2, 9, 0, Shade(c, 0.35f));
  cell.Box(3, 13, 18, 3, 1, Shade(c, -0.2f));
  cell.Box(4, 15, 4, 6, 1, c);
  cell.Box(16, 15, 4, 6, 1, c);
}

void Mail(const Cell& cell, Color c) {
  cell.Poly({{4, 6}, {8.5f, 3.5f}, {12, 6.5f}, {15.5f, 3.5f}, {20, 6}, {18, 21}, {6, 21}}, c);
  cell.Line(12, 7, 12, 20, 1, Shade(c, -0.3f));
  cell.Box(6, 14, 12, 2, 0, kWood);
}

void Robe(const Cell& cell, Color c) {
  cell.Poly({{8.5f, 3}, {15.5f, 3}, {20, 21}, {4, 21}}, c);
  cell.Poly({{9.5f, 3}, {14.5f, 3}, {12, 8}}, kBone);
  cell.Box(7, 12, 10, 2, 0, kGold);
}

void Boots(const Cell& cell, Color c) {
  cell.Poly({{6, 3}, {13, 3}, {13, 14}, {20.5f, 15.5f}, {20.5f, 21}, {6, 21}}, c);
  cell.Box(5, 3, 9, 3, 1, Shade(c, 0.3f));
  cell.Box(6, 19, 15, 2, 0, Shade(c, -0.4f));
}

void Ring(const Cell& cell, Color stone) {
  cell.Ring(12, 14.5f, 6, 2.2f, kGold);
  cell.Circle(12, 7.5f, 3.2f, stone);
  cell.Circle(11, 6.5f, 1, kShine);
}

void Amulet(const Cell& cell, Color stone) {
  cell.Line(5, 3, 12, 13, 1.2f, kGold);
  cell.Line(19, 3, 12, 13, 1.2f, kGold);
  // The gold disc covers the point where the two chains meet. The stone's smaller radius leaves a
  // setting 1.4 wide around it.
  cell.Circle(12, 16, 5, kGold);
  cell.Circle(12, 16, 3.6f, stone);
  cell.Circle(11, 15, 1, kShine);
}

// ---- Items ----

void Potion(const Cell& cell, Color c) {
  cell.Box(10, 4, 4, 6, 1, kGlass);
  cell.Box(9, 2, 6, 3, 1, kWood);
  cell.Circle(12, 15, 6.8f, kGlass);
  // The liquid is smaller than the glass and sits half a unit lower, so the glass shows 1.7 wide
  // at the top and 0.7 at the bottom.
  cell.Circle(12, 15.5f, 5.6f, c);
  cell.Circle(9.6f, 13, 1.6f, kShine);
}

void Flask(const Cell& cell, Color c) {
  cell.Poly({{10, 3}, {14, 3}, {14, 9}, {19.5f, 20.5f}, {4.5f, 20.5f}, {10, 9}}, kGlass);
  // The upper corners of the liquid lie on the sloping walls: at y 14.5 the right wall is at 14 +
  // 5.5 * 5.5 / 11.5, about 16.6. A different fill level needs new x values too.
  cell.Poly({{7.4f, 14.5f}, {16.6f, 14.5f}, {19.5f, 20.5f}, {4.5f, 20.5f}}, c);
  cell.Box(9, 2, 6, 2, 1, kWood);
  cell.Line(11, 5, 11, 9, 0.8f, kShine);
}

void Herb(const Cell& cell, Color c) {
  cell.Line(12, 21.5f, 12, 5, 1.3f, Shade(c, -0.3f));
  Lens(cell, {12, 9}, {5, 5}, 2.2f, c);
  Lens(cell, {12, 9}, {19, 5}, 2.2f, c);
  Lens(cell, {12, 15}, {4.5f, 12}, 2.4f, c);
  Lens(cell, {12, 15}, {19.5f, 12}, 2.4f, c);
  // The last leaf, straight up, covers the stem's upper end; the two pairs before it grow from the
  // stem at y 9 and 15.
  Lens(cell, {12, 9}, {12, 2}, 2, c);
}

void Apple(const Cell& cell, Color c) {
  cell.Circle(9.5f, 14, 6.2f, c);
  cell.Circle(14.5f, 14, 6.2f, c);
  cell.Line(12, 8, 13, 3.5f, 1.3f, kWood);
  Lens(cell, {13, 6}, {18.5f, 4}, 1.8f, {90, 180, 70});
  cell.Circle(8.5f, 12, 1.5f, kShine);
}

void Bomb(const Cell& cell, Color c) {
  cell.Circle(11, 14, 7.2f, c);
  cell.Box(9, 5, 4, 3, 1, Shade(c, 0.3f));
  cell.Line(11, 5, 15, 2.5f, 1.2f, kBone);
  StarShape(cell, {16.5f, 2.8f}, 3, 1.2f, {255, 220, 80});
  cell.Circle(8.5f, 11.5f, 1.5f, WithAlpha(kWhite, 150));
}

// ---- Special cells ----

void EmptySlot(const Cell& cell, Color c) { cell.Frame(3, 3, 18, 18, 3, 1.5f, c); }

void NoElement(const Cell& cell, Color c) {
  cell.Ring(12, 12, 7, 2, c);
  // The stroke's ends are about 7.07 from the centre, so they meet the ring of radius 7.
  cell.Line(7, 17, 17, 7, 2, c);
}

using Painter = void (*)(const Cell&, Color);

// One table entry: the cell to fill, the function that draws it and the colour it is given. What
// that colour means is up to the painter: a blade, a potion's liquid, a ring's stone.
struct Icon {
  int index;
  Painter paint;
  Color colour;
};

// The order of the entries does not matter as long as the numbers differ; two entries with one
// number would be painted over each other in the same cell. Numbers used here must also stay clear
// of the ranges DrawIconSheet fills by loop.
constexpr Icon kIcons[] = {
    // States
    {1, Skull, kBone}, {2, Poison, {110, 200, 60}}, {3, Sleep, {150, 190, 255}}, {4, Stun, {255, 220, 60}},
    {5, Silence, {220, 220, 230}}, {6, Confusion, {190, 120, 230}}, {7, Blind, {90, 160, 230}},
    {8, Flame, {255, 140, 40}}, {9, Snowflake, {170, 220, 255}}, {10, ArrowUp, {235, 80, 60}},
    {11, ArrowUp, {80, 140, 235}}, {12, ArrowUp, {80, 200, 90}}, {13, ArrowDown, {235, 80, 60}},
    {14, ArrowDown, {80, 140, 235}}, {15, ArrowDown, {80, 200, 90}},
    // Symbols
    {16, Heart, {230, 60, 80}}, {17, Star, {255, 215, 70}}, {18, Moon, {250, 235, 160}}, {19, Sun, {255, 180, 40}},
    {20, Lightning, {255, 230, 70}}, {21, Flame, {240, 80, 40}}, {22, Drop, {70, 140, 240}}, {23, Leaf, {90, 190, 70}},
    {24, Hourglass, {230, 200, 120}}, {25, Alert, {255, 210, 60}}, {26, Key, kGold}, {27, Chest, kWood},
    {28, Bag, {160, 110, 70}}, {29, Scroll, {240, 225, 180}}, {30, Lock, kGold}, {31, Book, {60, 100, 190}},
    // Goods and party resources
    {32, Coin, kGold}, {33, Coin, {205, 210, 220}}, {34, Bag, {130, 80, 170}}, {35, Shard, {110, 220, 240}},
    // The six resources, as the sample names them: gold leaf, iron ore, herb, crystal, feather, gold.
    {36, Leaf, kGold}, {37, Ore, {170, 175, 190}}, {38, Herb, {80, 180, 80}}, {39, Shard, {170, 120, 250}},
    {40, Leaf, {240, 240, 250}}, {41, CoinStack, kGold}, {42, Star, {120, 220, 100}}, {43, Orb, {60, 120, 240}},
    {44, Heart, {240, 70, 70}}, {45, Lightning, {255, 150, 40}}, {46, Key, kSteel}, {47, Book, {180, 50, 60}},
    // Weapons
    {48, Sword, kSteel}, {49, Sword, {140, 140, 150}}, {50, Sword, kGold}, {51, Sword, {120, 230, 250}},
    {52, Dagger, kSteel}, {53, Dagger, {120, 210, 100}}, {54, Axe, kSteel}, {55, Axe, {210, 80, 60}},
    {56, Spear, kSteel}, {57, Spear, kGold}, {58, Bow, kWood}, {59, Bow, {150, 50, 60}},
    {60, Staff, {230, 70, 60}}, {61, Staff, {80, 150, 250}}, {62, Hammer, kSteel}, {63, Hammer, kGold},
    // Armour
    {64, KiteShield, {60, 110, 200}}, {65, KiteShield, {190, 60, 60}}, {66, RoundShield, kWood},
    {67, RoundShield, kSteel}, {68, Helmet, kSteel}, {69, Helmet, kGold}, {70, Mail, kSteel},
    {71, Mail, {200, 170, 90}}, {72, Robe, {70, 90, 200}}, {73, Robe, {180, 60, 70}}, {74, Boots, {140, 95, 60}},
    {75, Boots, {60, 70, 130}}, {76, Ring, {230, 50, 80}}, {77, Ring, {70, 140, 250}}, {78, Amulet, {70, 200, 110}},
    {79, Amulet, {170, 90, 230}},
    // Items
    {80, Potion, {230, 50, 60}}, {81, Potion, {60, 110, 240}}, {82, Potion, {70, 200, 80}},
    {83, Potion, {250, 220, 60}}, {84, Potion, {170, 80, 220}}, {85, Potion, {255, 140, 40}},
    {86, Potion, {70, 220, 230}}, {87, Potion, {250, 130, 200}}, {88, Flask, {230, 50, 60}},
    {89, Flask, {60, 110, 240}}, {90, Flask, {70, 200, 80}}, {91, Flask, {240, 240, 250}}, {92, Herb, {80, 180, 80}},
    {93, Herb, {60, 190, 170}}, {94, Apple, {220, 40, 50}}, {95, Bomb, {60, 60, 70}},
    // Gems and jewels
    {96, Gem, {230, 50, 70}}, {97, Gem, {255, 140, 40}}, {98, Gem, {250, 220, 60}}, {99, Gem, {70, 200, 90}},
    {100, Gem, {60, 210, 220}}, {101, Gem, {60, 110, 240}}, {102, Gem, {160, 80, 230}}, {103, Gem, {240, 240, 250}},
    {104, Jewel, {230, 50, 70}}, {105, Jewel, {255, 140, 40}}, {106, Jewel, {250, 220, 60}},
    {107, Jewel, {70, 200, 90}}, {108, Jewel, {60, 210, 220}}, {109, Jewel, {60, 110, 240}},
    {110, Jewel, {160, 80, 230}}, {111, Jewel, {40, 40, 50}},
    // The sample's own armours: the cloth cap and the leather vest
    {160, Helmet, {170, 60, 70}}, {168, Mail, {150, 100, 60}},
    // Tobin's hood, of the ranger's green
    {161, Helmet, {80, 130, 70}},
    // Quest marks, no element, empty slot
    {609, Star, kGold}, {611, Check, {90, 210, 90}}, {989, NoElement, {170, 170, 180}},
    {990, EmptySlot, {190, 195, 210, 200}},
};

// The symbol's painter and the orb's base colour. The symbol is not drawn in that colour, since it
// would hardly show on its own orb.
struct Element {
  Painter symbol;
  Color colour;
};

// The elements in order (fire, water, earth, thunder, ice, holy, dark, light); orbs past the
// eighth repeat them in darker and lighter shades.
constexpr Element kElements[] = {
    {Flame, {220, 70, 50}},     {Drop, {50, 110, 220}}, {Leaf, {70, 170, 70}},  {Lightning, {150, 90, 220}},
    {Snowflake, {90, 190, 220}}, {Star, {220, 180, 50}}, {Moon, {70, 50, 120}}, {Sun, {240, 140, 40}},
};
// One shade per round through the elements, so 4 x 8 = 32 orbs differ before the pattern repeats.
constexpr float kElementShades[] = {0.0f, -0.3f, 0.25f, -0.5f};

// Orb k: element k mod 8 in shade k / 8, with its symbol in white.
void ElementOrb(const Cell& cell, int k) {
  // Orb 19, for example, takes element 19 % 8 = 3, lightning, and round 19 / 8 = 2, the shade
  // 0.25. The last remainder keeps the shade index in range for larger k.
  const int count = int(std::size(kElements));
  const Element& element = kElements[k % count];
  Orb(cell, Shade(element.colour, kElementShades[k / count % std::size(kElementShades)]));
  // Drawn after the orb, at just over half size, so a ring of the orb stays visible around it.
  // Colours a painter fixes for itself, such as the leaf's wooden stalk, are not turned white.
  element.symbol(cell.Scaled(0.55f), WithAlpha(kWhite, 235));
}

// A flag on a pole: three stripes, across or down.
void Flag(const Cell& cell, const std::array<Color, 3>& stripes, bool vertical) {
  cell.Line(4.5f, 3, 4.5f, 22, 1.6f, kSteel);
  cell.Circle(4.5f, 2.5f, 1.5f, kGold);
  // Both layouts fill the same area, 15 wide and 12 high from (6, 4): three stripes 5 wide side by
  // side, or three 4 high on top of each other.
  for (int i = 0; i < 3; ++i) {
    if (vertical) {
      cell.Box(6 + 5.0f * i, 4, 5, 12, 0, stripes[i]);
    } else {
      cell.Box(6, 4 + 4.0f * i, 15, 4, 0, stripes[i]);
    }
  }
}

// A row's position sets both its icon number and the direction of its stripes, so a row inserted
// in the middle changes the flags after it. Add new ones at the end.
constexpr std::array<std::array<Color, 3>, 7> kFlags = {{
    {{{40, 70, 170}, {245, 245, 245}, {210, 40, 50}}},
    {{{40, 150, 70}, {245, 245, 245}, {210, 40, 50}}},
    {{{30, 30, 30}, {220, 30, 40}, {250, 200, 40}}},
    {{{210, 40, 50}, {250, 200, 40}, {210, 40, 50}}},
    {{{245, 245, 245}, {40, 90, 180}, {210, 40, 50}}},
    {{{60, 120, 200}, {250, 220, 60}, {60, 120, 200}}},
    {{{230, 120, 40}, {245, 245, 245}, {40, 150, 70}}},
}};

// Paints one icon, kept inside its cell, and gives it a dark rim.
template <class Paint>
void PaintIcon(Canvas& sheet, int index, Paint paint) {
  const Cell cell(sheet, index);
  // Cells touch each other, so a stroke running over the edge would mark the neighbouring icon
  // without the clip.
  sheet.SetClip(cell.Bounds());
  paint(cell);
  // Has to follow the painting, because the rim goes around the finished shape, and runs while the
  // clip is still set.
  sheet.OutlineBehind(cell.Bounds(), kOutline);
  sheet.ResetClip();
}

}  // namespace

Canvas DrawIconSheet() {
  Canvas sheet(kSheetWidth, kSheetHeight);
  for (const Icon& icon : kIcons) {
    // The lambda binds the entry's colour, as PaintIcon calls its argument with the cell alone.
    PaintIcon(sheet, icon.index, [&](const Cell& cell) { icon.paint(cell, icon.colour); });
  }
  for (int i = 0; i < 16; ++i) {  // skill orbs
    // Icons 112 to 119 show the eight elements in their base colours, 120 to 127 the same eight
    // darkened.
    PaintIcon(sheet, 112 + i, [&](const Cell& cell) { ElementOrb(cell, i); });
  }
  for (int i = 0; i < 28; ++i) {  // element and tag orbs; element e (icon 1983 + e) is orb e - 1
    // The shift by 24 makes icon 1984 orb 0, the first element. Icons 1980 to 1983 take the orbs
    // left over at the end, 24 to 27, which are the first four elements in the darkest shade.
    PaintIcon(sheet, 1980 + i, [&](const Cell& cell) { ElementOrb(cell, (i + 24) % 28); });
  }
  // The translation bar: edit, cart, marked and unmarked, button hints, close and the shown mark.
  const std::array<Icon, 10> bar = {{{254, Scroll, {240, 225, 180}}, {255, Bag, {160, 110, 70}},
                                     {245, Check, {90, 200, 90}}, {246, Alert, {200, 200, 200}},
                                     {247, Orb, {70, 200, 90}}, {248, Orb, {60, 120, 240}},
                                     {249, Orb, {230, 200, 60}}, {250, Orb, {220, 60, 60}},
                                     {252, Lock, {200, 200, 200}}, {253, Star, kGold}}};
  for (const Icon& icon : bar) PaintIcon(sheet, icon.index, [&](const Cell& cell) { icon.paint(cell, icon.colour); });
  for (int i = 0; i < int(kFlags.size()); ++i) {  // language i of the list uses icon 240 - i
    // Counts down from 240, so the seven flags fill icons 240 to 234. Even rows get upright
    // stripes and odd rows lying ones.
    PaintIcon(sheet, 240 - i, [&](const Cell& cell) { Flag(cell, kFlags[i], i % 2 == 0); });
  }
  return sheet;
}

}  // namespace samplegame
