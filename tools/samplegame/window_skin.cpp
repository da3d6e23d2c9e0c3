#include "window_skin.h"

#include <array>

#include "canvas.h"
#include "ui/window_base.h"

namespace samplegame {

namespace {

constexpr int kSkinSize = 128;
constexpr Color kLight{232, 238, 255, 255};
constexpr Color kDark{8, 12, 40, 210};
constexpr Color kAccent{120, 188, 255, 255};
constexpr Color kWhite = Color::White();

// The default window gradient colours, at the default back opacity.
constexpr Color kGradientTop{64, 127, 192, 200};
constexpr Color kGradientBottom{0, 1, 128, 200};

void DrawScrollbar(Canvas& skin) {
  for (float y : {4.5f, 31.5f}) {  // the top and bottom ends
    skin.FillCircle({4.5f, y}, 4.2f, kDark);
    skin.FillCircle({4.5f, y}, 3.0f, kLight);
  }
  skin.FillRect({2, 12, 5, 3}, {0, 0, 24, 150});  // track
  skin.FillRect({2, 12, 1, 3}, WithAlpha(kLight, 110));
  skin.FillRect({6, 12, 1, 3}, WithAlpha(kLight, 110));
  // One rounded bar cut into top cap, body and bottom cap.
  skin.FillRoundedRect({1, 18, 7, 9}, 3.0f, kAccent);
  skin.FillRect({3, 19, 1, 7}, WithAlpha(kWhite, 120));
}

// The windows draw these 3 pixels in from their left edge, where the frame ends: the first two
// columns of each stay clear so that a glyph does not run into the frame and look cut off.
void DrawTouchHints(Canvas& skin) {
  // A hand pointing right, at the row it stands beside: fist, index finger, the folded fingers.
  skin.FillRoundedRect({22, 4, 6, 9}, 2.0f, kWhite);
  skin.FillRoundedRect({25, 4, 5, 3}, 1.4f, kWhite);
  skin.FillRect({24, 8, 4, 1}, kDark);
  skin.FillRect({24, 10, 4, 1}, kDark);
  skin.FillRoundedRect({34, 3, 8, 13}, 4.0f, kWhite);  // mouse with its cable
  skin.DrawLine({38.0f, 0.0f}, {38.0f, 3.5f}, 1.4f, kWhite);
  skin.FillRect({38, 4, 1, 5}, kDark);
  skin.FillRect({34, 8, 8, 1}, kDark);
}

void DrawToggles(Canvas& skin) {
  const std::array<Vector2, 3> tick = {{{22.5f, 26.0f}, {25.5f, 29.5f}, {31.0f, 21.5f}}};
  skin.DrawLine(tick[0], tick[1], 2.4f, kWhite);
  skin.DrawLine(tick[1], tick[2], 2.4f, kWhite);
  const Color off{150, 160, 190, 255};
  skin.DrawLine({36.5f, 23.5f}, {43.5f, 30.5f}, 2.0f, off);
  skin.DrawLine({43.5f, 23.5f}, {36.5f, 30.5f}, 2.0f, off);
}

void DrawFrame(Canvas& skin) {
  skin.StrokeRect({64, 0, 63, 63}, 1, kDark);
  skin.StrokeRect({65, 1, 61, 61}, 2, kLight);
  skin.StrokeRect({67, 3, 57, 57}, 1, WithAlpha(kWhite, 60));
  skin.FillRect({65, 63, 62, 1}, {0, 0, 0, 70});  // drop shadow
  skin.FillRect({127, 1, 1, 62}, {0, 0, 0, 70});
  for (float y : {5.5f, 57.5f}) {
    for (float x : {69.5f, 121.5f}) {  // a small gem in each corner
      const auto diamond = [&](float r) {
        return std::array<Vector2, 4>{{{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}};
      };
      skin.FillPolygon(diamond(3.5f), kDark);
      skin.FillPolygon(diamond(2.6f), kAccent);
      skin.FillCircle({x - 0.5f, y - 0.5f}, 0.9f, kWhite);
    }
  }
}

void DrawArrows(Canvas& skin) {
  const std::array<Vector2, 3> up = {{{90, 23}, {102, 23}, {96, 17}}};
  const std::array<Vector2, 3> down = {{{90, 41}, {102, 41}, {96, 47}}};
  const std::array<Vector2, 3> right = {{{104, 26}, {104, 38}, {110, 32}}};
  const std::array<Vector2, 3> further = {{{111, 27}, {111, 37}, {116, 32}}};  // extended arrow only
  skin.FillPolygon(up, kLight);
  skin.FillPolygon(down, kLight);
  skin.FillPolygon(right, kLight);
  skin.FillPolygon(further, WithAlpha(kLight, 170));
}

void DrawCursor(Canvas& skin) {
  skin.FillRoundedRect({66, 66, 28, 28}, 3.0f, {150, 200, 255, 80});
  skin.StrokeRoundedRect({64, 64, 32, 32}, 5.0f, 2.0f, {220, 235, 255, 240});
}

void DrawPauseSign(Canvas& skin) {
  constexpr std::array<int, 4> kBob = {0, 1, 2, 1};
  for (int f = 0; f < 4; ++f) {
    const float x = 97.0f + 16 * (f % 2), y = 65.0f + 16 * (f / 2) + kBob[f];
    const std::array<Vector2, 3> arrow = {{{x + 2, y + 3}, {x + 12, y + 3}, {x + 7, y + 10}}};
    skin.FillPolygon(arrow, kDark);
    const std::array<Vector2, 3> inner = {{{x + 3.5f, y + 3.8f}, {x + 10.5f, y + 3.8f}, {x + 7, y + 8.6f}}};
    skin.FillPolygon(inner, Mix(kLight, kAccent, f / 4.0f));
  }
}

void DrawBackground(Canvas& skin) {
  const Rectangle area{0, 64, 64, 64};
  skin.FillVerticalGradient(area, kGradientTop, kGradientBottom);
  skin.FillShape(area, [](Vector2 p) { return int(p.X + p.Y) % 8 == 0; }, WithAlpha(kWhite, 16));
}

void DrawTextPalette(Canvas& skin) {
  for (int n = 0; n < int(Window_Base::text_palette.size()); ++n) {
    skin.FillRect({64 + 8 * (n % 8), 96 + 8 * (n / 8), 8, 8}, Window_Base::text_palette[size_t(n)]);
  }
}

}  // namespace

Canvas DrawWindowSkin() {
  Canvas skin(kSkinSize, kSkinSize);
  DrawScrollbar(skin);
  DrawTouchHints(skin);
  DrawToggles(skin);
  DrawFrame(skin);
  DrawArrows(skin);
  DrawCursor(skin);
  DrawPauseSign(skin);
  DrawBackground(skin);
  DrawTextPalette(skin);
  return skin;
}

}  // namespace samplegame
