/*
 * Measures a text piece with the first game font each time its size is asked; without a font the
 * size is zero.
 */
#include "ui/message_item.h"

#include "app/globals.h"
#include "platform/sprite_font.h"

namespace {

platform::Vector2 Measure(const std::string& text) {
  if (Globals::fonts.empty() || !Globals::fonts.front()) return {};
  return Globals::fonts.front()->MeasureString(text);
}

}  // namespace

float TextToDraw::get_height() const { return Measure(text).Y; }

float TextToDraw::get_width() const { return Measure(text).X; }
