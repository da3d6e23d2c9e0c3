/*
 * Draws a bar of icons beside the message window while a beta language is set, and acts on taps:
 * open the translation page, collect text keys in a cart, switch to the reference texts, or fold
 * the bar. Opening the page subscribes to the application's resume; on return a background task
 * fetches the texts of the keys again, one by one. Each text that passes its check is stored in
 * Game_Message under texts_lock on a later update, followed by a single localization_changed. The
 * refresh task belongs to the file and not to a window, so it can outlive the bar that started it.
 */
#include "ui/window_translation_support.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>

#include "app/application_utilities.h"
#include "app/beta_languages.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/paths.h"
#include "data/cache.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "online/md5.h"
#include "online/network_scheduler.h"
#include "online/smart_request.h"
#include "online/wire_protocol.h"
#include "state/game_strings.h"
#include "ui/window_message.h"
#include "util/exception_support.h"
#include "util/local_dictionary.h"
#include "util/task_support.h"

using platform::Point;
using platform::Rectangle;

namespace translation_bar {

// Icons of the bar, on the icon sheet.
constexpr int32_t kEditIcon = 254, kCartIcon = 255, kMarkedIcon = 245, kUnmarkedIcon = 246, kReferenceIcon = 239;
constexpr int32_t kShownMarker = 253, kCloseIcon = 252;
constexpr int32_t kHintAccept = 247, kHintCart = 248, kHintSwitch = 249, kHintClose = 250;
// The input mode with button hints.
constexpr int32_t kGamePadMode = 2;
// How long one key's reply is waited for, beyond the request layer's own time-out.
constexpr std::chrono::milliseconds kReplyMargin{2000};

// Guards refresh_task, and is held during the wait for it, so starting and joining a refresh
// exclude each other.
std::mutex refresh_lock;
std::unique_ptr<Common::Task> refresh_task;

void Sound(void (RPG::SoundManager::*play)()) {
  if (auto* sound = RPG::SoundManager::get_instance()) (sound->*play)();
}

std::string BetaCode() {
  return Globals::game_strings ? Globals::game_strings->get_beta_lang() : std::string(BetaLanguages::kNone);
}

// The text of a reply, or nothing for a failure or a text whose digest does not match.
std::optional<std::string> CheckedText(const std::string& reply) {
  if (reply.empty() || std::all_of(reply.begin(), reply.end(), [](unsigned char c) { return std::isspace(c); }))
    return std::nullopt;
  if (reply == Wire::kTranslationMissing || reply == Wire::kTranslationRefused) return std::nullopt;
  // The first line of a reply is the Base64 digest of everything after its line break; a reply
  // without a line break is refused.
  const size_t end = reply.find('\n');
  if (end == std::string::npos) return std::nullopt;
  const std::string text = reply.substr(end + 1);
  if (MD5::Base64Digest(text) != reply.substr(0, end)) return std::nullopt;
  return text;
}

// Gives at least one line, and a final line break adds an empty one: "a\nb\n" becomes a, b and an
// empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace translation_bar

Window_TranslationSupport::Window_TranslationSupport(Window_Message* owner) : owner_(owner) {
  Window_Base::initialize(Rectangle(0, 0, 64, icon_size + 8));
  text_offset = {0, 0};
  active = visible = translation_bar::BetaCode() != BetaLanguages::kNone;
  beta_index = BetaLanguages::IndexOf(translation_bar::BetaCode());
  selected_column = 0;
  set_icon_size(Globals::input ? Globals::input->inputKind : InputHelper::kTouchInput);
  set_z(owner_ ? owner_->get_z() + 1 : 191);
}

Window_TranslationSupport::~Window_TranslationSupport() {
  // The callback captures this window, so it must be gone before the window is.
  if (resume_subscription_ >= 0) ApplicationUtilities::remove_Resumed(resume_subscription_);
  // Without this a bar destroyed during its countdown would leave the joypad disabled.
  show_controls(true);
}

void Window_TranslationSupport::set_icon_size(int32_t mode) {
  input_mode = mode;
  icon_size = mode == InputHelper::kTouchInput ? kLargeIcon : kSmallIcon;
  // The width of 64 is provisional: Update replaces it with bar_width().
  Window_Base::initialize(Rectangle(home_rect.X, home_rect.Y, 64, icon_size + 8));
  text_offset = {0, 0};
}

void Window_TranslationSupport::show_controls(bool shown) {
  if (!Globals::input) return;
  // controls_hidden_ records that this bar did the disabling; a joypad that was already disabled
  // by something else is not enabled again.
  if (!shown && !Globals::input->joypadDisabled) {
    Globals::input->joypadDisabled = controls_hidden_ = true;
  } else if (shown && controls_hidden_) {
    Globals::input->joypadDisabled = controls_hidden_ = false;
  }
}

void Window_TranslationSupport::Update() {
  if (!owner_) return;
  visible = owner_->visible && owner_->get_openness() > 0 && translation_bar::BetaCode() != BetaLanguages::kNone;
  // Counted before the visibility test, so the controls come back even if the message closes right
  // after a touch.
  if (controls_countdown > 0 && --controls_countdown == 0) show_controls(true);
  if (!visible) return;
  const int32_t mode = Globals::input ? Globals::input->inputKind : input_mode;
  if (mode != input_mode) set_icon_size(mode);
  home_rect.Width = bar_width();
  home_rect.Height = icon_size + 8;
  // Touches are tested against the place the bar had on the last frame, since it moves only
  // afterwards.
  UpdateTouchScreen_Choice();
  const Rectangle message = owner_->home_rect;
  const int32_t position = Globals::game_message ? Globals::game_message->position : 2;
  // Position 2 puts the bar on top of the message, others below it; without a game message it
  // counts as 2. A message at Y 320 with a bar 40 high gives 280.
  const int32_t y = position == 2 ? message.Y - home_rect.Height : message.Y + message.Height;
  set_topLeftPoint(Point(message.X + message.Width - home_rect.Width, y));
  Window_Base::Update();
}

void Window_TranslationSupport::UpdateTouchScreen_Choice() {
  touches = 0;
  if (Globals::input) {
    for (const platform::TouchLocation& touch : Globals::input->touches) {
      if (touch.State == platform::TouchLocationState::Invalid) continue;
      const platform::Vector2 p = platform::Transform(touch.Position, Globals::input_matrix);
      const int32_t x = int32_t(p.X) - home_rect.X, y = int32_t(p.Y) - home_rect.Y;
      // Must come before the division, which rounds toward zero: -5 / 32 is 0 and would count as
      // the first column.
      if (x < 0 || y < 0) continue;
      const int32_t row = y / icon_size, column = x / icon_size;
      // The touch area is larger than the icons: two rows high, and two columns wide while folded.
      // With an icon size of 32 a folded bar reacts up to 63 pixels in both directions.
      if (row > 1 || column > (expanded ? 5 : 1)) continue;
      touch_row = row;
      touch_column = column;
      selected_column = column;
      ++touches;
      if (touch.State == platform::TouchLocationState::Released) tapped = true;
    }
  }
  if (touches > 0) {
    // Set again on each frame with a touch, so the time runs from the last one. touches is above 0
    // only if there is an input, which the call below relies on.
    controls_countdown = kControlsFrames;
    show_controls(false);
    Globals::input->clear();
  } else {
    touch_column = -1;
  }
  if (!tapped) return;
  tapped = false;
  // The first tap only unfolds the bar, whichever column it hits.
  if (!expanded) {
    expanded = true;
    return;
  }
  // Columns 2 and 3, the reference and the flag, both toggle the language; column 5 is accepted as
  // a touch but does nothing.
  switch (selected_column) {
    case 0: ProcessEdit(); break;
    case 1: ProcessAddToCart(); break;
    case 2:
    case 3: ProcessChangeLanguage(); break;
    case 4: expanded = false; break;
    default: break;
  }
}

void Window_TranslationSupport::draw_transIcon(int32_t icon_offset, int32_t column) {
  // Centres the icon in its cell; the 4 is half of the 8 pixels the bar is higher than icon_size.
  // A cell of 48 with an icon of 24 gives 16, and column 2 starts at 112.
  const int32_t d = (icon_size - kIconSide) / 2 + 4;
  draw_icon(256 - icon_offset, column * icon_size + d, d);
  // Each icon a little above the one before.
  set_layer_depth(kIconLayer, layer_depth(kIconLayer) + 0.0001f);
}

void Window_TranslationSupport::Draw() {
  using namespace translation_bar;
  if (!owner_ || !owner_->visible || !visible) return;
  // draw_transIcon raises this depth with each icon, so that hints and markers lie over the icon
  // drawn before them. It is put back at the end, or it would grow from frame to frame.
  const float depth = layer_depth(kIconLayer);
  const bool hints = input_mode == kGamePadMode;
  // draw_transIcon takes the distance from 256 and subtracts it again, so icon 254 goes in as 2
  // and comes out as 254.
  const auto icon = [this](int32_t index, int32_t column) { draw_transIcon(256 - index, column); };
  icon(kEditIcon, 0);
  if (hints) icon(expanded ? kHintAccept : kHintClose, 0);
  if (expanded) {
    icon(kCartIcon, 1);
    if (hints) icon(kHintCart, 1);
    icon(addedToCart() ? kMarkedIcon : kUnmarkedIcon, 1);
    if (!cart.empty())
      draw_text_now(46, 18 - icon_size / 2, kIconSide, kIconSide, std::to_string(cart.size()), 1);
    icon(kReferenceIcon, 2);
    if (reference_shown) icon(kShownMarker, 2);
    // A negative beta_index falls back to the first flag.
    icon(BetaLanguages::FlagIcon(std::max(beta_index, 0)), 3);
    if (!reference_shown) icon(kShownMarker, 3);
    // The hint sits on the column that is not shown now, the one a switch would lead to.
    if (hints) icon(kHintSwitch, reference_shown ? 3 : 2);
    icon(kCloseIcon, 4);
    if (hints) icon(kHintClose, 4);
  }
  set_layer_depth(kIconLayer, depth);
  Window_Base::Draw();
}

// Returns a copy made under the lock, so callers can use it after the lock is released.
std::vector<std::string> Window_TranslationSupport::RecentKeys() {
  std::lock_guard lock(Game_Message::recent_keys_lock);
  return Game_Message::recent_text_keys.items();
}

bool Window_TranslationSupport::addedToCart() const {
  if (cart.empty()) return false;
  const std::vector<std::string> recent = RecentKeys();
  if (recent.empty()) return false;
  const auto& items = cart.items();
  return std::find(items.begin(), items.end(), recent.back()) != items.end();
}

// Toggles the last of the recent keys: in the cart it is removed, otherwise added. Without recent
// keys only the sound plays.
void Window_TranslationSupport::ProcessAddToCart() {
  const std::vector<std::string> recent = RecentKeys();
  if (!recent.empty()) {
    auto& items = cart.items();
    const auto found = std::find(items.begin(), items.end(), recent.back());
    if (found != items.end())
      items.erase(found);
    else
      cart.Add(recent.back());
  }
  translation_bar::Sound(&RPG::SoundManager::play_cursor);
}

void Window_TranslationSupport::ProcessChangeLanguage() {
  reference_shown = !reference_shown;
  {
    // Held over clearing and filling, so that a reader taking the same lock never finds a
    // half-filled table.
    std::lock_guard lock(Game_Message::texts_lock);
    if (reference_shown) {
      const Common::LocalDictionary reference = RPG::Cache::LoadDictionary(Paths::data_en);
      Game_Message::translation_override.clear();
      for (const auto& [key, lines] : reference) Game_Message::translation_override[key] = lines;
    } else {
      Game_Message::translation_override.clear();
    }
  }
  // Called after the lock is released, so that what it runs may take texts_lock itself.
  Game_Message::localization_changed();
  translation_bar::Sound(&RPG::SoundManager::play_buzzer);
}

void Window_TranslationSupport::ProcessEdit() {
  // Subscribes once, however often the page is opened before the application resumes.
  if (resume_subscription_ < 0)
    resume_subscription_ = ApplicationUtilities::add_Resumed([this] { ApplicationUtilities_Resumed(); });
  ApplicationUtilities::OpenTranslation(cart.empty() ? RecentKeys() : cart.items());
  translation_bar::Sound(&RPG::SoundManager::play_decision);
}

void Window_TranslationSupport::ApplicationUtilities_Resumed() {
  // Each opening is answered by one resume; the -1 lets the next ProcessEdit subscribe again.
  ApplicationUtilities::remove_Resumed(resume_subscription_);
  resume_subscription_ = -1;
  if (Globals::network_scheduler) Globals::network_scheduler->Request(kNetworkTask);
  std::vector<std::string> keys = RecentKeys();
  // The same choice as in ProcessEdit: the cart if it holds anything, otherwise the recent keys.
  // The keys are taken out before the cart is replaced by an empty one.
  if (!cart.empty()) {
    keys = cart.items();
    cart = FixedList<std::string>(kCartCapacity);
  }
  std::lock_guard lock(translation_bar::refresh_lock);
  // One refresh at a time: a newer one waits for the one before.
  if (translation_bar::refresh_task) translation_bar::refresh_task->Wait();
  // The task gets its own copy of the keys, as it goes on after this method returns.
  translation_bar::refresh_task =
      std::make_unique<Common::Task>(Common::Task::Run([keys] { refreshRecentKeys(keys); }));
  Common::ExceptionSupport::HandleExceptions(*translation_bar::refresh_task);
}

void Window_TranslationSupport::refreshRecentKeys(const std::vector<std::string>& keys) {
  const std::string language = translation_bar::BetaCode();
  const std::string user = RPG::Preferences::get_username();
  // In milliseconds: a time-out of 10000 with a scale of 1 gives a wait of 12000.
  const auto wait = std::chrono::milliseconds(int64_t(RUVev::SmartRequest::DefaultTimeout *
                                                      RUVev::SmartRequest::TimeoutScale)) +
                    translation_bar::kReplyMargin;
  for (const std::string& key : std::vector<std::string>(keys)) {
    // Shared with the reply callback, so a reply that arrives after the wait was given up still
    // finds a promise to fill, though its text is no longer used.
    auto reply = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answer = reply->get_future();
    const RUVev::GetParams query = {{std::string(Wire::kKeyTranslationUser), user},
                                    {std::string(Wire::kKeyTranslationClient), std::string(Wire::kTranslationClient)},
                                    {std::string(Wire::kKeyTranslationLanguage), language},
                                    {std::string(Wire::kKeyTranslationForm), std::string(Wire::kTranslationForm)},
                                    {std::string(Wire::kKeyTranslationKey), key}};
    RUVev::SmartRequest::GET(std::string(Wire::kPathTranslation), query,
                             [reply](const std::string& text) { reply->set_value(text); });
    // A reply that never comes ends this key's wait, not the refresh.
    if (answer.wait_for(wait) != std::future_status::ready) continue;
    const std::optional<std::string> text = translation_bar::CheckedText(answer.get());
    // A key whose reply fails the check keeps the text it had.
    if (!text) continue;
    // The text is split here but stored on the game's next update, not from this task.
    Globals::RunOnNextUpdate([key, lines = translation_bar::SplitLines(*text)] {
      {
        std::lock_guard lock(Game_Message::texts_lock);
        Game_Message::event_texts[key] = lines;
      }
    });
  }
  // Queued after the last key and once for all of them, even if no text arrived.
  Globals::RunOnNextUpdate([] { Game_Message::localization_changed(); });
}

// Blocks until a running refresh has ended, which can take one full wait for each key left. Texts
// it has queued still need an update to be stored.
void Window_TranslationSupport::JoinRefresh() {
  std::lock_guard lock(translation_bar::refresh_lock);
  if (translation_bar::refresh_task) translation_bar::refresh_task->Wait();
  translation_bar::refresh_task.reset();
}
