#pragma once
// The laid-out pieces a window draws after its frame: texts and icons placed relative to the
// window's text origin.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/math_types.h"

class MessageItem {
 public:
  explicit MessageItem(platform::Vector2 position_) : position(position_) {}
  virtual ~MessageItem() = default;

  virtual float get_height() const = 0;
  virtual float get_width() const = 0;
  float get_bottom() const { return position.Y + get_height(); }
  float get_right() const { return position.X + get_width(); }

  platform::Vector2 position;
};

// A text in one colour; its size is the text measured with the game font.
class TextToDraw : public MessageItem {
 public:
  TextToDraw(platform::Vector2 position_, std::string text_, platform::Color color_)
      : MessageItem(position_), text(std::move(text_)), color(color_) {}
  float get_height() const override;
  float get_width() const override;

  std::string text;
  platform::Color color;
};

// An icon 28 pixels square: a cell of a named sheet of the system pictures, or of the icon sheet.
class IconToDraw : public MessageItem {
 public:
  static constexpr float kSide = 28;

  IconToDraw(platform::Vector2 position_, std::optional<std::string> sheet_, int32_t icon_index_)
      : MessageItem(position_), sheet(std::move(sheet_)), icon_index(icon_index_) {}
  float get_height() const override { return kSide; }
  float get_width() const override { return kSide; }

  std::optional<std::string> sheet;
  int32_t icon_index;
};
