#pragma once
// The content-update progress window: while files download, the step, the amount, the speed and a
// gauge for the current file and one for the whole download (the unpacker's progress while a
// package unpacks); during the full check of every file, a hint that a tap skips it and the count
// of checked files; otherwise, on the start-up download screen, a working text and the step.
#include <chrono>
#include <cstdint>

#include "ui/window_base.h"

class ContentUpdater;
class Window_Message;

class Window_DownloadInfo : public Window_Base {
 public:
  static constexpr int32_t kWidth = 416, kHeight = 156;
  static constexpr int32_t kTextX = 16, kTextWidth = 388, kGaugeWidth = 384;

  // Modes: 0 hidden, 1 download progress, 2 full check, 3 working.
  enum Mode : int32_t { Hidden = 0, Progress = 1, FullCheck = 2, Working = 3 };

  using Clock = std::chrono::steady_clock;

  Window_DownloadInfo(ContentUpdater* updater, Window_Message* message_window);
  void Update() override;
  void Draw() override;

  // The speed shown, in KiB/s with one decimal: recomputed only when more than a second has
  // passed since the last time; averaged with the last file's speed when one is known.
  float UpdateShownSpeed(Clock::time_point now);

  ContentUpdater* updater;
  Window_Message* message_window;
  int32_t mode = Hidden;
  Clock::time_point last_speed_update = Clock::time_point::min();
  float shown_speed = 0;
};
