// Switches, variables, self switches and string variables: records, compaction, the id ceiling,
// the save point, the online-battle swap and the older-version fix.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "../data/record_bytes.h"
#include "data/audio_file.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"
#include "render/autolight_settings.h"
#include "state/game_screen.h"
#include "state/game_self_switches.h"
#include "state/game_strings.h"
#include "ui/scene_base.h"
#include "state_fixture.h"
#include "util/local_dictionary.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the expected bytes from plain 32-bit numbers, so that a record can be read off the test
// as counts, ids and values.
Bytes I32(std::initializer_list<int32_t> values) { return record_bytes::Fields().Int32s(values).bytes(); }
// The left side is taken by value and extended, so the pieces of a record can be chained without
// changing any of them.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class StoresTest : public StateFixture {};

TEST_F(StoresTest, VariablesRecordDropsZerosAndRefillsTheirPlaces) {
  Game_Variables store;
  store.set_Item(5, 7);
  store.set_Item(3, 0);
  store.set_Item(-9, -1);  // no lower bound
  const Bytes bytes = record_bytes::Bytes(store);
  // A count and the ids, then a count and the values, both in the same order. Id 3 is missing
  // because a 0 is not written.
  EXPECT_EQ(bytes, I32({2, 5, -9, 2, 7, -1}));
  EXPECT_FALSE(store.contains(3)) << "writing compacts the live store";
  // An absent id reads as 0, so dropping the entry does not change what the game sees.
  EXPECT_EQ(store.get_Item(3), 0);

  const auto back = record_bytes::Read<Game_Variables>(bytes);
  EXPECT_EQ(record_bytes::Bytes(back), bytes);

  // The dropped entry's place is taken by the next new id, ahead of the later ones.
  store.set_Item(8, 4);
  // Id 8 appears between 5 and -9, in the place id 3 gave up. The order belongs to the record, so
  // a store that simply appended new ids would write different bytes.
  EXPECT_EQ(record_bytes::Bytes(store), I32({3, 5, 8, -9, 3, 7, 4, -1}));
}

TEST_F(StoresTest, SwitchesRecordDropsFalseAndReadsSwitchSixOff) {
  Game_Switches store;  // holds switch 6 off from the start
  store.set_Item(12, true);
  store.set_Item(13, false);
  const Bytes bytes = record_bytes::Bytes(store);
  // The ids are 32-bit numbers but the values single bytes. Switch 6 is off, so it is dropped
  // along with switch 13.
  EXPECT_EQ(bytes, I32({1, 12, 1}) + Bytes{1});
  EXPECT_EQ(record_bytes::Bytes(record_bytes::Read<Game_Switches>(bytes)), bytes);

  // The record holds switch 6 on, but it is off after loading, while switch 12 keeps its saved
  // value.
  const auto loaded = record_bytes::Read<Game_Switches>(I32({2, 6, 12, 2}) + Bytes{1, 1});
  EXPECT_FALSE(loaded.get_Item(6));
  EXPECT_TRUE(loaded.get_Item(12));

  // Switch 16 follows this run's developer mode, whatever the save held.
  const Bytes developer_on = I32({1, 16, 1}) + Bytes{1};
  // The record says on and the run says off: the run wins. The empty record further down shows the
  // opposite case.
  EXPECT_FALSE(record_bytes::Read<Game_Switches>(developer_on).get_developer_mode());
  Scene_Base::developer_mode = true;
  EXPECT_TRUE(record_bytes::Read<Game_Switches>(I32({0, 0})).get_developer_mode());
  // The mode is static and would otherwise stay on for later tests.
  Scene_Base::developer_mode = false;
}

TEST_F(StoresTest, SelfSwitchRecordWritesPresentKeysThenValues) {
  Game_SelfSwitches store;
  store.setData({1, 2, u'A'}, true);
  store.setData({1, 3, u'B'}, false);
  store.setData({4, 5, u'C'}, true);
  const Bytes bytes = record_bytes::Bytes(store);
  // Each key is a presence byte, two 32-bit numbers and a letter that takes one byte here. The
  // values follow as a counted list of their own, in the order of the keys; the key set to false
  // appears in neither list.
  const Bytes expected = I32({2}) + Bytes{1} + I32({1, 2}) + Bytes{'A', 1} + I32({4, 5}) + Bytes{'C'} + I32({2}) +
                         Bytes{1, 1};
  EXPECT_EQ(bytes, expected);
  const auto back = record_bytes::Read<Game_SelfSwitches>(bytes);
  EXPECT_EQ(back.getAllKeys(), (std::vector<SelfSwitchKey>{{1, 2, u'A'}, {4, 5, u'C'}}));
  EXPECT_EQ(back.getAllData(), (std::vector<bool>{true, true}));
  // The dropped key reads as false, just as it did before the save.
  EXPECT_FALSE(back.getData({1, 3, u'B'}));
  EXPECT_EQ(record_bytes::Bytes(back), bytes);
}

TEST_F(StoresTest, StringsRecordKeepsEveryTextEvenEmpty) {
  Game_Strings store;
  store.set_Item(3, "");
  store.set_beta_lang("de");
  const Bytes bytes = record_bytes::Bytes(store);
  // The beta language is an ordinary entry under id 1011. Each text is a presence byte, a length
  // and its characters, so the empty text is 1, 0: present, but with no characters. Unlike a 0 or
  // a false in the other stores, it is not dropped.
  EXPECT_EQ(bytes, (I32({2, 3, 1011, 2}) + Bytes{1, 0, 1, 2, 'd', 'e'}));
  const auto back = record_bytes::Read<Game_Strings>(bytes);
  EXPECT_TRUE(back.contains(3));
  EXPECT_EQ(back.get_beta_lang(), "de");
  EXPECT_EQ(record_bytes::Bytes(back), bytes);
  // An absent text in a record reads as the empty text.
  EXPECT_EQ(record_bytes::Read<Game_Strings>(I32({1, 7, 1}) + Bytes{0}).get_Item(7), "");
}

// Id 5000 is the last one accepted. Beyond it a switch is ignored without a failure, while a
// variable or a string throws std::out_of_range. In neither case is an entry left behind, and
// reading a string past the ceiling gives the default text.
TEST_F(StoresTest, IdCeilingOf5000) {
  Game_Switches switches;
  Game_Variables variables;
  Game_Strings strings;
  switches.set_Item(5000, true);
  switches.set_Item(5001, true);  // ignored, no failure
  variables.set_Item(5000, 1);
  strings.set_Item(5000, "a");
  EXPECT_THROW(variables.set_Item(5001, 1), std::out_of_range);
  EXPECT_THROW(strings.set_Item(5001, "b"), std::out_of_range);
  EXPECT_TRUE(switches.get_Item(5000));
  EXPECT_FALSE(switches.contains(5001));
  EXPECT_FALSE(variables.contains(5001));
  EXPECT_FALSE(strings.contains(5001));
  EXPECT_EQ(strings.get_Item(5001), Game_Strings::kDefaultText);
}

// An absent switch follows the store's default, and one stored as off overrides it. Since a save
// drops switches that are off, the override lasts only until the next save.
TEST_F(StoresTest, ForcedKeyboardFallsBackToTheStoreDefaultOnceCompacted) {
  Game_Switches store;
  store.force_vkeyboard_default = true;
  EXPECT_TRUE(store.get_forceVKeyboard());
  store.set_forceVKeyboard(false);
  EXPECT_FALSE(store.get_forceVKeyboard());
  record_bytes::Bytes(store);  // a save drops the false switch
  EXPECT_TRUE(store.get_forceVKeyboard());
}

// Index 3 is variable 44 on the map and 84 in battle. The battle one counts only during a battle
// and only when it is not 0; otherwise the map's value is used.
TEST_F(StoresTest, TilemapIndexPrefersTheBattleOneInBattle) {
  struct Case {
    bool in_battle;
    int32_t battle_value;
    int32_t expected;
  };
  for (const Case& c : {Case{false, 7, 4}, Case{true, 7, 7}, Case{true, 0, 4}}) {
    temp().set_in_battle(c.in_battle);
    variables().set_Item(44, 4);
    variables().set_Item(84, c.battle_value);
    EXPECT_EQ(variables().get_tilemap_index(3), c.expected) << c.in_battle << " " << c.battle_value;
  }
}

// Adds the map and the player, which the save point reads for the position, the screen tone and
// the vehicles.
class SavePointTest : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    Globals::game_map = std::make_shared<Game_Map>();
    Globals::game_player = std::make_shared<Game_Player>();
  }
  void TearDown() override {
    // Both are global, so they are released before the base fixture is torn down and no later test
    // finds them.
    Globals::game_map.reset();
    Globals::game_player.reset();
    StoresTest::TearDown();
  }
  Game_Map& map() { return *Globals::game_map; }
};

TEST_F(SavePointTest, StoreThenRestore) {
  // Variables 41 to 49 are the map's settings and 81 to 89 the battle's. All get different values,
  // so that a copy into the wrong place would show.
  for (int32_t k = 0; k < 9; ++k) {
    variables().set_Item(41 + k, 10 + k);
    variables().set_Item(81 + k, 20 + k);
  }
  // Overwrites the last of the nine, which is the passage index, so the check below expects 3 at k
  // = 8 instead of 18.
  variables().set_Item(49, 3);
  switches().set_show_followers(true);
  system().encounter_disabled = true;
  map().map_id = 6;
  Globals::game_player->x = 12;
  Globals::game_player->y = 9;
  Globals::game_player->direction = 4;
  // The fractions are there to show how the tone is kept: in whole numbers with the fraction
  // dropped, so -68.9 comes back as -68 and not -69.
  map().screen->tone = RPG::MyTone(-68.9f, 34.5f, 0, 255);
  map().get_ship().set_location(6, 3, 4);
  Game_Strings strings;
  // The save point is spread over three stores, each of which keeps and restores its own part.
  switches().store_save_point();
  variables().store_save_point();
  strings.store_save_point();
  EXPECT_EQ(variables().get_save_map_id(), 6);
  EXPECT_EQ(variables().get_save_x(), 12);
  EXPECT_EQ(variables().get_save_y(), 9);
  EXPECT_EQ(variables().get_save_dir(), 4);

  // Everything stored is changed to something else first, so that a value can only be right
  // afterwards because it was restored.
  for (int32_t k = 0; k < 9; ++k) {
    variables().set_Item(41 + k, 0);
    variables().set_Item(81 + k, 0);
  }
  variables().set_Item(49, 99);
  switches().set_show_followers(false);
  system().encounter_disabled = false;
  map().screen->tone = RPG::MyTone(0, 0, 0, 0);
  map().get_ship().set_location(2, 1, 1);
  // The boat had no place when the save point was stored, so its map id was kept as 0; it is moved
  // now to show that restoring does not touch it.
  map().get_boat().set_location(2, 5, 5);

  switches().restore_save_point();
  variables().restore_save_point();
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(variables().get_tilemap_index(k), k == 8 ? 3 : 10 + k) << k;
    EXPECT_EQ(variables().get_Item(81 + k), 20 + k) << k;
  }
  EXPECT_EQ(variables().get_passages_index(), 3);
  EXPECT_TRUE(switches().get_show_followers());
  EXPECT_TRUE(system().encounter_disabled);
  EXPECT_EQ(map().screen->tone, RPG::MyTone(-68, 34, 0, 255)) << "kept as whole numbers";
  EXPECT_EQ(map().get_ship().vehicle_map_id, 6);
  EXPECT_EQ(map().get_ship().x, 3);
  EXPECT_EQ(map().get_ship().y, 4);
  EXPECT_EQ(map().get_boat().x, 5) << "a vehicle saved with map id 0 stays where it is";

  // Nothing was playing: the music and ambience come back without a name and at volume 0.
  RPG::BGM bgm("old", 50);
  // Named and audible beforehand, so that the empty name and the volume of 0 can only come from
  // the restore.
  RPG::BGS bgs("old", 50);
  strings.restore_save_point(bgm, bgs);
  EXPECT_EQ(bgm.name, "");
  EXPECT_EQ(bgm.volume, 0);
  EXPECT_EQ(bgs.name, "");
}

// With no save point the absent copies read as 0. The settings take that 0, but a vehicle must not
// be sent to map 0, so the boat stays on map 2.
TEST_F(SavePointTest, NeverStoredRestoresZeros) {
  variables().set_Item(49, 5);
  variables().set_Item(45, 5);
  map().get_boat().set_location(2, 5, 5);
  EXPECT_NO_THROW(variables().restore_save_point());
  EXPECT_EQ(variables().get_passages_index(), 0);
  EXPECT_EQ(variables().get_Item(45), 0);
  EXPECT_EQ(map().get_boat().vehicle_map_id, 2);
}

// The settings of the lit mine: lights on, the torch carried, a dark blue ambience, warm lights.
Autolight_Settings LitMine() {
  Autolight_Settings lit(true, true, 2);
  lit.ambient_color = platform::Color(10, 20, 60, 230);
  lit.light_color = platform::Color(255, 200, 120, 255);
  return lit;
}

// Compares field by field, so a failure names the setting that differs.
void ExpectSameLights(const Autolight_Settings& got, const Autolight_Settings& expected) {
  EXPECT_EQ(got.enabled, expected.enabled);
  EXPECT_EQ(got.player_light, expected.player_light);
  EXPECT_EQ(got.ambient_color, expected.ambient_color);
  EXPECT_EQ(got.light_color, expected.light_color);
  EXPECT_EQ(got.obstacle_mode, expected.obstacle_mode);
}

TEST_F(SavePointTest, TheSavePointKeepsTheLightSettingsThroughASave) {
  Globals::autolight_settings = std::make_shared<Autolight_Settings>(LitMine());
  switches().store_save_point();
  variables().store_save_point();
  // The two flags go into switches, 1005 for the lights and 1006 for the torch, while the colours
  // and the obstacle mode go into variables 1021 to 1029. Storing and restoring the lights
  // therefore takes both stores.
  EXPECT_TRUE(switches().get_Item(1005));
  EXPECT_TRUE(switches().get_Item(1006));
  // The ambient colour first, then the light colour, then the obstacle mode.
  const std::vector<int32_t> expected = {10, 20, 60, 230, 255, 200, 120, 255, 2};
  // Each colour takes four variables, red, green, blue and alpha, which leaves the ninth for the
  // obstacle mode.
  for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(variables().get_Item(1021 + k), expected[size_t(k)]) << 1021 + k;
  // A save in between drops nothing that matters.
  Game_Switches saved_switches = record_bytes::Read<Game_Switches>(record_bytes::Bytes(switches()));
  Game_Variables saved_variables = record_bytes::Read<Game_Variables>(record_bytes::Bytes(variables()));
  // The stores read back from bytes take the place of the live ones, as after loading a save.
  Globals::game_switches = std::make_shared<Game_Switches>(saved_switches);
  Globals::game_variables = std::make_shared<Game_Variables>(saved_variables);

  // Continuing after a game over starts from the default settings and restores the stored ones.
  Globals::autolight_settings = std::make_shared<Autolight_Settings>(false, false, 1);
  variables().restore_save_point();
  switches().restore_save_point();
  ExpectSameLights(*Globals::autolight_settings, LitMine());

  // An unlit save point brings the lights back off.
  const Autolight_Settings unlit(false, false, 1);
  *Globals::autolight_settings = unlit;
  switches().store_save_point();
  variables().store_save_point();
  // Called for its effect on the live store; the bytes are not used. With both light switches gone
  // from the store, the restore has to treat their absence as off.
  record_bytes::Bytes(switches());  // the save drops the switches that are off
  Globals::autolight_settings = std::make_shared<Autolight_Settings>(false, false, 1);
  variables().restore_save_point();
  switches().restore_save_point();
  ExpectSameLights(*Globals::autolight_settings, unlit);
  // The settings are global and the fixture's tear-down does not reset them, so the test does it
  // here.
  Globals::autolight_settings.reset();
}

TEST_F(SavePointTest, ASavePointStoredBeforeTheLightsWereKeptLeavesTheDefaults) {
  // Only the map id is set, so there is a save point but no light values with it. Their zeros must
  // not be taken for real settings, which would give black colours and an obstacle mode of 0.
  variables().set_save_map_id(4);
  Globals::autolight_settings = std::make_shared<Autolight_Settings>(false, false, 1);
  variables().restore_save_point();
  switches().restore_save_point();
  ExpectSameLights(*Globals::autolight_settings, Autolight_Settings(false, false, 1));
  Globals::autolight_settings.reset();
}

TEST_F(StoresTest, SavePointMusicVolumeParsesOrGivesZero) {
  struct Case {
    const char* text;
    int32_t volume;
  };
  Game_Strings strings;
  // Blanks around the number and a single sign are accepted. Anything that is not a number gives
  // 0, and so does one too large for 32 bits, such as 99999999999; no case throws.
  for (const Case& c : {Case{"80", 80}, Case{" 75 ", 75}, Case{"+60", 60}, Case{"-5", -5}, Case{"loud", 0},
                        Case{"", 0}, Case{"+-5", 0}, Case{"99999999999", 0}}) {
    // Ids 1001 and 1002 hold the names of the music and the ambience, 1003 and 1004 their volumes
    // as text.
    strings.set_Item(1001, "Town");
    strings.set_Item(1003, c.text);
    strings.set_Item(1002, "Rain");
    strings.set_Item(1004, "30");
    RPG::BGM bgm;
    RPG::BGS bgs;
    strings.restore_save_point(bgm, bgs);
    EXPECT_EQ(bgm.name, "Town");
    EXPECT_EQ(bgm.volume, c.volume) << '"' << c.text << '"';
    EXPECT_EQ(bgs.name, "Rain");
    EXPECT_EQ(bgs.volume, 30);
  }
}

TEST_F(StoresTest, OlderSavesMoveTheirSavePointCopiesDown) {
  // Older saves hold the two copies at 1041 to 1049 and 1051 to 1059; the fix brings them to 1000
  // to 1008 and 1010 to 1018.
  for (int32_t k = 0; k < 9; ++k) {
    variables().set_Item(1041 + k, 100 + k);
    variables().set_Item(1051 + k, 200 + k);
  }
  variables().fix_save_point_data_pre_2486();
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(variables().get_Item(1000 + k), 100 + k);
    EXPECT_EQ(variables().get_Item(1010 + k), 200 + k);
  }
  // The two copies are made in turn, which sets the order they are saved in: 1000, 1010, 1001, ...
  std::vector<int32_t> ids;
  for (const auto& entry : variables().entries()) ids.push_back(entry.first);
  // The loop at the top made eighteen entries, so the first new one stands at index 18. Copying
  // one whole block after the other would give 1000, 1001, 1002 here.
  EXPECT_EQ(std::vector<int32_t>(ids.begin() + 18, ids.begin() + 21), (std::vector<int32_t>{1000, 1010, 1001}));
}

TEST_F(StoresTest, OnlineBattleSwapKeepsAndRestoresTheMapSettings) {
  for (int32_t k = 0; k < 9; ++k) {
    variables().set_Item(41 + k, 10 + k);
    variables().set_Item(81 + k, 20 + k);
  }
  // Puts the map's settings aside before the opponent's take their place; set_normal_battle brings
  // them back.
  variables().set_friend_battle();
  // Stands for the opponent's settings, with values that differ from every kept one.
  for (int32_t k = 0; k < 9; ++k) {
    variables().set_Item(41 + k, 1);
    variables().set_Item(81 + k, 2);
  }
  variables().set_normal_battle();
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(variables().get_Item(41 + k), 10 + k);
    EXPECT_EQ(variables().get_Item(81 + k), 20 + k);
  }

  // The light settings of the map come back after the opponent's.
  Globals::autolight_settings = std::make_shared<Autolight_Settings>(LitMine());
  variables().set_friend_battle();
  EXPECT_TRUE(switches().get_saved_autolight());
  // Variables 1121 to 1129 follow the same order as the save point's: the first is the red of the
  // ambience, 10, and the last the obstacle mode, 2.
  EXPECT_EQ(variables().get_Item(1121), 10);
  EXPECT_EQ(variables().get_Item(1129), 2);
  *Globals::autolight_settings = Autolight_Settings(false, false, 1);
  // The current settings have the torch off, and since the swap does not keep the torch, it is
  // still off after the lights return.
  variables().set_normal_battle();
  // The swap keeps the lights' flag and colours; the torch is not part of it.
  Autolight_Settings kept = LitMine();
  kept.player_light = false;
  ExpectSameLights(*Globals::autolight_settings, kept);
  Globals::autolight_settings.reset();

  // Without a kept copy the tile maps stay; the passage index takes the absent copy's 0.
  Game_Variables fresh;
  fresh.set_Item(41, 6);
  fresh.set_Item(49, 6);
  // The two cases differ: an absent tile map copy leaves variable 41 at 6, but the passage index
  // in variable 49 is overwritten with 0.
  EXPECT_NO_THROW(fresh.set_normal_battle());
  EXPECT_EQ(fresh.get_Item(41), 6);
  EXPECT_EQ(fresh.get_passages_index(), 0);
}

// Only keys 0 to 99 are read, and of each list only the first text is taken, so "null" is never
// used. An entry in the dictionary replaces a saved text, as at id 99. An empty list leaves no
// entry behind, and key 100 is out of range, which leaves two entries in all.
TEST_F(StoresTest, ItemDictionaryFillsTheFirstHundredStrings) {
  Common::LocalDictionary dictionary;
  dictionary.insert_or_assign(Game_Strings::item_dict_key(0), {"zero", "null"});
  dictionary.insert_or_assign(Game_Strings::item_dict_key(99), {"last"});
  dictionary.insert_or_assign(Game_Strings::item_dict_key(100), {"beyond"});
  dictionary.insert_or_assign(Game_Strings::item_dict_key(5), {});
  Game_Strings strings;
  strings.set_Item(99, "saved");
  strings.load_from_item_dict(dictionary);
  EXPECT_EQ(strings.get_Item(0), "zero");
  EXPECT_EQ(strings.get_Item(99), "last");
  EXPECT_FALSE(strings.contains(100));
  EXPECT_FALSE(strings.contains(5));
  EXPECT_EQ(strings.entries().size(), 2u);
}

// The episode is variable 10 raised to at least 1: an unset variable reads as 0 and gives 1, and
// so does -2, while 4 is passed on unchanged.
TEST_F(StoresTest, EpisodeIsAtLeastOne) {
  EXPECT_EQ(Game_Temp::get_episode(), 1);
  variables().set_Item(10, -2);
  EXPECT_EQ(Game_Temp::get_episode(), 1);
  variables().set_Item(10, 4);
  EXPECT_EQ(Game_Temp::get_episode(), 4);
}

}  // namespace
