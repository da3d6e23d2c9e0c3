/*
 * Draws into a small off-screen target and reads single pixels back to check blending, tinting and
 * triangle filling. The target starts out filled with a known colour, which acts as the blend
 * destination. Each test ends by unbinding the target, so the device does not keep drawing into
 * one that is about to go out of scope.
 */
#include "graphics_fixture.h"

using namespace platform;

namespace {

struct BlendCase {
  const char* name;
  BlendState state;
  Color destination;
  Color source;
  Color expected;
};

// One set of factors and one function serve both colour and alpha; the case that treats them
// differently spells out all six values.
BlendState Same(Blend s, Blend d, BlendFunction f) { return BlendState::Make(s, d, f); }

}  // namespace

TEST_F(GraphicsTest, BlendStatesCombineSourceAndDestinationExactly) {
  // Each channel is source times its factor, combined with destination times its factor.
  // Premultiplied alpha: blue is 255 * (1 - 128/255) = 127 and red stays 128. Reverse subtract is
  // destination minus source: 200 - 50 = 150. Multiply: 200 * 128/255 is about 100.
  const BlendCase cases[] = {
      {"alpha (premultiplied)", BlendState::AlphaBlend(), {0, 0, 255, 255}, {128, 0, 0, 128}, {128, 0, 127, 255}},
      {"opaque", BlendState::Opaque(), {0, 0, 255, 255}, {128, 0, 0, 128}, {128, 0, 0, 128}},
      {"additive", BlendState::Additive(), {100, 0, 0, 255}, {100, 50, 0, 255}, {200, 50, 0, 255}},
      {"one one maximum", Same(Blend::One, Blend::One, BlendFunction::Max), {100, 200, 50, 255}, {150, 100, 60, 200},
       {150, 200, 60, 255}},
      {"one one minimum", Same(Blend::One, Blend::One, BlendFunction::Min), {100, 200, 50, 255}, {150, 100, 60, 200},
       {100, 100, 50, 200}},
      {"one one reverse subtract", Same(Blend::One, Blend::One, BlendFunction::ReverseSubtract),
       {200, 200, 200, 255}, {50, 100, 150, 55}, {150, 100, 50, 200}},
      {"add colour, reverse subtract alpha",
       {Blend::One, Blend::One, BlendFunction::Add, Blend::One, Blend::One, BlendFunction::ReverseSubtract},
       {100, 100, 100, 255}, {50, 50, 50, 55}, {150, 150, 150, 200}},
      {"zero source-colour multiply", Same(Blend::Zero, Blend::SourceColor, BlendFunction::Add),
       {200, 100, 50, 255}, {128, 255, 0, 255}, {100, 100, 0, 255}},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = Target(4, 4, c.destination);
    auto white = Solid(Color::White());
    SpriteBatch batch(device());
    batch.Begin(SpriteSortMode::Deferred, c.state);
    // The source colour reaches the blender as the tint of a white texture.
    batch.Draw(*white, Rectangle(0, 0, 4, 4), c.source);
    // Deferred mode holds the draws back until End, so the pixel can be read only after it.
    batch.End();
    EXPECT_TRUE(Near(Pixel(*target, 1, 1), c.expected));
    device().SetRenderTarget(nullptr);
  }
}

TEST_F(GraphicsTest, TintMultipliesTextureColour) {
  auto target = Target(4, 4, Color::Black());
  auto cyan = Solid(Color(0, 255, 255, 255));
  SpriteBatch batch(device());
  batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque());
  batch.Draw(*cyan, Rectangle(0, 0, 4, 4), Color(255, 128, 255, 255));
  batch.End();
  EXPECT_TRUE(Near(Pixel(*target, 2, 2), Color(0, 128, 255, 255)));
  device().SetRenderTarget(nullptr);
}

TEST_F(GraphicsTest, ColouredTrianglesFillTheirArea) {
  auto target = Target(16, 16, Color::Black());
  const VertexPositionColor vertices[] = {
      {{0, 0, 0}, Color::Red()}, {{16, 0, 0}, Color::Red()}, {{0, 16, 0}, Color::Red()}};
  device().SetBlendState(BlendState::Opaque());
  device().DrawUserPrimitives(PrimitiveType::TriangleList, vertices, 3, device().PixelProjection(), Color::White());
  // The slanted edge runs along x + y = 16. Pixel (2, 2) lies well inside it and (14, 14) well
  // outside, so edge rounding cannot affect either.
  EXPECT_TRUE(Near(Pixel(*target, 2, 2), Color::Red()));
  EXPECT_TRUE(Near(Pixel(*target, 14, 14), Color::Black()));
  device().SetRenderTarget(nullptr);
}
