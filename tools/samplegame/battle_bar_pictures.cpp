#include "battle_bar_pictures.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include "battle_ui/sprite_action_queue.h"
#include "canvas.h"
#include "ui/scene_map.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

constexpr int kSkinSize = 128;
constexpr Color kOutline{20, 24, 40, 255};
constexpr Color kBandTop{70, 84, 120, 235};
constexpr Color kBandBottom{34, 40, 64, 235};
constexpr Color kAxis{230, 220, 170, 255};
constexpr Color kCard{34, 38, 58, 255};
constexpr Color kPlainRim{205, 210, 225, 255};
constexpr Color kTargetRim{225, 70, 70, 255};
constexpr Color kActiveRim{255, 205, 70, 255};
// Rows of the strip's pieces on which the time axis runs: each piece stands at its own height.
constexpr int kTileAxis = 10;
constexpr int kLeftEndAxis = 16;
constexpr int kRightEndAxis = 20;

using Piece = platform::Rectangle;

// The band of the strip inside `r`, `axis` rows down: a gradient with a light top edge, a dark rim
// and a light axis.
void Band(Canvas& skin, Piece r, int axis) {
  skin.FillVerticalGradient(r, kBandTop, kBandBottom);
  // A light edge along the top, as the border across a shortened portrait draws it.
  skin.FillRect({r.X, r.Y, r.Width, 2}, kPlainRim);
  skin.FillRect({r.X, r.Y + 2, r.Width, 1}, kOutline);
  skin.FillRect({r.X, r.Bottom() - 1, r.Width, 1}, kOutline);
  skin.FillRect({r.X, r.Y + axis, r.Width, 2}, kAxis);
}

void Strip(Canvas& skin) {
  const Piece tile = Sprite_ActionQueue::kPieces[1];
  skin.SetClip(tile);
  Band(skin, tile, kTileAxis);

  // The left end: the band (as high as a tile, axis aligned) closed by a rounded cap.
  const Piece left = Sprite_ActionQueue::kPieces[0];
  skin.SetClip(left);
  const int left_band_y = left.Y + kLeftEndAxis - kTileAxis;
  skin.FillRoundedRect({left.X + 2, left_band_y, left.Width + 12, tile.Height}, 12.0f, kOutline);
  skin.FillRoundedRect({left.X + 3, left_band_y + 1, left.Width + 12, tile.Height - 2}, 11.0f, kBandBottom);
  skin.SetClip({left.X + 3, left_band_y + 1, left.Width - 3, tile.Height / 2});
  skin.FillRoundedRect({left.X + 3, left_band_y + 1, left.Width + 12, tile.Height - 2}, 11.0f, kBandTop);
  skin.SetClip(left);
  skin.FillRect({left.X + 10, left.Y + kLeftEndAxis, left.Width - 10, 2}, kAxis);

  // The right end: the band runs into a ring that marks the head of the queue.
  const Piece right = Sprite_ActionQueue::kPieces[2];
  skin.SetClip(right);
  const int right_band_y = right.Y + kRightEndAxis - kTileAxis;
  Band(skin, {right.X, right_band_y, 40, tile.Height}, kTileAxis);
  const Vector2 ring{float(right.X + 52), float(right.Y + kRightEndAxis + 1)};
  skin.FillCircle(ring, 22.0f, kOutline);
  skin.FillCircle(ring, 20.5f, kBandBottom);
  skin.StrokeCircle(ring, 20.5f, 2.0f, kAxis);
  skin.FillCircle(ring, 15.0f, Color{52, 60, 92, 235});
  skin.ResetClip();
}

// The info box: a dark panel whose top lies under the strip, rounded at the bottom corners.
void Box(Canvas& skin) {
  constexpr Color kPanel{16, 20, 34, 225};
  constexpr Color kPanelRim{150, 160, 190, 255};
  const Piece left = Sprite_ActionQueue::kPieces[3];
  const Piece tile = Sprite_ActionQueue::kPieces[4];
  const Piece right = Sprite_ActionQueue::kPieces[5];
  skin.SetClip(left);
  skin.FillRoundedRect({left.X, left.Y - 10, left.Width + 10, left.Height + 10}, 8.0f, kPanelRim);
  skin.FillRoundedRect({left.X + 1, left.Y - 10, left.Width + 10, left.Height + 9}, 7.0f, kPanel);
  skin.SetClip(tile);
  skin.FillRect(tile, kPanel);
  skin.FillRect({tile.X, tile.Bottom() - 1, tile.Width, 1}, kPanelRim);
  skin.SetClip(right);
  skin.FillRoundedRect({right.X - 10, right.Y - 10, right.Width + 10, right.Height + 10}, 8.0f, kPanelRim);
  skin.FillRoundedRect({right.X - 10, right.Y - 10, right.Width + 9, right.Height + 9}, 7.0f, kPanel);
  skin.ResetClip();
}

// A portrait frame in its 30 x 35 cell: a card over rows 0 to 27 and a pin down to the cell's
// bottom middle. The plain frame is filled; the decorated ones are rims only, as they are drawn
// over the portrait.
void Frame(Canvas& skin, Piece cell, Color rim, bool filled) {
  skin.SetClip(cell);
  const Piece card{cell.X, cell.Y, cell.Width, 28};
  const float cx = float(cell.X) + float(cell.Width) / 2;
  const std::array<Vector2, 3> pin = {
      {{cx - 6, float(card.Bottom() - 1)}, {cx + 6, float(card.Bottom() - 1)}, {cx, float(cell.Bottom())}}};
  skin.FillPolygon(pin, kOutline);
  if (filled) {
    skin.FillRoundedRect(card, 4.0f, kOutline);
    skin.FillRoundedRect({card.X + 1, card.Y + 1, card.Width - 2, card.Height - 2}, 3.0f, rim);
    skin.FillRoundedRect({card.X + 3, card.Y + 3, card.Width - 6, card.Height - 6}, 2.0f, kCard);
  } else {
    skin.StrokeRoundedRect(card, 4.0f, 1.0f, kOutline);
    skin.StrokeRoundedRect({card.X + 1, card.Y + 1, card.Width - 2, card.Height - 2}, 3.0f, 2.0f, rim);
  }
  const std::array<Vector2, 3> pin_face = {
      {{cx - 4, float(card.Bottom() - 1)}, {cx + 4, float(card.Bottom() - 1)}, {cx, float(cell.Bottom() - 2)}}};
  skin.FillPolygon(pin_face, rim);
  skin.ResetClip();
}

Canvas Skin() {
  Canvas skin(kSkinSize, kSkinSize);
  Strip(skin);
  Box(skin);
  const auto& frames = Sprite_ActionQueue::kFrames;
  Frame(skin, frames[0], kPlainRim, true);
  Frame(skin, frames[1], kTargetRim, false);
  Frame(skin, frames[2], kActiveRim, false);
  // The border across a shortened portrait, a light line between dark ones. It overlaps the strip
  // tile's top rows, so the line runs on across the whole tile and the strip is edged with it.
  const Piece marker = Sprite_ActionQueue::kMarker;
  const Piece tile = Sprite_ActionQueue::kPieces[1];
  const int edge = tile.Right() - marker.X;
  skin.FillRect({marker.X, marker.Y, edge, marker.Height}, kOutline);
  skin.FillRect({marker.X, marker.Y + 1, edge, marker.Height - 2}, kPlainRim);
  return skin;
}

// One half of the curtain that closes over the map and parts over the battle: a dark banner
// wider than half the screen, ending in gold-rimmed teeth at the seam; the other half is its
// mirror image.
Canvas TransitionHalf() {
  constexpr int kWidth = 288, kHeight = 416, kTooth = 32, kDepth = 24;
  constexpr Color kGold{226, 184, 82, 255};
  Canvas half(kWidth, kHeight);
  const int body = kWidth - kDepth;
  half.FillVerticalGradient({0, 0, body, kHeight}, Color{30, 36, 70, 255}, Color{86, 24, 40, 255});
  // Faint diagonal bands across the cloth.
  for (int k = -kHeight; k < body; k += 40)
    half.DrawLine({float(k), float(kHeight)}, {float(k + kHeight), 0.0f}, 6, Color{255, 255, 255, 18});
  for (int y = 0; y < kHeight; y += kTooth) {
    const float top = float(y), tip = float(y + kTooth / 2), bottom = float(y + kTooth);
    const std::array<Vector2, 3> tooth = {Vector2{float(body), top}, Vector2{float(kWidth), tip},
                                          Vector2{float(body), bottom}};
    half.FillPolygon(tooth, Mix(Color{30, 36, 70, 255}, Color{86, 24, 40, 255}, tip / kHeight));
    half.DrawLine(tooth[0], tooth[1], 2, kGold);
    half.DrawLine(tooth[1], tooth[2], 2, kGold);
  }
  half.FillRect({body - 3, 0, 2, kHeight}, kGold);
  return half;
}

}  // namespace

void WriteBattleBarPictures(const std::string& content_root) {
  const fs::path folder = fs::path(content_root) / "graphics/system";
  fs::create_directories(folder);
  const fs::path path = folder / (std::string(Sprite_ActionQueue::kSkinName) + ".png");
  if (!Skin().SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
  const fs::path curtain = folder / (std::string(Scene_Map::kBattleTransitionPicture) + ".png");
  if (!TransitionHalf().SavePng(curtain.string())) throw std::runtime_error("cannot write " + curtain.string());
}

}  // namespace samplegame
