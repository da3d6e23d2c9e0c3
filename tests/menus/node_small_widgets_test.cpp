// The spacer, the user-name row and the formatted text block: the gap a spacer leaves in a column,
// when the rank badges show, and how control characters lay text and icons out.
#include "menus/node_small_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu_fixture.h"
#include "online/social_utilities.h"
#include "state/game_variables.h"
#include "ui/message_item.h"

namespace node_small_widgets_test {

using namespace std::string_literals;

// Checks layout by numbers instead of pixels: a spacer is measured by the y of the rows around it
// in an opened scene, while the name row and the text blocks are asked directly for their badge,
// height or pieces. A text block splits its lines into positioned text and icon pieces when it is
// laid out, so the tests lay it out first and then walk those pieces from left to right.
TEST_F(MenuTest, ASpacerMovesTheNextRowDownByItsHeight) {
  TestMenuScene& s = Open([](TestMenuScene& scene) {
    scene.Page("page");
    scene.Row("above");
    scene.addNodeToCurrent(std::make_unique<Node_Spacer>(8));
    scene.Row("below");
  });
  ThreeNode& page = s.At(0);
  EXPECT_EQ(page.get_child(1).height, 8);
  EXPECT_FALSE(page.get_child(1).selectable);
  EXPECT_EQ(page.get_child(2).y - page.get_child(0).y, 24 + 8);
}

TEST_F(MenuTest, TheRankBadgeShowsOnlyWithARank) {
  Globals::game_variables = std::make_shared<Game_Variables>();
  EXPECT_EQ(Node_UserName::badge_index(), std::nullopt) << "rank 0";
  SocialUtilities::set_Rank(3);
  // Badges count from 0 and ranks from 1, so rank 3 takes badge 2; rank 0 has none.
  EXPECT_EQ(Node_UserName::badge_index(), 2);
  Node_UserName name("Ada"s);
  EXPECT_EQ(name.draw(name, std::nullopt), 24);
}

struct Laid {
  std::string text;  // empty for an icon
  float x, y;
};

// The pieces of one formatted block.
std::vector<const MessageItem*> Pieces(Node_Formatted_Text& block) {
  // The pieces exist only after the layout. The block keeps ownership, so the returned pointers
  // must not be used after it is gone.
  block.layout();
  std::vector<const MessageItem*> pieces;
  for (const auto& p : block.pieces) pieces.push_back(p.get());
  return pieces;
}

TEST_F(MenuTest, FormattedTextLaysColoursIconsAndLineEndsOut) {
  const platform::Color start = Window::get_normalFontColor();
  {
    SCOPED_TRACE("a colour code");
    // The literal is split because a hex escape swallows every hex digit after it, and 0, 2 and B
    // all are. Code 1 takes two digits as the colour and leaves no piece of its own.
    Node_Formatted_Text block(
        {"A\x01"
         "02B"});
    const auto pieces = Pieces(block);
    ASSERT_EQ(pieces.size(), 2u);
    const auto& a = static_cast<const TextToDraw&>(*pieces[0]);
    const auto& b = static_cast<const TextToDraw&>(*pieces[1]);
    EXPECT_EQ(a.text, "A");
    EXPECT_EQ(a.color, start);
    EXPECT_EQ(b.text, "B");
    EXPECT_EQ(b.color, Window_Base::text_color(2));
    EXPECT_EQ(b.position.X, a.get_right());
  }
  {
    SCOPED_TRACE("an icon");
    // Code 9 takes four digits as the icon's index, so the x after them is text again. The icon
    // stands 4 pixels after the text before it, but the text after it follows without a gap.
    Node_Formatted_Text block(
        {"A\x09"
         "0012x"});
    const auto pieces = Pieces(block);
    ASSERT_EQ(pieces.size(), 3u);
    const auto* icon = dynamic_cast<const IconToDraw*>(pieces[1]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->icon_index, 12);
    EXPECT_FALSE(icon->sheet);
    EXPECT_EQ(icon->position.X, pieces[0]->get_right() + 4);
    EXPECT_EQ(pieces[2]->position.X, icon->get_right());
  }
  {
    SCOPED_TRACE("a named icon");
    // Four digits give the index, then comes the sheet's name in a field padded with spaces, which
    // are trimmed off.
    Node_Formatted_Text block(
        {"\x10"
         "0007faces           "});
    const auto pieces = Pieces(block);
    ASSERT_EQ(pieces.size(), 1u);
    const auto& icon = static_cast<const IconToDraw&>(*pieces[0]);
    EXPECT_EQ(icon.sheet, "faces");
    EXPECT_EQ(icon.icon_index, 7);
    EXPECT_EQ(icon.position.X, 0);
  }
  {
    SCOPED_TRACE("a line end and a second line");
    // The s suffix keeps the zero character inside the string; a plain literal would end there and
    // the line-end code would never be reached.
    Node_Formatted_Text block(
        {"AB\x00"
         "CD"s,
         "\x03"
         "E"});
    const auto pieces = Pieces(block);
    ASSERT_EQ(pieces.size(), 3u) << "the rest of the first line is dropped, code 3 ignored";
    EXPECT_EQ(static_cast<const TextToDraw&>(*pieces[2]).text, "E");
    EXPECT_EQ(pieces[2]->position.X, 0);
    EXPECT_EQ(pieces[2]->position.Y, 24);
    // The height counts lines, so the line that was cut short still takes its full 24 pixels.
    EXPECT_EQ(block.draw(block, std::nullopt), 2 * 24);
  }
}

}  // namespace node_small_widgets_test
