#pragma once
// A one-line window showing a text centred: the title and the language name of the language choice.
#include <string>

#include "ui/window_base.h"

class Window_Caption : public Window_Base {
 public:
  static constexpr int32_t kHeight = 56;

  Window_Caption(int32_t x, int32_t y, int32_t width);

  void set_text(std::string text) { text_ = std::move(text); }
  const std::string& text() const { return text_; }
  void Draw() override;

 private:
  std::string text_;
};
