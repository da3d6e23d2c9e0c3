// The battle stage: which battle map a battle is fought in front of, where everyone stands, how
// the target pointers move, where summons go, what an action's result shows, and that nothing
// the stage shows draws from the rules' generator.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "app/graphics_management.h"
#include "app/vocab.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "battle/game_battle_log.h"
#include "battle/game_enemy.h"
#include "battle/game_summon.h"
#include "battle_stage_fixture.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/cache.h"
#include "data/enemy.h"
#include "map/game_battle.h"
#include "render/gameplay_message.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "util/random.h"

using battle_stage_test::BattleStageTest;
using platform::Point;

TEST(BattleStageChoices, TheBattleMapComesFromTheVariableOrTheTerrainUnderThePlayer) {
  struct Case {
    int32_t variable;
    std::array<int32_t, 3> kinds;  // layers 2, 1, 0
    std::vector<int32_t> offered;
  };
  const Case cases[] = {{5, {16, 16, 16}, {5}},
                        {0, {-1, 16, 17}, {117, 118}},
                        {0, {-1, 99, 17}, {129, 130}},
                        {0, {-1, -1, -1}, {132}},
                        {0, {7, 99, -1}, {132}}};
  Random random(3);
  for (const Case& c : cases) {
    for (int draw = 0; draw < 8; ++draw) {
      const int32_t id = Spriteset_Battle::choose_battleback(c.variable, c.kinds, random);
      EXPECT_NE(std::find(c.offered.begin(), c.offered.end(), id), c.offered.end()) << c.variable << " gave " << id;
    }
  }
}

TEST(BattleStageChoices, ALargeBattleMapIsViewedFromItsMiddle) {
  const Point area(544, 416);
  EXPECT_EQ(Spriteset_Battle::battleback_display(Point(17, 13), area), Point(0, 0));
  EXPECT_EQ(Spriteset_Battle::battleback_display(Point(18, 14), area), Point(0, 128));
  EXPECT_EQ(Spriteset_Battle::battleback_display(Point(40, 30), area), Point(11 * 256, 17 * 128));
  EXPECT_EQ(Spriteset_Battle::battleback_display(std::nullopt, area), Point(0, 0));
}

TEST(BattleStageChoices, ThePartyStandsInRowsOfFourFromTheLeft) {
  std::array<int32_t, 10> offsets{};
  offsets[0] = 8;
  offsets[5] = -12;
  const Point stage(10, 20);
  // Four in one column, from y = 160 down in steps of 30, 6 further back each.
  const auto four = Spriteset_Battle::party_places({1, 1, 1, 0}, offsets, stage);
  EXPECT_EQ(four, (std::vector<Point>{{10 + 72 + 24 + 8, 180}, {10 + 66 + 24, 210}, {10 + 60 + 24, 240},
                                      {10 + 54, 270}}));
  // Three start lower.
  EXPECT_EQ(Spriteset_Battle::party_places({0, 0, 0}, {}, Point())[0], Point(72, 175));
  // Six: base x 84, offsets quartered, the first row 6 up, the second 40 to the left and 6 down.
  const auto six = Spriteset_Battle::party_places({0, 0, 0, 0, 0, 0}, offsets, Point());
  EXPECT_EQ(six[0], Point(84 + 8 + 2, 154));
  EXPECT_EQ(six[4], Point(44 + 8, 160 + 2 * 15 + 6));
  EXPECT_EQ(six[5], Point(38 + 8 - 3, 160 + 2 * 15 + 6 + 30));
}

TEST_F(BattleStageTest, TheTroopIsCentredOnTheStageAndThePartyFacesIt) {
  Spriteset_Battle& stage_ref = Fight(2);
  const auto& enemies = stage_ref.get_enemy_sprites();
  ASSERT_EQ(enemies.size(), 3u);
  double x = 0, y = 0;
  for (const auto& sprite : enemies) {
    x += sprite->x;
    y += sprite->y;
    EXPECT_EQ(sprite->z, Spriteset_Battle::kBattlerLevel);
    EXPECT_FALSE(sprite->get_mirror());
    EXPECT_EQ(sprite->get_saved_position(0), platform::Vector3(float(sprite->x), float(sprite->y), 103));
  }
  EXPECT_NEAR(x / 3, 444, 1);
  EXPECT_NEAR(y / 3, 208, 1);
  // The troop's spacing is kept, up to the pixel: 60 px between the first two bats.
  EXPECT_NEAR(enemies[1]->x - enemies[0]->x, 60, 1);
  const auto& actors = stage_ref.get_actor_sprites();
  ASSERT_EQ(actors.size(), Globals::game_party->get_actor_members().size());
  for (const auto& sprite : actors) EXPECT_TRUE(sprite->get_mirror());
  const auto leftmost = std::min_element(actors.begin(), actors.end(),
                                         [](const auto& a, const auto& b) { return a->x < b->x; });
  EXPECT_EQ(stage_ref.get_leftmost_actor_x(), (*leftmost)->x);
  EXPECT_EQ(Globals::game_battle->get_map_id(), battle_stage_test::kBattlefield);
}

TEST_F(BattleStageTest, PointersJumpToANewTargetGlideBetweenTargetsAndLeaveAtOnce) {
  Spriteset_Battle& stage_ref = Fight(2);
  stage_ref.pointer_shown = true;
  Game_Battler* first = Globals::game_troop->member(0);
  Game_Battler* last = Globals::game_troop->member(2);
  std::vector<Game_Battler*> targets{first};
  stage_ref.update(nullptr, &targets);
  const Sprite& pointer = *stage_ref.get_pointers()[0];
  // Bats name where their pointer goes: 56 px above their feet, over the flying bat's head.
  EXPECT_EQ(first->sprite->get_pointer_offset(), Point(0, -56));
  EXPECT_EQ(Point(pointer.x, pointer.y), Point(first->sprite->x - 16, first->sprite->y - 16 - 56));
  EXPECT_TRUE(pointer.get_mirror());
  targets = {last};
  int previous = pointer.x;
  for (int i = 0; i < 20; ++i) {
    stage_ref.update(nullptr, &targets);
    EXPECT_LE(std::abs(pointer.x - previous), 20);
    previous = pointer.x;
  }
  EXPECT_NEAR(pointer.x, last->sprite->x - 16, 2);
  // The second pointer has no target: it stays off the screen.
  EXPECT_EQ(stage_ref.get_pointers()[1]->x, Spriteset_Battle::kOffScreen);
  stage_ref.pointer_shown = false;
  stage_ref.update(nullptr, nullptr);
  EXPECT_EQ(pointer.x, Spriteset_Battle::kOffScreen);
}

// Three bats side by side: the rightmost is drawn whole, its right wing inside the screen.
TEST_F(BattleStageTest, TheRightmostBatStandsWhollyOnTheStage) {
  Spriteset_Battle& stage_ref = Fight(2);
  stage_ref.update(nullptr, nullptr);
  const auto& enemies = stage_ref.get_enemy_sprites();
  ASSERT_EQ(enemies.size(), 3u);
  const Sprite_BattleCharacter& right =
      **std::max_element(enemies.begin(), enemies.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
  EXPECT_LE(right.x + right.get_width() / 2, kWidth);
  // Its right half is drawn: the pixels there change when the bats are hidden.
  DrawStage();
  std::vector<platform::Color> shown;
  const int top = right.y - right.get_height(), left = right.x + 2, width = std::min(right.get_width() / 2 - 2, kWidth - left);
  for (int y = top; y < right.y; ++y)
    for (int x = left; x < left + width; ++x) shown.push_back(Pixel(x, y));
  for (const auto& sprite : enemies) sprite->visible = false;
  DrawStage();
  int changed = 0;
  size_t at = 0;
  for (int y = top; y < right.y; ++y)
    for (int x = left; x < left + width; ++x, ++at) {
      const platform::Color c = Pixel(x, y), s = shown[at];
      changed += std::abs(c.R - s.R) + std::abs(c.G - s.G) + std::abs(c.B - s.B) > 60;
    }
  EXPECT_GT(changed, 40);
}

// On each hero's turn the pointer is turned to point left at him from the foes' side, beside his
// body, clear of the middle of every other hero's cell (the heroes stand half behind each other).
// In this fight the middle hero stands further back than both neighbours: the gap beside her is
// narrow, and the pointer there is smaller instead of further out.
TEST_F(BattleStageTest, TheTurnPointerPointsAtTheActiveHeroFromBesideHim) {
  Spriteset_Battle& stage_ref = Fight(1);
  stage_ref.pointer_shown = true;
  const auto& figures = stage_ref.get_actor_sprites();
  ASSERT_GE(figures.size(), 3u);
  for (Game_Actor* hero : Globals::game_party->get_actor_members()) {
    SCOPED_TRACE(hero->get_name());
    for (int i = 0; i < 40; ++i) stage_ref.update(hero, nullptr);
    const Sprite& pointer = *stage_ref.get_pointers()[0];
    const Sprite_BattleCharacter& figure = *hero->sprite;
    EXPECT_EQ(pointer.get_angle(), 90) << "a quarter turn clockwise: the arrow points left";
    // Turned about its place (and smaller where the heroes leave a narrow gap), the picture covers
    // this box.
    const int side = int(32 * pointer.get_zoom_x() / 100);
    EXPECT_GE(side, 16);
    const platform::Rectangle box(pointer.x + 16 - side, pointer.y + 16, side, side);
    EXPECT_GE(box.X, figure.x + figure.get_width() / 4) << "right of the figure";
    EXPECT_LE(box.X, figure.x + figure.get_width() / 4 + 12) << "and close to it";
    const int middle = box.Y + box.Height / 2;
    EXPECT_GT(middle, figure.y - figure.get_height() + 8) << "below the head";
    EXPECT_LT(middle, figure.y - 8) << "above the feet";
    for (const auto& other : figures) {
      if (other.get() == &figure) continue;
      const platform::Rectangle body(other->x - other->get_width() / 4, other->y - other->get_height() + 6,
                                     other->get_width() / 2, other->get_height() - 6);
      const platform::Rectangle arrow(box.X + 3 * side / 32, box.Y + 2 * side / 32, side - 6 * side / 32,
                                      side - 4 * side / 32);
      EXPECT_FALSE(arrow.Intersects(body)) << "over the hero at " << other->x << "," << other->y;
    }
  }
}

TEST_F(BattleStageTest, SummonsKeepTheirPlaceUntilTheyAreRemoved) {
  Spriteset_Battle& stage_ref = Fight(1);
  const RPG::Enemy& record = *Globals::data_enemies.at(0);
  Game_Troop& troop = *Globals::game_troop;
  auto first = std::make_shared<Game_Summon>(record, nullptr, &troop);
  auto second = std::make_shared<Game_Summon>(record, nullptr, &troop);
  troop.summons = {first, second};
  stage_ref.AddSummon(first.get());
  const Point first_place(first->sprite->x, first->sprite->y);
  stage_ref.AddSummon(second.get());
  const Point second_place(second->sprite->x, second->sprite->y);
  // Ownerless summons of the enemy side stand behind it, out of each other's way.
  EXPECT_GT(first_place.X, 444);
  EXPECT_GE(std::abs(second_place.Y - first_place.Y), 28);
  stage_ref.AddSummon(second.get());
  EXPECT_EQ(Point(second->sprite->x, second->sprite->y), second_place);
  stage_ref.RemoveSummon(first.get());
  stage_ref.RemoveSummon(second.get());
  stage_ref.AddSummon(second.get());
  stage_ref.AddSummon(first.get());
  // Placed anew: now the first keeps out of the second's way.
  EXPECT_GE(std::abs(first->sprite->y - second->sprite->y), 28);
  troop.summons.clear();
}

TEST_F(BattleStageTest, ACriticalHitShowsALargeBurstingNumberAndShakesTheScreen) {
  Spriteset_Battle& stage_ref = Fight(1);
  int32_t waited = 0;
  stage_ref.wait_sink = [&](int32_t frames) { waited += frames; };
  Globals::game_battle_log->Clear();
  Game_Battler& slime = *Globals::game_troop->member(0);
  slime.hp_damage = 30;
  slime.critical_multiplier = 2;
  slime.evasion_divisor = 2;
  stage_ref.display_action_effects(&slime, nullptr);
  ASSERT_EQ(stage_ref.get_messages().size(), 1u);
  const GameplayMessage& number = *stage_ref.get_messages().front();
  EXPECT_EQ(number.text, "30");
  EXPECT_EQ(number.font_index, 1 + 5);
  EXPECT_EQ(number.behaviour, 0);
  EXPECT_EQ(number.position, platform::Vector2(float(slime.sprite->x + 32), float(slime.sprite->y)));
  EXPECT_EQ(Globals::game_battle->screen->shake_duration, 30);
  EXPECT_EQ(waited, 5 + 30);
  EXPECT_EQ(Globals::game_battle_log->lines.size(), 2u);
  // Healing shows its number at once, left of the feet, and without a shake.
  Game_Battler& hero = *Globals::game_party->member(0);
  hero.hp_damage = -12;
  hero.critical_multiplier = 1;
  hero.evasion_divisor = 1;
  Globals::game_battle->screen->shake_duration = 0;
  stage_ref.display_action_effects(&hero, nullptr);
  const GameplayMessage& healed = *stage_ref.get_messages().back();
  EXPECT_EQ(healed.text, "12");
  EXPECT_EQ(healed.behaviour, 2);
  EXPECT_EQ(healed.position.X, float(hero.sprite->x - 12));
  EXPECT_EQ(Globals::game_battle->screen->shake_duration, 0);
}

TEST_F(BattleStageTest, WhatTheStageShowsNeverDrawsFromTheRulesGenerator) {
  const Random untouched = *Globals::random;
  Spriteset_Battle& stage_ref = Fight(2, 0);
  const RPG::Enemy& record = *Globals::data_enemies.at(0);
  auto summon = std::make_shared<Game_Summon>(record, nullptr, Globals::game_troop.get());
  Globals::game_troop->summons.push_back(summon);
  stage_ref.AddSummon(summon.get());
  for (int i = 0; i < 30; ++i) stage_ref.update(Globals::game_party->member(0), nullptr);
  DrawStage();
  Random expected = untouched;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Globals::random->Next(1000), expected.Next(1000));
}

// Every foe of the sample's troops (slimes, bats, the chief, the marsh spirits, the warlord) shows
// where its sprite stands: its cell drawn over the battle map differs from the battle map without it.
TEST_F(BattleStageTest, EveryFoeOfTheSampleTroopsIsDrawnWhereItStands) {
  for (int32_t troop_id : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(troop_id);
    Spriteset_Battle& stage_ref = Fight(troop_id);
    stage_ref.update(nullptr, nullptr);
    for (const auto& sprite : stage_ref.get_enemy_sprites()) {
      if (!sprite->visible) continue;  // hidden until an event shows it
      SCOPED_TRACE(sprite->get_graphic().character_name);
      // The middle of its cell, kept on the screen (the last bat's wing reaches past the edge).
      const platform::Rectangle cell(std::min(sprite->x - 16, kWidth - 32), sprite->y - 40, 32, 32);
      DrawStage();
      const auto shown = target_->GetData(cell);
      sprite->visible = false;
      DrawStage();
      const auto ground = target_->GetData(cell);
      size_t covered = 0;
      for (size_t i = 0; i < ground.size(); ++i) covered += ground[i] != shown[i];
      EXPECT_GT(covered, ground.size() / 8);
      sprite->visible = true;
    }
    stage->dispose();
  }
}

// Another player's party, fought online: each hero is drawn from the heroes' battler sheet in the
// costume of its class, where the stage places it, and its portrait has a face to show.
TEST_F(BattleStageTest, AnOnlineOpponentsHeroesAreDrawnWhereTheyStand) {
  auto record = std::make_shared<PublicData>();
  for (int32_t i = 0; i < 4; ++i) {
    PublicData::PublicActorData actor;
    actor.actor_id = i + 1;
    actor.class_name = "Fencer";
    actor.level = 3;
    actor.costume_id = 1 + 10 * (3 - i);  // the heroes' costumes, last hero first
    actor.stat_bonus = std::vector<int32_t>(8, 0);
    record->actors.push_back(actor);
  }
  OpponentRecords::downloaded()["rival"] = record;
  Globals::game_troop->opponent_key = "rival";
  Game_Troop::online_challenge = true;
  Spriteset_Battle& stage_ref = Fight(Game_Troop::kOnlineTroop);
  stage_ref.update(nullptr, nullptr);
  ASSERT_EQ(stage_ref.get_enemy_sprites().size(), 4u);
  for (const auto& sprite : stage_ref.get_enemy_sprites()) {
    SCOPED_TRACE(sprite->get_graphic().character_name);
    EXPECT_EQ(sprite->get_graphic().character_name, Game_Troop::kHeroBattlerName);
    ASSERT_TRUE(sprite->bitmap);
    EXPECT_GT(sprite->bitmap->Width(), 2) << "the placeholder of a missing sheet";
    const platform::Rectangle cell(sprite->x - 16, sprite->y - 40, 32, 32);
    DrawStage();
    const auto shown = target_->GetData(cell);
    sprite->visible = false;
    DrawStage();
    const auto ground = target_->GetData(cell);
    sprite->visible = true;
    size_t covered = 0;
    for (size_t i = 0; i < ground.size(); ++i) covered += ground[i] != shown[i];
    EXPECT_GT(covered, ground.size() / 8) << "nothing drawn where the hero stands";
  }
  // The costumes: foe k wears costume 1 + 10 (3 - k), a class of hero 3 - k, whose battler (the
  // party's sheet has no battle pictures of costumes) fills foe k's row of the sheet.
  const RPG::Cache::Texture party_sheet = RPG::Cache::Battler(GraphicsManagement::kPartyBattlerSheet, 0);
  ASSERT_TRUE(party_sheet);
  const int32_t row = party_sheet->Height() / 8, width = party_sheet->Width();
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto& sprite = *stage_ref.get_enemy_sprites()[size_t(k)];
    EXPECT_EQ(sprite.get_graphic().character_index, Game_Troop::kFirstFoeRow + k);
    EXPECT_EQ(sprite.bitmap->GetData(platform::Rectangle(0, (4 + k) * row, width, row)),
              party_sheet->GetData(platform::Rectangle(0, (3 - k) * row, width, row)));
  }
  stage->dispose();
  Game_Troop::online_challenge = false;
  OpponentRecords::downloaded().clear();
  GraphicsManagement::ResetNetBattleGraphics();
}
