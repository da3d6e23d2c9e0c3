// Action clips played by battler sprites: how a clip is prepared, when its callbacks come, how the
// battler moves, turns, jumps and returns, and what it starts on its targets and the battle screen.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "battler_sprite_fixture.h"
#include "map/game_battle.h"
#include "render/moving_sprite.h"
#include "state/game_picture.h"
#include "state/game_screen.h"

using battler_sprite_fixture::BattlerSpriteTest;
using battler_sprite_fixture::Clip;
using battler_sprite_fixture::Event;
using RPG::EventType;
using RPG::RelativeTo;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::pair<float, float>> Times(const std::vector<RPG::AnimationEvent>& events) {
  std::vector<std::pair<float, float>> times;
  for (const auto& event : events) times.emplace_back(event.start_time, event.end_time);
  return times;
}

}  // namespace

TEST_F(BattlerSpriteTest, PreparingRebasesStartsAndFilesEvasionsBeforeTheBlow) {
  Sprite_BattleCharacter& hero = Add(party, 100, 200);
  hero.start_animation(Clip({Event(EventType::Move, 0, 0.5f),
                             // Starts when the first ends...
                             Event(EventType::Move, 0, 0.3f),
                             // ...0.2 s before the second ends, keeping its own 0.3 s.
                             Event(EventType::Move, -0.2f, 0.1f),
                             Event(EventType::DealDamage, 1.0f, 1.0f),
                             // Earlier than the evasion lead: its evasion comes at the clip's start.
                             Event(EventType::DealDamage, 0.2f, 0.2f)}),
                       {});
  const auto& events = hero.get_events();
  ASSERT_EQ(events.size(), 7u);
  const std::vector<std::pair<float, float>> expected{{0, 0.5f},    {0.5f, 0.8f}, {0.6f, 0.9f}, {1.0f, 1.0f},
                                                      {0.2f, 0.2f}, {0.75f, 0},   {0, 0}};
  const auto times = Times(events);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(times[i].first, expected[i].first, 1e-6) << "start of event " << i;
    EXPECT_NEAR(times[i].second, expected[i].second, 1e-6) << "end of event " << i;
  }
  EXPECT_EQ(events[5].event_type, EventType::StartEvade);
  EXPECT_EQ(events[6].event_type, EventType::StartEvade);
  EXPECT_FLOAT_EQ(hero.get_total_end(), 1.0f);
}

TEST_F(BattlerSpriteTest, TheTargetStartsToEvadeFifteenFramesBeforeTheBlowLands) {
  Sprite_BattleCharacter& hero = Add(party, 100, 200);
  std::vector<std::string> told;
  hero.deal_damage_callbacks.push_back(
      [&](Game_Battler*) { told.push_back("damage " + std::to_string(hero.get_frame_count())); });
  hero.deal_damage_callbacks.push_back([&](Game_Battler* battler) { EXPECT_EQ(battler, hero.get_battler()); });
  hero.start_evade_callback = [&](Game_Battler*) { told.push_back("evade " + std::to_string(hero.get_frame_count())); };
  const auto clip = Clip({Event(EventType::DealDamage, 0.2f, 0.2f), Event(EventType::DealDamage, 1.0f, 1.0f)});
  hero.start_animation(clip, {});
  Run(hero, 70);
  EXPECT_EQ(told, (std::vector<std::string>{"evade 1", "damage 13", "evade 46", "damage 61"}));
  EXPECT_FALSE(hero.get_animating());
  EXPECT_EQ(hero.get_frame_count(), 0);
}

TEST_F(BattlerSpriteTest, AMoveCoversItsDistanceInWholePixelsAndTheSidesMoveOppositeWays) {
  Sprite_BattleCharacter& hero = Add(party, 300, 200);
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  const auto clip = Clip({Event(EventType::Move, 0, 1.0f, RelativeTo::Self, RelativeTo::Self, {}, {100, 0, 0})});
  hero.start_animation(clip, {});
  foe.start_animation(clip, {});
  int last = foe.x;
  for (int frame = 2; frame <= 61; ++frame) {
    foe.update();
    hero.update();
    const int step = foe.x - last;
    EXPECT_TRUE(step == 1 || step == 2) << "frame " << frame << " moved " << step;
    last = foe.x;
  }
  // Up to the truncation of the last frame.
  EXPECT_NEAR(foe.x, 200, 1);
  EXPECT_NEAR(hero.x, 200, 1);
  const int stopped = foe.x;
  Run(foe, 5);
  EXPECT_EQ(foe.x, stopped);
  EXPECT_EQ(foe.y, 200);
}

TEST_F(BattlerSpriteTest, SlowTurnsDoNotTurnTheBattler) {
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  auto turn = [&](float degrees_per_second) {
    RPG::AnimationEvent move = Event(EventType::Move, 0, 1.0f, RelativeTo::Self, RelativeTo::Self);
    move.end_angle = degrees_per_second;
    foe.start_animation(Clip({move}), {});
    Run(foe, 10);
    const int angle = Moving_Sprite::WholeDegrees(foe.angle);
    Run(foe, 60);
    return angle;
  };
  EXPECT_EQ(turn(50), 0);
  EXPECT_EQ(turn(120), 20);
}

TEST_F(BattlerSpriteTest, AnAttackRunsToItsTargetAndComesHome) {
  Sprite_BattleCharacter& hero = Add(party, 100, 200);
  Sprite_BattleCharacter& foe = Add(troop, 400, 180);
  RPG::AnimationEvent record = Event(EventType::RecordPosition, 0, 0);
  record.position_slot = 0;
  RPG::AnimationEvent back = Event(EventType::Return, 0.7f, 1.0f);
  back.position_slot = 0;
  // Offsets point toward the battler's own side: the hero stops 40 px in front of its foe.
  hero.start_animation(Clip({record,
                             Event(EventType::Move, 0.1f, 0.5f, RelativeTo::Self, RelativeTo::Target, {},
                                   {40, 0, 0}),
                             back}),
                       {&foe});
  Run(hero, 18);  // frame 19: halfway
  EXPECT_NEAR(hero.x, 230, 2);
  EXPECT_NEAR(hero.y, 190, 1);
  Run(hero, 12);  // frame 31: there
  EXPECT_NEAR(hero.x, 360, 1);
  EXPECT_NEAR(hero.y, 180, 1);
  Run(hero, 19);  // frame 50: on the way back
  EXPECT_LT(hero.x, 350);
  EXPECT_GT(hero.x, 110);
  // Frame 62: home, on the very pixel it left (the last step used to go a pixel past it, and a
  // battler that hops at every turn crept away from its place).
  Run(hero, 12);
  EXPECT_EQ(hero.x, 100);
  EXPECT_EQ(hero.y, 200);
  EXPECT_FALSE(hero.get_animating());
}

// A turn's hop, up and down again by the same offset, ends where it began however many turns the
// battler takes: each move's last step used to go a pixel past its end, one pixel more a turn.
TEST_F(BattlerSpriteTest, AHopAtEveryTurnEndsOnThePlaceItBeganAt) {
  Sprite_BattleCharacter& hero = Add(party, 77, 235);
  const RPG::AnimationEvent rise = Event(EventType::Move, 0.05f, 0.2f, RelativeTo::Self, RelativeTo::Self, {}, {0, -20, 0});
  const RPG::AnimationEvent fall = Event(EventType::Move, 0.2f, 0.35f, RelativeTo::Self, RelativeTo::Self, {}, {0, 20, 0});
  for (int turn = 0; turn < 10; ++turn) {
    hero.start_animation(Clip({rise, fall}), {});
    for (int frame = 0; frame < 60 && hero.get_animating(); ++frame) hero.update();
    ASSERT_FALSE(hero.get_animating());
    EXPECT_EQ(hero.x, 77) << "turn " << turn;
    EXPECT_EQ(hero.y, 235) << "turn " << turn;
  }
}

TEST_F(BattlerSpriteTest, AnimationsOnTargetsStartThirtyUpdatesApart) {
  Sprite_BattleCharacter& hero = Add(party, 300, 200);
  std::vector<Sprite_BattleCharacter*> foes{&Add(troop, 100, 150), &Add(troop, 100, 200), &Add(troop, 100, 250)};
  RPG::AnimationEvent hit = Event(EventType::Animation, 0, 0, RelativeTo::Target);
  hit.index = -2;
  hero.start_animation(Clip({hit}), foes, 2);
  std::vector<int> started(foes.size(), 0);
  for (int update = 1; update <= 70; ++update) {
    for (size_t k = 0; k < foes.size(); ++k) {
      foes[k]->update();
      if (started[k] || !foes[k]->animation) continue;
      started[k] = update;
      EXPECT_EQ(foes[k]->animation, Globals::data_animations[1].get());
    }
  }
  EXPECT_EQ(started, (std::vector<int>{1, 31, 61}));
  // The clip lasts as long as the animation: four updates a frame and three more.
  EXPECT_NEAR(hero.get_total_end(), (4 * 4 + 3) / 60.0f, 1e-6);
}

TEST_F(BattlerSpriteTest, AClipStartedWhileOnePlaysIsIgnoredAndAFinishedClipPlaysAgain) {
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  std::vector<int> blows;
  foe.deal_damage_callbacks.push_back([&](Game_Battler*) { blows.push_back(foe.get_frame_count()); });
  const auto clip = Clip({Event(EventType::DealDamage, 0.1f, 0.1f)});
  foe.start_animation(clip, {});
  Run(foe, 3);
  foe.start_animation(Clip({Event(EventType::DealDamage, 0.01f, 0.01f)}), {});
  Run(foe, 10);
  EXPECT_EQ(blows, std::vector<int>{7});
  foe.start_animation(clip, {});
  Run(foe, 10);
  EXPECT_EQ(blows, (std::vector<int>{7, 7}));
}

TEST_F(BattlerSpriteTest, ExplosionWavesBecomeAnimationsAroundTheTargets) {
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  Sprite_BattleCharacter& hero = Add(party, 300, 150);
  Sprite_BattleCharacter& other = Add(party, 300, 250);
  struct Case {
    EventType kind;
    float start, end, to_x;
    size_t made;
  };
  // A ring growing to radius 200 holds int(200 x 6.28 / 200) + 1 = 7 animations, whichever way its
  // end was given; a line is 5 steps of 2.
  const Case cases[] = {{EventType::ExplosionLine, 0.5f, 1.5f, 200, 10},
                        {EventType::ExplosionRing, 0.5f, 1.5f, -200, 1 + 7},
                        {EventType::ExplosionRing, 0.5f, 1.5f, 200, 1 + 7},
                        {EventType::ExplosionLine, 0.5f, 0.5f, 200, 2},
                        {EventType::ExplosionRing, 0.5f, 0.5f, 200, 1},
                        {EventType::ExplosionRing, 0.5f, 0.4f, 200, 0}};
  for (const Case& c : cases) {
    RPG::AnimationEvent wave = Event(c.kind, c.start, c.end, RelativeTo::Absolute, RelativeTo::Absolute, {},
                                     {c.to_x, 0, 0});
    wave.index = 1;
    foe.start_animation(Clip({wave}), {&hero, &other});
    const auto& events = foe.get_events();
    ASSERT_EQ(events.size(), 1 + c.made) << int(c.kind);
    for (size_t i = 1; i < events.size(); ++i) {
      EXPECT_EQ(events[i].event_type, EventType::Animation);
      EXPECT_EQ(events[i].relative_from, RelativeTo::Absolute);
      EXPECT_EQ(events[i].from_offset, events[i].to_offset);
    }
    if (c.kind == EventType::ExplosionLine && c.made == 10) {
      // The targets are mirrored party members, so the wave's ends turn round: from their middle
      // (300, 200, 103) it sweeps 200 px toward the party's side, in two rows 39 px apart.
      EXPECT_EQ(events[1].from_offset, platform::Vector3(300, 161, 103));
      EXPECT_EQ(events[2].from_offset, platform::Vector3(300, 239, 103));
      EXPECT_EQ(events[9].from_offset, platform::Vector3(100, 161, 103));
      // The generated events last as long as their animation, from the wave's start plus t.
      EXPECT_FLOAT_EQ(events[9].start_time, 1.5f);
      EXPECT_NEAR(events[9].end_time, 1.5f + (4 * 2 + 3) / 60.0f, 1e-5);
    }
    Run(foe, 200);
  }
}

TEST_F(BattlerSpriteTest, WeaponEventsTakeWhatTheyLeaveOutFromTheWeaponEventBefore) {
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  RPG::AnimationEvent display = Event(EventType::WeaponDisplay, 0, 0.5f, RelativeTo::Self, RelativeTo::Self,
                                      {4, 0, 0}, {10, -6, 0});
  display.index = 1030;
  display.end_angle = 45;
  display.pair = {120, 80};
  RPG::AnimationEvent swing = Event(EventType::WeaponAttack, 0, 0.3f, RelativeTo::Self, RelativeTo::Self,
                                    {kNaN, 0, 0}, {kNaN, 0, 0});
  swing.start_angle = swing.end_angle = kNaN;
  swing.pair = {100, -1};
  RPG::AnimationEvent lone = Event(EventType::WeaponAttack, 0, 0.2f);
  lone.pair = {100, -1};
  foe.start_animation(Clip({display, Event(EventType::Shake, 0, 0.1f), swing}), {});
  const auto& events = foe.get_events();
  EXPECT_EQ(events[2].from_offset, platform::Vector3(10, -6, 0));
  EXPECT_EQ(events[2].to_offset, platform::Vector3(10, -6, 0));
  EXPECT_FLOAT_EQ(events[2].start_angle, 45);
  EXPECT_FLOAT_EQ(events[2].end_angle, 45);
  EXPECT_EQ(events[2].pair, (std::array<int32_t, 2>{120, 80}));
  // The icon is cut from the second block of the icon sheet, and hangs from the battler's hand.
  ASSERT_EQ(foe.get_carried().size(), 1u);
  const Moving_Sprite& icon = *foe.get_carried().front();
  EXPECT_EQ(icon.src_rect, platform::Rectangle(384 + 24 * 6, 0, 24, 24));
  EXPECT_EQ(icon.x, 100 - (4 - 8));
  EXPECT_EQ(icon.y, 200 - 16);
  EXPECT_TRUE(icon.get_mirror());
  Run(foe, 60);
  EXPECT_TRUE(foe.get_carried().empty());
  Run(foe, 60);
  foe.start_animation(Clip({lone}), {});
  EXPECT_EQ(foe.get_events()[0].pair, (std::array<int32_t, 2>{100, 100}));
}

TEST_F(BattlerSpriteTest, TheShadowOfAJumpRunsStraightToTheLandingPoint) {
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  // Up and over to (160, 180): the shadow slides along the ground line from (100, 200).
  foe.start_animation(Clip({Event(EventType::Jump, 0, 0),
                            Event(EventType::Move, 0.01f, 0.5f, RelativeTo::Absolute, RelativeTo::Absolute,
                                  {100, 200, 0}, {130, 150, 0}),
                            Event(EventType::Move, 0.5f, 1.0f, RelativeTo::Absolute, RelativeTo::Absolute,
                                  {130, 150, 0}, {160, 180, 0}),
                            Event(EventType::Jump, 1.0f, 1.0f)}),
                      {});
  Run(foe, 30);
  ASSERT_TRUE(foe.get_jumping());
  EXPECT_LT(foe.y, 180);
  const float along = (float(foe.x) - 100) / 60;
  EXPECT_NEAR(foe.get_shadow_point().Y, 200 - 20 * along, 1e-3);
  Run(foe, 40);
  EXPECT_FALSE(foe.get_jumping());
  EXPECT_EQ(foe.x, 160);
  EXPECT_FLOAT_EQ(foe.get_shadow_point().Y, 180);
  // A hop straight up keeps its shadow on the ground.
  foe.start_animation(Clip({Event(EventType::Jump, 0, 0),
                            Event(EventType::Move, 0.01f, 0.3f, RelativeTo::Self, RelativeTo::Self, {}, {0, -20, 0}),
                            Event(EventType::Move, 0.3f, 0.6f, RelativeTo::Self, RelativeTo::Self, {}, {0, 20, 0}),
                            Event(EventType::Jump, 0.6f, 0.6f)}),
                      {});
  Run(foe, 17);
  EXPECT_LT(foe.y, 175);
  EXPECT_FLOAT_EQ(foe.get_shadow_point().Y, 180);
}

TEST_F(BattlerSpriteTest, PicturesFadeInOnTheBattleScreenAndOutWhenTheirEventEnds) {
  Globals::game_battle = std::make_shared<Game_Battle>();
  Globals::game_battle->initialize();
  Globals::screen_width = 544;
  Globals::screen_height = 416;
  Sprite_BattleCharacter& foe = Add(troop, 100, 200);
  foe.set_picture(-1, platform::Point(10, -20));
  RPG::AnimationEvent picture = Event(EventType::Picture, 0, 0.5f);
  picture.index = -3;
  auto clip = Clip({picture});
  clip.parameters = {4};
  foe.start_animation(clip, {});
  const Game_Picture& shown = *Globals::game_battle->screen->pictures[4];
  EXPECT_EQ(shown.name, std::string(Sprite_BattleCharacter::kPicturePrefix) + "4");
  EXPECT_EQ(shown.x, 10 + 272);
  EXPECT_EQ(shown.y, -20 + 208);
  EXPECT_EQ(shown.opacity, 0);
  EXPECT_TRUE(shown.fade_in);
  Run(foe, 31);
  EXPECT_FALSE(shown.fade_in);
  EXPECT_TRUE(shown.fade_out);
  Globals::game_battle = nullptr;
}
