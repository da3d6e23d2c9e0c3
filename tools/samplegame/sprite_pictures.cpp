// Animation cells, balloons, screen pictures, the parallax and the minimap textures.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "sprite_content.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

// Animation sheets: 5 cells a row, two rows; 96 px cells, 192 px under the full-size prefix.
constexpr int kAnimationColumns = 5;
constexpr int kAnimationRows = 2;
constexpr int kHalfCell = 96;
constexpr int kFullCell = 192;
constexpr const char* kFullSizePrefix = "hd_";

// Balloons: 8 cells of 32 x 32 a row, one row per balloon; the bubble grows over the first cells.
constexpr int kBalloonCell = 32;
constexpr int kBalloonCells = 8;

constexpr float kPi = std::numbers::pi_v<float>;

enum class Effect { Slash, Heal, Sparkle, Burst };

// One animation cell of `side` pixels at (x, y); frame is the cell's pattern.
void AnimationCell(Canvas& canvas, int x, int y, int side, Effect effect, int frame) {
  const float s = float(side) / kHalfCell;
  const Vector2 centre{x + side / 2.0f, y + side / 2.0f};
  switch (effect) {
    case Effect::Slash: {
      // A white cut sweeping down to the right, wider every frame.
      const float reach = (14 + 6 * frame) * s;
      canvas.DrawLine(centre - Vector2(reach, reach), centre + Vector2(reach, reach), (3 + frame) * s,
                      {255, 255, 255, 230});
      canvas.DrawLine(centre - Vector2(reach, reach) * 0.8f, centre + Vector2(reach, reach) * 0.8f, (1 + frame) * s,
                      {255, 120, 80, 255});
      break;
    }
    case Effect::Heal:
      // Green rings rising and widening.
      canvas.StrokeCircle({centre.X, centre.Y + (10 - 4 * frame) * s}, (12 + 5 * frame) * s, 3 * s,
                          {120, 255, 140, 220});
      break;
    case Effect::Sparkle:
      // A four-pointed star turning a little each frame.
      for (int arm = 0; arm < 4; ++arm) {
        const float a = kPi / 2 * arm + 0.2f * frame;
        canvas.DrawLine(centre, centre + Vector2(std::cos(a), std::sin(a)) * (20 * s), 3 * s, {255, 250, 200, 240});
      }
      canvas.FillCircle(centre, 4 * s, {255, 255, 255, 255});
      break;
    case Effect::Burst: {
      // A fireball swelling into a ring of flame with sparks flying out, kept inside its cell.
      canvas.SetClip({x, y, side, side});
      const float r = float(std::min(10 + 6 * frame, 30)) * s;
      canvas.FillCircle(centre, r, {255, 120, 40, uint8_t(std::max(40, 200 - 30 * frame))});
      canvas.FillCircle(centre, r * 0.6f, {255, 220, 120, uint8_t(std::max(0, 230 - 45 * frame))});
      canvas.StrokeCircle(centre, r, 3 * s, {255, 180, 70, 230});
      for (int spark = 0; spark < 8; ++spark) {
        const float a = kPi / 4 * spark + 0.3f * frame;
        const Vector2 dir(std::cos(a), std::sin(a));
        canvas.DrawLine(centre + dir * (r + 2 * s), centre + dir * (r + (6 + 2 * frame) * s), 2 * s,
                        {255, 240, 180, 220});
      }
      canvas.ResetClip();
      break;
    }
  }
}

Canvas AnimationSheet(int side, Effect effect) {
  Canvas canvas(kAnimationColumns * side, kAnimationRows * side);
  for (int i = 0; i < kAnimationColumns * kAnimationRows; ++i)
    AnimationCell(canvas, i % kAnimationColumns * side, i / kAnimationColumns * side, side, effect, i);
  return canvas;
}

// The icon inside a balloon: exclamation, question, note, heart, sweat drop, idea.
void BalloonIcon(Canvas& canvas, Vector2 c, int kind, Color ink) {
  switch (kind) {
    case 0:
      canvas.FillRect({int(c.X) - 1, int(c.Y) - 7, 3, 9}, ink);
      canvas.FillRect({int(c.X) - 1, int(c.Y) + 4, 3, 3}, ink);
      break;
    case 1:
      canvas.StrokeCircle({c.X, c.Y - 3}, 4, 2, ink);
      canvas.FillRect({int(c.X) - 1, int(c.Y) + 4, 3, 3}, ink);
      break;
    case 2:
      canvas.FillCircle({c.X - 2, c.Y + 4}, 3, ink);
      canvas.FillRect({int(c.X), int(c.Y) - 7, 2, 11}, ink);
      break;
    case 3:
      canvas.FillCircle({c.X - 3, c.Y - 2}, 3.5f, ink);
      canvas.FillCircle({c.X + 3, c.Y - 2}, 3.5f, ink);
      canvas.FillPolygon(std::array{Vector2{c.X - 6.5f, c.Y - 1}, Vector2{c.X + 6.5f, c.Y - 1}, Vector2{c.X, c.Y + 7}},
                         ink);
      break;
    case 4:
      canvas.FillCircle({c.X, c.Y + 2}, 4, ink);
      canvas.FillPolygon(std::array{Vector2{c.X - 4, c.Y + 2}, Vector2{c.X + 4, c.Y + 2}, Vector2{c.X, c.Y - 7}}, ink);
      break;
    default:
      canvas.FillCircle({c.X, c.Y - 2}, 5, ink);
      canvas.FillRect({int(c.X) - 2, int(c.Y) + 3, 5, 4}, ink);
      break;
  }
}

// Rows of balloons; in each row the bubble grows over cells 0 to 3, then the icon pulses, each cell
// a little different from the others.
Canvas Balloons() {
  const Color inks[] = {{220, 40, 40}, {40, 90, 220}, {40, 160, 60}, {230, 60, 130}, {60, 150, 230}, {230, 180, 30}};
  constexpr int kRows = int(std::size(inks));
  Canvas canvas(kBalloonCells * kBalloonCell, kRows * kBalloonCell);
  for (int row = 0; row < kRows; ++row) {
    for (int cell = 0; cell < kBalloonCells; ++cell) {
      const float grow = std::min(1.0f, (cell + 1) / 4.0f);
      const Vector2 c{cell * kBalloonCell + 16.0f, row * kBalloonCell + 13.0f};
      const int half = int(13 * grow);
      canvas.FillRoundedRect({int(c.X) - half, int(c.Y) - half * 10 / 13, 2 * half, 2 * half * 10 / 13 + 1},
                             4 * grow, {255, 255, 255, 240});
      canvas.FillPolygon(std::array{Vector2{c.X - 3, c.Y + 8 * grow}, Vector2{c.X + 3, c.Y + 8 * grow},
                                    Vector2{c.X, row * kBalloonCell + 31.0f}},
                         {255, 255, 255, 240});
      if (cell >= 2) BalloonIcon(canvas, c, row, Shade(inks[row], 0.08f * float(cell - 4)));
    }
  }
  return canvas;
}

// 100 x 60, four quadrants of their own colours with a white dot at the centre: origin, zoom and
// rotation each show in where the colours land.
Canvas Compass() {
  Canvas canvas(100, 60);
  canvas.FillRect({0, 0, 50, 30}, {220, 40, 40});
  canvas.FillRect({50, 0, 50, 30}, {40, 200, 60});
  canvas.FillRect({0, 30, 50, 30}, {40, 80, 220});
  canvas.FillRect({50, 30, 50, 30}, {240, 220, 40});
  canvas.FillRect({48, 28, 4, 4}, {255, 255, 255});
  return canvas;
}

// An old map of the mine, shown over the map.
Canvas MineMap() {
  Canvas canvas(160, 120);
  canvas.FillRoundedRect({0, 0, 160, 120}, 8, {225, 205, 160});
  canvas.StrokeRoundedRect({0, 0, 160, 120}, 8, 3, {130, 95, 60});
  const Vector2 path[] = {{20, 100}, {50, 70}, {90, 80}, {120, 40}, {140, 25}};
  for (size_t i = 0; i + 1 < std::size(path); ++i) canvas.DrawLine(path[i], path[i + 1], 3, {110, 70, 40});
  canvas.DrawLine({132, 17}, {148, 33}, 3, {200, 30, 30});
  canvas.DrawLine({148, 17}, {132, 33}, 3, {200, 30, 30});
  return canvas;
}

// Sky over the field: a vertical gradient with clouds, repeating without a seam.
Canvas Sky() {
  constexpr int kWidth = 256, kHeight = 192;
  Canvas canvas(kWidth, kHeight);
  // Pale at the top and bottom edges, deep in the middle: the picture repeats downwards too, so its
  // last row must meet its first.
  canvas.FillVerticalGradient({0, 0, kWidth, kHeight / 2}, {190, 220, 250}, {90, 150, 230});
  canvas.FillVerticalGradient({0, kHeight / 2, kWidth, kHeight / 2}, {90, 150, 230}, {190, 220, 250});
  const Vector2 clouds[] = {{40, 40}, {150, 70}, {220, 130}, {90, 150}};
  for (const Vector2& c : clouds) {
    canvas.FillCircle(c, 14, {255, 255, 255, 220});
    canvas.FillCircle(c + Vector2(14, 4), 11, {255, 255, 255, 220});
    canvas.FillCircle(c - Vector2(13, -5), 9, {255, 255, 255, 220});
  }
  return canvas;
}

// The overworld at two pixels a tile: 256 x 192 tiles of sea, land, forest and hills.
Canvas Minimap() {
  constexpr int kWidth = 512, kHeight = 384;
  Canvas canvas(kWidth, kHeight);
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) {
      const float u = x / float(kWidth), v = y / float(kHeight);
      const float height = std::sin(u * 9.0f) * std::cos(v * 7.0f) + 0.6f * std::sin((u + v) * 17.0f);
      const Color c = height < -0.2f  ? Color{40, 80, 170}
                      : height < 0.4f ? Color{90, 170, 80}
                      : height < 0.9f ? Color{40, 120, 60}
                                      : Color{150, 140, 120};
      canvas.FillRect({x, y, 2, 2}, c);
    }
  }
  return canvas;
}

// Markers are white, so that the minimap tints them: a dot for the player, a diamond for a pin.
Canvas PlayerMarker() {
  Canvas canvas(8, 8);
  canvas.FillCircle({4, 4}, 3.5f, {255, 255, 255});
  return canvas;
}

Canvas PinMarker() {
  Canvas canvas(8, 8);
  canvas.FillPolygon(std::array{Vector2{4, 0}, Vector2{8, 4}, Vector2{4, 8}, Vector2{0, 4}}, {255, 255, 255});
  return canvas;
}

}  // namespace

void SaveSpritePicture(const Canvas& canvas, const std::string& content_root, const std::string& path) {
  const fs::path file = fs::path(content_root) / path;
  fs::create_directories(file.parent_path());
  if (!canvas.SavePng(file.string())) throw std::runtime_error("cannot write " + file.string());
}

void WriteSpritePictures(const std::string& root) {
  const std::pair<const char*, Effect> animations[] = {
      {"anim_slash", Effect::Slash},
      {"anim_heal", Effect::Heal},
      {"anim_sparkle", Effect::Sparkle},
      {"anim_burst", Effect::Burst}};
  for (const auto& [name, effect] : animations) {
    SaveSpritePicture(AnimationSheet(kHalfCell, effect), root, std::string("graphics/animations/") + name + ".png");
    SaveSpritePicture(AnimationSheet(kFullCell, effect), root,
                      std::string("graphics/animations/") + kFullSizePrefix + name + ".png");
  }
  // The developer benchmark loads twenty animation sheets; they cycle through the four effects.
  const Effect effects[] = {Effect::Slash, Effect::Heal, Effect::Sparkle, Effect::Burst};
  for (int i = 0; i < 20; ++i) {
    const std::string name = (i < 10 ? "bench_0" : "bench_") + std::to_string(i);
    SaveSpritePicture(AnimationSheet(kHalfCell, effects[i % 4]), root, "graphics/animations/" + name + ".png");
    SaveSpritePicture(AnimationSheet(kFullCell, effects[i % 4]), root,
                      std::string("graphics/animations/") + kFullSizePrefix + name + ".png");
  }
  SaveSpritePicture(Balloons(), root, "graphics/system/balloon.png");
  SaveSpritePicture(Compass(), root, "graphics/pictures/compass.png");
  SaveSpritePicture(MineMap(), root, "graphics/pictures/mine_map.png");
  SaveSpritePicture(Sky(), root, "graphics/parallaxes/sky.png");
  SaveSpritePicture(Minimap(), root, "graphics/system/minimap.png");
  SaveSpritePicture(PlayerMarker(), root, "graphics/system/minimap_player.png");
  SaveSpritePicture(PinMarker(), root, "graphics/system/minimap_marker.png");
}

}  // namespace samplegame
