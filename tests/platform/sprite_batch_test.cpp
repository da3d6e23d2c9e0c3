/*
 * Draws tiny textures through a sprite batch into an off-screen target and reads single pixels
 * back, so that rotation, source rectangles, sampling, sort order and batch transforms are each
 * checked against positions worked out by hand. A drawing test makes its target current, opens the
 * batch, draws, closes it and only then reads. The device belongs to the whole suite, so these
 * tests end by unbinding their target. The last two tests draw nothing that is read back: one
 * checks that misuse throws, the other that pixels survive a PNG file.
 */
#include <cstring>
#include <numbers>

#include "graphics_fixture.h"
#include "platform/image_io.h"

using namespace platform;

namespace {

const Color kRed = Color::Red();
const Color kGreen = Color::Lime();
const Color kBlue = Color::Blue();
const Color kYellow = Color::Yellow();
const Color kBlack = Color::Black();

// Point sampling keeps a drawn pixel equal to one texel instead of a mix of neighbours, and the
// identity matrix makes sprite positions plain target pixels, so probes can name both exactly.
void Begin(SpriteBatch& batch, SpriteSortMode sort = SpriteSortMode::Deferred,
           SamplerState sampler = SamplerState::PointClamp()) {
  batch.Begin(sort, BlendState::AlphaBlend(), sampler, DepthStencilState::None(), RasterizerState::CullNone(),
              Matrix::Identity());
}

}  // namespace

TEST_F(GraphicsTest, RotationOfAQuarterTurnAboutAnOrigin) {
  // Left half red, right half green.
  auto tex = MakeTexture(4, 2, {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen});
  // With the origin at (0, 0) the 4 x 2 texture turns about (16, 16) and covers x 14..16, y
  // 16..20. Its red half takes y 16..18, so (15, 17) is red and (15, 19) green, while (17, 17)
  // lies right of the pivot and stays black.
  struct Case {
    Vector2 origin;
    Point red, green, empty;
  };
  // A quarter turn maps the texture's x axis onto the screen's y axis: local (x, y) -> (-y, x).
  const Case cases[] = {
      {{0, 0}, {15, 17}, {15, 19}, {17, 17}},
      {{2, 1}, {16, 15}, {16, 17}, {18, 15}},  // about the centre: spans x 15..17, y 14..18
  };
  // A fresh black target for each case keeps the pixels of the case before from passing for this
  // one's.
  for (const Case& c : cases) {
    auto target = Target(32, 32, kBlack);
    SpriteBatch batch(device());
    Begin(batch);
    batch.Draw(*tex, Vector2(16, 16), std::nullopt, Color::White(), std::numbers::pi_v<float> / 2, c.origin, 1.0f,
               SpriteEffects_None, 0);
    // The batch has to be closed before any pixel is read, since a deferred batch holds its
    // sprites until End.
    batch.End();
    EXPECT_TRUE(Near(Pixel(*target, c.red.X, c.red.Y), kRed));
    EXPECT_TRUE(Near(Pixel(*target, c.green.X, c.green.Y), kGreen));
    EXPECT_TRUE(Near(Pixel(*target, c.empty.X, c.empty.Y), kBlack));
  }
  device().SetRenderTarget(nullptr);
}

TEST_F(GraphicsTest, SourceRectangleFlipAndScale) {
  // Quadrants: red, green / blue, yellow.
  auto tex = MakeTexture(2, 2, {kRed, kGreen, kBlue, kYellow});
  auto target = Target(16, 16, kBlack);
  SpriteBatch batch(device());
  Begin(batch);
  // The source is the single texel (1, 1), so all of the 8 x 8 destination must be yellow, up to
  // both corners probed below.
  batch.Draw(*tex, Rectangle(0, 0, 8, 8), Rectangle(1, 1, 1, 1), Color::White());  // yellow quadrant, stretched
  batch.Draw(*tex, Vector2(8, 0), Rectangle(0, 0, 2, 1), Color::White(), 0, Vector2(), Vector2(4, 4),
             FlipHorizontally, 0);                                                   // red|green flipped
  // The left column, red over blue, grows to 4 x 8 pixels at (8, 8). Flipped, blue takes y 8..11
  // and red y 12..15, which is what (9, 9) and (9, 14) probe.
  batch.Draw(*tex, Vector2(8, 8), Rectangle(0, 0, 1, 2), Color::White(), 0, Vector2(), 4.0f, FlipVertically, 0);
  batch.End();
  EXPECT_TRUE(Near(Pixel(*target, 0, 0), kYellow));
  EXPECT_TRUE(Near(Pixel(*target, 7, 7), kYellow));
  EXPECT_TRUE(Near(Pixel(*target, 9, 1), kGreen));
  EXPECT_TRUE(Near(Pixel(*target, 14, 1), kRed));
  EXPECT_TRUE(Near(Pixel(*target, 9, 9), kBlue));
  EXPECT_TRUE(Near(Pixel(*target, 9, 14), kRed));
  device().SetRenderTarget(nullptr);
}

// The source rectangle is 8 texels wide on a texture of 2, so texels 2..7 lie outside it and only
// the sampler's address mode decides their colour.
TEST_F(GraphicsTest, WrappingSamplerRepeatsAndClampingStretchesTheEdge) {
  auto tex = MakeTexture(2, 1, {kRed, kGreen});
  auto target = Target(8, 2, kBlack);
  SpriteBatch batch(device());
  Begin(batch, SpriteSortMode::Deferred, SamplerState::PointWrap());
  batch.Draw(*tex, Vector2(0, 0), Rectangle(0, 0, 8, 1), Color::White());
  batch.End();
  // The sampler is chosen in Begin, so the second mode needs a batch of its own. It draws to row
  // 1, leaving the wrapped row 0 to compare with.
  Begin(batch, SpriteSortMode::Deferred, SamplerState::PointClamp());
  batch.Draw(*tex, Vector2(0, 1), Rectangle(0, 0, 8, 1), Color::White());
  batch.End();
  for (int x = 0; x < 8; ++x) {
    EXPECT_TRUE(Near(Pixel(*target, x, 0), x % 2 == 0 ? kRed : kGreen)) << "wrap x=" << x;
    EXPECT_TRUE(Near(Pixel(*target, x, 1), x == 0 ? kRed : kGreen)) << "clamp x=" << x;
  }
  device().SetRenderTarget(nullptr);
}

// Two sprites cover the same 4 x 4 pixels, so the one drawn last hides the other and a single
// probe tells the order. BackToFront draws green (0.8) before red (0.2) and leaves red on top;
// FrontToBack does the reverse.
TEST_F(GraphicsTest, SortModesDecideWhichSpriteEndsOnTop) {
  struct Case {
    SpriteSortMode mode;
    Color on_top;
  };
  auto red = Solid(kRed);
  auto green = Solid(kGreen);
  // By texture, the textures come in an order of their own (where they happen to live, which the
  // tests before decide), each texture's sprites in the order drawn: the texture last in it is on top.
  const Color last_texture = red.get() < green.get() ? kGreen : kRed;
  // Red is drawn first at depth 0.2, green second at depth 0.8 (depth 0 is the front).
  const Case cases[] = {{SpriteSortMode::Deferred, kGreen},
                        {SpriteSortMode::Immediate, kGreen},
                        {SpriteSortMode::BackToFront, kRed},
                        {SpriteSortMode::FrontToBack, kGreen},
                        {SpriteSortMode::Texture, last_texture}};
  for (const Case& c : cases) {
    auto target = Target(4, 4, kBlack);
    SpriteBatch batch(device());
    Begin(batch, c.mode);
    batch.Draw(*red, Rectangle(0, 0, 4, 4), std::nullopt, Color::White(), 0, Vector2(), SpriteEffects_None, 0.2f);
    batch.Draw(*green, Rectangle(0, 0, 4, 4), std::nullopt, Color::White(), 0, Vector2(), SpriteEffects_None, 0.8f);
    batch.End();
    EXPECT_TRUE(Near(Pixel(*target, 1, 1), c.on_top)) << "mode " << int(c.mode);
  }
  device().SetRenderTarget(nullptr);
}

// The order of the matrix product matters: scaling comes first, then the move. The 2 x 2 square
// becomes 4 x 4 and lands on pixels 4..7. Moving first would put it on 8..11, and the probes at
// (4, 4) and (8, 8) would both fail.
TEST_F(GraphicsTest, TransformMatrixMovesAndScalesTheBatch) {
  auto red = Solid(kRed);
  auto target = Target(16, 16, kBlack);
  SpriteBatch batch(device());
  batch.Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend(), SamplerState::PointClamp(),
              DepthStencilState::None(), RasterizerState::CullNone(),
              Matrix::CreateScale(2, 2, 1) * Matrix::CreateTranslation(4, 4, 0));
  batch.Draw(*red, Rectangle(0, 0, 2, 2), Color::White());
  batch.End();
  EXPECT_TRUE(Near(Pixel(*target, 4, 4), kRed));
  EXPECT_TRUE(Near(Pixel(*target, 7, 7), kRed));
  EXPECT_TRUE(Near(Pixel(*target, 8, 8), kBlack));
  EXPECT_TRUE(Near(Pixel(*target, 3, 3), kBlack));
  device().SetRenderTarget(nullptr);
}

TEST_F(GraphicsTest, BatchRefusesMisuse) {
  auto red = Solid(kRed);
  SpriteBatch batch(device());
  EXPECT_THROW(batch.Draw(*red, Vector2(), Color::White()), std::logic_error);
  EXPECT_THROW(batch.End(), std::logic_error);
  batch.Begin();
  // The refused second Begin leaves the batch open, so the Draw below is judged on its texture and
  // not on a batch that is closed.
  EXPECT_THROW(batch.Begin(), std::logic_error);
  red->Dispose();
  // invalid_argument is itself a logic_error, so naming the narrower type tells a disposed texture
  // apart from a call out of order.
  EXPECT_THROW(batch.Draw(*red, Vector2(), Color::White()), std::invalid_argument);
  batch.End();
}

TEST_F(GraphicsTest, PngRoundTripKeepsEveryByte) {
  harness::TempDir dir;
  std::vector<Color> pixels;
  // The values stay within a byte (i = 11 gives 220, 178, 33, 231). Pixel 0 has green 255 at alpha
  // 0, so a step that multiplied colour by alpha, or dropped the colour of clear pixels, would
  // show up.
  for (int i = 0; i < 12; ++i) pixels.push_back(Color(uint8_t(i * 20), uint8_t(255 - i * 7), uint8_t(i * 3), uint8_t(i * 21)));
  auto tex = MakeTexture(4, 3, pixels);
  const std::string path = dir.path() + "/round.png";
  ASSERT_TRUE(tex->SaveAsPng(path));
  Image image;
  ASSERT_TRUE(LoadImageFile(path, image));
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 3);
  EXPECT_EQ(0, std::memcmp(image.rgba.data(), pixels.data(), image.rgba.size()));
  auto back = Texture2D::FromImage(device(), image, false);
  EXPECT_EQ(back->GetData(), pixels);
}
