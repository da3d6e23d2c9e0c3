// The sample game's clips played on a still battle stage: the party's first hero against the
// slimes in front of the battlefield, one update at a time, with the blows and evasions the clips
// call back and the places the hero passes. The frames are kept as pictures beside the test.
#include <string>
#include <vector>

#include "battle/battle_timeline.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "battle_stage_fixture.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "map/game_battle.h"
#include "platform/image_io.h"
#include "render/gameplay_message.h"
#include "render/moving_sprite.h"
#include "state/game_picture.h"
#include "state/game_screen.h"

using battle_stage_test::BattleStageTest;

namespace {

class DemoStageTest : public BattleStageTest {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
    Fight(1);
    hero = Globals::game_party->member(0);
    slime = Globals::game_troop->member(0);
    targets = {slime};
    Sprite_BattleCharacter& sprite = *hero->sprite;
    sprite.deal_damage_callbacks.push_back(
        [this](Game_Battler*) { told.push_back("damage " + std::to_string(frame)); });
    sprite.start_evade_callback = [this](Game_Battler*) { told.push_back("evade " + std::to_string(frame)); };
  }

  // One battle frame: the screen's shake, the stage with the hero acting on its targets.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      BattleScreenHelper::update_shake();
      Globals::game_battle->screen->update();
      stage->update(hero, &targets);
    }
  }

  // The stage drawn now, kept as <name>.png beside the test.
  void Keep(const std::string& name) {
    DrawStage();
    const std::vector<platform::Color> pixels = target_->GetData();
    std::vector<uint8_t> rgba;
    for (platform::Color c : pixels) rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
    platform::SavePng(::testing::TempDir() + "/" + name + ".png", kWidth, kHeight, rgba.data());
  }

  Game_Battler* hero = nullptr;
  Game_Battler* slime = nullptr;
  std::vector<Game_Battler*> targets;
  std::vector<std::string> told;
  int frame = 0;
};

}  // namespace

TEST_F(DemoStageTest, TheAttackRunsUpSwingsStrikesAndComesHome) {
  const int home_x = hero->sprite->x, home_y = hero->sprite->y;
  stage->battler_do_animation(hero, targets, "attack", 1);
  frame = 1;  // starting played the clip's first frame
  Step(20);   // frame 21: almost there
  Step(1);
  Keep("attack_arrived");
  EXPECT_NEAR(hero->sprite->x, slime->sprite->x - 40, 1);
  EXPECT_NEAR(hero->sprite->y, slime->sprite->y, 1);
  EXPECT_EQ(hero->sprite->get_carried().size(), 1u) << "the weapon swing";
  Step(7);  // frame 29: the slash plays on the slime
  EXPECT_NE(slime->sprite->animation, nullptr);
  Keep("attack_struck");
  Step(41);  // frame 70: home again
  EXPECT_NEAR(hero->sprite->x, home_x, 1);
  EXPECT_NEAR(hero->sprite->y, home_y, 1);
  EXPECT_FALSE(hero->sprite->get_animating());
  // The target starts to evade a quarter of a second (15 frames) before the blow.
  EXPECT_EQ(told, (std::vector<std::string>{"evade 16", "damage 31"}));
  Step(30);
  EXPECT_FALSE(stage->get_animation());
}

TEST_F(DemoStageTest, ASkillHopsShowsItsPictureStrikesAndShakesTheScreen) {
  const int ground = hero->sprite->y;
  stage->battler_do_animation(hero, targets, "skill[1]", 3);
  frame = 1;
  Step(11);  // frame 12: up in the air, the shadow on the ground
  EXPECT_LT(hero->sprite->y, ground - 10);
  EXPECT_FLOAT_EQ(hero->sprite->get_shadow_point().Y, float(ground));
  Step(26);  // frame 38: the clip's picture has faded in, the burst plays on the slime
  const Game_Picture& picture = *Globals::game_battle->screen->pictures[1];
  EXPECT_EQ(picture.name, std::string(Sprite_BattleCharacter::kPicturePrefix) + "1");
  EXPECT_EQ(picture.opacity, 255);
  EXPECT_NE(slime->sprite->animation, nullptr);
  Keep("skill_cast");
  Step(20);  // frame 58: the blow has landed and the screen shakes
  EXPECT_NE(BattleScreenHelper::get_shake(), 0);
  EXPECT_EQ(told, (std::vector<std::string>{"evade 40", "damage 55"}));
  Step(30);  // the picture fades out once its event is over
  EXPECT_LT(picture.opacity, 255);
  EXPECT_TRUE(picture.fade_out || picture.name.empty());
}

TEST_F(DemoStageTest, AThrowFliesWithAStarTrailAndAnExplosionSpreadsBursts) {
  stage->battler_do_animation(hero, targets, "throw", 1);
  frame = 1;
  Step(15);
  ASSERT_EQ(hero->sprite->get_carried().size(), 1u);
  const Moving_Sprite& thrown = *hero->sprite->get_carried().front();
  EXPECT_TRUE(thrown.trail);
  const int start_x = thrown.x;
  Step(10);
  EXPECT_GT(thrown.x, start_x) << "the weapon flies toward the slimes";
  Keep("throw_flight");
  Step(40);
  EXPECT_EQ(told, (std::vector<std::string>{"evade 22", "damage 37"}));
  told.clear();
  stage->battler_do_animation(hero, targets, "explosion", 3);
  frame = 1;
  // The clip's 8 events and the evasion, a ring of one burst opening to four round at 96 px, and a
  // line of 5 steps in 2 rows.
  EXPECT_EQ(hero->sprite->get_events().size(), 8u + 1 + (1 + 4) + 10);
  Step(45);
  EXPECT_GE(hero->sprite->get_carried().size(), 2u) << "bursts ride on carriers";
  Keep("explosion");
  Step(60);
  EXPECT_EQ(told, (std::vector<std::string>{"evade 46", "damage 61"}));
}

TEST_F(DemoStageTest, AStillBattleScreenShowsTheFieldTheBattlersPointersNumbersAndTheTurnBar) {
  // The coming turns: the hero now, then the slimes and the other heroes.
  BattleTimeline preview;
  std::vector<Game_Battler*> battlers;
  for (Game_Battler* battler : Globals::game_party->members()) battlers.push_back(battler);
  for (Game_Battler* battler : Globals::game_troop->members()) battlers.push_back(battler);
  for (size_t i = 0; i < battlers.size(); ++i) {
    battlers[i]->battle_index = int32_t(i);
    const float t = 1.0f + float(i);
    preview.add(t, std::make_shared<Game_BattleEvent>(t, int32_t(i), BattleEvent_Type::BattlerTurn));
  }
  stage->get_action_queue().set(preview, battlers);
  stage->battle_clock = [] { return 0.0f; };
  stage->pointer_shown = true;
  slime->hp_damage = 25;
  stage->display_action_effects(slime, nullptr);
  Step(12);
  Keep("still_screen");
  const auto near = [this](int x, int y, platform::Color c) {
    const platform::Color p = Pixel(x, y);
    return std::abs(p.R - c.R) + std::abs(p.G - c.G) + std::abs(p.B - c.B) < 40;
  };
  // The field: grass below the turn bar, and the path across it.
  const platform::Color grass = Pixel(272, 380);
  EXPECT_GT(grass.G, grass.R + 30);
  EXPECT_FALSE(near(272, 240, grass)) << "the path";
  // The battlers stand on it: a probe in a battler's middle changes when the battler is not drawn.
  for (Game_Battler* battler : {hero, slime}) {
    Sprite_BattleCharacter& sprite = *battler->sprite;
    const int x = sprite.x, y = sprite.y - sprite.get_height() / 2;
    const platform::Color drawn = Pixel(x, y);
    sprite.visible = false;
    DrawStage();
    EXPECT_NE(Pixel(x, y), drawn) << battler->get_loc_name();
    sprite.visible = true;
  }
  DrawStage();
  // The pointer has faded in over the slime.
  const Sprite& pointer = *stage->get_pointers()[0];
  EXPECT_EQ(pointer.color[3], 1.0f);
  EXPECT_FALSE(near(pointer.x + 16, pointer.y + 16, grass));
  // The number over the slime, and the turn bar along the top.
  ASSERT_EQ(stage->get_messages().size(), 1u);
  EXPECT_EQ(stage->get_messages().front()->text, "25");
  EXPECT_FALSE(near(272, 30, grass)) << "the turn bar";
}
