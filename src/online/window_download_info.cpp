/*
 * Shows how a content update is getting on, from CloudSync's static counters. Update picks a mode
 * and the visibility again on each call, and Draw only lays out the lines and gauges for the mode
 * it finds, so Update has to run first. The speed is the one value kept between draws, so that its
 * digits stay readable.
 */
#include "online/window_download_info.h"

#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/file_tools.h"
#include "online/cloud_sync.h"
#include "online/content_updater.h"
#include "online/scene_content_download.h"
#include "ui/actor_drawing.h"
#include "ui/window_message.h"
#include "util/ext_generic.h"
#include "util/zip_manager.h"

using RUVev::CloudSync;

namespace window_download_info_detail {

// An index below zero or past the end gives an empty string, so a step without a text draws a
// blank line.
std::string At(const std::vector<std::string>& texts, int64_t index) {
  return index >= 0 && size_t(index) < texts.size() ? texts[size_t(index)] : std::string();
}

// Cuts rather than rounds: 12.56 becomes 125 tenths and prints as "12.5".
std::string OneDecimal(float value) {
  const auto tenths = static_cast<int64_t>(value * 10.0f);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace window_download_info_detail

using window_download_info_detail::At;

Window_DownloadInfo::Window_DownloadInfo(ContentUpdater* updater_, Window_Message* message_window_)
    : updater(updater_), message_window(message_window_) {
  Window_Base::initialize(platform::Rectangle(0, 0, kWidth, kHeight));
  set_openness(255);
  center();
  visible = false;
}

void Window_DownloadInfo::Update() {
  // The message window may be null, which counts as no message showing.
  const bool message_shown = message_window && message_window->visible;
  // A running download is tested first, so progress shows even while a message is up.
  if (CloudSync::downloading) {
    visible = true;
    mode = Progress;
  } else if (updater && updater->started && !message_shown && !Vocab::content_step_texts.empty()) {
    if (CloudSync::step == CloudSync::Checking && CloudSync::verifyAllFiles) {
      visible = true;
      mode = FullCheck;
    } else {
      mode = Working;
      // The cast gives null for any other scene, or for none, and the window then stays hidden
      // although the mode is Working.
      visible = dynamic_cast<Scene_ContentDownload*>(Globals::get_scene()) != nullptr;
    }
  } else {
    visible = false;
    mode = Hidden;
  }
  Window_Base::Update();
}

float Window_DownloadInfo::UpdateShownSpeed(Clock::time_point now) {
  // The test for min() must come first: subtracting it from the current time would overflow the
  // clock's duration.
  if (last_speed_update != Clock::time_point::min() && now - last_speed_update <= std::chrono::seconds(1))
    return shown_speed;
  // At least one second is assumed, which avoids a division by zero and a wild figure just after
  // the start.
  const double elapsed =
      std::max(1.0, std::chrono::duration<double>(now - CloudSync::lastDownloadStarted()).count());
  double speed = double(CloudSync::extraDownload) / elapsed;
  // For example, 307200 bytes in 2 seconds give 153600; averaged with a last speed of 51200 that
  // is 102400, shown as 100.0.
  if (CloudSync::downloadSpeed != 0) speed = (speed + double(CloudSync::downloadSpeed)) / 2;
  shown_speed = float(static_cast<int64_t>(speed / 1024 * 10)) / 10.0f;
  last_speed_update = now;
  return shown_speed;
}

void Window_DownloadInfo::Draw() {
  if (!visible) return;
  Window_Base::Draw();
  auto text = [this](int32_t y, const std::string& value) { draw_text_now(kTextX, y, kTextWidth, 24, value, 1); };
  // The working text changes every 60 frames and cycles through three entries.
  const std::string working = At(Vocab::content_working_texts, (frame_count / 60) % 3);
  const int step = CloudSync::step;
  switch (mode) {
    case Progress: {
      text(16, step < 0 ? Vocab::content_first_download : At(Vocab::content_step_texts, step));
      // The amount adds the bytes of the file in progress to those already counted.
      text(52, Ext_Generic::Format(Vocab::content_amount_format,
                                   {std::to_string((CloudSync::downloadedSize + CloudSync::extraDownload) / 1024),
                                    std::to_string(CloudSync::totalDownloadSize / 1024)}));
      text(76, Ext_Generic::Format(Vocab::content_speed_format,
                                   {window_download_info_detail::OneDecimal(UpdateShownSpeed(Clock::now()))}));
      if (!CloudSync::unzipping) {
        // Dividing before the cast keeps big sizes within int32_t: 3 GiB in bytes would not fit,
        // but 3145728 KiB does.
        ActorDrawing::draw_generic_gauge(*this, kTextX, 88, kGaugeWidth, int32_t(CloudSync::currentDownloadSize / 1024),
                           int32_t(CloudSync::extraDownload / 1024), 0, 1);
        ActorDrawing::draw_generic_gauge(*this, kTextX, 100, kGaugeWidth, int32_t(CloudSync::totalDownloadSize / 1024),
                           int32_t(CloudSync::downloadedSize / 1024), 0, 1);
      } else {
        // Without an open archive the gauge stands at zero.
        const float state = RPG::FileTools::ZipContent ? RPG::FileTools::ZipContent->longOperationState() : 0;
        // The gauge takes whole numbers, so a state of 0.375 is drawn as 375 of 1000.
        ActorDrawing::draw_generic_gauge(*this, kTextX, 100, kGaugeWidth, 1000, int32_t(state * 1000), 1, 2);
      }
      if (!CloudSync::channel.empty())
        text(124, Ext_Generic::Format(Vocab::content_channel_format,
                                      {CloudSync::channel, std::to_string(CloudSync::remoteVersion)}));
      break;
    }
    case FullCheck:
      text(52, working);
      text(76, Vocab::content_skip_hint);
      text(100, Ext_Generic::Format(Vocab::content_checked_format, {std::to_string(CloudSync::filesChecked),
                                                                     std::to_string(CloudSync::filesToCheck)}));
      break;
    case Working:
      text(52, working);
      if (step >= 0) text(76, At(Vocab::content_step_texts, step));
      break;
    default:
      break;
  }
}
