// The self-drawing rows: sliders and their bounds, the scrolling text block, the numeric up/down's
// text, the multiple choice acting on select, toggles, live rows and the row builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vocab.h"
#include "menu_fixture.h"
#include "menus/node_widgets.h"

namespace node_widgets_test {

using platform::Keys;
using NodeWidgetsTest = MenuTest;

// Runs rows mostly without a scene, by executing their children or calling their draw handlers,
// and reads the effect from local variables that the callbacks change. Sliders, toggles and
// up/downs report through such callbacks, while live rows and scrolling blocks move on only when
// they are drawn. The multiple choice needs an opened scene and real key presses, because it acts
// on the cursor's movement.
TEST_F(NodeWidgetsTest, ASliderStepsWithinItsBoundsAndAlwaysReports) {
  std::vector<int32_t> reported;
  Node_Slider slider("Volume", [&](int32_t v) { reported.push_back(v); }, 0, 12, 5, 0);
  ASSERT_EQ(slider.child_count(), 2);
  EXPECT_EQ(slider.get_child(0).text, Vocab::increase_label);
  for (int i = 0; i < 4; ++i) slider.get_child(0).execute();
  for (int i = 0; i < 4; ++i) slider.get_child(1).execute();
  // Child 0 raises and child 1 lowers, in steps of 5 cut to the range: 10 + 5 becomes 12 and 2 - 5
  // becomes 0. Runs at a bound change nothing but still report.
  EXPECT_EQ(reported, (std::vector<int32_t>{5, 10, 12, 12, 7, 2, 0, 0}));
  EXPECT_EQ(slider.draw_node(slider, std::nullopt), 48);
}

TEST_F(NodeWidgetsTest, AnAutoScrollingBlockShowsFifteenLinesAndStartsOver) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("line " + std::to_string(i));
  Node_Multiline block(lines);
  block.auto_scroll = true;
  // Measuring without a point does not count as a draw, so the scroll timer is still full
  // afterwards.
  EXPECT_EQ(block.draw_node(block, std::nullopt), 15 * 24);
  const auto draw = [&](int n) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(block.draw_node(block, platform::Point(0, 10)), 10 + 15 * 24);
  };
  draw(90);
  EXPECT_EQ(block.first_line, 0);
  draw(1);
  EXPECT_EQ(block.first_line, 1) << "after 91 draws";
  EXPECT_EQ(block.end_line, 16);
  draw(4 * 91);
  EXPECT_EQ(block.first_line, 5);
  EXPECT_EQ(block.end_line, 20);
  draw(91);
  EXPECT_EQ(block.first_line, 0) << "after lines 5 to 19 it starts over";
  EXPECT_EQ(block.end_line, 15);
  draw(91);
  block.on_newly_shown();
  EXPECT_EQ(block.first_line, 0);
  EXPECT_EQ(block.scroll_timer, Node_Multiline::kScrollFrames);

  Node_Multiline plain({"a", "b", "c"});
  EXPECT_EQ(plain.draw_node(plain, platform::Point(0, 0)), 72);
}

TEST_F(NodeWidgetsTest, ANumericUpDownShowsTheValueAfterEveryChange) {
  float volume = 3;
  // The row keeps no value of its own: it passes a direction of 1 or -1, the callback scales it to
  // half steps, and the text is made again from the getter.
  Node_NumericUpDown number("Volume", [&] { return volume; }, [&](float d) { volume += d * 0.5f; });
  EXPECT_EQ(number.text, "Volume: 3");
  number.get_child(0).execute();
  EXPECT_EQ(number.text, "Volume: 3.5");
  number.get_child(1).execute();
  number.get_child(1).execute();
  EXPECT_EQ(number.text, "Volume: 2.5");
}

TEST_F(NodeWidgetsTest, TogglesLiveRowsIconsAndBuilders) {
  bool setting = false;
  Node_Toggle toggle("Sound", [&] { return setting; }, [&](bool v) { setting = v; });
  EXPECT_TRUE(toggle.has_action);
  EXPECT_FALSE(toggle.get_state());
  toggle.execute();
  EXPECT_TRUE(setting);
  EXPECT_TRUE(toggle.get_state());

  int32_t gold = 7;
  Node_Menu_DataVisualization live("Gold {0}", [&] { return std::to_string(gold); });
  // The text is filled in while drawing, so the row has to be drawn before its text is read.
  live.draw_node(live, platform::Point(0, 0));
  EXPECT_EQ(live.text, "Gold 7");
  gold = 8;
  live.draw_node(live, platform::Point(0, 0));
  EXPECT_EQ(live.text, "Gold 8");

  Node_Icon icon(5, "Potion");
  icon.set_ww(40);
  icon.set_hh(36);
  // Both sizes get 4 pixels extra: the text starts at 40 + 4 and the row is 36 + 4 high. A
  // 24-pixel line is then centred at (40 - 24) / 2 = 8.
  EXPECT_EQ(icon.text_x, 44);
  EXPECT_EQ(icon.get_height(), 40);
  EXPECT_EQ(icon.text_y, 8);

  Node_Menu menu(std::string("menu"));
  // A count of zero adds nothing and returns an empty list.
  EXPECT_TRUE(menu.add_new_childs([](int32_t) { return std::string("x"); }, 0, nullptr).empty());
  const auto rows = menu.add_new_childs([](int32_t i) { return "opt" + std::to_string(i); }, 3, nullptr, false);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]->text, "opt2");
  EXPECT_FALSE(rows[0]->act_on_select);
  EXPECT_EQ(rows[1]->parent, &menu);
}

TEST_F(NodeWidgetsTest, AMultipleChoiceActsAsTheCursorReachesAnOption) {
  std::vector<int32_t> chosen;
  TestMenuScene& s = Open([&](TestMenuScene& t) {
    t.addNodeToCurrent(std::make_unique<Node_MultiChoice>(
        "Speed", [](int32_t i) { return "speed " + std::to_string(i); }, 3, 1,
        [&](ThreeNode&, int32_t index) { chosen.push_back(index); }));
  });
  EXPECT_EQ(s.At(0).get_sub_menu_index(), 1) << "pre-selected";
  Press(Keys::Right);
  Press(Keys::Down);
  Press(Keys::Enter);
  // One run for each key: entering reaches the pre-selected 1, Down reaches 2, and Enter confirms
  // 2 again. The pre-selection itself runs nothing, or there would be a fourth entry.
  EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2, 2}));
}

}  // namespace node_widgets_test
