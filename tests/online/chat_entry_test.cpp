// The chat's pieces that need no server: the entry line's slice around the caret, and a message's
// time of day and colour.
#include <gtest/gtest.h>

#include "data/preferences.h"
#include "online/scene_chat.h"
#include "online/window_chat_input.h"

namespace {

// Ten pixels a character, whatever the character.
float TenEach(const std::string& text) {
  float width = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) width += 10;
  return width;
}

}  // namespace

TEST(ChatEntryLine, ALineTooWideShowsTheSliceAroundTheCaretWithEllipses) {
  struct Case {
    std::string line;
    int caret, typed, room;
    std::string shown;
  };
  const Case cases[] = {
      {"hello|", 5, 5, 100, "hello|"},                      // fits: as typed
      {"abcdefghijklmnopqrst|", 20, 20, 100, "...mnopqrst|"},  // caret at the end: the tail
      {"|abcdefghijklmnopqrst", 0, 20, 100, "|abcdefgh..."},   // caret at the start: the head
      {"abcdefghij|klmnopqrst", 10, 20, 100, "...j|klmnopq..."},
      {"àèìòùàèìòùàèìòù|", 15, 15, 80, "...ùàèìòù|"},      // characters, not bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Window_ChatInput::FitLine(c.line, c.caret, c.typed, c.room, TenEach), c.shown) << c.line;
  }
}

TEST(ChatMessages, TimeOfDayAndColourFollowTheSenderAndTheMention) {
  RPG::Preferences::SetToDefault();
  RPG::Preferences::set_displayname("Hero");
  const Scene_Chat::ChatMessage own("Hero", "hi", 86400 * 3 + 13 * 3600 + 7 * 60 + 59, 1);
  EXPECT_EQ(own.time_text, "13:07");
  EXPECT_EQ(own.colour, Scene_Chat::kOwnColour);
  EXPECT_EQ(Scene_Chat::ChatMessage("Aria", "well met @Hero!", 0, 4).colour, Scene_Chat::kMentionColour);
  EXPECT_NE(Scene_Chat::ChatMessage("Aria", "well met Hero", 0, 4).colour, Scene_Chat::kMentionColour);
  RPG::Preferences::Reset();
}
