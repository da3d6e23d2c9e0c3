// The map a battle is fought in front of: its set-up from the battle map's record, the lantern kept
// for online battles, every event moving each frame, and the graphic records of battlers.
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/cache.h"
#include "data/insights_pool.h"
#include "data/record_bytes.h"
#include "map/game_battle.h"
#include "map/game_battle_character.h"
#include "map/game_enemy_character.h"
#include "map/game_event_clone.h"
#include "map_fixture.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "util/memory_stream.h"

namespace map_test {
namespace {

// The sample battlefield: 17 x 13, a banner that is not live and the online-only lantern.
constexpr int32_t kBattlefield = 7;
constexpr int32_t kBanner = 1;
constexpr int32_t kLantern = 2;
constexpr int32_t kInn = 2;  // 17 x 13

std::unique_ptr<RPG::Map> BattleRecord(int32_t id) { return std::make_unique<RPG::Map>(*LoadSampleMap(id)); }

class BattleMapTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_battle = std::make_shared<Game_Battle>();
    InsightsPool::Reset();
  }
  void TearDown() override {
    Game_Troop::online_ranked = false;
    Game_Troop::online_challenge = false;
    InsightsPool::Reset();
    MapFixture::TearDown();
  }

  Game_Battle& battle() { return *Globals::game_battle; }
  Game_Event& BattleEvent(int32_t id) { return *battle().events.at(id); }
  void SetupBattle(int32_t id) { battle().setup(id, BattleRecord(id)); }
};

TEST_F(BattleMapTest, TheOnlineLanternIsErasedInOrdinaryBattlesAndKeptInOnlineOnes) {
  struct Case {
    const char* name;
    bool ranked;
    bool challenge;
    bool shown;
  };
  const Case cases[] = {
      {"ordinary battle", false, false, false},
      {"ranked battle", true, false, true},
      {"friend's challenge", false, true, true},
  };
  Setup(kTown);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game_Troop::online_ranked = c.ranked;
    Game_Troop::online_challenge = c.challenge;
    SetupBattle(kBattlefield);
    EXPECT_EQ(BattleEvent(kLantern).erased, !c.shown);
    EXPECT_EQ(BattleEvent(kLantern).character_name, c.shown ? "lantern" : "");
    // The refresh of every battle frame does not bring an erased lantern back.
    battle().update();
    EXPECT_EQ(BattleEvent(kLantern).character_name, c.shown ? "lantern" : "");
    EXPECT_FALSE(BattleEvent(kBanner).erased);
    EXPECT_EQ(BattleEvent(kBanner).character_name, "crystal");
  }
}

TEST_F(BattleMapTest, SetUpTakesTheRecordAndErasesOnlyTheMapsFirstPicture) {
  Setup(kTown);
  map().screen->pictures[0]->name = "title card";
  map().screen->pictures[1]->name = "compass";
  battle().display_x = 512;
  battle().parallax_x = 99;
  Globals::game_variables->set_Item(49, 2);
  SetupBattle(kBattlefield);
  EXPECT_EQ(map().screen->pictures[0]->name, "");
  EXPECT_EQ(map().screen->pictures[1]->name, "compass");
  EXPECT_EQ(battle().get_map_id(), kBattlefield);
  EXPECT_EQ(battle().get_width(), 17);
  EXPECT_EQ(battle().get_data().get(0, 7, 0), map_test::LoadSampleMap(kBattlefield)->data.get(0, 7, 0));
  EXPECT_EQ(battle().passages.xsize(), Globals::data_system->passages.at(1).xsize());
  EXPECT_EQ(battle().passage(1536), Globals::data_system->passages.at(1).get(1536));
  // The view stays where it was; the parallax starts over with the record's settings.
  EXPECT_EQ(battle().display_x, 512);
  EXPECT_EQ(battle().parallax_name, "sky");
  EXPECT_TRUE(battle().parallax_loop_x);
  EXPECT_EQ(battle().parallax_sx, 1);
  EXPECT_EQ(battle().parallax_x, 0);
  EXPECT_EQ(battle().margin_x, 0);
  // The map's screen and events are not the battle map's.
  EXPECT_NE(battle().screen.get(), map().screen.get());
  EXPECT_EQ(map().map_id, kTown);
  EXPECT_TRUE(map().events.contains(3));

  // A second set-up replaces the events and clones; clone declarations are clones here too.
  SetupBattle(kMeadow);
  EXPECT_EQ(battle().events.size(), 3u);
  EXPECT_EQ(BattleEvent(2).name(), "Sheep");
  ASSERT_EQ(battle().event_clones.size(), 1u);
  EXPECT_EQ(battle().event_clones.at(3)->event.get(), &BattleEvent(2));
  EXPECT_EQ(battle().events_xy(3, 12).size(), 1u);
}

TEST_F(BattleMapTest, MarginsFollowTheScreenEvenWhenItIsLargerThanTheMap) {
  struct Case {
    int32_t map_id;
    int32_t screen_width;
    int32_t screen_height;
    int32_t margin_x;
    int32_t margin_y;
  };
  // 17 x 13, 20 x 15 and 40 x 30 maps; a 640 x 480 screen shows 20 x 15 tiles.
  const Case cases[] = {
      {kBattlefield, 544, 416, 0, 0},
      {kBattlefield, 640, 480, (17 - 20) * 256 / 2, (13 - 15) * 256 / 2},
      {kMeadow, 640, 480, 0, 0},
      {kHall, 544, 416, (40 - 17) * 256 / 2, (30 - 13) * 256 / 2},
  };
  Setup(kTown);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map_id * 10000 + c.screen_width);
    Globals::screen_width = c.screen_width;
    Globals::screen_height = c.screen_height;
    SetupBattle(c.map_id);
    EXPECT_EQ(battle().margin_x, c.margin_x);
    EXPECT_EQ(battle().margin_y, c.margin_y);
  }
}

TEST_F(BattleMapTest, EachBattleFrameMovesEveryEventScrollsTheParallaxAndRunsTheScreen) {
  Setup(kTown);
  SetupBattle(kBattlefield);
  ASSERT_TRUE(battle().frozen_events.contains(kBanner));
  // Not live, so moved once at set-up, as on the map; in battle it goes on glowing.
  EXPECT_EQ(BattleEvent(kBanner).anime_count, 1.0);
  battle().screen->start_shake(5, 5, 30);
  const int32_t town_pattern = Event(3).pattern;
  std::vector<int32_t> patterns;
  for (int frame = 0; frame < 40; ++frame) {
    battle().update();
    patterns.push_back(BattleEvent(kBanner).pattern);
  }
  EXPECT_GT(std::set<int32_t>(patterns.begin(), patterns.end()).size(), 1u);
  EXPECT_EQ(battle().parallax_x, 40 * 1 * 4);
  EXPECT_EQ(battle().parallax_y, 0);
  EXPECT_EQ(battle().screen->shake_duration, 0);
  // The map's own events and screen wait for the battle to end.
  EXPECT_EQ(Event(3).pattern, town_pattern);
  EXPECT_EQ(map().screen->shake_duration, 0);
}

TEST_F(BattleMapTest, EventsStandOnTheBattleMapEvenBeforeTheBattleFlagIsSet) {
  // The inn is smaller than the hall: placed on the inn's size, the merchant at (25, 7) would be
  // taken round to (8, 7).
  Setup(kInn);
  SetupBattle(kHall);
  EXPECT_EQ(BattleEvent(1).x, 25);
  EXPECT_EQ(&Game_Set::current(), &map());
  // In battle the battle map is where characters are measured and drawn.
  Globals::game_temp->set_in_battle(true);
  EXPECT_EQ(&Game_Set::current(), &battle());
  BattleEvent(1).moveto(35, 20);
  EXPECT_EQ(BattleEvent(1).x, 35);
  Globals::game_temp->set_in_battle(false);
}

TEST_F(BattleMapTest, MapIdZeroIsReportedAndAMissingRecordFails) {
  Setup(kTown);
  // The generated map of the serial id needs no file: the set-up that loads by id.
  battle().setup(RPG::Cache::kSerialMapId);
  EXPECT_EQ(battle().get_map_id(), RPG::Cache::kSerialMapId);
  EXPECT_EQ(battle().get_height(), 512);
  EXPECT_FALSE(InsightsPool::GetMessage().has_value());
  EXPECT_ANY_THROW(battle().setup(0));
  EXPECT_TRUE(InsightsPool::GetMessage().has_value());
  EXPECT_THROW(battle().setup(kBattlefield, nullptr), std::invalid_argument);
  EXPECT_THROW(Game_Battle().get_data(), std::logic_error);
}

TEST(BattleCharacter, MadeFromANameItStandsOpaqueInTheMiddleColumn) {
  Game_BattleCharacter hero("hero", 2);
  EXPECT_EQ(hero.opacity, 255);
  EXPECT_EQ(hero.blend_type, 0);
  EXPECT_EQ(hero.pattern, 1);
  const int32_t columns[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}};
  for (const auto& [pattern, column] : columns) {
    hero.pattern = pattern;
    EXPECT_EQ(hero.cell_column(), column) << pattern;
  }

  const Game_EnemyCharacter slime("slime", 3, "slime_glow");
  EXPECT_EQ(slime.offset_x, 0);
  EXPECT_EQ(slime.offset_y, 0);
  Game_BattleCharacter graphic(slime);
  EXPECT_EQ(graphic.character_name, "slime");
  EXPECT_EQ(graphic.character_index, 3);
  EXPECT_EQ(graphic.opacity, 0);
  EXPECT_EQ(graphic.pattern, 0);
  graphic.initialize();
  EXPECT_EQ(graphic.opacity, 255);
  EXPECT_EQ(graphic.pattern, 1);
}

TEST(BattleCharacter, RecordKeepsTheOpacityInOneByte) {
  Game_BattleCharacter hero("hero", 2);
  hero.blend_type = 1;
  hero.pattern = 2;
  const std::vector<uint8_t> bytes = record_bytes::Bytes(hero);
  // A length byte and "hero", index, one opacity byte, blend, pattern.
  ASSERT_EQ(bytes.size(), 1u + 4u + 4u + 1u + 4u + 4u);
  EXPECT_EQ(bytes[9], 255);
  Game_BattleCharacter read("", 0);
  {
    Common::MemoryStream stream(bytes);
    Common::BinaryReader reader(stream);
    read.binary_read(reader);
    EXPECT_EQ(stream.Position(), stream.Length());
  }
  EXPECT_EQ(read.character_name, "hero");
  EXPECT_EQ(read.character_index, 2);
  EXPECT_EQ(read.opacity, 255);
  EXPECT_EQ(read.blend_type, 1);
  EXPECT_EQ(read.pattern, 2);
  // An opacity outside a byte is written as the nearest byte, not cut to its low bits.
  for (const auto& [opacity, written] : {std::pair{256, 255}, std::pair{-5, 0}, std::pair{128, 128}}) {
    hero.opacity = opacity;
    EXPECT_EQ(record_bytes::Bytes(hero)[9], written) << opacity;
  }
}

}  // namespace
}  // namespace map_test
