// The campfire of the Old Mine drawn headless through its map sprite set, with the sample's
// campfire generator attached to the campfire event: embers show above the fire.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/xna_extensions.h"
#include "map/game_event.h"
#include "platform/image_io.h"
#include "render/particle_engine.h"
#include "render/particle_generator.h"
#include "render/particle_sprite.h"
#include "sample_map_fixture.h"

using platform::Color;

namespace {

// The campfire stands at (12, 12); the view starts 4 tiles left and 6 up of it.
constexpr int32_t kFireViewX = 4 * 32, kFireViewY = 6 * 32;
constexpr int32_t kFireX = 12 * 32 + 16 - kFireViewX, kFireBottom = 13 * 32 - kFireViewY;

Spriteset_Map* shown = nullptr;

class ParticleCampfireTest : public SampleMapTest {
 protected:
  void SetUp() override {
    SampleMapTest::SetUp();
    Particle_Engine::Reset();
    Particle_Engine::spriteset_source = [] { return shown; };
    particles_ = XnaExtensions::Content_Load_Binary_KR<RPG::Particle_Data>("data/Particles");
    generators_ = XnaExtensions::Content_Load_Binary_KR<RPG::Particle_Generator_Data>("data/ParticleGenerators");
  }
  void TearDown() override {
    Particle_Engine::Reset();
    shown = nullptr;
    SampleMapTest::TearDown();
  }

  // The event standing on the campfire's tile (its name may carry more than "Campfire").
  const Game_Event& Campfire() const {
    const std::vector<Game_Event*> here = Globals::game_map->events_xy(12, 12);
    EXPECT_FALSE(here.empty());
    return *here.front();
  }

  // One game update (particles first, as the frame loop runs them) and one drawn frame.
  void Frame() {
    Particle_Engine::update();
    DrawView(kFireViewX, kFireViewY);
  }

  // Pixels of the fire's tile and the two above it, a tile to either side.
  std::vector<Color> AboveTheFire() const {
    return view_target->GetData(platform::Rectangle(kFireX - 48, kFireBottom - 96, 96, 96));
  }

  std::vector<std::unique_ptr<RPG::Particle_Data>> particles_;
  std::vector<std::unique_ptr<RPG::Particle_Generator_Data>> generators_;
};

}  // namespace

TEST_F(ParticleCampfireTest, EmbersRiseAboveTheCampfire) {
  Show(kOldMine);
  shown = spriteset.get();
  ASSERT_FALSE(particles_.empty());
  ASSERT_FALSE(generators_.empty());
  RPG::Dist::Seed(5);
  const Game_Event& fire = Campfire();
  Frame();
  const std::vector<Color> before = AboveTheFire();

  Particle_Engine::attach(fire, *generators_[0], *particles_[0]);
  for (int i = 0; i < 90; ++i) Frame();
  ASSERT_FALSE(Particle_Engine::particles.empty());
  const Particle_Sprite& first = *Particle_Engine::particles.front();
  EXPECT_GT(first.z, 0);
  EXPECT_LT(first.map_pos.Y, 13 * 32) << "embers rise from the fire";

  // Warm pixels that were not there before: the embers are orange to yellow.
  const std::vector<Color> after = AboveTheFire();
  int embers = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    const Color a = after[i], b = before[i];
    if (a.R > b.R + 40 && a.R > a.B + 60) ++embers;
  }
  EXPECT_GE(embers, 20);
  if (embers < 20) view_target->SaveAsPng(::testing::TempDir() + "/campfire_particles.png");

  // A transfer restarts the engine: nothing of the fire is left.
  Particle_Engine::init_engine();
  Frame();
  EXPECT_TRUE(Particle_Engine::particles.empty());
  EXPECT_TRUE(Particle_Engine::generators.empty());
}

TEST_F(ParticleCampfireTest, AGeneratorFollowsItsCharacterIntoANewSpriteSet) {
  Show(kOldMine);
  shown = spriteset.get();
  const Game_Event& fire = Campfire();
  auto generator = Particle_Engine::attach(fire, *generators_[0], *particles_[0]);
  Frame();
  ASSERT_NE(generator->parent, nullptr);

  // The scene makes a new sprite set: the generator waits without one, then emits from the new
  // sprite of the same character.
  spriteset.reset();
  shown = nullptr;
  EXPECT_EQ(Particle_Engine::spriteset, nullptr);
  EXPECT_EQ(generator->parent, nullptr);
  const size_t count = Particle_Engine::particles.size();
  Particle_Engine::update();
  EXPECT_LE(Particle_Engine::particles.size(), count) << "no emission without a sprite";

  spriteset = std::make_unique<Spriteset_Map>();
  shown = spriteset.get();
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_NE(generator->parent, nullptr);
  EXPECT_EQ(generator->parent->x, fire.get_screen_x());
}
