#pragma once
// A one-line text bar: the help line over menus and lists. Texts longer than the bar's limit show
// their first part and a continuation mark.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/window_base.h"

class Window_Help : public Window_Base {
 public:
  static constexpr int32_t help_text_limit = 48;

  Window_Help();
  explicit Window_Help(const platform::Rectangle& r);

  virtual void set_text(const std::string& text, int32_t align);
  void set_text(const std::string& text_) { set_text(text_, 0); }
  void Draw() override;

  std::optional<std::string> text;
  int32_t align = 0;
  // Nothing advances it: long texts stay on their first part.
  int32_t text_frames = 0;
};
