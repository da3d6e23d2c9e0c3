/*
 * Runs each status icon through three timers, slide-in, stay and slide-out, and draws the row from
 * whatever they show at that moment. Callers put icons in or change them by owner and step id,
 * while the frame loop calls Update and then Draw. One mutex guards the list on all these paths,
 * so none of them may call another locking method while holding it.
 */
#include "online/game_icon_log.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "platform/texture.h"
#include "util/file_manager.h"

std::shared_ptr<platform::Texture2D> Game_IconLog::icon_sheet;

// The base is built before the member, so `storage` is still set when it is dereferenced; only
// then is the pointer moved into storage_.
Game_IconLog::Game_IconLog(std::shared_ptr<FileManager> storage, std::string name, bool binary_mode)
    : Common::Log(*storage, std::move(name), binary_mode), storage_(std::move(storage)) {}

Game_IconLog::IconNotification::IconNotification(int32_t icon_, int32_t owner_id_, int32_t step_id_, bool counting_)
    : icon(icon_), owner_id(owner_id_), step_id(step_id_), counting(counting_) {}

// Runs down one timer per call and does not carry the excess into the next. While `counting` is
// off, the slide-in still plays but the stay never shrinks, which is how an icon waits for its
// result.
void Game_IconLog::IconNotification::Update(float dt) {
  if (fade_in > 0) {
    fade_in -= dt;
  } else if (stay > 0) {
    if (counting) stay -= dt;
  } else if (fade_out > 0) {
    fade_out -= dt;
  }
}

float Game_IconLog::IconNotification::y() const {
  const float size = static_cast<float>(kIconSize);
  // With 0.1 s of the slide-in left this gives 0.5 * 24 - 24 = -12; the slide-out mirrors it, from
  // 0 back to -24.
  if (fade_in > 0) return (1 - fade_in / kFadeTime) * size - size;
  if (stay > 0) return 0;
  return -(1 - fade_out / kFadeTime) * size;
}

void Game_IconLog::Add_IconNotification(int32_t icon, float seconds) {
  // Free icons all share these ids, but nothing is looked up here, so each call adds an icon of
  // its own.
  IconNotification notification(icon, kFreeId, kFreeId, true);
  notification.stay = seconds;
  std::lock_guard<std::mutex> guard(notifications_lock_);
  notifications_.push_back(notification);
}

void Game_IconLog::Process_IconNotification(int32_t icon, int32_t owner_id, int32_t step_id) {
  std::lock_guard<std::mutex> guard(notifications_lock_);
  const auto found = std::find_if(notifications_.begin(), notifications_.end(), [&](const IconNotification& n) {
    return n.owner_id == owner_id && n.step_id == step_id;
  });
  if (found != notifications_.end()) {
    if (icon != kNone) {
      // A result after the waiting mail icon waits too; after a step's start icon it counts.
      found->counting = found->icon != kMail;
      // Set after the test above, which needs the old picture.
      found->icon = icon;
    } else {
      found->counting = true;
      // The stay is over at once, but a slide-in still under way is finished first, so the icon
      // leaves without a jump.
      found->stay = 0;
    }
    return;
  }
  if (icon == kNone) return;
  // Icons that do not wait go by themselves after 0.2 + 3 + 0.2 = 3.4 seconds.
  const bool waits = icon == kMail || icon == kDownloading || icon == kUploading;
  notifications_.emplace_back(icon, owner_id, step_id, !waits);
}

void Game_IconLog::Update() {
  if (!Globals::graphics) return;
  // A rate of zero or less falls back to 60, which also avoids a division by zero.
  const int32_t frame_rate = Globals::graphics->frame_rate > 0 ? Globals::graphics->frame_rate : 60;
  Advance(1.0f / static_cast<float>(frame_rate));
}

void Game_IconLog::Advance(float dt) {
  std::lock_guard<std::mutex> guard(notifications_lock_);
  if (notifications_.empty()) return;
  for (IconNotification& notification : notifications_) notification.Update(dt);
  std::erase_if(notifications_, [](const IconNotification& n) { return n.finished(); });
}

void Game_IconLog::Draw(int32_t top) {
  MySpriteBatch* batch = Globals::sprite_batch;
  // The local copy keeps the texture object alive until drawing is done, even if icon_sheet is
  // reassigned.
  const std::shared_ptr<platform::Texture2D> sheet = icon_sheet;
  if (!batch || !sheet) return;
  std::lock_guard<std::mutex> guard(notifications_lock_);
  if (notifications_.empty()) return;
  Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::FrontToBack);
  float x = 0;
  for (const IconNotification& notification : notifications_) {
    // A sliding icon is cut at the row's top edge, as the screen's edge cuts it, so it never
    // reaches over a header above the row.
    const int32_t hidden = std::clamp(static_cast<int32_t>(std::ceil(-notification.y())), 0, kIconSize);
    // Icon 7 lies in column 2, row 1, so its cell starts at (48, 24). At an offset of -12, 12 rows
    // are hidden and the source becomes the lower half, starting at y 36.
    const platform::Rectangle source(notification.icon % kSheetColumns * kIconSize,
                                     notification.icon / kSheetColumns * kIconSize + hidden, kIconSize,
                                     kIconSize - hidden);
    // Adding the hidden rows back puts the cut picture at the row's top edge: -12 + 12 = 0.
    const float y = float(top) + notification.y() + float(hidden);
    if (source.Height > 0 && batch->drawing() && !sheet->IsDisposed())
      batch->Draw(sheet.get(), platform::Vector2(x, y), source, platform::Color::White());
    // Advances even when the icon is fully hidden, so the others keep their places while it
    // slides.
    x += static_cast<float>(kIconSize);
  }
  if (batch->drawing()) batch->End();
}

std::vector<Game_IconLog::IconNotification> Game_IconLog::notifications_snapshot() const {
  std::lock_guard<std::mutex> guard(notifications_lock_);
  return notifications_;
}
