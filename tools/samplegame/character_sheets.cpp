// Walking sheets. People stand in 32 x 48 cells (drawn at the party's scale), creatures, objects and vehicles in 32 x 32; every
// cell of a character differs (legs by step, face by direction), so a sprite's cell can be told
// from its pixels.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "canvas.h"
#include "sprite_content.h"

namespace samplegame {

namespace {

constexpr int kSteps = 3;
constexpr int kDirections = 4;
constexpr int kPerRow = 4;
constexpr int kSheetCharacters = 8;
constexpr int kPersonWidth = 32;
constexpr int kPersonHeight = 48;
constexpr int kSquare = 32;

enum Facing { kDown, kLeft, kRight, kUp };

constexpr Color kSkin{240, 200, 160};
constexpr Color kShadowColour{0, 0, 0, 80};
constexpr Color kEye{30, 30, 40};

struct Look {
  Color body;
  Color hair;
  Color legs;
};

// One cell of a character: its rectangle on the sheet, the facing and the step (0 left foot
// forward, 1 standing, 2 right foot forward).
struct Cell {
  Rectangle r;
  Facing facing;
  int step;
};

void FeetShadow(Canvas& canvas, const Rectangle& r) {
  const Vector2 centre{r.X + r.Width / 2.0f, r.Bottom() - 4.0f};
  canvas.FillShape({r.X, r.Bottom() - 8, r.Width, 8}, [centre](Vector2 p) {
    const float dx = (p.X - centre.X) / 10, dy = (p.Y - centre.Y) / 3;
    return dx * dx + dy * dy <= 1;
  }, kShadowColour);
}

// Eyes show where the head faces; from behind there is only hair.
void Face(Canvas& canvas, Vector2 head, Facing facing, Color hair) {
  canvas.FillCircle({head.X, head.Y - 3}, 6.5f, hair);
  switch (facing) {
    case kDown:
      canvas.FillRect({int(head.X) - 4, int(head.Y), 2, 3}, kEye);
      canvas.FillRect({int(head.X) + 2, int(head.Y), 2, 3}, kEye);
      break;
    case kLeft:
      canvas.FillRect({int(head.X) - 5, int(head.Y), 2, 3}, kEye);
      canvas.FillRect({int(head.X) + 1, int(head.Y) - 4, 6, 6}, hair);
      break;
    case kRight:
      canvas.FillRect({int(head.X) + 3, int(head.Y), 2, 3}, kEye);
      canvas.FillRect({int(head.X) - 7, int(head.Y) - 4, 6, 6}, hair);
      break;
    case kUp:
      canvas.FillCircle(head, 6.5f, hair);
      break;
  }
}

// `source` shrunk into `target` of the canvas: each target pixel takes the alpha-weighted mean of
// the source pixels it covers.
void DrawShrunk(Canvas& canvas, const Canvas& source, const Rectangle& target) {
  const float sx = float(source.width()) / float(target.Width), sy = float(source.height()) / float(target.Height);
  for (int y = 0; y < target.Height; ++y) {
    for (int x = 0; x < target.Width; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      int count = 0;
      for (int v = int(float(y) * sy); v < std::min(source.height(), int(float(y + 1) * sy + 0.999f)); ++v)
        for (int u = int(float(x) * sx); u < std::min(source.width(), int(float(x + 1) * sx + 0.999f)); ++u) {
          const Color c = source.At(u, v);
          const float w = c.A / 255.0f;
          r += c.R * w;
          g += c.G * w;
          b += c.B * w;
          a += w;
          ++count;
        }
      if (a <= 0 || count == 0) continue;
      const Color mean(uint8_t(r / a + 0.5f), uint8_t(g / a + 0.5f), uint8_t(b / a + 0.5f), 255);
      canvas.Blend(target.X + x, target.Y + y, mean, a / float(count));
    }
  }
}

void Person(Canvas& canvas, const Cell& cell, const Look& look);

// People are drawn at the scale of the party on the map, whose walking frames the game shrinks
// from 32 to 20 pixels: a person stands on the bottom centre of its 32 x 48 cell at half size,
// about as tall as a hero.
void SmallPerson(Canvas& canvas, const Cell& cell, const Look& look) {
  Canvas full(kPersonWidth, kPersonHeight);
  Person(full, Cell{{0, 0, kPersonWidth, kPersonHeight}, cell.facing, cell.step}, look);
  const int w = kPersonWidth / 2, h = kPersonHeight / 2;
  DrawShrunk(canvas, full, {cell.r.X + (cell.r.Width - w) / 2, cell.r.Bottom() - h, w, h});
}

void Person(Canvas& canvas, const Cell& cell, const Look& look) {
  const Rectangle& r = cell.r;
  const float cx = r.X + r.Width / 2.0f;
  FeetShadow(canvas, r);
  // The forward leg is longer and the other one lifted.
  const int stride = cell.step == 1 ? 0 : (cell.step == 0 ? 3 : -3);
  canvas.FillRect({int(cx) - 6, r.Y + 34, 5, 10 + stride}, look.legs);
  canvas.FillRect({int(cx) + 1, r.Y + 34, 5, 10 - stride}, look.legs);
  canvas.FillRoundedRect({int(cx) - 9, r.Y + 20, 18, 17}, 4, look.body);
  const int arm = cell.step == 1 ? 0 : (cell.step == 0 ? 2 : -2);
  canvas.FillRect({int(cx) - 11, r.Y + 22 + arm, 3, 11}, Shade(look.body, -0.25f));
  canvas.FillRect({int(cx) + 8, r.Y + 22 - arm, 3, 11}, Shade(look.body, -0.25f));
  const Vector2 head{cx, r.Y + 13.0f};
  canvas.FillCircle(head, 7.5f, kSkin);
  Face(canvas, head, cell.facing, look.hair);
}

// A four-legged animal, seen from the side or from the ends.
void Creature(Canvas& canvas, const Cell& cell, const Look& look) {
  const Rectangle& r = cell.r;
  const float cx = r.X + r.Width / 2.0f;
  FeetShadow(canvas, r);
  const bool side = cell.facing == kLeft || cell.facing == kRight;
  const int lift = cell.step == 1 ? 0 : 2;
  for (int leg = 0; leg < 4; ++leg) {
    const int lx = side ? int(cx) - 9 + leg * 5 : int(cx) - 7 + leg * 4;
    const bool lifted = (leg % 2 == 0) == (cell.step == 0);
    canvas.FillRect({lx, r.Y + 22 - (lifted ? lift : 0), 3, 7}, look.legs);
  }
  canvas.FillRoundedRect(side ? Rectangle{int(cx) - 11, r.Y + 12, 22, 13} : Rectangle{int(cx) - 8, r.Y + 11, 16, 14},
                         6, look.body);
  const float head_x = cell.facing == kLeft ? cx - 11 : cell.facing == kRight ? cx + 11 : cx;
  const float head_y = cell.facing == kUp ? r.Y + 10.0f : r.Y + 14.0f;
  canvas.FillCircle({head_x, head_y}, 5, cell.facing == kUp ? look.body : look.hair);
  if (cell.facing != kUp) canvas.FillRect({int(head_x) - 1, int(head_y) - 1, 2, 2}, kEye);
}

enum class Shape { Chest, Crystal, Board, Shrine, Lantern, Campfire, Barrel, Hull, PostBox, Cot };

// An object; its direction row is its state (a chest opens row by row) and its step a flicker.
void Object(Canvas& canvas, const Cell& cell, Shape shape, Color main) {
  const Rectangle& r = cell.r;
  const float cx = r.X + r.Width / 2.0f;
  const Color light = Shade(main, 0.15f * float(cell.step + cell.facing));
  switch (shape) {
    case Shape::Chest:
      canvas.FillRect({r.X + 5, r.Y + 16, 22, 13}, main);
      canvas.FillRect({r.X + 5, r.Y + 10 - 2 * cell.facing, 22, 6}, light);
      canvas.FillRect({r.X + 14, r.Y + 17, 4, 4}, {250, 220, 80});
      break;
    case Shape::Crystal: {
      const Vector2 points[] = {{cx, r.Y + 3.0f}, {cx + 8, r.Y + 16.0f}, {cx, r.Y + 29.0f}, {cx - 8, r.Y + 16.0f}};
      canvas.FillPolygon(points, light);
      canvas.FillCircle({cx - 2, r.Y + 12.0f}, 1.5f + cell.step, {255, 255, 255, 200});
      break;
    }
    case Shape::Board:
      canvas.FillRect({int(cx) - 1, r.Y + 18, 3, 13}, Shade(main, -0.4f));
      canvas.FillRect({r.X + 4, r.Y + 4, 24, 15}, light);
      for (int line = 0; line <= cell.step; ++line) canvas.FillRect({r.X + 7, r.Y + 7 + 4 * line, 18, 1}, kEye);
      break;
    case Shape::Shrine:
      canvas.FillRect({r.X + 8, r.Y + 12, 16, 18}, main);
      canvas.FillCircle({cx, r.Y + 10.0f}, 4.0f + cell.step, {255, 240, 150, 180});
      break;
    case Shape::Lantern:
    case Shape::Campfire:
      if (shape == Shape::Lantern)
        canvas.FillRect({int(cx) - 1, r.Y + 14, 3, 17}, {70, 60, 50});
      else
        canvas.FillRect({r.X + 7, r.Y + 25, 18, 4}, {110, 70, 40});
      canvas.FillCircle({cx, r.Y + (shape == Shape::Lantern ? 10.0f : 20.0f)}, 3.0f + float(cell.step) + float(cell.facing) * 0.5f,
                        light);
      break;
    case Shape::Barrel:
      canvas.FillRoundedRect({r.X + 8, r.Y + 8, 16, 22}, 5, main);
      canvas.FillRect({r.X + 8, r.Y + 12 + 2 * cell.step + cell.facing, 16, 2}, Shade(main, -0.5f));
      break;
    case Shape::Hull: {
      const bool side = cell.facing == kLeft || cell.facing == kRight;
      const int bob = cell.step == 1 ? 0 : 1;
      canvas.FillRoundedRect(side ? Rectangle{r.X + 2, r.Y + 16 + bob, 28, 10} : Rectangle{r.X + 9, r.Y + 8 + bob, 14, 20},
                             5, main);
      canvas.FillRect({int(cx) - 1, r.Y + 2 + bob, 2, 14}, {90, 70, 50});
      canvas.FillRect({int(cx) + (cell.facing == kLeft ? -9 : 1), r.Y + 4 + bob, 8, 8}, light);
      break;
    }
    case Shape::PostBox:
      // A red pillar box on a short post, a dark slot and a white letter peeking out.
      canvas.FillRect({int(cx) - 2, r.Y + 24, 4, 7}, {60, 50, 45});
      canvas.FillRoundedRect({r.X + 9, r.Y + 4, 14, 21}, 6, main);
      canvas.FillRect({r.X + 11, r.Y + 11, 10, 2}, {30, 20, 20});
      canvas.FillRect({r.X + 13, r.Y + 9 - cell.step, 6, 3}, {245, 245, 240});
      break;
    case Shape::Cot:
      // A wooden cot seen from above, its pillow at the top. Facing up it holds Tobin asleep: his
      // dark cap on the pillow and his green blanket drawn up.
      canvas.FillRect({r.X + 6, r.Y + 1, 20, 30}, main);
      canvas.FillRect({r.X + 8, r.Y + 3, 16, 26}, {235, 235, 228});
      canvas.FillRoundedRect({r.X + 10, r.Y + 4, 12, 6}, 2, {250, 250, 250});
      if (cell.facing == kUp) {
        canvas.FillCircle({cx, r.Y + 9.0f}, 4, kSkin);
        canvas.FillRect({int(cx) - 4, r.Y + 4, 8, 3}, {40, 40, 40});
        canvas.FillRoundedRect({r.X + 7, r.Y + 13, 18, 16}, 3, {60, 160, 80});
      } else {
        // The blanket folded at the foot.
        canvas.FillRect({r.X + 8, r.Y + 20, 16, 9}, {70, 90, 160});
      }
      break;
  }
}

// Every cell of one character, at its block of a sheet (index 0 to 7).
template <typename DrawCell>
void EachCell(int index, int cell_width, int cell_height, DrawCell draw) {
  for (int facing = 0; facing < kDirections; ++facing) {
    for (int step = 0; step < kSteps; ++step) {
      const int column = index % kPerRow * kSteps + step;
      const int row = index / kPerRow * kDirections + facing;
      draw(Cell{{column * cell_width, row * cell_height, cell_width, cell_height}, Facing(facing), step});
    }
  }
}

Canvas PeopleSheet(const std::vector<Look>& looks) {
  Canvas canvas(kPerRow * kSteps * kPersonWidth, 2 * kDirections * kPersonHeight);
  for (size_t i = 0; i < looks.size() && i < kSheetCharacters; ++i)
    EachCell(int(i), kPersonWidth, kPersonHeight, [&](const Cell& cell) { SmallPerson(canvas, cell, looks[i]); });
  return canvas;
}

Canvas CreatureSheet(const Look& look) {
  Canvas canvas(kPerRow * kSteps * kSquare, 2 * kDirections * kSquare);
  EachCell(0, kSquare, kSquare, [&](const Cell& cell) { Creature(canvas, cell, look); });
  return canvas;
}

Canvas ObjectSheet(const std::vector<std::pair<Shape, Color>>& objects) {
  Canvas canvas(kPerRow * kSteps * kSquare, 2 * kDirections * kSquare);
  for (size_t i = 0; i < objects.size() && i < kSheetCharacters; ++i)
    EachCell(int(i), kSquare, kSquare, [&](const Cell& cell) { Object(canvas, cell, objects[i].first, objects[i].second); });
  return canvas;
}

// One character alone: 3 x 4 cells.
Canvas SingleSheet(const Look& look) {
  Canvas canvas(kSteps * kPersonWidth, kDirections * kPersonHeight);
  EachCell(0, kPersonWidth, kPersonHeight, [&](const Cell& cell) { SmallPerson(canvas, cell, look); });
  return canvas;
}

std::string CharacterPath(const std::string& name) { return "graphics/characters/" + name + ".png"; }

}  // namespace

Canvas PersonSheet(Color body, Color hair, Color legs) { return SingleSheet({body, hair, legs}); }

void WriteCharacterSheets(const std::string& root) {
  const auto person = [&](const std::string& name, Look look) {
    SaveSpritePicture(PeopleSheet({look}), root, CharacterPath(name));
  };
  // The party: one block per actor, by character index.
  SaveSpritePicture(PeopleSheet({{{60, 90, 200}, {90, 60, 30}, {50, 50, 70}},
                                 {{200, 60, 60}, {230, 200, 90}, {80, 50, 40}},
                                 {{60, 160, 80}, {40, 40, 40}, {60, 60, 60}},
                                 {{150, 80, 190}, {200, 90, 40}, {40, 40, 80}}}),
                    root, CharacterPath("actors"));
  person("npc_elder", {{140, 120, 100}, {220, 220, 220}, {90, 80, 70}});
  person("npc_child", {{240, 170, 60}, {120, 70, 30}, {70, 90, 160}});
  person("npc_guard", {{120, 130, 150}, {60, 50, 40}, {70, 70, 80}});
  person("npc_shop", {{70, 150, 140}, {30, 30, 30}, {100, 80, 60}});
  person("npc_inn", {{210, 120, 150}, {150, 60, 40}, {90, 60, 60}});
  person("npc_miner", {{160, 110, 60}, {230, 190, 40}, {70, 60, 50}});
  // The class mentor.
  person("npc_mentor", {{110, 60, 160}, {200, 200, 210}, {60, 40, 90}});
  person("boss", {{40, 30, 50}, {170, 20, 30}, {30, 20, 30}});
  SaveSpritePicture(CreatureSheet({{235, 235, 225}, {60, 55, 50}, {50, 45, 40}}), root, CharacterPath("sheep"));
  // Objects one to a sheet under the names the maps use, and a sheet of objects with the prefix.
  const std::pair<const char*, std::pair<Shape, Color>> objects[] = {
      {"chest", {Shape::Chest, {150, 95, 45}}},         {"crystal", {Shape::Crystal, {90, 170, 250}}},
      {"board", {Shape::Board, {190, 150, 100}}},       {"shrine", {Shape::Shrine, {150, 150, 160}}},
      {"lantern", {Shape::Lantern, {255, 200, 80}}},    {"campfire", {Shape::Campfire, {255, 130, 40}}},
      {"barrel", {Shape::Barrel, {140, 90, 50}}},       {"boat", {Shape::Hull, {150, 100, 60}}},
      {"ship", {Shape::Hull, {110, 80, 60}}},           {"airship", {Shape::Hull, {180, 180, 200}}},
      {"postbox", {Shape::PostBox, {205, 40, 40}}},
      // Stones that do not save look unlike the blue save crystals.
      {"chat_stone", {Shape::Crystal, {185, 110, 225}}}, {"milestone", {Shape::Shrine, {200, 175, 120}}},
      {"cot", {Shape::Cot, {110, 70, 35}}}};
  std::vector<std::pair<Shape, Color>> prefixed;
  for (const auto& [name, object] : objects) {
    SaveSpritePicture(ObjectSheet({object}), root, CharacterPath(name));
    if (prefixed.size() < kSheetCharacters) prefixed.push_back(object);
  }
  SaveSpritePicture(ObjectSheet(prefixed), root, CharacterPath("!objects"));
  // Friends' message signs: a board at index 1 (a message) and a shrine at index 7 (a message with a choice).
  SaveSpritePicture(ObjectSheet({{Shape::Barrel, {140, 90, 50}},
                                 {Shape::Board, {230, 210, 150}},
                                 {Shape::Barrel, {140, 90, 50}},
                                 {Shape::Barrel, {140, 90, 50}},
                                 {Shape::Barrel, {140, 90, 50}},
                                 {Shape::Barrel, {140, 90, 50}},
                                 {Shape::Barrel, {140, 90, 50}},
                                 {Shape::Shrine, {200, 200, 230}}}),
                    root, CharacterPath("!net_messages"));
  // The resource cache reads "$" in a name as "_".
  SaveSpritePicture(SingleSheet({{170, 170, 175}, {120, 120, 125}, {140, 140, 145}}), root, CharacterPath("_statue"));
}

}  // namespace samplegame
