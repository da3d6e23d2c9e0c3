// Drawing the turn-order bar: the strip and the info box from the skin, then the portraits along
// the time axis from the atlas.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "battle/game_battler.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/cache.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

namespace action_queue_draw {

constexpr float kStripDepth = 0.35f;
constexpr float kBoxDepth = 0.3f;
constexpr float kLineDepth = 0.349f;
constexpr float kPieceDepthStep = 0.001f;
constexpr float kEntryDepth = 0.5f;
constexpr float kDepthPerTime = 0.001f;
constexpr float kFrameLift = 0.00001f;
constexpr float kBorderLift = 0.0001f;
constexpr float kActiveOverlayDepth = 0.501f;
constexpr float kActiveFrameOverlayDepth = 0.5015f;
constexpr float kTargetOverlayDepth = 0.502f;
constexpr float kTargetFrameOverlayDepth = 0.5025f;
// Where the strip's pieces stand below the top of the screen.
constexpr int32_t kLeftEndY = 17;
constexpr int32_t kRightEndY = 13;
constexpr int32_t kTileY = 23;
// Room the box leaves around its line.
constexpr int32_t kBoxPadding = 32;
constexpr int32_t kLineY = Sprite_ActionQueue::kBoxY + 4;
// The head of the strip: the acting battler's sprite, this high, stands at the entry's x + 4.
constexpr float kHeadHeight = 32.0f;
constexpr int32_t kHeadOffsetX = 4;
constexpr int32_t kHeadFeetY = 51;
// Entries are placed this far left of their point (or the nearer amount before the head).
constexpr int32_t kEntryShift = 16;
constexpr int32_t kNearShift = 8;
constexpr int32_t kAxisMargin = 40;
constexpr float kCurrentTolerance = 0.0001f;
// The portrait's anchor lies this far below the axis point.
constexpr int32_t kAnchorDrop = 5;
// Game time counts in ticks of 100 ns; the pulse has a period of 4/3 seconds.
constexpr double kTicksPerSecond = 1e7;
constexpr double kPulseRate = std::numbers::pi * 1.5;

Color Grey(float level) { return Color::FromFloats(level, level, level, level); }

// How a portrait or a frame is turned: upright stands above its anchor; a half turn hangs below it.
// A half turn is both flips about the anchor, which keeps the texels on whole pixels.
platform::SpriteEffects Turn(bool half_turn, bool mirrored) {
  unsigned effects = half_turn ? platform::FlipHorizontally | platform::FlipVertically : 0u;
  if (mirrored) effects ^= platform::FlipHorizontally;
  return platform::SpriteEffects(effects);
}

// Draws `source` with the middle of its anchor edge at `anchor`: its bottom edge when upright, its
// top edge (the source's bottom, turned) when turned.
void DrawAnchored(const platform::Texture2D& texture, Rectangle source, Vector2 anchor, bool half_turn, bool mirrored,
                  Color colour, float depth) {
  const Vector2 origin(float(source.Width) / 2, half_turn ? 0.0f : float(source.Height));
  Globals::sprite_batch->Draw(&texture, anchor, source, colour, 0, origin, 1.0f, Turn(half_turn, mirrored), depth);
}

}  // namespace action_queue_draw

namespace aqd = action_queue_draw;

void Sprite_ActionQueue::Draw() {
  if (!visible || !Globals::sprite_batch) return;
  Globals::SpriteBatchContinue(platform::SpriteSortMode::FrontToBack, platform::BlendState::AlphaBlend());
  lifted_.clear();
  draw_turn_back();
  const double seconds = double(Globals::total_game_time) / aqd::kTicksPerSecond;
  pulse = float((std::cos(seconds * aqd::kPulseRate) + 1) / 2);
  if (!preview_ || !battlers_) return;
  int32_t count = 0;
  for (const auto& [t, entry] : *preview_) {
    if (!entry) continue;
    if (entry->type != BattleEvent_Type::BattlerTurn && entry->type != BattleEvent_Type::PreviewActive &&
        entry->type != BattleEvent_Type::PreviewTarget)
      continue;
    if (entry->battler < 0 || size_t(entry->battler) >= battlers_->size()) continue;
    Game_Battler* battler = (*battlers_)[size_t(entry->battler)];
    if (!battler) continue;
    if (t > now)
      draw_turn_path(kHeadX, t, *battler, entry->type, count);
    else
      draw_turn_path(kPastHeadX, t - float(aqd::kEntryShift) / scale, *battler, entry->type, count);
    ++count;
  }
}

void Sprite_ActionQueue::DrawPiece(const platform::Texture2D& skin, int32_t piece, Vector2 at, int32_t columns,
                                   int32_t sink, float depth) {
  const Rectangle& whole = kPieces[size_t(piece)];
  const Rectangle source(whole.X, whole.Y + sink, std::min(columns, whole.Width), whole.Height - sink);
  if (source.Width <= 0 || source.Height <= 0) return;
  Globals::sprite_batch->Draw(&skin, at, source, Color::White(), 0, Vector2(0, 0), 1.0f, platform::SpriteEffects_None,
                              depth);
}

void Sprite_ActionQueue::draw_turn_back() {
  const auto skin = RPG::Cache::System(kSkinName);
  const bool usable = MySpriteBatch::checkTexture(skin.get());
  const float ox = float(offset_.X), oy = float(offset_.Y);
  // The strip: its left end, tiles, the last tile cut to fit, its right end.
  const int32_t left_end = kPieces[0].Width, tile = kPieces[1].Width, right_end = kPieces[2].Width;
  int32_t k = 0;
  for (int32_t c = 0; c < kWidth; ++k) {
    const float depth = aqd::kStripDepth + float(k) * aqd::kPieceDepthStep;
    if (c == 0) {
      if (usable) DrawPiece(*skin, 0, Vector2(ox, oy + aqd::kLeftEndY), left_end, 0, depth);
      c = left_end;
    } else if (kWidth - c < right_end) {
      if (usable)
        DrawPiece(*skin, 2, Vector2(ox + float(kWidth - right_end), oy + aqd::kRightEndY), right_end, 0, depth);
      c = kWidth;
    } else {
      const int32_t room = kWidth - c - right_end;
      if (usable) DrawPiece(*skin, 1, Vector2(ox + float(c), oy + aqd::kTileY), std::min(room, tile), 0, depth);
      c += tile;
    }
  }

  if (info_open <= 0) {
    covered_ = {0, 0};
    box_width_ = box_target_width_ = kClosedBoxWidth;
    return;
  }
  const int32_t box_height = kPieces[3].Height;
  const int32_t sink = int32_t((1 - info_open) * float(box_height));
  const platform::SpriteFont* font = Globals::fonts.empty() ? nullptr : Globals::fonts.front().get();
  Vector2 line_size;
  if (info_line_ && font) {
    line_size = font->MeasureString(*info_line_);
    box_target_width_ = int32_t(line_size.X) + aqd::kBoxPadding;
  }
  if (box_width_ < box_target_width_)
    box_width_ = std::min(box_width_ + kBoxStep, box_target_width_);
  else
    box_width_ = std::max(box_width_ - kBoxStep, box_target_width_);
  const int32_t left = offset_.X + (kWidth - box_width_) / 2;
  // The box lies clear of the hanging portraits: none of them draws back.
  covered_ = {0, 0};

  if (usable && box_width_ >= 1) {
    const int32_t end_width = kPieces[3].Width, box_tile = kPieces[4].Width;
    const float y = oy + float(kBoxY);
    k = 0;
    for (int32_t c = 0; c < box_width_; ++k) {
      const float depth = aqd::kBoxDepth + float(k) * aqd::kPieceDepthStep;
      const float x = float(left + c);
      if (c == 0) {
        DrawPiece(*skin, 3, Vector2(x, y), end_width, sink, depth);
        c = end_width;
      } else if (box_width_ - c > end_width) {
        const int32_t room = box_width_ - c - end_width;
        DrawPiece(*skin, 4, Vector2(x, y), std::min(room, box_tile), sink, depth);
        c += std::min(room, box_tile);
      } else {
        DrawPiece(*skin, 5, Vector2(x, y), kPieces[5].Width, sink, depth);
        c = box_width_;
      }
    }
  }
  if (info_line_ && font && info_text_scale > 0) {
    const Vector2 centre(float(left + box_width_ / 2), oy + float(aqd::kLineY - sink) + line_size.Y / 2);
    Globals::sprite_batch->DrawString(font, *info_line_, centre, Color::White(), 0,
                                      Vector2(line_size.X / 2, line_size.Y / 2), info_text_scale,
                                      platform::SpriteEffects_None, aqd::kLineDepth);
  }
}

void Sprite_ActionQueue::draw_turn_path(int32_t base_x, float t, Game_Battler& battler, BattleEvent_Type type,
                                        int32_t count) {
  const bool acting = battler.next_turn_time == now;
  float dt = acting ? t - now : t - view_start;
  dt = std::min(dt, float(base_x - aqd::kAxisMargin) / scale);
  const int32_t pixels = int32_t(dt * scale);
  const float x = float(base_x + offset_.X - (pixels >= 0 ? pixels + aqd::kEntryShift : aqd::kNearShift));
  const float y = float(offset_.Y + kAxisY);
  const float depth = aqd::kEntryDepth - aqd::kDepthPerTime * dt;

  if (count == 0) {
    // Only the battler acting now heads the strip, with its own sprite as it is on the stage.
    Sprite_BattleCharacter* sprite = battler.sprite;
    if (!acting || dt > aqd::kCurrentTolerance || !sprite || sprite->get_height() <= 0) return;
    sprite->DrawAt(Vector2(x + aqd::kHeadOffsetX, float(offset_.Y + aqd::kHeadFeetY)), 0, sprite->get_mirror(),
                   Color::White(), aqd::kHeadHeight / float(sprite->get_height()), depth);
    return;
  }

  const bool right_side = battler.get_isRightUnit();
  const bool covered = !right_side && x > float(covered_.X) && x < float(covered_.Y);
  DrawFromRenderTarget(battler, x, y, depth, Color::White(), covered, true);
  if (covered) return;
  if (type == BattleEvent_Type::PreviewActive) {
    const Color glow = aqd::Grey(pulse);
    DrawFrame(2, true, x, y, depth + aqd::kFrameLift, Color::White());
    DrawFromRenderTarget(battler, x, y, aqd::kActiveOverlayDepth, glow, false, false);
    DrawFrame(2, true, x, y, aqd::kActiveFrameOverlayDepth, glow);
  } else if (type == BattleEvent_Type::PreviewTarget) {
    // Out of phase with the acting battler's glow.
    const Color glow = aqd::Grey(1 - pulse);
    DrawFromRenderTarget(battler, x, y, aqd::kTargetOverlayDepth, glow, false, false);
    DrawFrame(1, !right_side, x, y, depth + aqd::kFrameLift, Color::White());
    DrawFrame(1, !right_side, x, y, aqd::kTargetFrameOverlayDepth, glow);
  }
}

void Sprite_ActionQueue::DrawFrame(int32_t frame, bool turned, float x, float y, float depth, Color colour) {
  if (!MySpriteBatch::checkTexture(atlas_.get())) return;
  // The skin lies in the atlas where it lies in its own picture; a turned frame is also mirrored.
  aqd::DrawAnchored(*atlas_, kFrames[size_t(frame)], Vector2(x, y + aqd::kAnchorDrop), turned, turned, colour, depth);
}

void Sprite_ActionQueue::DrawFromRenderTarget(const Game_Battler& battler, float x, float y, float depth, Color colour,
                                              bool covered, bool step) {
  const int32_t index = battler.battle_index;
  if (index < 0) return;
  if (step && std::find(lifted_.begin(), lifted_.end(), index) == lifted_.end()) {
    // A hanging portrait over the open info box draws back a row a draw, and comes down again after.
    lifted_.push_back(index);
    auto lift = lifts_.find(index);
    if (covered) {
      if (lift == lifts_.end()) lift = lifts_.emplace(index, kCellHeight).first;
      lift->second = std::max(kShortestPortrait, lift->second - 1);
    } else if (lift != lifts_.end() && ++lift->second >= kCellHeight) {
      lifts_.erase(lift);
    }
  }
  if (!MySpriteBatch::checkTexture(atlas_.get())) return;
  const Rectangle cell = findPosInRt(index);
  const Vector2 anchor(x, y + aqd::kAnchorDrop);
  const bool hanging = !battler.get_isRightUnit();
  const auto lift = lifts_.find(index);
  if (!hanging || lift == lifts_.end()) {
    aqd::DrawAnchored(*atlas_, cell, anchor, hanging, false, colour, depth);
    return;
  }
  // The rows next to the axis, then the cell's top rows as the border of the cut.
  const int32_t rows = lift->second;
  aqd::DrawAnchored(*atlas_, Rectangle(cell.X, cell.Bottom() - rows, cell.Width, rows), anchor, true, false, colour,
                    depth);
  aqd::DrawAnchored(*atlas_, Rectangle(cell.X, cell.Y, cell.Width, kMarker.Height), Vector2(x, anchor.Y + float(rows)),
                    true, false, colour, depth + aqd::kBorderLift);
}
