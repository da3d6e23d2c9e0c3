// Where the battle's pointers point when a hero has fallen: never at him, unless what is being
// aimed brings the fallen back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "battle_frames.h"
#include "data/usable_item.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_system.h"
#include "state/game_unit.h"

namespace {

using platform::Color;
using platform::Keys;

class BattlePointer : public PlayTest {
 protected:
  BattlePointer() : PlayTest("battle_pointer") {}
  static Scene_Battle* Battle() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }
};

// A hero's turn starts with a hop. The turn pointer used to follow it: it glided up beside the
// hopping hero, shrank into the gap the hop left and, with the hero in front fallen and lying over
// the acting one's head, ended pointing at the fallen one, then glided back. It stands still
// beside where the acting hero stands, the same size, from the frame it shows to the end of the hop.
TEST_F(BattlePointer, TheTurnPointerStandsStillBesideTheHoppingHeroClearOfTheFallenOne) {
  StartOnTheMap();
  Globals::game_options->set_CursorIndex(1);  // the gold arrow
  ASSERT_NO_FATAL_FAILURE(MeetAFieldBattle());
  Scene_Battle& battle = *Battle();
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 120));
  Game_Battler* fallen = Globals::game_party->get_actor_members().front();
  fallen->hp = 0;
  fallen->add_state(Game_Battler::kDeathState, 1, nullptr);
  const Spriteset_Battle& stage = battle.get_spriteset();
  const Sprite& pointer = *stage.get_pointers().front();
  // A living hero's turn: the pointer shows as he hops.
  ASSERT_TRUE(StepUntil(
      [&] { return stage.pointer_shown && battle.active_battler && battle.active_battler != fallen &&
                   battle.active_battler->get_side() == Game_Unit::kPartySide; },
      1800))
      << "no living hero's turn";
  const Game_Battler* hero = battle.active_battler;
  ASSERT_NE(hero->sprite, nullptr);
  ASSERT_TRUE(StepUntil([&] { return pointer.color[3] >= 0.99f; }, 30)) << "the pointer never showed";
  ASSERT_TRUE(hero->sprite->get_animating()) << "the hop is over before the pointer shows";
  Shot("1_hop_starts");
  const platform::Point at(pointer.x, pointer.y);
  const float zoom = pointer.get_zoom_x();
  // Where the arrow's gold ends to the right and at the bottom: the tail and the lower edge of the
  // arrow, beyond any other gold on the stage (the mage's hat has a gold band, up and to the left).
  const auto arrow_end = [&] {
    const std::vector<platform::Point> gold = battle_frames::PixelsOf(*runner, Color(250, 210, 80, 255), 60, 260);
    int right = -1, bottom = -1;
    for (const platform::Point& p : gold) right = std::max(right, p.X), bottom = std::max(bottom, p.Y);
    return platform::Point(right, bottom);
  };
  const platform::Point drawn = arrow_end();
  ASSERT_GT(drawn.X, 0) << "no arrow drawn";
  int frames = 0;
  bool shot = false;
  while (hero->sprite->get_animating() && frames < 120 && stage.pointer_shown) {
    runner->Step();
    ++frames;
    SCOPED_TRACE("frame " + std::to_string(frames) + " of the hop, hero at y " + std::to_string(hero->sprite->y));
    EXPECT_EQ(platform::Point(pointer.x, pointer.y), at) << "the pointer moves with the hop";
    EXPECT_EQ(pointer.get_zoom_x(), zoom) << "the pointer changes its size with the hop";
    const platform::Point now = arrow_end();
    EXPECT_LE(std::abs(now.Y - drawn.Y) + std::abs(now.X - drawn.X), 1) << "the arrow is drawn elsewhere";
    if (!shot && hero->sprite->y < int32_t(hero->sprite->get_saved_position(0).Y) - 8) {
      Shot("2_hop_top");
      shot = true;
    }
  }
  EXPECT_GT(frames, 3) << "the hop was not seen";
}

}  // namespace
