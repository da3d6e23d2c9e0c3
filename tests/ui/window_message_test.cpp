/*
 * Drives a message window through the shared message model: a test fills the model's lines, opens
 * the window, runs updates and inspects the items typed so far. OpenAndType returns with the first
 * character already shown, and the later update counts start from there. When the text is typed
 * out the window waits in pause, or becomes active if there are choices, and the player's input
 * then turns the page or ends the message. The last tests check the measuring and line placing
 * that size the window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "message_fixture.h"
#include "ui/message_item.h"
#include "ui/window_gold.h"

using namespace std::string_literals;
using platform::Keys;

class WindowMessageTest : public MessageTest {};

TEST_F(WindowMessageTest, TypesOneCharacterPerUpdateThenWaitsForThePlayer) {
  auto w = MakeWindow();
  model().add_texts("Hello");
  OpenAndType(*w);
  ASSERT_EQ(w->text_items.size(), 1u);
  EXPECT_EQ(w->get_openness(), 255);
  for (size_t n = 2; n <= 5; ++n) {
    Frame(*w);
    EXPECT_EQ(w->text_items.size(), n);
  }
  // Each piece starts where the one before ends.
  EXPECT_EQ(w->text_items[1]->position.X, float(int32_t(w->text_items[0]->get_right())));
  TypeAll(*w);
  EXPECT_TRUE(w->pause);
  // Twenty idle updates leave the model busy: a waiting message does not end by time alone.
  Frame(*w, 20);
  EXPECT_TRUE(model().get_busy());
  Tap(*w, Keys::Enter);
  EXPECT_FALSE(model().get_busy());
  EXPECT_FALSE(w->pause);
}

TEST_F(WindowMessageTest, EachControlCodeHasItsEffect) {
  // Each code follows a first character; the check runs one update after that character showed.
  const auto last_text = [](Window_Message& w) { return static_cast<TextToDraw&>(*w.text_items.back()); };
  // The cast is unchecked, so the icon cases rely on the icon being the newest item. It takes the
  // update for itself, and the B after it is not typed yet. A colour code takes no update: the B
  // is already there in the new colour.
  const auto last_icon = [](Window_Message& w) { return static_cast<IconToDraw&>(*w.text_items.back()); };
  // The literals are split after each \x code because a hex escape would swallow the digits, or
  // the B, that follow. The s suffix keeps the full length, without which the text would end at
  // the \0.
  const struct {
    std::string text;
    std::function<void(Window_Message&)> check;
  } cases[] = {
      {"\x01" "17B"s, [&](Window_Message& w) { EXPECT_EQ(last_text(w).color, Window_Base::text_color(17)); }},
      {"\x02" "0006B"s, [](Window_Message& w) { EXPECT_EQ(w.gold_window->requested, std::vector<int32_t>{6}); }},
      {"\x03" "B"s, [](Window_Message& w) { EXPECT_EQ(w.wait_count, 15); }},
      {"\x04" "B"s, [](Window_Message& w) { EXPECT_EQ(w.wait_count, 60); }},
      {"\x05" "B"s, [](Window_Message& w) { EXPECT_TRUE(w.pause); }},
      {"\x06" "B"s, [](Window_Message& w) { EXPECT_TRUE(w.line_show_fast); }},
      {"\x08" "B"s, [](Window_Message& w) { EXPECT_TRUE(w.pause_skip); }},
      {"\x09" "0012B"s, [&](Window_Message& w) { EXPECT_EQ(last_icon(w).icon_index, 12); }},
      {"\x10" "0003faces           B"s,
       [&](Window_Message& w) { EXPECT_EQ(last_icon(w).sheet, std::optional<std::string>("faces")); }},
      {"\0B"s, [](Window_Message& w) {
         // The break is counted at once, but the move to the new line is still pending after this
         // update.
         EXPECT_EQ(w.line_count, 1);
         EXPECT_TRUE(w.new_line_pending);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.text[0]));
    auto w = MakeWindow();
    // The previous case stopped in the middle of its message, so the model is emptied before the
    // next one.
    model().Clear();
    model().text_lines = {"A" + c.text};
    OpenAndType(*w);
    ASSERT_EQ(w->text_items.size(), 1u);
    Frame(*w);
    c.check(*w);
    w->Dispose();
  }
  // A code 7 ends the section a code 6 began.
  auto w = MakeWindow();
  model().Clear();
  model().text_lines = {"A\x06" "B\x07" "C"s};
  OpenAndType(*w);
  Frame(*w, 3);
  EXPECT_FALSE(w->line_show_fast);
}

TEST_F(WindowMessageTest, SixLinesShowAsTwoPagesAndTheFifthWaitsForTheFourth) {
  auto w = MakeWindow();
  model().text_lines = {"1", "2", "3", "4", "5", "6"};
  OpenAndType(*w);
  TypeAll(*w);
  ASSERT_TRUE(w->pause);
  EXPECT_EQ(w->line_count, 4);
  // Each line is a single character, so the item count is also the number of lines shown: four on
  // the first page, then two.
  EXPECT_EQ(w->text_items.size(), 4u);
  EXPECT_EQ(w->text_items.back()->position.Y, 3.0f * Window_Base::line_height);
  Tap(*w, Keys::Enter);
  TypeAll(*w);
  ASSERT_EQ(w->text_items.size(), 2u);
  EXPECT_EQ(static_cast<TextToDraw&>(*w->text_items[0]).text, "5");
  EXPECT_EQ(w->text_items[0]->position.Y, 0.0f);
}

TEST_F(WindowMessageTest, AChoiceAnsweredByKeyOrByTouchReportsItsIndex) {
  for (bool by_touch : {false, true}) {
    SCOPED_TRACE(by_touch);
    auto w = MakeWindow();
    w->touch_choice = by_touch;
    // -1 is no valid choice, so a callback that never ran cannot pass for an answer.
    int32_t chosen = -1;
    model().Clear();
    model().add_texts("Which one?");
    ASSERT_TRUE(model().setup_choices({"First", "Second"}, 0, [&](int32_t i) { chosen = i; }));
    OpenAndType(*w);
    TypeAll(*w);
    ASSERT_TRUE(w->active);
    // BACK without a cancel value does nothing.
    Tap(*w, Keys::Escape);
    EXPECT_TRUE(w->active);
    if (by_touch) {
      const platform::Rectangle r = w->screen_rect(1);
      const float x = float(r.X + r.Width / 2), y = float(r.Y + r.Height / 2);
      Down(x, y);
      Frame(*w);
      // The press and a move of one pixel put the index on the second choice. The answer is
      // checked only after the second press and its release.
      MoveTo(x + 1, y);
      Frame(*w);
      EXPECT_EQ(w->get_index(), 1);
      Down(x, y, 2);
      Frame(*w);
      Up(x, y, 2);
      Frame(*w, 2);
    } else {
      Tap(*w, Keys::Down);
      Tap(*w, Keys::Enter);
    }
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(model().get_busy());
    w->Dispose();
  }
}

TEST_F(WindowMessageTest, MeasureTextAgreesWithWhatIsTyped) {
  auto w = MakeWindow();
  // Three lines, the middle one with an icon, so the measuring has to handle both a break and a
  // code that takes an argument.
  const std::string text = "Short\0A longer \x09" "0004line\0Mid"s;
  model().text_lines = {text};
  OpenAndType(*w);
  TypeAll(*w);
  platform::Vector2 drawn;
  for (const auto& item : w->text_items) {
    drawn.X = std::max(drawn.X, item->get_right());
    drawn.Y = std::max(drawn.Y, item->get_bottom());
  }
  const platform::Vector2 measured = w->MeasureText(text);
  // The comparison is exact, so MeasureText has to cut positions to whole pixels just as the
  // typing does.
  EXPECT_EQ(measured.X, drawn.X);
  EXPECT_EQ(measured.Y, drawn.Y);
  EXPECT_GT(measured.Y, 2.0f * Window_Base::line_height);
}

TEST_F(WindowMessageTest, TheBubbleFitsItsTextAndCentresItsLines) {
  auto w = MakeWindow();
  model().position = 4;
  model().text_lines = {"Hi", "A much longer line"};
  OpenAndType(*w);
  EXPECT_EQ(w->home_rect.Width, Window_Base::line_height + int32_t(w->MeasureText("A much longer line").X));
  // Waiting for the player, it keeps room under its text for the continue sign, inside its frame.
  const int32_t text_height = Window_Base::line_height + int32_t(w->MeasureText("x\0y"s).Y);
  EXPECT_EQ(w->home_rect.Height, text_height + Window_Message::kPauseSourceStart.Height + Window_Message::kSignInset);
  EXPECT_EQ(int32_t(w->pause_sign_position().Y) + Window_Message::kPauseSourceStart.Height,
            w->home_rect.Y + w->home_rect.Height - Window_Message::kSignInset);
  // Outside the map the bubble is centred.
  EXPECT_EQ(w->home_rect.X, (Window::kMenuWidth - w->home_rect.Width) / 2);
  // Its text stands half a line in from the frame, so the line_height of room it was given is
  // shared on both sides instead of the text running out of the frame on the left.
  EXPECT_EQ(w->text_offset, platform::Point(Window_Base::line_height / 2, Window_Base::line_height / 2));
  // The short line is padded with blanks on both sides.
  TypeAll(*w);
  // The padding is typed as items of its own, so item 0 is a blank and not the H.
  EXPECT_EQ(static_cast<TextToDraw&>(*w->text_items[0]).text, " ");

  // A bubble the program closes shows no sign: it fits its text.
  auto closed = MakeWindow();
  model().position = 4;
  model().text_lines = {"Hi", "A much longer line"};
  model().closed_by_program = true;
  OpenAndType(*closed);
  EXPECT_EQ(closed->home_rect.Height, text_height);
}

TEST_F(WindowMessageTest, LargeLinesSpaceByOneAndAHalf) {
  auto w = MakeWindow();
  w->large_lines = true;
  // Lines are 36 apart, one and a half times 24. The first starts at (36 - 24) / 2 = 6, which
  // centres each line in its space.
  EXPECT_EQ(w->get_line_y(0), 6);
  EXPECT_EQ(w->get_line_y(1), 42);
  EXPECT_EQ(w->get_line_y(2), 78);
}
