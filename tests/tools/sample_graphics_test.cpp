#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/image_io.h"
#include "platform/math_types.h"
#include "samplegame/sample_graphics.h"
#include "samplegame/sprite_content.h"
#include "ui/scene_startup_base.h"

namespace {

using platform::Color;
using platform::Image;
using platform::Rectangle;

Color Pixel(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

int MaxAlpha(const Image& image, Rectangle r) {
  int alpha = 0;
  for (int y = r.Y; y < r.Bottom(); ++y) {
    for (int x = r.X; x < r.Right(); ++x) alpha = std::max<int>(alpha, Pixel(image, x, y).A);
  }
  return alpha;
}

bool SameContent(const Image& image, Rectangle a, Rectangle b) {
  for (int y = 0; y < a.Height; ++y) {
    for (int x = 0; x < a.Width; ++x) {
      if (!(Pixel(image, a.X + x, a.Y + y) == Pixel(image, b.X + x, b.Y + y))) return false;
    }
  }
  return true;
}

// The cell the windows draw for an icon index.
Rectangle IconCell(int index) {
  if (index < 1024) return {24 * (index % 16), 24 * (index / 16), 24, 24};
  return {384 + 24 * (index % 16), 24 * ((index - 1024) / 16), 24, 24};
}

class SampleGraphicsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("sample_graphics_" + std::to_string(getpid())));
    samplegame::WriteSampleGraphics(root_->string());
    const auto folder = *root_ / samplegame::kSystemGraphicsFolder;
    ASSERT_TRUE(platform::LoadImageFile((folder / samplegame::kWindowSkinFile).string(), skin_));
    ASSERT_TRUE(platform::LoadImageFile((folder / samplegame::kIconSheetFile).string(), icons_));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*root_);
    delete root_;
  }

  static inline std::filesystem::path* root_ = nullptr;
  static inline Image skin_;
  static inline Image icons_;
};

// The studio card the game opens on carries a mark inside its frame: a plain white plate read as an
// empty window.
TEST_F(SampleGraphicsTest, TheStudioCardIsMarkedInsideItsFrame) {
  Image card;
  ASSERT_TRUE(platform::LoadImageFile(
      (*root_ / samplegame::kSystemGraphicsFolder / (std::string(Scene_StartupBase::kStudioPicture) + ".png")).string(),
      card));
  ASSERT_GT(card.width, 40);
  ASSERT_GT(card.height, 24);
  int dark = 0;
  for (int y = 12; y < card.height - 12; ++y)
    for (int x = 12; x < card.width - 12; ++x) {
      const Color c = Pixel(card, x, y);
      dark += c.A > 200 && c.R + c.G + c.B < 300;
    }
  EXPECT_GT(dark, (card.width - 24) * (card.height - 24) / 10) << "the inside is blank";
}

TEST_F(SampleGraphicsTest, WindowSkinHoldsEveryPieceTheWindowsRead) {
  ASSERT_EQ(skin_.width, 128);
  ASSERT_EQ(skin_.height, 128);
  const struct {
    const char* piece;
    Rectangle source;
  } pieces[] = {
      {"frame top-left corner", {64, 0, 12, 12}},     {"frame bottom-right corner", {116, 52, 12, 12}},
      {"cursor centre", {70, 70, 20, 20}},            {"arrow up", {88, 16, 16, 8}},
      {"arrow down", {88, 40, 16, 8}},                {"right arrow", {103, 24, 8, 16}},
      {"extended arrow", {102, 24, 16, 16}},          {"tick mark", {20, 19, 13, 13}},
      {"toggle off", {33, 19, 14, 16}},               {"touch hint", {20, 0, 10, 16}},
      {"mouse hint", {32, 0, 10, 16}},                {"scrollbar top end", {0, 0, 9, 9}},
      {"scrollbar bottom end", {0, 27, 9, 9}},        {"scrollbar track", {0, 12, 9, 3}},
      {"scrollbar thumb top cap", {0, 18, 9, 3}},     {"scrollbar thumb body", {0, 21, 9, 3}},
      {"scrollbar thumb bottom cap", {0, 24, 9, 3}},  {"pause frame 0", {97, 65, 14, 14}},
      {"pause frame 3", {113, 81, 14, 14}},
  };
  for (const auto& p : pieces) EXPECT_GE(MaxAlpha(skin_, p.source), 64) << p.piece;
  // The frame's centre is not drawn, but the arrows there must not run into the frame's edges.
  EXPECT_EQ(MaxAlpha(skin_, {76, 12, 12, 40}), 0);
}

// The touch and mouse hints are drawn 3 pixels in from a window's left edge, over the frame's last
// line: a glyph that filled its cell's first columns ran into the frame and looked cut off.
TEST_F(SampleGraphicsTest, TouchHintsKeepClearOfTheFrameAndThePointerPointsAtItsRow) {
  for (const Rectangle cell : {Rectangle{20, 0, 10, 16}, Rectangle{32, 0, 10, 16}}) {
    SCOPED_TRACE(cell.X);
    EXPECT_EQ(MaxAlpha(skin_, {cell.X, cell.Y, 2, cell.Height}), 0);
  }
  // The finger reaches the cell's right side, towards the row's text.
  EXPECT_GE(MaxAlpha(skin_, {29, 4, 1, 3}), 128);
}

TEST_F(SampleGraphicsTest, WindowSkinSlicesThatAreStretchedDoNotChangeAlongTheStretch) {
  // Horizontal stretches: every column equals the first one.
  for (Rectangle r : {Rectangle{76, 0, 40, 12}, Rectangle{76, 52, 40, 12}, Rectangle{70, 64, 20, 32}}) {
    for (int x = r.X + 1; x < r.Right(); ++x) {
      EXPECT_TRUE(SameContent(skin_, {r.X, r.Y, 1, r.Height}, {x, r.Y, 1, r.Height})) << "column " << x;
    }
  }
  // Vertical stretches: frame and cursor sides, scrollbar track and thumb body.
  for (Rectangle r : {Rectangle{64, 12, 12, 40}, Rectangle{116, 12, 12, 40}, Rectangle{64, 70, 32, 20},
                      Rectangle{0, 12, 9, 3}, Rectangle{0, 21, 9, 3}}) {
    for (int y = r.Y + 1; y < r.Bottom(); ++y) {
      EXPECT_TRUE(SameContent(skin_, {r.X, r.Y, r.Width, 1}, {r.X, y, r.Width, 1})) << "row " << y;
    }
  }
}

TEST_F(SampleGraphicsTest, PauseSignHasFourDistinctFrames) {
  const Rectangle frames[] = {{97, 65, 14, 14}, {113, 65, 14, 14}, {97, 81, 14, 14}, {113, 81, 14, 14}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(SameContent(skin_, frames[i], frames[(i + 1) % 4])) << "frame " << i;
  }
}

TEST_F(SampleGraphicsTest, WindowSkinPaletteCellsHoldTheTextColours) {
  const struct {
    int index;
    Color colour;
  } cells[] = {{0, {255, 255, 255}}, {16, {132, 170, 255}}, {17, {255, 255, 64}}, {18, {255, 32, 32}},
               {19, {32, 32, 64}},   {22, {64, 128, 192}},  {31, {192, 128, 255}}};
  for (const auto& c : cells) {
    EXPECT_EQ(Pixel(skin_, 64 + 8 * (c.index % 8) + 4, 96 + 8 * (c.index / 8) + 4), c.colour) << c.index;
  }
}

TEST_F(SampleGraphicsTest, IconSheetDrawsTheIconsTheGameAsksForInsideTheirCells) {
  ASSERT_EQ(icons_.width, 768);
  ASSERT_EQ(icons_.height, 1536);
  // Resources, MP, lock, skill orb, flags, quest marks, no element, empty slot, elements.
  for (int index : {1, 30, 36, 41, 43, 48, 80, 112, 127, 239, 240, 609, 611, 989, 990, 1984, 1991, 2007}) {
    EXPECT_GE(MaxAlpha(icons_, IconCell(index)), 128) << "icon " << index;
  }
  // "No icon" and the neighbours of drawn icons stay empty: nothing spills out of a cell.
  for (int index : {0, 128, 143, 233, 241, 608, 610, 612, 988, 991, 1979, 2008}) {
    EXPECT_EQ(MaxAlpha(icons_, IconCell(index)), 0) << "icon " << index;
  }
}

}  // namespace

// The sky behind the field repeats in both directions: its opposite edges meet without a seam.
TEST(SampleSprites, SkyBackdropRepeatsWithoutASeam) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("sample_sprites_" + std::to_string(getpid()));
  samplegame::WriteSpritePictures(root.string());
  Image sky;
  ASSERT_TRUE(platform::LoadImageFile((root / "graphics/parallaxes/sky.png").string(), sky));
  std::filesystem::remove_all(root);
  const auto step = [](Color a, Color b) {
    return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
  };
  int worst_row = 0, worst_column = 0;
  for (int x = 0; x < sky.width; ++x) worst_row = std::max(worst_row, step(Pixel(sky, x, 0), Pixel(sky, x, sky.height - 1)));
  for (int y = 0; y < sky.height; ++y)
    worst_column = std::max(worst_column, step(Pixel(sky, 0, y), Pixel(sky, sky.width - 1, y)));
  EXPECT_LE(worst_row, 4) << "last row against the first";
  EXPECT_LE(worst_column, 4) << "last column against the first";
}
