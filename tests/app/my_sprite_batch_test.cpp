/*
 * Draws small solid textures through MySpriteBatch into a render target and reads pixels back to
 * see what was really painted. The batch has to tolerate calls out of order and textures that
 * cannot be drawn: such calls are skipped, and the draws around them still come out. Each test
 * therefore pairs a bad call with a good one and checks both the pixels and, where it matters, the
 * begun state.
 */
#include <gtest/gtest.h>

#include "app/graphic_states.h"
#include "app/my_sprite_batch.h"
#include "platform/graphics_fixture.h"

using platform::Color;
using platform::Rectangle;

namespace {

class MySpriteBatchTest : public GraphicsTest {};

TEST_F(MySpriteBatchTest, DrawingOutsideABatchIsSkippedAndTheNextBatchIsUnaffected) {
  MySpriteBatch batch(device());
  auto red = Solid(Color::Red());
  auto target = Target(4, 4, Color::Black());
  batch.Draw(red.get(), Rectangle(0, 0, 4, 4), Color::White());
  batch.DrawString(nullptr, "text", platform::Vector2(), Color::White());
  batch.End();
  batch.Begin();
  batch.Draw(red.get(), Rectangle(0, 0, 2, 2), Color::White());
  batch.End();
  EXPECT_EQ(Pixel(*target, 0, 0), Color::Red());
  EXPECT_EQ(Pixel(*target, 3, 3), Color::Black());
}

TEST_F(MySpriteBatchTest, MissingAndDisposedTexturesAreSkippedWhileTheOthersDraw) {
  MySpriteBatch batch(device());
  auto disposed = Solid(Color::Red());
  disposed->Dispose();
  auto green = Solid(Color::Lime());
  auto target = Target(4, 4, Color::Black());
  batch.Begin();
  batch.Draw(nullptr, Rectangle(0, 0, 4, 4), Color::White());
  batch.Draw(disposed.get(), Rectangle(0, 0, 4, 4), Color::White());
  batch.Draw(green.get(), Rectangle(2, 2, 2, 2), Color::White());
  batch.End();
  EXPECT_FALSE(MySpriteBatch::checkTexture(disposed.get()));
  EXPECT_EQ(Pixel(*target, 0, 0), Color::Black());
  EXPECT_EQ(Pixel(*target, 3, 3), Color::Lime());
}

TEST_F(MySpriteBatchTest, ASecondBeginIsIgnoredAndOneEndClosesTheBatch) {
  MySpriteBatch batch(device());
  auto grey = Solid(Color(100, 100, 100, 255));
  auto target = Target(2, 2, Color(50, 50, 50, 255));
  batch.Begin(platform::SpriteSortMode::Deferred, GraphicStates::Add);
  // Were this second Begin obeyed, the opaque blend would leave the texture's 100. Under the first
  // one's additive blend the result is 50 + 100 = 150.
  batch.Begin(platform::SpriteSortMode::Deferred, platform::BlendState::Opaque());
  EXPECT_TRUE(batch.drawing());
  batch.Draw(grey.get(), Rectangle(0, 0, 2, 2), Color::White());
  batch.End();
  EXPECT_FALSE(batch.drawing());
  EXPECT_FALSE(batch.IsBegun());
  batch.End();
  // The first Begin's additive blend stayed in force.
  EXPECT_TRUE(Near(Pixel(*target, 1, 1), Color(150, 150, 150, 255)));
}

}  // namespace
