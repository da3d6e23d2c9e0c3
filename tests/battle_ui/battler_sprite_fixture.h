#pragma once
// Battler sprites on a headless device: a party and a troop of plain battlers, each with a sprite
// of a sheet the test paints, a few database animations, and clips built event by event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../battle/battler_fixture.h"
#include "../render/sprite_fixture.h"
#include "battle_ui/battle_screen_helper.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/animation.h"
#include "data/animations.h"
#include "map/game_battle_character.h"

namespace battler_sprite_fixture {

using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

// One event of a clip: kind, times, anchors and offsets; the rest as a new event has it.
inline RPG::AnimationEvent Event(RPG::EventType type, float start, float end,
                                 RPG::RelativeTo from_anchor = RPG::RelativeTo::Absolute,
                                 RPG::RelativeTo to_anchor = RPG::RelativeTo::Absolute, platform::Vector3 from = {},
                                 platform::Vector3 to = {}) {
  RPG::AnimationEvent event("", start, end, type, from_anchor, to_anchor, from, to, 0, 0, 0, 1.0f, 1, {100, 100});
  event.name = "event " + std::to_string(int(type)) + " at " + std::to_string(start);
  return event;
}

inline RPG::AnimatiOne Clip(std::vector<RPG::AnimationEvent> events) { return RPG::AnimatiOne(std::move(events)); }

class BattlerSpriteTest : public SpriteTest {
 protected:
  // Sheet of 3 x 4 cells of 32 x 48.
  static constexpr int kCellWidth = 32;
  static constexpr int kCellHeight = 48;

  void SetUp() override {
    SpriteTest::SetUp();
    Globals::graphics_device = &device();
    AddPicture("graphics/battlers", "fighter", 3 * kCellWidth, 4 * kCellHeight, platform::Color(200, 60, 60, 255));
    for (int32_t id = 1; id <= 3; ++id) {
      auto animation = std::make_unique<RPG::Animation>();
      animation->id = id;
      animation->frame_max = id * 2;
      Globals::data_animations.push_back(std::move(animation));
    }
    Globals::data_animations[2]->position = RPG::Animation::WholeScreen;
    party.set_opponent(&troop);
    troop.set_opponent(&party);
    BattleScreenHelper::reset();
  }

  void TearDown() override {
    sprites.clear();
    battlers.clear();
    Globals::data_animations.clear();
    Globals::battle_graphics.clear();
    Sprite_BattleCharacter::collapse_sink = nullptr;
    BattleScreenHelper::reset();
    Globals::graphics_device = nullptr;
    SpriteTest::TearDown();
  }

  // A living battler on `unit`, standing at (x, y) with its sprite; party members face right.
  Sprite_BattleCharacter& Add(TestUnit& unit, int32_t x, int32_t y, const std::string& sheet = "fighter",
                              int32_t index = 0) {
    auto battler = TestBattler::Living();
    battler->set_friends_unit(&unit);
    unit.list.push_back(battler.get());
    auto sprite = std::make_unique<Sprite_BattleCharacter>(platform::Rectangle(0, 0, 544, 416),
                                                           Game_BattleCharacter(sheet, index), battler.get());
    sprite->x = x;
    sprite->y = y;
    sprite->z = 103;
    sprite->set_mirror(unit.get_side() == Game_Unit::kPartySide);
    sprite->recPosition(0);
    battlers.push_back(std::move(battler));
    sprites.push_back(std::move(sprite));
    return *sprites.back();
  }

  static void Run(Sprite_BattleCharacter& sprite, int updates) {
    for (int i = 0; i < updates; ++i) sprite.update();
  }

  TestUnit party{Game_Unit::kPartySide};
  TestUnit troop{Game_Unit::kTroopSide};
  std::vector<std::unique_ptr<TestBattler>> battlers;
  std::vector<std::unique_ptr<Sprite_BattleCharacter>> sprites;
};

}  // namespace battler_sprite_fixture
