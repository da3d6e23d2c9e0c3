#pragma once
// The translation bar: a row of icon buttons at the corner of the message window while the
// community translation's tools are on (a beta language and switch 1021). Collapsed it shows one
// button that opens it; open, the buttons edit the marked texts on the translation site, mark or
// unmark the current message, show the reference texts or the beta texts, and close the bar. Back
// from the site, the texts of the marked (or most recent) keys are fetched again from the server.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/window_base.h"
#include "util/fixed_list.h"

class Window_Message;

class Window_TranslationSupport : public Window_Base {
 public:
  static constexpr int32_t kCartCapacity = 30;
  static constexpr int32_t kSmallIcon = 28;
  static constexpr int32_t kLargeIcon = 36;
  static constexpr int32_t kButtons = 5;
  static constexpr int32_t kControlsFrames = 60;
  // Replies of the translation operation that leave a key's text alone.
  static constexpr const char* kNetworkTask = "translation_refresh";

  explicit Window_TranslationSupport(Window_Message* owner);
  ~Window_TranslationSupport() override;

  void Update() override;
  void Draw() override;
  void draw_transIcon(int32_t icon_offset, int32_t column);
  void UpdateTouchScreen_Choice();
  void ProcessEdit();
  void ProcessAddToCart();
  void ProcessChangeLanguage();
  void ApplicationUtilities_Resumed();
  // The keys' texts fetched again from the server, one request at a time (a worker's body). The
  // replies are checked against their digest and stored on the game thread.
  static void refreshRecentKeys(const std::vector<std::string>& keys);
  // The most recent message key is in the cart.
  bool addedToCart() const;
  // The message model's recent keys, oldest first.
  static std::vector<std::string> RecentKeys();
  // The bar's width for its state and button size.
  int32_t bar_width() const { return (expanded ? kButtons * icon_size : icon_size) + 12; }
  // Waits for a running refresh (shutdown, tests).
  static void JoinRefresh();

  FixedList<std::string> cart{kCartCapacity};
  int32_t icon_size = kSmallIcon;
  int32_t input_mode = 0;
  bool expanded = false;
  int32_t controls_countdown = 0;
  int32_t beta_index = -1;
  int32_t selected_column = 0;
  int32_t touch_row = 0;
  int32_t touch_column = -1;
  int32_t touches = 0;
  bool tapped = false;
  bool reference_shown = false;

 private:
  void set_icon_size(int32_t mode);
  void show_controls(bool shown);

  Window_Message* owner_;
  int32_t resume_subscription_ = -1;
  bool controls_hidden_ = false;
};
