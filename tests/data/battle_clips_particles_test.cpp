// The battle-clip registry (flattening, parameters, clips within themselves) and the draws of
// particle distributions.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>

#include "data/animations.h"
#include "data/dist.h"
#include "util/random.h"

namespace {

std::unique_ptr<RPG::AnimationEvent> Event(const std::string& name, float start_time) {
  auto event = std::make_unique<RPG::AnimationEvent>();
  event->name = name;
  event->start_time = start_time;
  return event;
}

std::unique_ptr<RPG::BattleClip> Clip(const std::string& name, std::vector<std::optional<std::string>> parts) {
  auto clip = std::make_unique<RPG::BattleClip>();
  clip->name = name;
  clip->parts = std::move(parts);
  return clip;
}

class BattleClips : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::unique_ptr<RPG::AnimationEvent>> events;
    // Three lookups are set up here: a name used twice, a null entry that has to be tolerated, and
    // plain events. Start times double as identity, so a test can tell which "swing" it got.
    events.push_back(Event("step", 0));
    events.push_back(Event("swing", 1));
    events.push_back(Event("swing", 2));  // replaces the one before
    events.push_back(nullptr);
    events.push_back(Event("bow", 3));
    std::vector<std::unique_ptr<RPG::BattleClip>> clips;
    clips.push_back(Clip("strike", {"swing", "bow"}));
    // The empty and the absent part add no event, and "strike" is a clip, so it is expanded in
    // place: "attack" becomes step, swing, bow.
    clips.push_back(Clip("attack", {"step", "", std::nullopt, "strike"}));
    // From here on the clips are faulty: one contains itself, two contain each other, and "broken"
    // names neither an event nor a clip. The registry must still accept them, since this set-up
    // runs before every test of the fixture; the error belongs to Parse.
    clips.push_back(Clip("loop", {"step", "loop"}));
    clips.push_back(Clip("ping", {"pong"}));
    clips.push_back(Clip("pong", {"step", "ping"}));
    clips.push_back(Clip("broken", {"step", "nowhere"}));
    RPG::Animations::init(events, clips);
  }
  // The registry is static, so it is emptied to keep these clips out of later tests.
  void TearDown() override { RPG::Animations::init({}, {}); }

  static std::vector<float> StartTimes(const std::vector<RPG::AnimationEvent>& events) {
    std::vector<float> times;
    for (const auto& event : events) times.push_back(event.start_time);
    return times;
  }
};

TEST_F(BattleClips, ClipFlattensToCopiesOfItsEventsInOrder) {
  const RPG::AnimatiOne animation = RPG::Animations::Parse("attack");
  // 0 is step, 2 is the second swing (the first, at 1, was replaced) and 3 is bow.
  EXPECT_EQ(StartTimes(animation.events), (std::vector<float>{0, 2, 3}));
  EXPECT_TRUE(animation.parameters.empty());
  // Copies: playing one changes nothing in the registry.
  RPG::AnimatiOne again = RPG::Animations::Parse("attack");
  again.events[0].started = true;
  EXPECT_FALSE(RPG::Animations::events().at("step").started);
}

TEST_F(BattleClips, ParseReadsTheParameterSuffix) {
  struct ParseCase {
    std::string text;
    std::vector<int32_t> parameters;
  };
  // Numbers are split at semicolons, and a minus sign or a leading space is accepted. The suffix
  // does not affect the events: "strike" gives swing and bow each time.
  for (const ParseCase& c : std::vector<ParseCase>{{"strike[3]", {3}},
                                                   {"strike[4;-1; 7]", {4, -1, 7}},
                                                   {"strike[]", {}},
                                                   {"strike", {}}}) {
    const RPG::AnimatiOne animation = RPG::Animations::Parse(c.text);
    EXPECT_EQ(animation.parameters, c.parameters) << c.text;
    EXPECT_EQ(animation.events.size(), 2u) << c.text;
  }
}

TEST_F(BattleClips, BadClipDataIsRefused) {
  // An empty pair of brackets is fine, but "[;]" is refused because the numbers around the
  // separator are empty. "loop" and "ping" must end in an error instead of recursing without end,
  // directly or through a second clip.
  for (const std::string text : {"unknown", "unknown[1]", "strike[1;x]", "strike[;]", "broken", "loop", "ping"}) {
    EXPECT_THROW(RPG::Animations::Parse(text), RPG::AnimationError) << text;
  }
}

TEST(Dist, SpreadZeroGivesTheMeanWithoutADraw) {
  RPG::Dist::Seed(42);
  EXPECT_EQ(RPG::Dist(3.5f, 0).generate(), 3.5f);
  EXPECT_EQ(RPG::Dist(3.5f, 0, RPG::Dist::Gaussian).generate(), 3.5f);
  // Had either zero-spread call above consumed a number, this draw would be the second of seed 42
  // and would not match the fresh generator's first.
  const float after = RPG::Dist(10, 2).generate();
  Random fresh(42);
  // The range starts at mean minus spread, 8, and is twice the spread wide, 4. The comparison is
  // exact, so the sum is done in double and narrowed to float once, at the end.
  EXPECT_EQ(after, static_cast<float>(8.0f + 2 * fresh.NextDouble() * 2));
}

TEST(Dist, UniformStaysInItsHalfOpenRange) {
  RPG::Dist::Seed(7);
  const RPG::Dist dist(10, 2);
  // Each starts at the opposite end of the range, so the first value drawn replaces it.
  float low = 12, high = 8;
  for (int i = 0; i < 5000; ++i) {
    const float value = dist.generate();
    ASSERT_GE(value, 8.0f);
    ASSERT_LT(value, 12.0f);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // Of 5000 even draws over a width of 4, about 12 fall within 0.01 of either end, and the fixed
  // seed makes the outcome repeatable.
  EXPECT_LT(low, 8.01f);
  EXPECT_GT(high, 11.99f);
}

TEST(Dist, GaussianIsBoxMullerOverTwoDraws) {
  RPG::Dist::Seed(11);
  const float value = RPG::Dist(1, 0.5f, RPG::Dist::Gaussian).generate();
  Random fresh(11);
  // The order matters: the first draw goes into the logarithm, the second into the sine.
  const double u1 = fresh.NextDouble();
  const double u2 = fresh.NextDouble();
  EXPECT_EQ(value, static_cast<float>(1 + std::sqrt(-2 * std::log(u1)) * std::sin(2 * std::numbers::pi * u2) * 0.5f));
}

TEST(Dist, GaussianFirstDrawOfZeroIsDrawnAgain) {
  // The logarithm of 0 is infinite, so both zeros are thrown away; 0.25 and 0.75 are then used,
  // giving about -1.67, and 0.5 is left over. The remaining size therefore proves how many draws
  // were made.
  std::deque<double> draws = {0.0, 0.0, 0.25, 0.75, 0.5};
  const auto next = [&draws] {
    const double value = draws.front();
    draws.pop_front();
    return value;
  };
  const float value = RPG::Dist(0, 1, RPG::Dist::Gaussian).generate(next);
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_EQ(value, static_cast<float>(std::sqrt(-2 * std::log(0.25)) * std::sin(2 * std::numbers::pi * 0.75)));
  EXPECT_EQ(draws.size(), 1u);
  // A uniform draw of 0 is a value like any other.
  draws = {0.0};
  // 8 + 0 * 4 is the lower bound itself, which the half-open range includes.
  EXPECT_EQ(RPG::Dist(10, 2).generate(next), 8.0f);
}

TEST(Dist, ToStringShowsTheRange) {
  EXPECT_EQ(RPG::Dist(0.34f, 0).ToString(), "0.34");
  EXPECT_EQ(RPG::Dist(10, 2).ToString(), "[8, 12)");
  EXPECT_EQ(RPG::Dist(1, 0.5f, RPG::Dist::Gaussian).ToString(), "1 ± 0.5");
}

}  // namespace
