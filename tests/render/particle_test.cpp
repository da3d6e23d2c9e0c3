// Particles: the rate accumulator, the order of the random draws, motion, fading and death, the
// top line, removal of generators by sprite and tag, and icon cells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "render/particle_engine.h"
#include "render/particle_generator.h"
#include "render/particle_sprite.h"
#include "sprite_fixture.h"
#include "util/random.h"

namespace {

constexpr int32_t kStarIcon = 17;

RPG::Particle_Data Record(float life, float opacity, float fade) {
  RPG::Particle_Data d;
  d.icon_index = kStarIcon;
  d.life = RPG::Dist(life, 0);
  d.opacity = RPG::Dist(opacity, 0);
  d.opacity_change = RPG::Dist(fade, 0);
  return d;
}

class ParticleTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Particle_Engine::Reset();
    Particle_Engine::init_engine();
    parent_.src_rect = {0, 0, 32, 48};
    parent_.x = 100;
    parent_.y = 80;
  }
  void TearDown() override {
    Particle_Engine::Reset();
    SpriteTest::TearDown();
  }

  // A still point generator on the parent that emits `rate` particles of `record` per update.
  std::shared_ptr<Point_Particle_Generator> Emitter(const RPG::Dist& rate, const RPG::Particle_Data& record) {
    auto g = std::make_shared<Point_Particle_Generator>(RPG::Dist(), RPG::Dist(), RPG::Dist(), RPG::Dist(), &parent_,
                                                        rate);
    g->addTemplate(&record);
    Particle_Engine::add_generator(g);
    return g;
  }

  // Particles emitted by each of n engine updates (the particles live long).
  std::vector<size_t> EmittedPerUpdate(int n) {
    std::vector<size_t> emitted;
    for (int i = 0; i < n; ++i) {
      const size_t before = Particle_Engine::particles.size();
      Particle_Engine::update();
      emitted.push_back(Particle_Engine::particles.size() - before);
    }
    return emitted;
  }

  Sprite parent_;
};

}  // namespace

TEST_F(ParticleTest, TheRateAccumulatesFractionsOfParticles) {
  const RPG::Particle_Data record = Record(1000, 255, 0);
  const struct {
    RPG::Dist rate;
    std::vector<size_t> emitted;
  } cases[] = {
      {RPG::Dist(0.34f, 0), {0, 0, 1, 0, 0, 1, 0, 0, 1}},  // 0.34, 0.68, 1.02 -> one, 0.02 left, ...
      {RPG::Dist(2.5f, 0), {2, 3, 2, 3}},
      {RPG::Dist(0, 0), {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Particle_Engine::clear();
    Emitter(c.rate, record);
    EXPECT_EQ(EmittedPerUpdate(int(c.emitted.size())), c.emitted) << c.rate.ToString();
  }

  // A rate that draws a negative value pushes the accumulator down and delays what follows.
  Particle_Engine::clear();
  auto g = Emitter(RPG::Dist(-1.5f, 0), record);
  Particle_Engine::update();
  g->rate = RPG::Dist(1, 0);
  EXPECT_EQ(EmittedPerUpdate(4), (std::vector<size_t>{0, 0, 1, 1}));
}

TEST_F(ParticleTest, DrawsComeInTheirFixedOrder) {
  RPG::Particle_Data record = Record(0, 0, 0);
  record.life = RPG::Dist(50, 10);
  record.acceleration_x = RPG::Dist(0.1f, 0.05f);
  record.acceleration_y = RPG::Dist(-0.2f, 0.05f);
  record.opacity = RPG::Dist(200, 20);
  record.opacity_change = RPG::Dist(-3, 1);
  record.floor_y = 12;
  record.int_a = 1;
  Point_Particle_Generator g(RPG::Dist(0, 0.5f), RPG::Dist(-0.5f, 0.25f), RPG::Dist(2, 1), RPG::Dist(1, 0.5f),
                             &parent_, RPG::Dist(1, 0));
  g.addTemplate(&record);
  RPG::Dist::Seed(77);
  g.update();
  ASSERT_EQ(Particle_Engine::particles.size(), 1u);
  const Particle_Sprite& p = *Particle_Engine::particles[0];

  // The same draws from a generator of the same seed: the particle's record first (life, x and y
  // acceleration, opacity, fade), then speed, angle, offset x, offset y.
  Random same(77);
  const auto uniform = [&same](float mean, float spread) {
    return static_cast<float>(mean - spread + 2 * same.NextDouble() * spread);
  };
  const float life = uniform(50, 10), ax = uniform(0.1f, 0.05f), ay = uniform(-0.2f, 0.05f);
  const float opacity = uniform(200, 20), fade = uniform(-3, 1);
  const float speed = uniform(2, 1), angle = uniform(1, 0.5f);
  const float offset_x = uniform(0, 0.5f), offset_y = uniform(-0.5f, 0.25f);
  EXPECT_FLOAT_EQ(p.life, life);
  EXPECT_FLOAT_EQ(p.acceleration.X, ax);
  EXPECT_FLOAT_EQ(p.acceleration.Y, ay);
  EXPECT_FLOAT_EQ(p.get_local_opacity(), opacity);
  EXPECT_EQ(p.get_opacity(), uint8_t(opacity));
  EXPECT_FLOAT_EQ(p.fade, fade);
  EXPECT_FLOAT_EQ(p.velocity.X, speed * std::cos(angle));
  EXPECT_FLOAT_EQ(p.velocity.Y, speed * std::sin(angle));
  // No sprite set yet: from map (0, 0) plus the offsets, which are shares of the parent's size.
  EXPECT_FLOAT_EQ(p.map_pos.X, offset_x * 32);
  EXPECT_FLOAT_EQ(p.map_pos.Y, offset_y * 48);
  EXPECT_EQ(p.z, Particle_Generator_Base::kLevelWithoutParent);
  EXPECT_EQ(p.blend_type, 1);
  EXPECT_EQ(p.min_y, 12);
}

TEST_F(ParticleTest, ParticlesDieWhenTheirLifeEndsOrTheyTurnTransparent) {
  const struct {
    float life, opacity, fade;
    int updates_alive;  // engine updates after which the particle is still listed
  } cases[] = {
      {1, 255, 0, 0},      // removed by the update that emitted it, never drawn
      {0.5f, 255, 0, 0},
      {3.5f, 255, 0, 3},   // ceil(L) - 1 drawn frames
      {4, 255, 0, 3},
      {100, 10, -10, 0},   // transparent after its first update, whatever its life
      {100, 60, -20, 2},   // 40, 20, then 0
  };
  for (const auto& c : cases) {
    Particle_Engine::clear();
    const RPG::Particle_Data record = Record(c.life, c.opacity, c.fade);
    auto g = Emitter(RPG::Dist(1, 0), record);
    Particle_Engine::update();
    Particle_Engine::remove_generator(&parent_);
    int alive = 0;
    while (!Particle_Engine::particles.empty() && alive < 200) {
      ++alive;
      Particle_Engine::update();
    }
    EXPECT_EQ(alive, c.updates_alive) << "life " << c.life << ", opacity " << c.opacity;
  }
}

TEST_F(ParticleTest, OpacityAbove255StaysOpaqueUntilItFallsBelow) {
  Particle_Sprite p(kStarIcon);
  p.life = 100;
  p.set_local_opacity(300);
  p.fade = -30;
  EXPECT_EQ(p.get_opacity(), 255);
  p.update();
  EXPECT_FLOAT_EQ(p.get_local_opacity(), 270);
  EXPECT_EQ(p.get_opacity(), 255);
  p.update();
  p.update();
  EXPECT_EQ(p.get_opacity(), 210);
  p.set_local_opacity(std::nanf(""));
  EXPECT_EQ(p.get_opacity(), 0);
}

TEST_F(ParticleTest, AParticleAboveItsTopLineIsDrawnOnTheLine) {
  Particle_Sprite p(kStarIcon);
  p.life = 100;
  p.map_pos = {40, 20};
  p.velocity = {1, -5};
  p.min_y = 10;
  const int expected_y[] = {15, 10, 10, 10};
  for (int y : expected_y) {
    p.update();
    EXPECT_EQ(p.y, y);
  }
  EXPECT_FLOAT_EQ(p.map_pos.Y, 0);
  p.velocity.Y = 12;
  p.update();
  EXPECT_EQ(p.y, 12);
  EXPECT_EQ(p.x, 45);
}

TEST_F(ParticleTest, GeneratorsAreRemovedBySpriteAndTag) {
  const RPG::Particle_Data record = Record(1000, 255, 0);
  Sprite other;
  other.src_rect = {0, 0, 32, 32};
  const auto tagged = [&](Sprite* s, int32_t tag) {
    auto g = std::make_shared<Point_Particle_Generator>(RPG::Dist(), RPG::Dist(), RPG::Dist(), RPG::Dist(), s,
                                                        RPG::Dist(1, 0));
    g->addTemplate(&record);
    g->tags.push_back(tag);
    Particle_Engine::add_generator(g);
    return g;
  };
  auto a5 = tagged(&parent_, 5), a6 = tagged(&parent_, 6), b5 = tagged(&other, 5);
  Particle_Engine::update();
  ASSERT_EQ(Particle_Engine::particles.size(), 3u);

  Particle_Engine::remove_generator(&parent_, 5);
  EXPECT_EQ(Particle_Engine::generators, (std::vector<std::shared_ptr<Particle_Generator_Base>>{a6, b5}));
  Particle_Engine::remove_generator(&other);
  EXPECT_EQ(Particle_Engine::generators, (std::vector<std::shared_ptr<Particle_Generator_Base>>{a6}));
  // Emitted particles live on; only the remaining generator adds more.
  Particle_Engine::update();
  EXPECT_EQ(Particle_Engine::particles.size(), 4u);
  // Removed generators were not disposed; a restart of the engine disposes the rest.
  EXPECT_EQ(a5->parent, &parent_);
  Particle_Engine::init_engine();
  EXPECT_TRUE(Particle_Engine::particles.empty());
  EXPECT_TRUE(Particle_Engine::generators.empty());
  EXPECT_EQ(a6->parent, nullptr);
  EXPECT_EQ(a6->particle_template, nullptr);
}

TEST_F(ParticleTest, OnlyPointGeneratorsAreBuiltFromData) {
  RPG::Particle_Generator_Data data;
  data.x_offset = RPG::Dist(0.5f, 0);
  data.rate = RPG::Dist(0.34f, 0);
  auto g = Particle_Generator_Base::from_data(data, &parent_);
  auto* point = dynamic_cast<Point_Particle_Generator*>(g.get());
  ASSERT_NE(point, nullptr);
  EXPECT_FLOAT_EQ(point->offset_x_dist.mean, 0.5f);
  EXPECT_FLOAT_EQ(point->rate.mean, 0.34f);
  EXPECT_EQ(point->particle_template, nullptr);
  data.kind = 1;
  EXPECT_THROW(Particle_Generator_Base::from_data(data, &parent_), std::invalid_argument);
}

TEST_F(ParticleTest, IconParticlesUseTheirIconSheetCell) {
  const struct {
    int32_t icon;
    platform::Rectangle cell;
  } cases[] = {{1030, {528, 0, 24, 24}}, {kStarIcon, {24, 24, 24, 24}}, {0, {0, 0, 24, 24}}};
  for (const auto& c : cases) {
    Particle_Sprite p(c.icon);
    EXPECT_EQ(p.src_rect, c.cell) << c.icon;
    EXPECT_FLOAT_EQ(p.origin.X, 12);
    EXPECT_FLOAT_EQ(p.origin.Y, 12);
  }
}
