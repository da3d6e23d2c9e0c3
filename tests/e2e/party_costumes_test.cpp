// A new game of the sample shows the heroes on the town map in the costumes of their classes: the
// player and follower sprites draw the party's class graphics, and a class change redraws them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../app/game1_fixture.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/account_preferences.h"
#include "data/cache.h"
#include "data/preferences.h"
#include "map/game_player.h"
#include "platform/texture.h"
#include "render/sprite_character.h"
#include "render/spriteset_map.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "ui/scene_base.h"
#include "ui/scene_map.h"

namespace {

class PartyCostumes : public Game1Test {
 protected:

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }

  static platform::Color Texel(const platform::Texture2D& t, int x, int y) {
    return t.GetData(platform::Rectangle(x, y, 1, 1))[0];
  }
};

TEST_F(PartyCostumes, TheMapDrawsTheHeroesFromTheirClassCostumes) {
  Boot("Desktop");
  RPG::Preferences::get_instance()->language = 1;
  for (int i = 0; i < 1500 && !MapScene(); ++i) runner->Step();
  ASSERT_TRUE(MapScene());
  runner->Step(5);
  runner->SaveFrame(std::string(RPG_BINARY_DIR) + "/party-costumes.png");

  bool from_battlers = false;
  const auto sheet = RPG::Cache::Character(GraphicsManagement::kClassesSheet, from_battlers);
  ASSERT_TRUE(std::dynamic_pointer_cast<platform::RenderTarget2D>(sheet));
  int party_sprites = 0;
  for (const auto& sprite : MapScene()->spriteset->character_sprites) {
    if (sprite->character_name != GraphicsManagement::kClassesSheet) continue;
    ++party_sprites;
    EXPECT_EQ(sprite->bitmap, sheet);
    EXPECT_EQ(sprite->src_rect.Width, 32);
    EXPECT_EQ(sprite->src_rect.Height, 32);
  }
  EXPECT_GE(party_sprites, 1);
  EXPECT_EQ(Globals::game_player->character_name, GraphicsManagement::kClassesSheet);

  // The hat of the leader's standing frame, facing down: white in the first class, yellow in the
  // second.
  const platform::Color first = Texel(*sheet, 48, 7);
  EXPECT_GT(first.B, 200);
  Globals::game_actors->get_Item(1)->set_class_id(2);
  runner->Step(2);
  const platform::Color second = Texel(*sheet, 48, 7);
  EXPECT_GT(second.R, 200);
  EXPECT_LT(second.B, 100);
}

}  // namespace
