// The node itself: values and texts, ids, the populate pass (placement, selection, clamp) and the
// scrolling rule of a column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "menus/three_node.h"

namespace three_node_test {

// A row of a fixed height.
NodeDrawHandler Height(int32_t h) {
  // With no point the handler only reports the height. With a point it reports the row's lower
  // edge, so a row of 24 drawn at y 96 gives 120.
  return [h](ThreeNode&, std::optional<platform::Point> p) { return p ? p->Y + h : h; };
}

// The column's own handler is 24 high, but the rows are placed from 0 and that height is not added
// in. Offsets and the total height are worked out by populate, so a test calls it before it relies
// on positions.
std::unique_ptr<ThreeNode> Column(const std::vector<int32_t>& heights) {
  auto node = std::make_unique<ThreeNode>(std::string("column"), Height(24));
  for (int32_t h : heights) node->add_child(std::make_unique<ThreeNode>(std::string("row"), Height(h)));
  return node;
}

using ThreeNodeTest = MenuTest;

TEST_F(ThreeNodeTest, ValuesGiveTextsAndIdsGrow) {
  ThreeNode text(std::string("Items"));
  EXPECT_EQ(text.text, "Items");
  EXPECT_EQ(*text.value_as<std::string>(), "Items");
  // Braces are needed here: with round brackets the line would declare a function and not a node.
  ThreeNode none{std::any()};
  EXPECT_EQ(none.text, "");
  ThreeNode number(int32_t(42));
  EXPECT_EQ(number.text, "42");
  EXPECT_EQ(*number.value_as<int32_t>(), 42);
  EXPECT_LT(text.id, none.id);
  EXPECT_LT(none.id, number.id);
  EXPECT_FALSE(text.has_action);
  text.SetAction([](ThreeNode&, int32_t) {});
  EXPECT_TRUE(text.has_action);
  text.SetAction(nullptr);
  EXPECT_TRUE(text.has_action) << "never cleared";
}

TEST_F(ThreeNodeTest, PopulatePlacesMeasuresAndKeepsTheSelectionOnSelectableRows) {
  TestMenuScene& scene = Open([](TestMenuScene&) {});
  // A column without rows must get through populate with its selection and scroll at 0 and nothing
  // to clamp to.
  auto leaf = Column({});
  leaf->populate(scene);
  EXPECT_EQ(leaf->get_sub_menu_index(), 0);
  EXPECT_EQ(leaf->scroll_top, 0);
  EXPECT_EQ(leaf->children_height, 0);

  auto column = Column({24, 48, 24, 24});
  column->get_child(1).selectable = false;
  column->get_child(2).selectable = false;
  // The selection starts on a blocked row, and row 2 is blocked too, so the forward search ends on
  // row 3. That row lies at 24 + 48 + 24 = 96.
  column->set_sub_menu_index(1);
  column->populate(scene);
  EXPECT_EQ(column->get_child(3).y, 96);
  EXPECT_EQ(column->children_height, 120);
  EXPECT_EQ(column->get_sub_menu_index(), 3) << "moved forward to the first selectable row";
  column->get_child(3).selectable = false;
  // Rows 1 to 3 are now blocked. The search from row 2 passes the end and comes back to row 0.
  column->set_sub_menu_index(2);
  column->get_child(0).selectable = true;
  column->populate(scene);
  EXPECT_EQ(column->get_sub_menu_index(), 0) << "wraps round to the first selectable row";

  for (auto& c : column->children) c->selectable = false;
  column->set_sub_menu_index(2);
  column->populate(scene);
  EXPECT_EQ(column->get_sub_menu_index(), 2) << "no selectable row: the selection stays";

  column->set_sub_menu_index(9);
  column->children.resize(2);
  column->populate(scene);
  EXPECT_EQ(column->get_sub_menu_index(), 1) << "clamped to the last row";
}

TEST_F(ThreeNodeTest, ScrollingKeepsTheSelectedRowInTheViewport) {
  TestMenuScene& scene = Open([](TestMenuScene&) {});
  // Rows of 11 and 12 pixels: the second starts 11 below the first, the third 23.
  auto column = Column({11, 12, 24, 24});
  column->populate(scene);
  // The starting scroll is set by hand so that each case depends only on the distance between the
  // top row and the selected row.
  column->scroll_top = 0;
  column->set_sub_menu_index(1);
  EXPECT_EQ(column->scroll_top, 1) << "11 pixels below the top row counts as the top row";
  column->scroll_top = 1;
  column->set_sub_menu_index(2);
  EXPECT_EQ(column->scroll_top, 1) << "12 pixels below, inside the viewport: no scroll";

  // Twenty 24-pixel rows: row 16 ends at 408, past the 392-pixel viewport.
  auto tall = Column(std::vector<int32_t>(20, 24));
  tall->populate(scene);
  tall->set_sub_menu_index(15);
  EXPECT_EQ(tall->scroll_top, 0) << "row 15 ends at 384";
  // 408 is 16 pixels too many for the viewport. Scrolling by one row takes off 24, which is
  // enough, so the column moves no further than it must.
  tall->set_sub_menu_index(16);
  EXPECT_EQ(tall->scroll_top, 1);
  tall->scroll_top = 5;
  tall->set_sub_menu_index(3);
  EXPECT_EQ(tall->scroll_top, 3) << "above the top row: it becomes the top";
  tall->set_sub_menu_index(0);
  EXPECT_EQ(tall->scroll_top, 0);

  tall->max_height = 200;
  // The viewport is 24 pixels less than max_height. Row 7 would still fit into 200 but not into
  // 176, so the next check fails if the full height is used.
  EXPECT_EQ(tall->viewport_height(), 176);
  tall->set_sub_menu_index(7);
  EXPECT_EQ(tall->scroll_top, 1) << "row 7 ends at 192; from row 1 it ends at 168";
}

TEST_F(ThreeNodeTest, SwapMovesAChildAndTheDumpShowsTheTree) {
  auto column = Column({24, 24, 24});
  column->get_child(0).SetText("a");
  column->get_child(1).SetText("b");
  column->get_child(2).SetText("c");
  // Despite the name this is no exchange of two rows: "a" is taken out and put in at 2, and "b"
  // and "c" each move up one. An exchange would have left "b" in the middle.
  column->Swap(0, 2);
  EXPECT_EQ(column->get_child(0).text, "b");
  EXPECT_EQ(column->get_child(2).text, "a");
  EXPECT_EQ(column->get_child(2).index_on_parent(), 2);
  EXPECT_EQ(column->get_child_index(nullptr), -1);
  EXPECT_EQ(column->ToString(), "column\n  b\n  c\n  a\n");
}

}  // namespace three_node_test
