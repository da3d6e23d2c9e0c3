// The floating numbers of the map scene: gold gains and lost hp, shown over the player or the
// follower they belong to, only while the map scene is the current one.
#include <gtest/gtest.h>

#include <memory>

#include "data/event_command.h"
#include "map/game_interpreter.h"
#include "map/game_player.h"
#include "render/gameplay_message.h"
#include "scene_file_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "ui/scene_map.h"

namespace {

class FloatingNumbers : public CoreSceneTest {
 protected:
  Scene_Map& OpenMap() {
    auto scene = std::make_unique<Scene_Map>();
    Scene_Map& map_scene = *scene;
    Globals::scene_stack_push(std::move(scene));
    return map_scene;
  }

  static void RunCommand(std::vector<RPG::ParameterValue> params, int32_t code) {
    RPG::EventCommand command;
    command.code = code;
    command.parameters = std::move(params);
    Game_Interpreter interpreter(0, false);
    interpreter.setup(std::make_shared<const Game_Interpreter::CommandList>(
        Game_Interpreter::CommandList{command, RPG::EventCommand()}));
    interpreter.update();
  }
};

TEST_F(FloatingNumbers, GoldGainsShowTheirAmountOverThePlayer) {
  Scene_Map& scene = OpenMap();
  Game_Party& party = *Globals::game_party;
  for (int32_t n : {0, -5}) {
    party.gain_gold(n);
    EXPECT_TRUE(scene.gameplay_messages.empty()) << n;
  }
  party.gain_gold(30);
  ASSERT_EQ(scene.gameplay_messages.size(), 1u);
  EXPECT_EQ(scene.gameplay_messages[0]->text, std::string("30") + Scene_Map::kGoldSuffix);

  // Over another scene nothing is shown.
  Globals::scene_stack_push(std::make_unique<PlainScene>());
  party.gain_gold(30);
  EXPECT_EQ(scene.gameplay_messages.size(), 1u);
}

TEST_F(FloatingNumbers, HpLossesOfCommand311ShowOverTheirMember) {
  Scene_Map& scene = OpenMap();
  Game_Actor& hero = *Globals::game_party->get_actor_members().at(0);
  hero.set_hp(hero.get_maxhp());
  const int32_t before = hero.hp;
  // Everyone loses 7 hp (operation 1, a constant), without knock-outs.
  RunCommand({int32_t{0}, int32_t{1}, int32_t{0}, int32_t{7}, false}, 311);
  ASSERT_FALSE(scene.gameplay_messages.empty());
  EXPECT_EQ(scene.gameplay_messages[0]->text, std::to_string(before - hero.hp));
  // A gain shows nothing.
  const size_t shown = scene.gameplay_messages.size();
  RunCommand({int32_t{0}, int32_t{0}, int32_t{0}, int32_t{3}, false}, 311);
  EXPECT_EQ(scene.gameplay_messages.size(), shown);
}

}  // namespace
