// Lights and obstacles read from a map: light definitions in event names, obstacle segments from
// wall-top runs, and the textures made of them.
#include <gtest/gtest.h>

#include "data/event.h"
#include "map/game_event.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "render/light_map_generator.h"
#include "render/sprite_character.h"
#include "sample_map_fixture.h"

using platform::Color;
using platform::Vector2;

namespace {

constexpr int kWallTop = 5888;
constexpr int kFloor = 1552;

class LightMapTest : public SampleMapTest {
 protected:
  void SetUp() override {
    SampleMapTest::SetUp();
    Globals::autolight_settings = std::make_shared<Autolight_Settings>(true, false, 1);
    Globals::autolight_settings->light_color = Color(250, 240, 230, 255);
  }
  void TearDown() override {
    LightMapGenerator::obstacles.clear();
    Globals::autolight_settings.reset();
    SampleMapTest::TearDown();
  }

  void AddEvent(int id, const std::string& name, int x, int y) {
    auto record = std::make_shared<RPG::Event>();
    record->id = id;
    record->name = name;
    record->x = x;
    record->y = y;
    Globals::game_map->events.add(id, std::make_shared<Game_Event>(1, record));
  }

  std::vector<LightSource> Sources() {
    std::vector<LightSource> lights;
    TileMap2D::GenerateSources(sprites_, 32, lights);
    return lights;
  }

  // The obstacles in tiles.
  std::vector<Segment> ObstaclesInTiles() {
    tilemap->GenerateObstacles(1);
    return LightMapGenerator::obstacles;
  }

  static Segment S(float x0, float y0, float x1, float y1) { return Segment({x0, y0}, {x1, y1}); }

  std::vector<std::unique_ptr<Sprite_Character>> sprites_;
};

}  // namespace

TEST_F(LightMapTest, WallTopRunsBecomeTheirOutline) {
  // One cell: its four sides; the second copies of the right and bottom sides go.
  MakeMap(6, 6, kFloor).data.set(2, 3, 0, kWallTop);
  EXPECT_EQ(ObstaclesInTiles(), (std::vector<Segment>{S(2, 3, 3, 3), S(2, 4, 3, 4), S(3, 3, 3, 4), S(2, 3, 2, 4)}));

  // A row of three from (0, 0): the long top, bottom and right end, then the first cell's left
  // side and its inner right side; that cell's bottom lies on the long bottom and goes.
  RPG::Map& map = MakeMap(6, 6, kFloor);
  for (int x = 0; x < 3; ++x) map.data.set(x, 0, 0, kWallTop + 2 * 48 * 8 + 5);  // a third-row wall top
  EXPECT_EQ(ObstaclesInTiles(),
            (std::vector<Segment>{S(0, 0, 3, 0), S(0, 1, 3, 1), S(3, 0, 3, 1), S(0, 0, 0, 1), S(1, 0, 1, 1)}));
}

TEST_F(LightMapTest, ObstacleModesChooseTilesAndEvents) {
  RPG::Map& map = MakeMap(8, 8, kFloor);
  map.data.set(1, 1, 0, kWallTop);
  map.data.set(6, 6, 0, kWallTop + 8 * 48);  // a wall side casts nothing
  AddEvent(1, LightSource::kObstacleName, 4, 4);
  AddEvent(2, "obstacle2", 5, 5);  // the whole name must match
  EXPECT_EQ(ObstaclesInTiles().size(), 8u);
  Globals::autolight_settings->obstacle_mode = 2;
  const std::vector<Segment> events_only = ObstaclesInTiles();
  ASSERT_EQ(events_only.size(), 4u);
  EXPECT_EQ(events_only[0], S(4, 4, 5, 4));
  // None, even right after a map with obstacles.
  Globals::autolight_settings->obstacle_mode = 0;
  EXPECT_TRUE(ObstaclesInTiles().empty());
  Globals::autolight_settings->obstacle_mode = 7;
  EXPECT_TRUE(ObstaclesInTiles().empty());
}

TEST_F(LightMapTest, EventNamesDefineLights) {
  MakeMap(10, 10, kFloor);
  Globals::game_variables->set_Item(12, 96);
  AddEvent(1, "light", 2, 3);
  AddEvent(2, "Lamp", 1, 1);
  AddEvent(3, "light quadratic var 12 (1,2,3,4)", 4, 4);
  AddEvent(4, "light smooth 2", 5, 5);
  AddEvent(5, "light linear 4 plain", 6, 6);  // not a colour: the settings' colour
  const std::vector<LightSource> lights = Sources();
  ASSERT_EQ(lights.size(), 4u);

  EXPECT_EQ(lights[0].position, Vector2(2.5f * 32, 3.5f * 32));
  EXPECT_EQ(lights[0].radius, 5);
  EXPECT_EQ(lights[0].decay, DecayMode::None);
  EXPECT_EQ(lights[0].color, Globals::autolight_settings->light_color);
  EXPECT_EQ(lights[0].radius_variable, -1);

  EXPECT_EQ(lights[1].radius, 3);  // 96 / 32
  EXPECT_EQ(lights[1].radius_variable, 12);
  EXPECT_EQ(lights[1].decay, DecayMode::Quadratic);
  EXPECT_EQ(lights[1].color, Color(1, 2, 3, 4));
  EXPECT_EQ(lights[1].index, 1);
  EXPECT_EQ(lights[1].character, Globals::game_map->events.at(3).get());

  EXPECT_EQ(lights[2].radius, 2);
  EXPECT_EQ(lights[2].decay, DecayMode::Smooth);
  EXPECT_EQ(lights[3].decay, DecayMode::Linear);
  EXPECT_EQ(lights[3].color, Globals::autolight_settings->light_color);

  // The variable changes the radius once.
  LightSource light = lights[1];
  Globals::game_variables->set_Item(12, 64);
  EXPECT_TRUE(light.get_changed());
  EXPECT_EQ(light.radius, 2);
  EXPECT_FALSE(light.get_changed());
}

TEST_F(LightMapTest, MalformedDefinitionLeavesTheMapWithoutLights) {
  MakeMap(10, 10, kFloor);
  AddEvent(1, "light none 3", 2, 2);
  for (const char* bad : {"light none three", "light none var", "light none 3 (1,2,x,4)"}) {
    AddEvent(3, bad, 4, 4);
    EXPECT_THROW(Sources(), std::invalid_argument) << bad;
    tilemap->CreateLightSubTextures(sprites_);
    EXPECT_TRUE(tilemap->light_sources.empty()) << bad;
    EXPECT_TRUE(tilemap->light_textures.empty()) << bad;
    Globals::game_map->events.erase(3);
  }
}

TEST_F(LightMapTest, EveryLightGetsATextureOfItsSize) {
  MakeMap(10, 10, kFloor);
  AddEvent(1, "light none 2", 2, 2);
  AddEvent(2, "light none var 30", 4, 4);  // no value: radius 0
  tilemap->CreateLightSubTextures(sprites_);
  ASSERT_EQ(tilemap->light_textures.size(), 1u);
  const auto& textures = tilemap->light_textures[0];
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0]->Width(), 2 * 2 * 32);
  EXPECT_EQ(textures[1]->Width(), 1);
  EXPECT_EQ(textures[1]->GetData()[0], Color::Black());
}
