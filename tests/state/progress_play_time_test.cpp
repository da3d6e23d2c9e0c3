// Play time goes to the party's statistics by the kind of the current scene.
#include <gtest/gtest.h>

#include <memory>

#include "map/game_message.h"
#include "state/party_stats.h"
#include "ui/scene_base.h"
#include "world_fixture.h"

namespace {

class KindScene : public Scene_Base {
 public:
  explicit KindScene(int32_t kind) : kind_(kind) {}
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return kind_; }

 private:
  int32_t kind_;
};

class PlayTimeTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Globals::game_message = std::make_shared<Game_Message>();
  }
  void TearDown() override {
    Globals::scene_stack.clear();
    Globals::game_message.reset();
    WorldFixture::TearDown();
  }
  static void Show(int32_t kind) {
    Globals::scene_stack.clear();
    Globals::scene_stack_push(std::make_unique<KindScene>(kind));
  }
};

TEST_F(PlayTimeTest, EachKindOfSceneCountsItsOwnTime) {
  const Party_Stats& stats = *Globals::game_party->party_stats;
  Show(0);
  Globals::CountPlayTime(10);  // no party member yet: not counted
  Globals::game_party->actors = {1};
  Globals::CountPlayTime(20);
  Globals::game_message->text_lines = {"Hello."};
  Globals::CountPlayTime(30);  // a dialogue on the map
  Show(1);
  Globals::CountPlayTime(40);
  Show(2);
  Globals::CountPlayTime(50);  // the shop counts as map
  Show(3);
  Globals::CountPlayTime(60);
  Show(7);
  Globals::CountPlayTime(70);  // no counter
  EXPECT_EQ(stats.get_time_spent_in_map(), 70);
  EXPECT_EQ(stats.get_time_spent_in_dialogues(), 30);
  EXPECT_EQ(stats.get_time_spent_in_battle(), 40);
  EXPECT_EQ(stats.get_time_spent_in_menus(), 60);
}

}  // namespace
