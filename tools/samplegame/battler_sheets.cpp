#include "battler_sheets.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/graphics_management.h"
#include "canvas.h"
#include "data/cache.h"
#include "sprite_content.h"
#include "state/game_troop.h"

namespace samplegame {

namespace battlers {

constexpr int kPartyColumns = 4, kPartyRows = 8;
constexpr int kEnemyColumns = 3, kEnemyRows = 4;
constexpr int kHurtColumn = 3;
constexpr int kPictureWidth = 160, kPictureHeight = 90;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr Color kOutline{24, 18, 36, 230};
constexpr Color kSkin{240, 200, 160};
constexpr Color kEye{30, 30, 40};
constexpr Color kWhite{250, 250, 250};
constexpr Color kLeather{120, 80, 45};
constexpr Color kGold{240, 196, 64};
constexpr Color kShine{255, 255, 255, 190};

// The breathing offset of each idle column: the stage cycles 0, 1, 2, 1.
constexpr int kBreath[3] = {0, 1, 2};

// One cell: its top-left corner, its side, and the pose drawn into it.
struct Cell {
  float x, y, side;
  int column;
  float Cx() const { return x + side / 2; }
  float Ground() const { return y + side; }
};

void Ellipse(Canvas& canvas, Vector2 centre, float rx, float ry, Color c) {
  const Rectangle bounds{int(std::floor(centre.X - rx)) - 1, int(std::floor(centre.Y - ry)) - 1, int(2 * rx) + 3,
                         int(2 * ry) + 3};
  canvas.FillShape(bounds, [=](Vector2 p) {
    const float dx = (p.X - centre.X) / rx, dy = (p.Y - centre.Y) / ry;
    return dx * dx + dy * dy <= 1;
  }, c);
}

// Draws each cell of a sheet with its pose, keeps it inside the cell and gives it a dark rim.
Canvas DrawSheet(int columns, int rows, int side, const std::function<void(Canvas&, const Cell&, int row)>& draw) {
  Canvas canvas(columns * side, rows * side);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Rectangle bounds{column * side, row * side, side, side};
      canvas.SetClip(bounds);
      draw(canvas, {float(bounds.X), float(bounds.Y), float(side), column}, row);
      canvas.OutlineBehind(bounds, kOutline);
      canvas.ResetClip();
    }
  }
  return canvas;
}

// ---- The heroes ----

enum class Outfit { Fencer, Mage, Ranger };

struct Hero {
  Color body, hair, legs;
  Outfit outfit;
};

// The three sample heroes in the colours of their walking sheets, then four more for the other
// places of the party sheet.
constexpr std::array<Hero, kPartyRows> kHeroes = {{
    {{60, 90, 200}, {90, 60, 30}, {50, 50, 70}, Outfit::Fencer},
    {{200, 60, 60}, {230, 200, 90}, {110, 40, 50}, Outfit::Mage},
    {{60, 160, 80}, {40, 40, 40}, {90, 70, 50}, Outfit::Ranger},
    {{150, 90, 200}, {200, 200, 215}, {60, 50, 80}, Outfit::Mage},
    {{230, 140, 40}, {170, 50, 30}, {80, 60, 50}, Outfit::Fencer},
    {{40, 160, 170}, {110, 70, 40}, {50, 70, 80}, Outfit::Ranger},
    {{150, 150, 160}, {240, 240, 240}, {70, 70, 80}, Outfit::Fencer},
    {{220, 190, 60}, {30, 30, 40}, {120, 90, 40}, Outfit::Mage},
}};

// A hero of 48 px facing left: legs, body, back and front arm, head with hair, and the outfit's
// cape, hat or hood. The hurt pose slumps forward with its eyes shut, a little paler.
void DrawHero(Canvas& canvas, const Cell& cell, const Hero& hero) {
  const bool hurt = cell.column == kHurtColumn;
  const float s = cell.side / 48.0f;
  const float cx = cell.Cx(), ground = cell.Ground();
  const float bob = (hurt ? 3.0f : float(kBreath[cell.column])) * s;
  const float lean = hurt ? -3 * s : 0;
  const auto pale = [hurt](Color c) { return hurt ? Mix(c, {170, 170, 180}, 0.3f) : c; };
  const Color body = pale(hero.body), hair = pale(hero.hair), legs = pale(hero.legs), skin = pale(kSkin);
  const float shoulder = cell.y + 20 * s + bob;
  const Vector2 head{cx - 1 * s + lean, cell.y + 13 * s + bob + (hurt ? 2 * s : 0)};

  // Cape or quiver behind everything.
  if (hero.outfit == Outfit::Fencer) {
    const Vector2 cape[] = {{cx + 2 * s, shoulder}, {cx + 8 * s, shoulder + 2 * s}, {cx + 12 * s, ground - 6 * s},
                            {cx + 2 * s, ground - 9 * s}};
    canvas.FillPolygon(cape, Shade(body, -0.45f));
  } else if (hero.outfit == Outfit::Ranger) {
    canvas.DrawLine({cx + 4 * s, shoulder + 12 * s}, {cx + 9 * s, shoulder - 2 * s}, 4 * s, pale(kLeather));
    for (int k = 0; k < 3; ++k)
      canvas.DrawLine({cx + (7.5f + k) * s, shoulder - 1 * s}, {cx + (9 + 1.5f * k) * s, shoulder - 5 * s}, 1.2f * s,
                      kWhite);
  }
  // Back leg, back arm.
  const float leg_top = ground - 13 * s;
  if (hero.outfit != Outfit::Mage) {
    canvas.FillRect({int(cx + 1 * s), int(leg_top), int(5 * s), int(13 * s)}, Shade(legs, -0.25f));
    canvas.FillRoundedRect({int(cx - 1 * s), int(ground - 3 * s), int(7 * s), int(3 * s)}, 1, Shade(kLeather, -0.3f));
  }
  canvas.DrawLine({cx + 3 * s, shoulder + 2 * s}, {cx + 4 * s + lean, shoulder + 11 * s}, 4 * s, Shade(body, -0.3f));

  // Body: a tunic to the hips, or a robe to the feet.
  if (hero.outfit == Outfit::Mage) {
    const Vector2 robe[] = {{cx - 6 * s + lean, shoulder}, {cx + 6 * s + lean, shoulder}, {cx + 9 * s, ground},
                            {cx - 10 * s, ground}};
    canvas.FillPolygon(robe, body);
    canvas.FillRect({int(cx - 9 * s), int(ground - 3 * s), int(18 * s), int(3 * s)}, Shade(body, -0.3f));
    canvas.DrawLine({cx - 3 * s + lean, shoulder + 1 * s}, {cx - 5 * s, ground - 4 * s}, 1.5f * s, Shade(body, 0.35f));
  } else {
    canvas.FillRect({int(cx - 5 * s), int(leg_top), int(5 * s), int(13 * s)}, legs);
    canvas.FillRoundedRect({int(cx - 8 * s), int(ground - 3 * s), int(8 * s), int(3 * s)}, 1, pale(kLeather));
    canvas.FillRoundedRect({int(cx - 7 * s + lean), int(shoulder), int(14 * s), int(leg_top - shoulder + 3 * s)},
                           3 * s, body);
    canvas.FillRect({int(cx - 7 * s + lean), int(leg_top - 1 * s), int(14 * s), int(2 * s)}, pale(kLeather));
    canvas.FillRect({int(cx - 2 * s + lean), int(leg_top - 1 * s), int(3 * s), int(2 * s)}, pale(kGold));
    canvas.FillRect({int(cx + 3 * s + lean), int(shoulder + 1 * s), int(2 * s), int(leg_top - shoulder - 2 * s)},
                    Shade(body, -0.15f));
  }

  // Head: hair behind, the face to the left, one eye.
  canvas.FillCircle(head, 7.5f * s, hair);
  canvas.FillCircle({head.X - 1.5f * s, head.Y + 1.5f * s}, 6 * s, skin);
  if (hurt) {
    canvas.DrawLine({head.X - 6 * s, head.Y + 1 * s}, {head.X - 3 * s, head.Y + 1.5f * s}, 1.2f * s, kEye);
  } else {
    canvas.FillRect({int(head.X - 5.5f * s), int(head.Y), int(2 * s), int(2.5f * s)}, kEye);
  }
  canvas.FillRect({int(head.X - 7 * s), int(head.Y + 5 * s), int(2 * s), int(1 * s)}, Shade(skin, -0.25f));
  switch (hero.outfit) {
    case Outfit::Fencer:  // a fringe over the brow
      canvas.FillRoundedRect({int(head.X - 6 * s), int(head.Y - 7 * s), int(12 * s), int(4 * s)}, 2 * s, hair);
      break;
    case Outfit::Mage: {  // a pointed hat, its tip bent back
      const Color hat = Shade(body, -0.35f);
      const Vector2 cone[] = {{head.X - 8 * s, head.Y - 4 * s}, {head.X + 8 * s, head.Y - 4 * s},
                              {head.X + 9 * s, head.Y - 12 * s}, {head.X + 2 * s, head.Y - 8 * s}};
      canvas.FillPolygon(cone, hat);
      canvas.FillRoundedRect({int(head.X - 10 * s), int(head.Y - 5 * s), int(20 * s), int(3 * s)}, 1.5f * s, hat);
      canvas.FillRect({int(head.X - 6 * s), int(head.Y - 7 * s), int(12 * s), int(2 * s)}, pale(kGold));
      break;
    }
    case Outfit::Ranger: {  // a hood over the hair
      const Color hood = Shade(body, -0.2f);
      canvas.FillShape({int(head.X - 9 * s), int(head.Y - 9 * s), int(18 * s), int(12 * s)}, [=](Vector2 p) {
        const float dx = p.X - head.X, dy = p.Y - head.Y;
        return dx * dx + dy * dy <= 8.2f * s * 8.2f * s && (dy < -2.5f * s || dx > 2.5f * s);
      }, hood);
      break;
    }
  }

  // Front arm and hand, held ready (raised a little on the deepest breath), or hanging.
  const Vector2 arm_from{cx - 2 * s + lean, shoulder + 2 * s};
  const Vector2 hand = hurt ? Vector2{cx - 5 * s + lean, shoulder + 13 * s}
                            : Vector2{cx - 9 * s, shoulder + 9 * s - float(cell.column == 2) * s};
  canvas.DrawLine(arm_from, hand, 4 * s, Shade(body, 0.1f));
  canvas.FillCircle(hand, 2.2f * s, skin);
}

// ---- The enemies ----

// A colour moved round the wheel for the row's variant: row 0 is the colour itself.
Color Variant(Color c, int row) {
  static constexpr Color kTints[4] = {{0, 0, 0, 0}, {70, 120, 230}, {220, 70, 60}, {160, 80, 200}};
  return row == 0 ? c : Mix(c, kTints[row], 0.55f);
}

void EyePair(Canvas& canvas, Vector2 left, float gap, float r, Color iris) {
  for (float dx : {0.0f, gap}) {
    canvas.FillCircle({left.X + dx, left.Y}, r, kWhite);
    canvas.FillCircle({left.X + dx - r * 0.35f, left.Y + r * 0.1f}, r * 0.55f, iris);
  }
}

// A jelly dome that squashes and stretches, eyes towards the left. A green slime stays green in
// every row: its look-alikes differ in shade, not in colour.
void DrawSlime(Canvas& canvas, const Cell& cell, int row) {
  static constexpr Color kGreens[4] = {{90, 200, 90}, {60, 165, 70}, {140, 215, 80}, {70, 185, 130}};
  const Color base = kGreens[row % 4];
  const float squash = float(kBreath[cell.column]);
  const float rx = 16 + squash, ry = 14 - squash, ground = cell.Ground();
  const Vector2 centre{cell.Cx(), ground - ry};
  canvas.FillShape({int(centre.X - rx) - 1, int(centre.Y - ry) - 8, int(2 * rx) + 3, int(2 * ry) + 10},
                   [=](Vector2 p) {
                     const float dx = (p.X - centre.X) / rx, dy = (p.Y - centre.Y) / ry;
                     // The dome, with a drop-shaped tip leaning back.
                     const float tx = (p.X - centre.X - 4) / 4.5f, ty = (p.Y - centre.Y + ry + 1) / 6;
                     return (dx * dx + dy * dy <= 1 && p.Y <= ground) || (tx * tx + ty * ty <= 1 && ty > -0.2f);
                   }, base);
  Ellipse(canvas, {centre.X, ground - 3}, rx - 2, 3, Shade(base, -0.25f));
  Ellipse(canvas, {centre.X - rx * 0.45f, centre.Y - ry * 0.45f}, 4, 2.5f, kShine);
  EyePair(canvas, {centre.X - 9, centre.Y - 1}, 7, 3, {30, 40, 30});
  canvas.DrawLine({centre.X - 9, centre.Y + 6}, {centre.X - 4, centre.Y + 7}, 1.2f, Shade(base, -0.6f));
}

// A bat in the air: wings up, level and down in turn; its feet hang well above the ground.
void DrawBat(Canvas& canvas, const Cell& cell, int row) {
  const Color fur = Variant({90, 60, 120}, row), wing = Shade(fur, -0.25f);
  const Vector2 body{cell.Cx(), cell.y + 24};
  const float flap = std::array<float, 3>{-10, 0, 9}[size_t(cell.column)];
  for (float side : {-1.0f, 1.0f}) {
    const Vector2 tip{body.X + side * 21, body.Y + flap - 2};
    const Vector2 web[] = {{body.X + side * 4, body.Y - 4}, {body.X + side * 12, body.Y - 6 + flap * 0.5f}, tip,
                           {body.X + side * 15, body.Y + 4 + flap * 0.4f}, {body.X + side * 9, body.Y + 2},
                           {body.X + side * 5, body.Y + 6}};
    canvas.FillPolygon(web, side < 0 ? wing : Shade(wing, -0.2f));
    canvas.DrawLine({body.X + side * 4, body.Y - 4}, tip, 1.3f, Shade(fur, 0.25f));
  }
  Ellipse(canvas, body, 7, 8.5f, fur);
  for (float side : {-1.0f, 1.0f}) {
    const Vector2 ear[] = {{body.X + side * 1.5f - 2, body.Y - 6}, {body.X + side * 4.5f - 2, body.Y - 15},
                           {body.X + side * 6 - 2, body.Y - 5}};
    canvas.FillPolygon(ear, fur);
  }
  canvas.FillCircle({body.X - 4.5f, body.Y - 2}, 1.8f, {240, 60, 60});
  canvas.FillCircle({body.X + 0.5f, body.Y - 2}, 1.8f, {240, 60, 60});
  canvas.DrawLine({body.X - 4, body.Y + 3}, {body.X - 3, body.Y + 5}, 1, kWhite);
  canvas.DrawLine({body.X - 2, body.Y + 8}, {body.X - 2, body.Y + 12}, 1.2f, Shade(fur, -0.4f));
  canvas.DrawLine({body.X + 2, body.Y + 8}, {body.X + 2, body.Y + 12}, 1.2f, Shade(fur, -0.4f));
}

// A floating flame with a face: a glow, the flame flickering back to the right, a bright core.
void DrawWisp(Canvas& canvas, const Cell& cell, int row) {
  const Color flame = Variant({120, 200, 255}, row);
  const Vector2 core{cell.Cx() - 2, cell.Ground() - 16};
  const float flicker = std::array<float, 3>{0, 3, -2}[size_t(cell.column)];
  canvas.FillCircle(core, 15, WithAlpha(flame, 70));
  const Vector2 tail[] = {{core.X - 8, core.Y - 3}, {core.X + 2, core.Y - 14}, {core.X + 14, core.Y - 22 + flicker},
                          {core.X + 11, core.Y - 8}, {core.X + 9, core.Y + 4}};
  canvas.FillPolygon(tail, flame);
  canvas.FillCircle(core, 9.5f, flame);
  canvas.FillCircle({core.X - 1, core.Y + 1}, 6, Shade(flame, 0.6f));
  canvas.FillCircle({core.X - 5, core.Y - 1}, 1.6f, {20, 40, 90});
  canvas.FillCircle({core.X, core.Y - 1}, 1.6f, {20, 40, 90});
  canvas.FillCircle({core.X + 8 + flicker, core.Y - 18}, 1.5f, WithAlpha(kWhite, 200));
}

// A hunched caster in a swamp robe, a bone mask and feathers, a crooked staff in front.
void DrawShaman(Canvas& canvas, const Cell& cell, int row) {
  const Color robe = Variant({90, 110, 60}, row), mask = {230, 220, 190};
  const float cx = cell.Cx(), ground = cell.Ground(), bob = float(kBreath[cell.column]);
  // Feathers behind the head.
  const Color feathers[] = {{200, 60, 50}, {240, 190, 60}, {60, 150, 200}};
  for (int k = 0; k < 3; ++k) {
    const float a = -kPi / 2 + 0.45f * float(k) + 0.1f;
    const Vector2 root{cx + 2, cell.y + 14 + bob};
    canvas.DrawLine(root, root + Vector2(std::cos(a), std::sin(a)) * 12, 3, feathers[k]);
  }
  const Vector2 robe_shape[] = {{cx - 6, cell.y + 18 + bob}, {cx + 7, cell.y + 16 + bob}, {cx + 11, ground},
                                {cx - 10, ground}};
  canvas.FillPolygon(robe_shape, robe);
  canvas.FillRect({int(cx - 10), int(ground - 4), 21, 4}, Shade(robe, -0.3f));
  // Ragged hem.
  for (int k = 0; k < 5; ++k) {
    const Vector2 tooth[] = {{cx - 10 + 4.0f * k, ground - 4}, {cx - 6 + 4.0f * k, ground - 4},
                             {cx - 8 + 4.0f * k, ground - 1}};
    canvas.FillPolygon(tooth, Shade(robe, -0.45f));
  }
  canvas.DrawLine({cx - 4, cell.y + 24 + bob}, {cx + 6, cell.y + 30 + bob}, 2, {200, 180, 120});
  // The mask.
  const Vector2 head{cx - 3, cell.y + 15 + bob};
  canvas.FillCircle({head.X + 3, head.Y}, 6.5f, Shade(robe, -0.35f));
  canvas.FillRoundedRect({int(head.X - 6), int(head.Y - 6), 10, 13}, 4, mask);
  canvas.FillRect({int(head.X - 5), int(head.Y - 2), 3, 2}, kEye);
  canvas.DrawLine({head.X - 5, head.Y + 3}, {head.X + 1, head.Y + 3}, 1.2f, {190, 40, 40});
  canvas.DrawLine({head.X - 2, head.Y - 5}, {head.X - 2, head.Y + 1}, 1, {190, 40, 40});
  // Staff held out in front, a skull-ish knob on top that sways with the breath.
  const Vector2 hand{cx - 11, cell.y + 28 + bob};
  canvas.DrawLine({cx - 13, ground - 1}, {cx - 10, cell.y + 8 + bob}, 2.4f, {110, 75, 40});
  canvas.FillCircle({cx - 10, cell.y + 7 + bob}, 3.5f, {150, 230, 120});
  canvas.FillCircle({cx - 11, cell.y + 6 + bob}, 1.2f, kShine);
  canvas.DrawLine({cx - 2, cell.y + 22 + bob}, hand, 3.5f, Shade(robe, 0.1f));
  canvas.FillCircle(hand, 2.2f, {170, 140, 100});
}

// The bandit chief, a head taller and broader than anyone: bandana, beard, a vest over his shirt.
void DrawChief(Canvas& canvas, const Cell& cell, int row) {
  const Color vest = Variant({140, 70, 40}, row), shirt = {200, 190, 170}, bandana = Variant({200, 40, 40}, row);
  const Color trousers = {60, 60, 80}, beard = {50, 35, 25};
  const float cx = cell.Cx(), ground = cell.Ground(), bob = float(kBreath[cell.column]);
  const float hip = ground - 20, shoulder = cell.y + 22 + bob;
  // Legs apart, boots pointing left.
  canvas.FillRect({int(cx + 2), int(hip), 7, 18}, Shade(trousers, -0.25f));
  canvas.FillRoundedRect({int(cx), int(ground - 5), 11, 5}, 1.5f, Shade(kLeather, -0.4f));
  canvas.FillRect({int(cx - 8), int(hip), 7, 18}, trousers);
  canvas.FillRoundedRect({int(cx - 12), int(ground - 5), 12, 5}, 1.5f, Shade(kLeather, -0.2f));
  // Back arm, fist on the hip.
  canvas.DrawLine({cx + 8, shoulder + 3}, {cx + 12, hip - 3}, 6, Shade(shirt, -0.3f));
  canvas.FillCircle({cx + 11, hip - 2}, 3, Shade(kSkin, -0.2f));
  // Torso: shirt with the open vest over it, a broad belt.
  canvas.FillRoundedRect({int(cx - 11), int(shoulder), 22, int(hip - shoulder + 2)}, 5, shirt);
  canvas.FillRoundedRect({int(cx - 2), int(shoulder), 13, int(hip - shoulder + 2)}, 4, vest);
  canvas.FillRect({int(cx - 11), int(shoulder + 1), 5, int(hip - shoulder)}, vest);
  canvas.FillRect({int(cx - 11), int(hip - 3), 22, 5}, Shade(kLeather, -0.35f));
  canvas.FillRect({int(cx - 6), int(hip - 3), 5, 5}, kGold);
  // Head: skin, the beard to the left, the bandana with its tails flying back.
  const Vector2 head{cx - 2, cell.y + 13 + bob};
  const float tail = float(cell.column) * 1.5f;
  const Vector2 tails[] = {{head.X + 6, head.Y - 5}, {head.X + 16, head.Y - 2 + tail}, {head.X + 14, head.Y + 2 + tail},
                           {head.X + 6, head.Y - 1}};
  canvas.FillPolygon(tails, Shade(bandana, -0.2f));
  canvas.FillCircle(head, 8.5f, kSkin);
  canvas.FillShape({int(head.X - 10), int(head.Y - 10), 20, 10}, [=](Vector2 p) {
    const float dx = p.X - head.X, dy = p.Y - head.Y;
    return dx * dx + dy * dy <= 9.2f * 9.2f && dy < -2;
  }, bandana);
  canvas.FillShape({int(head.X - 10), int(head.Y), 16, 13}, [=](Vector2 p) {
    const float dx = p.X - head.X + 2, dy = p.Y - head.Y - 2;
    return dx * dx + dy * dy <= 8 * 8 && dy > 0 && p.X < head.X + 4;
  }, beard);
  canvas.FillRect({int(head.X - 6), int(head.Y - 2), 3, 2}, kEye);
  canvas.DrawLine({head.X - 8, head.Y - 4}, {head.X - 3, head.Y - 3}, 1.5f, beard);
  canvas.DrawLine({head.X + 1, head.Y - 1}, {head.X + 4, head.Y + 4}, 1, {190, 120, 110});  // an old scar
  // Front arm, a heavy fist ready.
  const Vector2 fist{cx - 15, shoulder + 14 - float(cell.column == 2)};
  canvas.DrawLine({cx - 7, shoulder + 3}, fist, 6.5f, shirt);
  canvas.DrawLine({cx - 10, shoulder + 9}, fist, 6.5f, Shade(kLeather, -0.1f));
  canvas.FillCircle(fist, 3.6f, kSkin);
}

// The warlord is the chief in a darker garb: the chief's purple variant comes first on his sheet.
void DrawWarlord(Canvas& canvas, const Cell& cell, int row) { DrawChief(canvas, cell, (row + 3) % 4); }

struct EnemySheet {
  const char* name;
  int side;
  void (*draw)(Canvas&, const Cell&, int row);
};

// The enemy records' names (sample_battle_data.cpp): the stage draws an enemy from the sheet of its name.
constexpr EnemySheet kEnemySheets[] = {
    {"slime", kBattlerCell, DrawSlime},  {"bat", kBattlerCell, DrawBat},        {"bandit", kChiefCell, DrawChief},
    {"wisp", kBattlerCell, DrawWisp},    {"shaman", kBattlerCell, DrawShaman},  {"warlord", kChiefCell, DrawWarlord},
};

// ---- Battle pictures ----

// A burst of light: long and short rays around a glowing core.
Canvas Burst() {
  Canvas canvas(kPictureWidth, kPictureHeight);
  const Vector2 centre{kPictureWidth / 2.0f, kPictureHeight / 2.0f};
  constexpr int kRays = 16;
  for (int k = 0; k < kRays; ++k) {
    const float a = 2 * kPi * float(k) / kRays, spread = k % 2 ? 0.14f : 0.2f;
    const float reach = k % 2 ? 30.0f : 44.0f;
    const auto at = [&](float angle, float r) {
      return centre + Vector2(std::cos(angle) * r * 1.6f, std::sin(angle) * r);
    };
    const Vector2 ray[] = {at(a - spread, 10), at(a, reach), at(a + spread, 10)};
    canvas.FillPolygon(ray, k % 2 ? Color{255, 210, 90, 200} : Color{255, 140, 40, 230});
  }
  for (int ring = 0; ring < 5; ++ring)
    Ellipse(canvas, centre, 28 - 5.0f * ring, 17 - 3.0f * ring, Color{255, 235, 160, uint8_t(60 + 35 * ring)});
  canvas.FillCircle(centre, 5, kWhite);
  return canvas;
}

// A rune circle seen at a slant: two rings, a six-pointed star and rune marks between the rings.
Canvas RuneCircle() {
  Canvas canvas(kPictureWidth, kPictureHeight);
  const Vector2 centre{kPictureWidth / 2.0f, kPictureHeight / 2.0f};
  const Color glow{90, 200, 255, 110}, line{170, 235, 255, 235};
  const auto point = [&](float angle, float r) {
    return centre + Vector2(std::cos(angle) * r * 1.7f, std::sin(angle) * r);
  };
  const auto ring = [&](float r, float thickness, Color c) {
    canvas.FillShape({0, 0, kPictureWidth, kPictureHeight}, [=](Vector2 p) {
      const float dx = (p.X - centre.X) / 1.7f, dy = p.Y - centre.Y;
      const float d = std::sqrt(dx * dx + dy * dy);
      return std::fabs(d - r) <= thickness / 2;
    }, c);
  };
  ring(40, 7, glow);
  ring(40, 2, line);
  ring(31, 1.5f, line);
  for (int k = 0; k < 24; ++k) {  // rune marks
    const float a = 2 * kPi * float(k) / 24;
    const float inner = 32.5f, outer = k % 3 == 0 ? 39.0f : 36.0f;
    canvas.DrawLine(point(a, inner), point(a + (k % 2 ? 0.06f : -0.06f), outer), 1.3f, line);
  }
  for (int tri = 0; tri < 2; ++tri) {
    for (int k = 0; k < 3; ++k) {
      const float a0 = -kPi / 2 + float(tri) * kPi / 3 + 2 * kPi * float(k) / 3;
      const float a1 = a0 + 2 * kPi / 3;
      canvas.DrawLine(point(a0, 30), point(a1, 30), 1.6f, line);
    }
  }
  Ellipse(canvas, centre, 10 * 1.7f, 10, glow);
  canvas.FillCircle(centre, 3, kWhite);
  return canvas;
}

std::string InFolder(const char* folder, const std::string& name) { return std::string(folder) + "/" + name + ".png"; }

}  // namespace battlers

Canvas PartyBattlerSheet() {
  return battlers::DrawSheet(battlers::kPartyColumns, battlers::kPartyRows, kBattlerCell,
                             [](Canvas& canvas, const battlers::Cell& cell, int row) {
                               battlers::DrawHero(canvas, cell, battlers::kHeroes[size_t(row)]);
                             });
}

Canvas EnemyBattlerSheet(const std::string& name) {
  // Heroes fought as foes stand in the rows below the first four, as on the party's sheet.
  if (name == Game_Troop::kHeroBattlerName) return PartyBattlerSheet();
  for (const auto& sheet : battlers::kEnemySheets) {
    if (name == sheet.name)
      return battlers::DrawSheet(battlers::kEnemyColumns, battlers::kEnemyRows, sheet.side, sheet.draw);
  }
  return Canvas(battlers::kEnemyColumns * kBattlerCell, battlers::kEnemyRows * kBattlerCell);
}

Canvas BattlePicture(int number) { return number == 1 ? battlers::Burst() : battlers::RuneCircle(); }

void WriteBattlerSheets(const std::string& content_root) {
  using RPG::Cache;
  SaveSpritePicture(PartyBattlerSheet(), content_root,
                    battlers::InFolder(Cache::kBattlersFolder, GraphicsManagement::kClassesSheet));
  SaveSpritePicture(EnemyBattlerSheet(Game_Troop::kHeroBattlerName), content_root,
                    battlers::InFolder(Cache::kBattlersFolder, Game_Troop::kHeroBattlerName));
  for (const auto& sheet : battlers::kEnemySheets)
    SaveSpritePicture(EnemyBattlerSheet(sheet.name), content_root,
                      battlers::InFolder(Cache::kBattlersFolder, sheet.name));
  for (int number = 1; number <= kBattlePictureCount; ++number)
    SaveSpritePicture(BattlePicture(number), content_root,
                      battlers::InFolder(Cache::kPicturesFolder, kBattlePicturePrefix + std::to_string(number)));
}

}  // namespace samplegame
