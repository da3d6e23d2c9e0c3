// Database animations played over a sprite: frames every four updates, cells cut from the two
// sheets at full or half size, mirroring, origins, opacity, blend types and screen flashes.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "data/animation.h"
#include "data/cache.h"
#include "map/game_map.h"
#include "render/sprite_base.h"
#include "sprite_fixture.h"
#include "state/game_screen.h"
#include "ui/scene_base.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;

namespace {

// One cell row: pattern, x, y, zoom, angle, mirror, opacity, blend.
using CellRow = std::array<int32_t, 8>;

// An animation of the sample's slash sheets whose frame f shows the given cells.
RPG::Animation MakeAnimation(const std::vector<std::vector<CellRow>>& frames) {
  RPG::Animation a;
  a.animation1_name = "anim_slash";
  a.animation2_name = "anim_heal";
  // The frame count comes from the list, so the duration the tests expect follows from the number
  // of frames they pass.
  a.frame_max = int32_t(frames.size());
  a.frames.resize(frames.size());
  for (size_t f = 0; f < frames.size(); ++f) {
    RPG::Table& cells = a.frames[f].cell_data;
    // The field is the table's first index and the cell its second. The width of 8 must match
    // CellRow, and the height is the number of cells this frame lists.
    cells = RPG::Table(8, int32_t(frames[f].size()));
    for (size_t i = 0; i < frames[f].size(); ++i)
      for (int32_t field = 0; field < 8; ++field) cells.set(field, int32_t(i), 0, frames[f][i][size_t(field)]);
  }
  return a;
}

// The angle a sprite reads back after being set to `degrees`.
int32_t ReadBack(int32_t degrees) {
  // Expected angles take the same way through the setter and getter as the real ones, so a
  // comparison holds whatever rounding or wrapping a sprite applies to its angle.
  Sprite s;
  s.set_angle(degrees);
  return s.get_angle();
}

// A scene of the given type, only to be the current scene.
class PlainScene : public Scene_Base {
 public:
  explicit PlainScene(int32_t type) : type_(type) {}
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return type_; }

 private:
  int32_t type_;
};

}  // namespace

class SpriteBaseTest : public SpriteTest {
 protected:
  // The cell size switch, the scroll source, the scene stack and the map are shared by the whole
  // process. They are put back here, before the base fixture's own teardown, or one test's
  // settings would reach the next.
  void TearDown() override {
    Sprite_Base::full_size_cells = false;
    Sprite_Base::spriteset_scroll = nullptr;
    Globals::clear_stack();
    Globals::game_map.reset();
    SpriteTest::TearDown();
  }
};

TEST_F(SpriteBaseTest, ThreeFramesShowFourUpdatesEachAndEndOnUpdateThirteen) {
  const RPG::Animation a = MakeAnimation({{{0, 0, 0, 50, 0, 0, 255, 0}},
                                          {{1, 0, 0, 50, 0, 0, 255, 0}},
                                          {{2, 0, 0, 50, 0, 0, 255, 0}}});
  Sprite_Base sprite;
  sprite.x = 96, sprite.y = 80;
  sprite.start_animation(&a);
  // Three frames of four updates make 12, and one more count is for the update that ends the
  // animation: 3 * 4 + 1 = 13.
  EXPECT_EQ(sprite.ani_duration, 13);
  const auto sheet = RPG::Cache::Animation("anim_slash", 0);
  ASSERT_TRUE(sheet);
  for (int update = 1; update <= 12; ++update) {
    sprite.update();
    // Updates 1 to 4 give frame 0, 5 to 8 frame 1 and 9 to 12 frame 2. The pattern equals the
    // frame number here, so it is also the sheet column.
    const int frame = (update - 1) / 4;
    // Half-size cells of 96 at zoom 2 x 50: drawn 96 wide about the cell's centre.
    DrawAlone(sprite);
    EXPECT_TRUE(Shows(*sheet, Rectangle(frame * 96, 0, 96, 96), Point(48, 32))) << "update " << update;
  }
  EXPECT_TRUE(sprite.get_isAnimation());
  sprite.update();
  EXPECT_FALSE(sprite.get_isAnimation());
  EXPECT_FALSE(sprite.ani_sprites.has_value());
  DrawAlone(sprite);
  // (96, 80) was the centre of the drawn cell, so a transparent pixel there shows that nothing of
  // the last frame remains.
  EXPECT_EQ(Pixel(96, 80), Color::Transparent());
}

TEST_F(SpriteBaseTest, PatternsChooseSheetCellAndSize) {
  // Patterns from 100 up are taken from the second sheet, less 100, and a sheet has five cells to
  // a row. So 104 is column 4 of row 0 on sheet two, and 27 is column 27 % 5 = 2 of row 27 / 5 = 5
  // on sheet one. A pattern of -1 hides its cell.
  const RPG::Animation a = MakeAnimation({{{104, 0, 0, 100, 0, 0, 255, 0}, {27, 0, 0, 100, 0, 0, 255, 0},
                                           {-1, 0, 0, 100, 0, 0, 255, 0}}});
  for (const bool full : {false, true}) {
    Sprite_Base::full_size_cells = full;
    Sprite_Base sprite;
    sprite.start_animation(&a);
    sprite.update();
    const auto& cells = *sprite.ani_sprites;
    // A running animation holds 15 cell sprites however few cells its frame lists, three in this
    // case.
    ASSERT_EQ(cells.size(), 15u);
    const int side = full ? 192 : 96;
    EXPECT_EQ(cells[0]->bitmap, sprite.ani_bitmap2);
    EXPECT_EQ(cells[0]->src_rect, Rectangle(4 * side, 0, side, side));
    EXPECT_EQ(cells[1]->bitmap, sprite.ani_bitmap1);
    EXPECT_EQ(cells[1]->src_rect, Rectangle(2 * side, 5 * side, side, side));
    EXPECT_EQ(cells[1]->origin, platform::Vector2(float(side / 2)));
    // A half-size cell is enlarged twice to cover the same area on screen: 96 at 200 percent is as
    // wide as 192 at 100.
    EXPECT_EQ(cells[1]->get_zoom_x(), full ? 100 : 200);
    EXPECT_FALSE(cells[2]->visible);
    // Cells beyond the frame's table stay hidden.
    EXPECT_FALSE(cells[3]->visible);
  }
}

TEST_F(SpriteBaseTest, CellPlacementMirroringOpacityAndLevels) {
  const RPG::Animation a = MakeAnimation({{{0, 10, 20, 100, 30, 1, 200, 0}, {1, -5, 0, 100, 200, 0, 255, 2}}});
  Sprite_Base sprite;
  sprite.x = 100, sprite.y = 60;
  sprite.set_opacity(128);
  sprite.start_animation(&a);
  sprite.update();
  const Sprite& cell = *(*sprite.ani_sprites)[0];
  EXPECT_EQ(Point(cell.x, cell.y), Point(110, 80));
  // The cell's angle is turned the other way round: 30 in the data is set as 360 - 30 = 330.
  EXPECT_EQ(cell.get_angle(), ReadBack(330));
  EXPECT_TRUE(cell.get_mirror());
  // The cell's opacity is scaled by the sprite's: 200 * 128 / 255 is 100.4, cut to 100.
  EXPECT_EQ(cell.get_opacity(), uint8_t(200 * 128 / 255.0));
  // Levels rise by one per cell, so a later cell of the frame lies in front of an earlier one.
  EXPECT_EQ(cell.z, 180);
  EXPECT_EQ((*sprite.ani_sprites)[1]->z, 181);

  Sprite_Base mirrored;
  mirrored.x = 100, mirrored.y = 60;
  // Mirroring negates a cell's x offset about the sprite and leaves y alone: 100 - 10 = 90 for the
  // first cell and 100 + 5 = 105 for the second. It also inverts each cell's mirror flag.
  mirrored.start_animation(&a, true);
  mirrored.update();
  const Sprite& first = *(*mirrored.ani_sprites)[0];
  const Sprite& second = *(*mirrored.ani_sprites)[1];
  EXPECT_EQ(Point(first.x, first.y), Point(90, 80));
  EXPECT_EQ(second.x, 105);
  // The angle read back: 180 - d below 180, else 360 - d.
  const int32_t d1 = ReadBack(330), d2 = ReadBack(160);
  // The two cells are chosen to fall on either side of 180, so that both branches of the angle
  // rule are covered. These checks fail if a change in the angle conversion moves one across.
  ASSERT_GE(d1, 180);
  ASSERT_LT(d2, 180);
  EXPECT_EQ(first.get_angle(), ReadBack(360 - d1));
  EXPECT_FALSE(first.get_mirror());
  EXPECT_EQ(second.get_angle(), ReadBack(180 - d2));
  EXPECT_TRUE(second.get_mirror());
}

TEST_F(SpriteBaseTest, OriginFollowsPositionAndScrollOrTheScreen) {
  RPG::Animation a = MakeAnimation({{{0, 0, 0, 100, 0, 0, 255, 0}}});
  Sprite_Base sprite;
  sprite.bitmap = Solid(32, 48, Color::White());
  sprite.origin = platform::Vector2(16, 48);
  sprite.x = 200, sprite.y = 100;
  Sprite_Base::spriteset_scroll = [] { return std::optional(Point(64, 32)); };
  struct Case {
    int32_t position;
    Point origin;
  };
  // The sprite's middle is x 200 - 16 + 16 = 200 and y 100 - 48 + 24 = 76, and the scroll makes it
  // (264, 108). Top and bottom lie half the height, 24, above and below that. The whole screen
  // case takes the middle of 544 x 416 and ignores the scroll.
  for (const Case c : {Case{RPG::Animation::Top, {264, 84}}, Case{RPG::Animation::Centre, {264, 108}},
                       Case{RPG::Animation::Bottom, {264, 132}}, Case{RPG::Animation::WholeScreen, {272, 208}}}) {
    a.position = c.position;
    sprite.start_animation(&a);
    EXPECT_EQ(Point(sprite.ani_ox, sprite.ani_oy), c.origin) << c.position;
  }
  // Cells are placed back on the screen, minus the scroll offset: at the middle of the sprite.
  a.position = RPG::Animation::Centre;
  sprite.start_animation(&a);
  sprite.update();
  EXPECT_EQ(Point((*sprite.ani_sprites)[0]->x, (*sprite.ani_sprites)[0]->y), Point(200, 76));
  // A screen animation in a viewport is centred on it; in battle it stays on the sprite.
  a.position = RPG::Animation::WholeScreen;
  sprite.initialize(Rectangle(0, 0, 100, 80));
  sprite.start_animation(&a);
  EXPECT_EQ(Point(sprite.ani_ox, sprite.ani_oy), Point(50, 40));
  // The viewport is still set, so this shows that battle takes precedence over it: the result is
  // the same (264, 108) as for the centre position.
  Globals::game_temp->set_in_battle(true);
  sprite.start_animation(&a);
  EXPECT_EQ(Point(sprite.ani_ox, sprite.ani_oy), Point(264, 108));
}

TEST_F(SpriteBaseTest, AdditiveCellsWaitOnTheMapAndOtherBlendsDrawOnlyInBattle) {
  const RPG::Animation a =
      MakeAnimation({{{0, 0, 0, 50, 0, 0, 255, 1}, {1, 0, 0, 50, 0, 0, 255, 2}, {2, 0, 0, 50, 0, 0, 255, 0}}});
  Sprite_Base sprite;
  sprite.x = 96, sprite.y = 80;
  sprite.start_animation(&a);
  sprite.update();
  const auto& cells = *sprite.ani_sprites;
  DrawAlone(sprite);
  // Drawing the sprite only puts its additive cell on this shared list, as a plain pointer that
  // does not own the cell.
  ASSERT_EQ(Globals::additive_sprites.size(), 1u);
  EXPECT_EQ(Globals::additive_sprites[0], cells[0].get());
  // Only the normal cell (pattern 2) shows.
  const auto sheet = RPG::Cache::Animation("anim_slash", 0);
  EXPECT_TRUE(Shows(*sheet, Rectangle(2 * 96, 0, 96, 96), Point(48, 32)));
  // Emptied so that the count at the end of the test covers the battle draw alone.
  Globals::additive_sprites.clear();

  // In battle, blend 2 draws too and blend 1 still waits.
  Globals::game_temp->set_in_battle(true);
  sprite.start_animation(&a);
  sprite.update();
  const long long before = SpritesDrawn();
  DrawAlone(sprite);
  // The two drawn are the cells with blend 2 and blend 0.
  EXPECT_EQ(SpritesDrawn() - before, 2);
  EXPECT_EQ(Globals::additive_sprites.size(), 1u);
}

TEST_F(SpriteBaseTest, HiddenAdditiveCellIsNotListedAndDroppedCellsLeaveTheList) {
  const RPG::Animation a = MakeAnimation({{{0, 0, 0, 50, 0, 0, 255, 1}}, {{-1, 0, 0, 50, 0, 0, 255, 1}}});
  Sprite_Base sprite;
  sprite.start_animation(&a);
  // Four updates stay within frame 0, where the additive cell is visible. The four after the first
  // draw lead into frame 1, whose pattern is -1.
  for (int i = 0; i < 4; ++i) sprite.update();
  DrawAlone(sprite);
  EXPECT_EQ(Globals::additive_sprites.size(), 1u);
  Globals::additive_sprites.clear();
  // The next frame hides the cell; it keeps its texture but is not drawn.
  for (int i = 0; i < 4; ++i) sprite.update();
  ASSERT_TRUE((*sprite.ani_sprites)[0]->bitmap);
  DrawAlone(sprite);
  EXPECT_TRUE(Globals::additive_sprites.empty());
  // Cells listed and then disposed with their animation leave the list.
  sprite.start_animation(&a);
  for (int i = 0; i < 4; ++i) sprite.update();
  DrawAlone(sprite);
  ASSERT_EQ(Globals::additive_sprites.size(), 1u);
  // The list holds bare pointers, so an entry that outlived its cell would dangle.
  sprite.dispose();
  EXPECT_TRUE(Globals::additive_sprites.empty());
}

TEST_F(SpriteBaseTest, NewAnimationDisposesTheRunningOnesCells) {
  const RPG::Animation a = MakeAnimation({{{0, 0, 0, 100, 0, 0, 255, 0}}, {{1, 0, 0, 100, 0, 0, 255, 0}}});
  Sprite_Base sprite;
  sprite.start_animation(&a);
  sprite.update();
  // Kept only to compare addresses. It owns nothing and must not be followed once the restart has
  // replaced the cells.
  Sprite* old_cell = (*sprite.ani_sprites)[0].get();
  EXPECT_TRUE(old_cell->bitmap);
  sprite.start_animation(&a);
  EXPECT_NE((*sprite.ani_sprites)[0].get(), old_cell);
  // The count starts afresh at 2 * 4 + 1 = 9, although one update of the first run had passed.
  EXPECT_EQ(sprite.ani_duration, 9);
  // Starting a null animation is the way to stop: the running one ends and its sheet is let go.
  sprite.start_animation(nullptr);
  EXPECT_FALSE(sprite.get_isAnimation());
  EXPECT_FALSE(sprite.ani_bitmap1);
}

TEST_F(SpriteBaseTest, ScreenFlashTimingDoublesOnTheMapScreen) {
  RPG::Animation a = MakeAnimation({{{0, 0, 0, 100, 0, 0, 255, 0}}, {{0, 0, 0, 100, 0, 0, 255, 0}}});
  a.timings.resize(1);
  // Timing frames count from 0, so this one belongs to the second frame, reached with the fifth
  // update.
  a.timings[0].frame = 1;
  a.timings[0].flash_scope = RPG::Timing::Screen;
  a.timings[0].flash_color = RPG::MyColor(255, 128, 0, 200);
  a.timings[0].flash_duration = 10;
  Globals::game_map = std::make_shared<Game_Map>();
  Globals::scene_stack_push(std::make_unique<PlainScene>(0));
  Sprite_Base sprite;
  sprite.initialize(Rectangle(0, 0, 544, 416));
  sprite.start_animation(&a);
  for (int i = 0; i < 4; ++i) sprite.update();
  EXPECT_EQ(Globals::game_map->screen->flash_duration, 0);
  for (int i = 0; i < 4; ++i) sprite.update();
  EXPECT_EQ(Globals::game_map->screen->flash_duration, 20);
  EXPECT_EQ(Globals::game_map->screen->flash_color.green, 128);
  // Without a viewport there is no screen flash.
  Globals::game_map->screen->flash_duration = 0;
  Sprite_Base plain;
  plain.start_animation(&a);
  for (int i = 0; i < 8; ++i) plain.update();
  EXPECT_EQ(Globals::game_map->screen->flash_duration, 0);
}

TEST_F(SpriteBaseTest, FlashFadesOncePerAnimationFrame) {
  // Both frames hide their cell, as only the advance of the frames matters here.
  const RPG::Animation a = MakeAnimation({{{-1, 0, 0, 100, 0, 0, 255, 0}}, {{-1, 0, 0, 100, 0, 0, 255, 0}}});
  Sprite_Base sprite;
  sprite.flash_color = Color(200, 100, 50, 250);
  sprite.flash_duration = 2;
  sprite.start_animation(&a);
  for (int i = 0; i < 4; ++i) sprite.update();
  EXPECT_EQ(sprite.flash_duration, 1);
  // Each step scales all four channels by (duration - 1) / duration. From 2 to 1 that is a half,
  // so 200 becomes 100 and alpha 250 becomes 125; from 1 to 0 it leaves nothing. A step on every
  // update would have ended the flash after two.
  EXPECT_EQ(sprite.flash_color, Color(100, 50, 25, 125));
  for (int i = 0; i < 4; ++i) sprite.update();
  EXPECT_EQ(sprite.flash_duration, 0);
  EXPECT_EQ(sprite.flash_color, Color(0, 0, 0, 0));
}
