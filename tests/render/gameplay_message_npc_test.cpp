// A speech balloon over the Old Mine's miner, drawn with the map: the sample's balloon skin and
// body font, following the miner's sprite.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "map/game_event.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/sprite_character.h"
#include "sample_map_fixture.h"

using platform::Color;

namespace {

constexpr int32_t kMinerId = 3;  // at (18, 6)

class GameplayMessageNpcTest : public SampleMapTest {
 protected:
  void SetUp() override {
    SampleMapTest::SetUp();
    font_ = RPG::Cache::Font("body");
  }
  void TearDown() override {
    font_.reset();
    SampleMapTest::TearDown();
  }

  // The map with the view 6 tiles right, then the messages over it.
  void Frame(std::initializer_list<GameplayMessage*> messages) {
    DrawView(6 * 32, 0);
    Globals::graphics->SetRenderTarget(view_target.get());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    for (GameplayMessage* m : messages) m->Draw(device(), font_.get());
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
  }

  std::shared_ptr<platform::SpriteFont> font_;
};

}  // namespace

TEST_F(GameplayMessageNpcTest, ABalloonShowsOverTheMiner) {
  Show(kOldMine);
  const Sprite_Character* miner = spriteset->get_sprite_for_event(Globals::game_map->events.at(kMinerId).get());
  ASSERT_NE(miner, nullptr);
  ASSERT_TRUE(font_);
  Frame({});
  GameplayMessage balloon("Careful down there!", 0, 2.0f, Color(0, 0, 139), const_cast<Sprite_Character*>(miner));
  const auto skin = RPG::Cache::System(GameplayMessage::kBalloonSkin);
  ASSERT_TRUE(skin);
  const auto placed = balloon.balloon_placement({272, 208}, skin->Height());
  const int x = int(placed.anchor.X);
  const std::vector<Color> before = view_target->GetData();
  balloon.Update(0.5f);
  Frame({&balloon});
  const std::vector<Color> after = view_target->GetData();
  const auto was = [&before](int px, int py) { return before[size_t(py * Globals::screen_width + px)]; };
  const auto is = [&after](int px, int py) { return after[size_t(py * Globals::screen_width + px)]; };
  // The box: mostly the light paper of the skin, crossed by the dark blue text.
  const auto size = font_->MeasureString(balloon.text);
  const int left = int(placed.anchor.X - size.X / 2), top = int(placed.anchor.Y - size.Y / 2);
  int paper = 0, ink = 0;
  for (int py = top; py < top + int(size.Y); ++py) {
    for (int px = left; px < left + int(size.X); ++px) {
      const Color c = is(px, py);
      if (c.R + c.G + c.B > 600) ++paper;
      if (c.B > c.R + 40) ++ink;
    }
  }
  const int area = int(size.X) * int(size.Y);
  EXPECT_GT(paper, area / 2);
  EXPECT_GT(ink, 20);
  // The tail hangs below the box at the anchor, and nothing beside it.
  const int box_bottom = int(placed.anchor.Y - size.Y / 2) + int(size.Y);
  EXPECT_NE(is(x, box_bottom + 10), was(x, box_bottom + 10)) << "the tail";
  EXPECT_EQ(is(x - 14, box_bottom + 20), was(x - 14, box_bottom + 20)) << "beside the tail";
}
