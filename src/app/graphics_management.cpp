#include "app/graphics_management.h"

#include "platform/graphics_device.h"

namespace {

// The counters run for the life of the process: they wrap instead of overflowing.
int32_t Wrapped(int32_t value, int32_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

}  // namespace

GraphicsManagement::GraphicsManagement(platform::GraphicsDevice* device) : device_(device) {}

int32_t GraphicsManagement::fadeAmount() const {
  return static_cast<int32_t>(static_cast<float>(fade_counter) / static_cast<float>(fade_length) * 255.0f);
}

bool GraphicsManagement::can_pause() const { return !(waiting || fading_in || fading_out || blocked); }

void GraphicsManagement::fadeout(int32_t steps) {
  fade_counter = fade_length = steps;
  fading_out = true;
  fading_in = false;
}

void GraphicsManagement::fadein(int32_t steps) {
  fade_counter = 0;
  fade_length = steps;
  fading_in = true;
  fading_out = false;
}

void GraphicsManagement::wait(int32_t steps) {
  wait_counter = steps;
  waiting = steps > 0;
}

void GraphicsManagement::Update() {
  frame_count = Wrapped(frame_count, 1);
  wait_counter = Wrapped(wait_counter, -1);
  waiting = wait_counter > 0;
  if (fading_in || fading_out) {
    if (fading_out)
      --fade_counter;
    else
      ++fade_counter;
    // A fade of zero steps ends in its first update instead of running on for ever.
    if (fading_out && fade_counter <= 0) {
      fading_out = false;
      EndFade();
    } else if (fading_in && fade_counter >= fade_length) {
      fading_in = false;
      EndFade();
    }
  }
  if (blocked) {
    ++block_count;
    if (block_length < block_count) blocked = false;
  }
}

void GraphicsManagement::EndFade() {
  if (!on_fade_done) return;
  // Cleared before it runs, so the action may start the next fade with a new action.
  auto action = std::move(on_fade_done);
  on_fade_done = nullptr;
  action();
}

void GraphicsManagement::SetRenderTarget(platform::RenderTarget2D* target) {
  if (target == current_target) return;
  current_target = target;
  if (device_) device_->SetRenderTarget(target);
}
