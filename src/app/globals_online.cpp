// The online steps of the frame step: the network scheduler's clock warning.
#include "app/globals_online.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/globals.h"
#include "app/vocab.h"
#include "map/game_message.h"
#include "online/network_scheduler.h"
#include "online/smart_request.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"
#include "util/statistical.h"

namespace Globals {

namespace clock_warning {
bool shown = false;

std::string TimeSpan(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}
}  // namespace clock_warning

void update_clock_error() {
  if (!NetworkScheduler::clock_error || clock_warning::shown || !game_message || game_message->get_busy()) return;
  const double mean = RUVev::SmartRequest::ClockOffset().mean();
  if (std::isnan(mean)) return;
  const double x = std::abs(mean);
  // The offsets are the device's time minus the server's: positive means the device runs ahead.
  const std::string description =
      x / 3600 > 24 ? Vocab::clock_warning_far
                    : Ext_Generic::Format(mean > 0 ? Vocab::clock_warning_ahead : Vocab::clock_warning_behind,
                                          {clock_warning::TimeSpan(static_cast<int64_t>(x))});
  Messages_Manager::ShowMessage(Ext_Generic::Format(Vocab::clock_warning_format, {description}), 1,
                                Messages_Manager::kWaitForPlayer);
  clock_warning::shown = true;
}

void reset_clock_warning() { clock_warning::shown = false; }

}  // namespace Globals
