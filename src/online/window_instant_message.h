#pragma once
// The one-line banner at the top of the screen that shows an instant mail for a few seconds, above
// every scene, between two mail icons. A text too long for the line slides.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/window_base.h"

namespace platform {
class Texture2D;
}

class Window_InstantMessage : public Window_Base {
 public:
  // Frames a text stays up.
  static constexpr int32_t kDuration = 180;
  // Characters shown at once; a text longer than this plus kScrollSlack slides.
  static constexpr int32_t kMaxChars = 48;
  static constexpr int32_t kScrollSlack = 8;
  static constexpr int32_t kScrollStart = 90;
  static constexpr int32_t kFramesPerChar = 10;
  static constexpr int32_t kTickPeriod = 6000;
  // The mail cell of the status icon sheet.
  static constexpr int32_t kMailIcon = 4;

  // Hidden, detached from every scene and updated and drawn by the frame loop above them.
  Window_InstantMessage();

  // Shows the text for kDuration frames; a new text or alignment takes the normal text colour.
  void set_text(const std::string& text, int32_t align);
  void Update() override;
  void Draw() override;

  // Whether the text slides rather than standing still.
  bool scrolls() const { return static_cast<int32_t>(text_.size()) > kMaxChars + kScrollSlack; }
  const std::string& text() const { return text_; }
  int32_t remaining() const { return remaining_; }

 private:
  // Back among the frame loop's windows after a reset dropped it.
  void join_hub();

  std::string text_;
  int32_t align_ = 0;
  int32_t remaining_ = 0;
  int32_t scroll_tick_ = 0;
  std::shared_ptr<platform::Texture2D> icons_;
};
