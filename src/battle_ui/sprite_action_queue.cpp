#include "battle_ui/sprite_action_queue.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/cache.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

std::shared_ptr<platform::RenderTarget2D> Sprite_ActionQueue::atlas_;

namespace action_queue {

// Updates the strip's span takes to ease the whole way to a new span.
constexpr float kEaseUpdates = 120.0f;
// The head of the strip catches up with the clock by span / 500 an update.
constexpr float kCatchUpDivisor = 500.0f;
constexpr float kHoldSeconds = 0.8f;
constexpr float kTextGrowSeconds = 0.1f;

// The game's batch, opened on the atlas for drawing in the order of the calls.
void BeginAtlas(const platform::BlendState& blend) {
  Globals::sprite_batch->Begin(platform::SpriteSortMode::Deferred, blend, platform::SamplerState::PointClamp(),
                               platform::DepthStencilState::None(), platform::RasterizerState::CullNone(),
                               platform::Matrix::Identity());
}

}  // namespace action_queue

Sprite_ActionQueue::Sprite_ActionQueue() {
  const float rate = frame_rate();
  info_hold_frames = int32_t(rate * action_queue::kHoldSeconds);
  info_scale_step = 1.0f / float(std::max(1, int32_t(rate * action_queue::kTextGrowSeconds)));
  offset_ = {(Globals::screen_width - kWidth) / 2, (Globals::screen_height - 416) / 2};
  creaTarget();
}

float Sprite_ActionQueue::frame_rate() const {
  return Globals::graphics ? float(Globals::graphics->frame_rate) : 60.0f;
}

void Sprite_ActionQueue::set(const PreviewList& preview, const std::vector<Game_Battler*>& battlers) {
  preview_ = &preview;
  battlers_ = &battlers;
}

platform::Point Sprite_ActionQueue::findPointInRt(int32_t index) {
  return {(index % kCellsPerRow) * kCellWidth, kFirstCellRow + (index / kCellsPerRow) * kCellHeight};
}

Rectangle Sprite_ActionQueue::findPosInRt(int32_t index) {
  const platform::Point corner = findPointInRt(index);
  return {corner.X, corner.Y, kCellWidth, kCellHeight};
}

void Sprite_ActionQueue::creaTarget() {
  atlas_.reset();
  if (Globals::graphics_device)
    atlas_ = std::make_shared<platform::RenderTarget2D>(*Globals::graphics_device, kAtlasSize, kAtlasSize);
  last_added = -2;
}

void Sprite_ActionQueue::AddBattlersToTarget(const std::vector<Game_Battler*>& battlers) {
  platform::GraphicsDevice* device = Globals::graphics_device;
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!device || !batch || batch->IsBegun()) return;
  if (!atlas_ || atlas_->IsDisposed()) {
    creaTarget();
    if (!atlas_) return;
  }
  platform::RenderTarget2D* previous = device->GetRenderTarget();
  device->SetRenderTarget(atlas_.get());
  if (last_added == -2) {
    device->Clear(Color::Transparent());
    const auto skin = RPG::Cache::System(kSkinName);
    if (MySpriteBatch::checkTexture(skin.get())) {
      // The skin fills the rows above the first cell.
      action_queue::BeginAtlas(platform::BlendState::Opaque());
      const Rectangle source(0, 0, std::min(skin->Width(), kAtlasSize), std::min(skin->Height(), kFirstCellRow));
      batch->Draw(skin.get(), Vector2(0, 0), source, Color::White());
      batch->End();
    }
    last_added = -1;
  }
  for (Game_Battler* battler : battlers) {
    if (!battler || battler->battle_index <= last_added) continue;
    AddBattlerToTarget(*battler);
    last_added = battler->battle_index;
  }
  device->SetRenderTarget(previous);
}

void Sprite_ActionQueue::AddBattlerToTarget(const Game_Battler& battler) {
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!atlas_ || !batch || batch->IsBegun() || battler.battle_index < 0) return;
  const bool right_side = battler.get_isRightUnit();
  const platform::Point corner = findPointInRt(battler.battle_index);
  // The frame is drawn opaque over the whole cell, so a cell drawn again loses what it held.
  action_queue::BeginAtlas(platform::BlendState::Opaque());
  batch->Draw(atlas_.get(), Vector2(float(corner.X), float(corner.Y)), kFrames[0], Color::White(), 0, Vector2(0, 0),
              1.0f, right_side ? platform::SpriteEffects_None : platform::FlipHorizontally, 0);
  batch->End();
  if (battler.sprite) {
    action_queue::BeginAtlas(platform::BlendState::AlphaBlend());
    // Hanging portraits are turned by half a turn when drawn, so the face goes in upside down.
    battler.sprite->DrawFaceAt(Vector2(float(corner.X + 4), float(corner.Y + 4)), 0, !right_side, Color::White(), 1.0f,
                               0);
    batch->End();
  }
}

void Sprite_ActionQueue::Update(float now_time) {
  if (battlers_ && !battlers_->empty() && battlers_->back() && battlers_->back()->battle_index > last_added)
    AddBattlersToTarget(*battlers_);
  now = now_time;
  if (preview_ && !preview_->empty()) span_target = preview_->at(preview_->size() - 1).first - view_start;
  const float ease = std::abs(span_target) / action_queue::kEaseUpdates;
  if (span < span_target)
    span = std::min(span + ease, span_target);
  else
    span = std::max(span - ease, span_target);
  view_start = std::min(view_start + span / action_queue::kCatchUpDivisor, now);
  // A strip showing no time at all keeps its last scale.
  if (span > 0) scale = kStripPixels / span;
  update_info_window();
}

void Sprite_ActionQueue::update_info_window() {
  const float rate = frame_rate();
  // A box closing round its last line finishes closing before it opens for the next.
  if (!opening_ && !closing_ && info_open < 1 && info_line_) opening_ = true;
  // The line grows and shrinks with the box: the box is never drawn without its text.
  if (opening_) {
    info_open += 1.0f / (open_time * rate);
    if (info_open >= 1) {
      info_open = 1;
      opening_ = false;
    }
    if (info_line_) info_text_scale = std::max(info_text_scale, std::min(info_open, 1.0f));
  }
  if (closing_) {
    info_open -= 1.0f / (close_time * rate);
    if (info_open <= 0) {
      info_open = 0;
      closing_ = false;
    }
    info_text_scale = std::min(info_text_scale, info_open);
  }
  if (opening_ || closing_) return;
  if (info_open <= 0) {
    info_text_scale = 0;
    info_hold = 0;
    info_idle = true;
  }
  Game_BattleLog* log = Globals::game_battle_log.get();
  const bool log_empty = !log || log->get_lines() == 0;
  if (info_idle) {
    info_line_.reset();
    if (log_empty) {
      // Nothing left to say: the empty box goes away rather than hang over the stage.
      command_selection = false;
      if (info_open > 0) closing_ = true;
    } else {
      info_line_ = log->GetFirstLine();
      log->removeFirst();
      info_hold = info_hold_frames;
      info_idle = false;
    }
    return;
  }
  if (info_hold > 0) {
    if (info_text_scale < 1)
      info_text_scale = std::min(1.0f, info_text_scale + info_scale_step);
    else
      --info_hold;
    return;
  }
  if (log_empty) {
    // The last line: the box closes round it.
    closing_ = true;
    return;
  }
  // The next line waiting cuts this one short.
  info_text_scale = 0;
  info_idle = true;
}
