#pragma once
// The chat's entry line: one row across the bottom of the screen with the text typed so far and the
// caret. A text wider than the line shows the slice around the caret, with an ellipsis on the side
// that is cut.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/window_text_input.h"

class Window_ChatInput : public Window_TextInput {
 public:
  static constexpr int32_t kWidth = 544;
  static constexpr int32_t kHeight = 48;
  static constexpr int32_t kMargin = 12;
  static constexpr const char* kEllipsis = "...";

  Window_ChatInput();

  // The base entry without the prompt line: the chat shows the typed text alone.
  void setup(const std::string& prompt_text, int32_t width) override;

  // The line as drawn: `line` is the typed text with the caret mark at character `caret` (or none),
  // `text_length` the characters typed; `width_of` measures a UTF-8 text in pixels against `room`.
  static std::string FitLine(const std::string& line, int32_t caret, int32_t text_length, int32_t room,
                             const std::function<float(const std::string&)>& width_of);

 protected:
  void DrawTextInternal() override;
};
