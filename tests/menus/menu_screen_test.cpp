// A node-tree scene in the running game, drawn headless at twice the virtual screen's size: where
// its columns stand and how high they are, split columns, the widgets' marks, and the rows chosen by
// keys and by taps, with pixel probes of what the columns draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/window_screen_fixture.h"
#include "app/globals.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"

namespace menu_screen_test {

using platform::Color;
using platform::Keys;

// A row of a given height that draws its text.
NodeDrawHandler TextRow(Scene_NewInterface& s, int32_t h) {
  return [&s, h](ThreeNode& node, std::optional<platform::Point> p) {
    if (p) s.smart_window->draw_text_now(p->X, p->Y, 200, 24, node.text);
    return p ? p->Y + h : h;
  };
}

class GalleryScene : public Scene_NewInterface {
 public:
  GalleryScene() { build(); }
  void PopulateThreeStructure() override {
    Scene_NewInterface::PopulateThreeStructure();
    const DrawHandler page = drawer(&Scene_NewInterface::h_drawNodeNameWithArrow);
    addNodeToCurrentAndBegin(std::string("Columns"), page);
    for (int32_t h : {24, 24, 24, 28}) addNodeToCurrent("row of " + std::to_string(h), TextRow(*this, h));
    setCurrentNodeToParent();
    addNodeToCurrentAndBegin(std::string("Long"), page);
    for (int i = 0; i < 21; ++i) addNodeToCurrent("long " + std::to_string(i), TextRow(*this, 24));
    setCurrentNodeToParent();
    addNodeToCurrentAndBegin(std::string("Fixed"), page).max_height = 200;
    for (int i = 0; i < 12; ++i) addNodeToCurrent("fixed " + std::to_string(i), TextRow(*this, 24));
    setCurrentNodeToParent();
    addNodeToCurrentAndBegin(std::string("Split"), page).children_below = true;
    addNodeToCurrentAndBegin(std::string("upper"), drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
    addNodeToCurrent(std::string("lower 0"), drawer(&Scene_NewInterface::h_drawNodeName));
    addNodeToCurrent(std::string("lower 1"), drawer(&Scene_NewInterface::h_drawNodeName));
    setCurrentNodeToParent();
    setCurrentNodeToParent();
    addNodeToCurrentAndBegin(std::string("Widgets"), page);
    toggle = static_cast<Node_Toggle*>(&addNodeToCurrent(
        std::make_unique<Node_Toggle>("Music", [this] { return music; }, [this](bool on) { music = on; })));
    slider = static_cast<Node_Slider*>(
        &addNodeToCurrent(std::make_unique<Node_Slider>("Volume", [](int32_t) {}, 0, 100, 10, 100)));
    addNodeToCurrent(std::make_unique<Node_Icon>(3, "Potion"));
    setCurrentNodeToParent();
  }
  ThreeNode& Page(int32_t i) const { return root->get_child(i); }
  // The rows drawn last frame in the column of `node`.
  std::vector<DrawnRow> RowsOf(const ThreeNode& node) const {
    std::vector<DrawnRow> rows;
    for (const DrawnRow& r : drawn_rows)
      if (r.column == &node) rows.push_back(r);
    return rows;
  }

  bool music = false;
  Node_Toggle* toggle = nullptr;
  Node_Slider* slider = nullptr;
};

class MenuScreenTest : public WindowScreenTest {
 protected:
  void TearDown() override {
    WindowScreenTest::TearDown();
    Scene_NewInterface::ReleaseShared();
  }
  GalleryScene& OpenGallery() {
    Boot("Desktop");
    EXPECT_TRUE(runner->Step());
    Globals::scene_stack_push(std::make_unique<GalleryScene>());
    auto& scene = static_cast<GalleryScene&>(*Globals::get_scene());
    runner->Step(40);
    return scene;
  }
  void Press(Keys key) {
    runner->Key(key, true);
    runner->Step();
    runner->Key(key, false);
    runner->Step(2);
  }
  // A tap in the middle of a row drawn last frame.
  void TapRow(const Scene_NewInterface::DrawnRow& row) {
    runner->Tap(2 * (row.rect.X + row.rect.Width / 2), 2 * (row.rect.Y + row.rect.Height / 2));
    runner->Step(2);
  }
  void Shot(const std::string& name) { runner->SaveFrame(::testing::TempDir() + "/menu_" + name + ".png"); }
  // The columns' gradient is blue; the screen behind them is not.
  static bool Blue(Color c) { return c.B > 90 && c.B > c.R + 40; }
};

TEST_F(MenuScreenTest, ColumnsAreCentredSizedAndSplit) {
  GalleryScene& s = OpenGallery();
  // The root column: five pages of 48 pixels, centred.
  const auto pages = s.RowsOf(*s.root);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(pages[0].rect.Y, (416 - 240 - 24) / 2 + 12);
  EXPECT_EQ(pages[0].rect.Height, 48);
  Shot("pages");

  // Into the 100-pixel column: it stands at 146 and is 124 high.
  Press(Keys::Right);
  ASSERT_EQ(s.current, &s.Page(0).get_child(0));
  const auto rows = s.RowsOf(s.Page(0));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].rect.Y, 146 + 12);
  const platform::Rectangle window = s.smart_window->get_current_rectangle();
  EXPECT_EQ(window.Y, 146);
  EXPECT_EQ(window.Height, 124);
  EXPECT_EQ(window.X + window.Width, 544) << "the last column ends at the right edge";
  EXPECT_TRUE(Blue(Virtual(window.X + 8, window.Y + 60))) << "inside the column";
  EXPECT_FALSE(Blue(Virtual(window.X + 8, window.Y - 8))) << "above it";
  Shot("columns");

  // Twenty-one rows: from the top, sixteen shown, 408 high.
  Press(Keys::Left);
  Press(Keys::Down);
  Press(Keys::Right);
  EXPECT_EQ(s.RowsOf(s.Page(1)).size(), 16u);
  EXPECT_EQ(s.RowsOf(s.Page(1))[0].rect.Y, 12);
  EXPECT_EQ(s.smart_window->get_current_rectangle().Height, 408);

  // A fixed height of 200: seven rows fit, the window is 200 high.
  Press(Keys::Left);
  Press(Keys::Down);
  Press(Keys::Right);
  EXPECT_EQ(s.RowsOf(s.Page(2)).size(), 7u);
  EXPECT_EQ(s.smart_window->get_current_rectangle().Height, 200);

  // A split column: the upper half at 4, the lower half below it at 208, in the same place.
  Press(Keys::Left);
  Press(Keys::Down);
  Press(Keys::Right);
  const auto upper = s.RowsOf(s.Page(3));
  const auto lower = s.RowsOf(s.Page(3).get_child(0));
  ASSERT_EQ(upper.size(), 1u);
  ASSERT_EQ(lower.size(), 2u);
  EXPECT_EQ(upper[0].rect.Y, 4 + 12);
  EXPECT_EQ(lower[0].rect.Y, 208 + 12);
  EXPECT_EQ(lower[0].rect.X, upper[0].rect.X);
  EXPECT_TRUE(Blue(Virtual(lower[0].rect.X + 8, 208 + 30)));
  Shot("split");
}

TEST_F(MenuScreenTest, TapsChooseRowsAndConfirmTheChosenOne) {
  GalleryScene& s = OpenGallery();
  const auto pages = s.RowsOf(*s.root);
  ASSERT_EQ(pages.size(), 5u);
  TapRow(pages[4]);
  EXPECT_EQ(s.current, &s.Page(4)) << "a tap on another row selects it";
  TapRow(s.RowsOf(*s.root)[4]);
  ASSERT_EQ(s.current, s.toggle) << "a tap on the chosen row confirms it: the page opens";

  // The toggle's mark changes where it is drawn when the toggle is confirmed by a tap.
  runner->Step(2);
  const auto widgets = s.RowsOf(s.Page(4));
  ASSERT_EQ(widgets.size(), 3u);
  const int mark_x = widgets[0].rect.X + 16 + Node_Toggle::kMarkOffset.X + 7;
  const int mark_y = widgets[0].rect.Y + Node_Toggle::kMarkOffset.Y + 8;
  const Color off = Virtual(mark_x, mark_y);
  Shot("toggle_off");
  TapRow(widgets[0]);
  EXPECT_TRUE(s.music);
  runner->Step(2);
  EXPECT_NE(Virtual(mark_x, mark_y), off) << "the mark changed";
  Shot("toggle_on");

  // Keys still work beside taps: down to the slider, right into it, the lower row takes 10.
  Press(Keys::Down);
  EXPECT_EQ(s.current, s.slider);
  Press(Keys::Right);
  Press(Keys::Down);
  Press(Keys::Enter);
  EXPECT_EQ(s.slider->current_value, 90);
}

}  // namespace menu_screen_test
