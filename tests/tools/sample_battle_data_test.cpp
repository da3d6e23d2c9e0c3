// The sample game's party and battle data load through the database loaders and write back byte
// for byte; the clips the database names play, and every battler has its sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "app/graphics_management.h"
#include "data/actor.h"
#include "data/animation.h"
#include "data/animations.h"
#include "data/area.h"
#include "data/battle_graphics.h"
#include "data/cache.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "data/usable_item.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/image_io.h"
#include "samplegame/battler_sheets.h"
#include "samplegame/canvas.h"
#include "samplegame/sample_battle_data.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_world_data.h"
#include "state/game_troop.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"

namespace {

class SampleBattleData : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    samplegame::WriteSampleBattleData(dir_.path());
    platform::TitleContainer::SetRoot(dir_.path());
  }
  void TearDown() override {
    platform::TitleContainer::SetRoot(saved_root_);
    RPG::Animations::init({}, {});
  }

  static std::string Name(const char* file) { return std::string(samplegame::kDataFolder) + "/" + file; }
  std::vector<uint8_t> FileBytes(const char* file) {
    return FileManager_StorageFolder(dir_.path(), true).getBytes(Name(file) + XnaExtensions::kDatabaseSuffix);
  }

  template <class Record>
  std::vector<std::unique_ptr<Record>> LoadArray(const char* file) {
    auto records = XnaExtensions::Content_Load_Binary_KR<Record>(Name(file));
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    BinaryExtensions::binary_write(records, writer);
    EXPECT_EQ(stream.ToArray(), FileBytes(file)) << file;
    return records;
  }

  harness::TempDir dir_;

 private:
  std::string saved_root_;
};

TEST_F(SampleBattleData, EveryArrayLoadsAndWritesBackByteForByte) {
  EXPECT_EQ(LoadArray<RPG::Actor>(samplegame::kActorsFile).size(), 3u);
  EXPECT_EQ(LoadArray<RPG::Class>(samplegame::kClassesFile).size(), 30u);  // ten per hero
  const auto enemies = LoadArray<RPG::Enemy>(samplegame::kEnemiesFile);
  // Six foes, empty ids up to the mercenaries, then the two mercenaries from id 105.
  ASSERT_EQ(enemies.size(), 106u);
  ASSERT_NE(enemies[5], nullptr);
  EXPECT_EQ(enemies[6], nullptr);
  ASSERT_NE(enemies[104], nullptr);
  EXPECT_EQ(enemies[104]->id, 105);
  EXPECT_EQ(enemies[105]->name, "veteran");
  EXPECT_EQ(enemies[2]->level_int(), 5);
  EXPECT_EQ(enemies[2]->tags, (std::vector<std::string>{"boss", "human"}));
  auto troops = LoadArray<RPG::Troop>(samplegame::kTroopsFile);
  ASSERT_EQ(troops.size(), size_t(Game_Troop::kOnlineTroop));
  EXPECT_EQ(std::count(troops.begin(), troops.end(), nullptr), Game_Troop::kOnlineTroop - 6);
  // Every online battle is fought in the online troop: it is there, and its members come from the opponent.
  ASSERT_NE(troops.back(), nullptr);
  EXPECT_EQ(troops.back()->id, Game_Troop::kOnlineTroop);
  EXPECT_TRUE(troops.back()->members.empty());
  troops[2]->DigestParameters();
  // The chief's taunt: a message whose line is a key of the data texts.
  EXPECT_EQ(troops[2]->pages[0].list[0].code, 101);
  ASSERT_GE(troops[2]->pages[0].list.size(), 2u);
  EXPECT_EQ(troops[2]->pages[0].list[1].code, 401);
  EXPECT_EQ(troops[2]->pages[0].list[1].string_params, std::vector<std::string>{"boss_taunt"});
  EXPECT_EQ(LoadArray<RPG::State>(samplegame::kStatesFile).size(), 5u);
  EXPECT_EQ(LoadArray<RPG::Secret>(samplegame::kSecretsFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::Area>(samplegame::kAreasFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::Animation>(samplegame::kAnimationsFile).size(), 3u);
  // One record for each battler sheet: six foes, the party, the heroes as foes.
  EXPECT_EQ(LoadArray<RPG::BattleGraphics>(samplegame::kBattleGraphicsFile).size(), 8u);
  EXPECT_EQ(LoadArray<RPG::Particle_Data>(samplegame::kParticlesFile).size(), 2u);
  EXPECT_EQ(LoadArray<RPG::Particle_Generator_Data>(samplegame::kParticleGeneratorsFile).size(), 2u);
}

TEST_F(SampleBattleData, SystemRecordStartsInTownWithTheParty) {
  const auto system = XnaExtensions::Content_Load_Binary1<RPG::System>(Name(samplegame::kSystemFile));
  EXPECT_EQ(system.start_map_id, 1);
  EXPECT_EQ(system.party_members, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(system.vehicle_1.character_name, "boat");
  EXPECT_EQ(system.terms.terms[0], "Level");
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  system.binary_write(writer);
  EXPECT_EQ(stream.ToArray(), FileBytes(samplegame::kSystemFile));
}

TEST_F(SampleBattleData, ClipsPlayFromTheRegistry) {
  RPG::Animations::init(LoadArray<RPG::AnimationEvent>(samplegame::kAnimationEventsFile),
                        LoadArray<RPG::BattleClip>(samplegame::kBattleClipsFile));
  const RPG::AnimatiOne animation = RPG::Animations::Parse("heavy_attack[1]");
  std::vector<std::string> names;
  for (const auto& event : animation.events) names.push_back(event.name);
  EXPECT_EQ(names, (std::vector<std::string>{"record_position", "step_in", "weapon_swing", "hit_animation",
                                             "attack_damage", "step_back", "shake"}));
  EXPECT_EQ(animation.parameters, std::vector<int32_t>{1});
}

// Every clip a skill or weapon of the sample names is in the registry, and what its events point
// at exists: database animations, the battle pictures its parameter picks, the home slot.
TEST_F(SampleBattleData, EveryClipTheDatabaseNamesPlaysWhatExists) {
  samplegame::WriteSampleWorldData(dir_.path());
  samplegame::WriteBattlerSheets(dir_.path());
  RPG::Animations::init(LoadArray<RPG::AnimationEvent>(samplegame::kAnimationEventsFile),
                        LoadArray<RPG::BattleClip>(samplegame::kBattleClipsFile));
  const size_t animation_count = LoadArray<RPG::Animation>(samplegame::kAnimationsFile).size();
  std::vector<std::string> named = {RPG::Weapon::kDefaultClip, "throw", "explosion"};
  for (const auto& skill : LoadArray<RPG::Skill>(samplegame::kSkillsFile)) {
    if (skill && !skill->clip_name.empty()) named.push_back(skill->clip_name);
  }
  for (const auto& weapon : LoadArray<RPG::Weapon>(samplegame::kWeaponsFile)) {
    if (weapon) named.push_back(weapon->clip_name);
  }
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    RPG::AnimatiOne clip({});
    ASSERT_NO_THROW(clip = RPG::Animations::Parse(name));
    EXPECT_FALSE(clip.events.empty());
    for (int32_t picture : clip.parameters) {
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir_.path()) / "graphics/pictures" /
                                          (samplegame::kBattlePicturePrefix + std::to_string(picture) + ".png")))
          << "picture " << picture;
    }
    for (const RPG::AnimationEvent& event : clip.events) {
      const bool plays = event.event_type == RPG::EventType::Animation ||
                         event.event_type == RPG::EventType::ExplosionLine ||
                         event.event_type == RPG::EventType::ExplosionRing;
      if (plays && event.index > 0) {
        EXPECT_LE(size_t(event.index), animation_count) << event.name;
      }
      if (event.event_type == RPG::EventType::Return || event.event_type == RPG::EventType::RecordPosition) {
        EXPECT_EQ(event.position_slot, 0) << event.name;
      }
    }
  }
}

// Each sheet a battler of the sample can wear is there, with a figure in every cell the stage
// draws, standing on the cell's bottom edge near its middle unless it flies, and a display record.
TEST_F(SampleBattleData, EveryBattlerOfTheSampleHasItsSheet) {
  samplegame::WriteBattlerSheets(dir_.path());
  std::set<std::string> records;
  for (const auto& graphics : LoadArray<RPG::BattleGraphics>(samplegame::kBattleGraphicsFile))
    records.insert(graphics->name);

  struct Sheet {
    std::string name;
    int columns, rows;
    std::vector<int> used_rows;
    bool flies;
  };
  std::vector<Sheet> sheets;
  std::vector<int> party_rows;
  for (const auto& actor : LoadArray<RPG::Actor>(samplegame::kActorsFile)) {
    EXPECT_EQ(actor->character_name, GraphicsManagement::kClassesSheet);
    party_rows.push_back(actor->character_index);
  }
  sheets.push_back({GraphicsManagement::kClassesSheet, 4, 8, party_rows, false});
  // Heroes fought as foes take the rows below the party's four.
  sheets.push_back({Game_Troop::kHeroBattlerName, 4, 8, {4, 5, 6, 7}, false});
  std::set<int32_t> fought;
  for (const auto& troop : LoadArray<RPG::Troop>(samplegame::kTroopsFile))
    if (troop)
      for (const RPG::Member& member : troop->members) fought.insert(member.enemy_id);
  for (const auto& enemy : LoadArray<RPG::Enemy>(samplegame::kEnemiesFile)) {
    if (!enemy) continue;  // the ids between the foes and the mercenaries
    const bool flies = std::ranges::find(enemy->tags, "flying") != enemy->tags.end();
    // The troop hands look-alikes the four rows in turn. A troop's enemy is drawn from the sheet
    // of its record's name, a summon from its battler name.
    sheets.push_back({enemy->battler_name, 3, 4, {0, 1, 2, 3}, flies});
    if (fought.contains(enemy->id) && enemy->name != enemy->battler_name)
      sheets.push_back({enemy->name, 3, 4, {0, 1, 2, 3}, flies});
  }
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    EXPECT_TRUE(records.contains(sheet.name));
    platform::Image image;
    ASSERT_TRUE(platform::LoadImageFile(
        (std::filesystem::path(dir_.path()) / RPG::Cache::kBattlersFolder / (sheet.name + ".png")).string(), image));
    ASSERT_EQ(image.width % sheet.columns, 0);
    ASSERT_EQ(image.height % sheet.rows, 0);
    const int width = image.width / sheet.columns, height = image.height / sheet.rows;
    const auto alpha = [&image](int x, int y) { return image.rgba[(size_t(y) * image.width + x) * 4 + 3]; };
    for (int row : sheet.used_rows) {
      for (int column = 0; column < sheet.columns; ++column) {
        SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
        const int left = column * width, top = row * height;
        int drawn = 0, feet = 0;
        for (int y = top; y < top + height; ++y)
          for (int x = left; x < left + width; ++x) drawn += alpha(x, y) >= 128;
        for (int x = left + width / 2 - width / 4; x < left + width / 2 + width / 4; ++x)
          feet += alpha(x, top + height - 1) >= 128;
        EXPECT_GT(drawn, width * height / 10);
        if (!sheet.flies) {
          EXPECT_GT(feet, 0);
        }
      }
    }
  }
}

// The troop hands look-alikes the rows in turn: a "Green Slime" is green in every one of them.
TEST_F(SampleBattleData, GreenSlimesAreGreenInEveryRow) {
  const samplegame::Canvas sheet = samplegame::EnemyBattlerSheet("slime");
  const int side = sheet.width() / 3;
  for (int row = 0; row < 4; ++row) {
    int green = 0, drawn = 0;
    for (int y = row * side; y < (row + 1) * side; ++y) {
      for (int x = 0; x < side; ++x) {
        const platform::Color c = sheet.At(x, y);
        if (c.A < 200) continue;
        ++drawn;
        green += c.G > c.R + 30 && c.G > c.B + 30;
      }
    }
    EXPECT_GT(green, drawn / 2) << "row " << row;
  }
}

}  // namespace
