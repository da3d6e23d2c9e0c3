/*
 * Draws the credits background and the achievement sheet in memory, then saves each through one
 * shared helper. The background is built from back to front: sky, stars, moon, then two rows of
 * hills. The sheet draws every medal position twice, coloured in the first half and grey under a
 * padlock at the same place in the second. File names and the sheet's layout come from the menu
 * classes.
 */
#include "menu_pictures.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "canvas.h"
#include "menus/node_achievement.h"
#include "menus/scene_credits.h"

namespace samplegame {

namespace {

constexpr int kCell = Node_Achievement::kCellSide;
constexpr int kColumns = 10;
// With 80 cells in each half the sheet has 2 * 80 / 10 = 16 rows. The division drops a remainder,
// so both halves together must fill whole rows.
constexpr int kHalf = Node_Achievement::kLockedOffset + 1;  // cells in each half of the sheet
constexpr int kRows = 2 * kHalf / kColumns;

void Save(const Canvas& canvas, const std::string& content_root, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(content_root) / "graphics/system" / (name + ".png");
  std::filesystem::create_directories(path.parent_path());
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

// As large as the screen.
Canvas CreditsBackground() {
  constexpr int W = 544, H = 416;
  Canvas c(W, H);
  c.FillVerticalGradient({0, 0, W, H}, Color{30, 40, 110, 255}, Color{200, 190, 230, 255});
  // Stars, placed by a fixed sequence.
  uint32_t seed = 7;
  // Each call advances the captured seed, whose unsigned product wraps, and returns 15 of its
  // upper bits, 0 to 32767. From seed 7 the first result is 19564.
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  // Stars stay above y 230, clear of the hills, whose highest crest is at 310 - 34 = 276.
  for (int i = 0; i < 70; ++i)
    c.FillCircle({float(next() % W), float(next() % 230)}, 1.0f + float(next() % 2), Color{255, 255, 230, 255});
  c.FillCircle({430, 80}, 32, Color{250, 245, 215, 255});
  // Two rows of hills.
  const auto hills = [&c](float base, float height, float waves, float phase, Color colour) {
    // A point belongs to the hill when it lies below the wave, since y grows downward. `waves`
    // counts half waves across the width: 3 gives one and a half full ones.
    c.FillShape({0, 0, W, H}, [=](Vector2 p) {
      return p.Y > base - height * float(std::sin(p.X / W * waves * std::numbers::pi + phase));
    }, colour);
  };
  hills(310, 34, 3, 0.5f, Color{60, 110, 90, 255});
  hills(356, 28, 5, 1.7f, Color{35, 75, 60, 255});
  return c;
}

// A medal: a coloured disc with a rim and a five-pointed star.
void Medal(Canvas& c, int cell, Color colour) {
  // Cells run left to right, then down: cell 83 is column 3 of row 8, at (96, 256).
  const float x = float((cell % kColumns) * kCell), y = float((cell / kColumns) * kCell);
  const Vector2 centre{x + 16, y + 16};
  c.FillCircle(centre, 14, Shade(colour, -0.45f));
  // Two pixels smaller in radius than the disc beneath, which shows around it as the rim.
  c.FillCircle(centre, 12, colour);
  std::array<Vector2, 10> star;
  for (size_t k = 0; k < star.size(); ++k) {
    const double angle = -std::numbers::pi / 2 + double(k) * std::numbers::pi / 5;
    const float r = k % 2 == 0 ? 9.0f : 4.0f;
    star[k] = {centre.X + r * float(std::cos(angle)), centre.Y + r * float(std::sin(angle))};
  }
  c.FillPolygon(star, Shade(colour, 0.6f));
}

// A padlock over a grey medal.
void Locked(Canvas& c, int cell) {
  Medal(c, cell, Color{110, 110, 118, 255});
  const int x = (cell % kColumns) * kCell, y = (cell / kColumns) * kCell;
  // The shackle is a whole ring; the lock's body is drawn after it to hide the lower part.
  c.StrokeCircle({float(x + 16), float(y + 14)}, 5, 2, Color{40, 40, 46, 255});
  c.FillRoundedRect({x + 9, y + 15, 14, 11}, 2, Color{40, 40, 46, 255});
}

Canvas AchievementSheet() {
  Canvas c(kColumns * kCell, kRows * kCell);
  for (int i = 0; i < kHalf; ++i) {
    // Hues around the wheel, one step per achievement.
    const float h = float(i % 12) / 12.0f * 6.0f;
    // Turns the hue h, 0 up to 6, into one colour channel between 63 and 255. For i = 0 the
    // offsets 5, 3 and 1 give 255, 63 and 63, a light red. The hues repeat after twelve medals.
    const auto channel = [h](float offset) {
      const float k = std::fmod(offset + h, 6.0f);
      return uint8_t(255 * (1 - 0.75f * std::max(0.0f, std::min({k, 4 - k, 1.0f}))));
    };
    Medal(c, i, Color{channel(5), channel(3), channel(1), 255});
    Locked(c, kHalf + i);
  }
  return c;
}

}  // namespace

void WriteMenuPictures(const std::string& content_root) {
  Save(CreditsBackground(), content_root, Scene_Credits::kBackgroundPicture);
  Save(AchievementSheet(), content_root, Node_Achievement::kIconSheet);
}

}  // namespace samplegame
