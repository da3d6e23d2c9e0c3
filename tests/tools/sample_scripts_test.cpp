// The old mine's script lines as content: the lights are set before the ways in and out move the
// player (the mine's sprites are made at the move), the particle lines name the campfire and the
// sample's particle records, and the cave-in's tile rule changes tiles of the mine alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/rpg_map.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "map/script_keywords.h"
#include "platform/content_manager.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_world_data.h"

namespace {

namespace Words = ScriptKeywords;

constexpr int32_t kField = 3, kMine = 4;
// Event numbers within their own maps: 5 is looked up on map 3, 32 on map 4.
constexpr int32_t kMineDoor = 5, kMineExit = 32;
constexpr int32_t kTransfer = 201;
// Where the way in puts the player: the mine's ground.
constexpr int32_t kEntryX = 12, kEntryY = 23;

// The index lets a line be placed before or after other commands of the same page. It starts again
// at 0 on each page, so indexes from different pages can't be compared.
struct ScriptLine {
  size_t index;      // of its command in the page's list
  std::string text;  // after the marker
};

class SampleScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
  }
  void TearDown() override { platform::TitleContainer::SetRoot(saved_root_); }

  static RPG::Map LoadMap(const std::string& name) {
    auto map = XnaExtensions::Content_Load_Binary1<RPG::Map>(std::string(samplegame::kMapsFolder) + "/" + name);
    map.DigestParameters();
    return map;
  }
  static RPG::Map LoadMap(int32_t id) { return LoadMap(samplegame::MapDatabaseName(id)); }

  // Every map of the sample, by its name under the maps folder.
  static std::vector<std::string> MapNames() {
    // Names are taken relative to the maps folder because LoadMap puts that folder in front again;
    // maps in subfolders keep their subfolder in the name.
    const std::filesystem::path folder = std::filesystem::path(harness::ContentRoot()) / samplegame::kMapsFolder;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.path().extension() == XnaExtensions::kDatabaseSuffix)
        names.push_back(std::filesystem::relative(entry.path(), folder).replace_extension().string());
    return names;
  }

  static std::vector<ScriptLine> Lines(const RPG::Event_Page& page) {
    std::vector<ScriptLine> lines;
    for (size_t i = 0; i < page.list.size(); ++i) {
      const RPG::EventCommand& command = page.list[i];
      // Both codes carry script text in their first parameter, and each command is judged alone: a
      // text without the marker at its very start is dropped, even after a marked one.
      if (command.code != 355 && command.code != 655) continue;
      const std::string& text = std::get<std::string>(command.parameters.at(0));
      if (text.starts_with(Words::kMarker)) lines.push_back({i, text.substr(Words::kMarker.size())});
    }
    return lines;
  }

  static std::vector<ScriptLine> MapLines(const RPG::Map& map) {
    std::vector<ScriptLine> lines;
    for (const auto& [id, event] : map.events)
      for (const RPG::Event_Page& page : event.pages) {
        const std::vector<ScriptLine> more = Lines(page);
        lines.insert(lines.end(), more.begin(), more.end());
      }
    return lines;
  }

  // The texts of the event's first page that come before its transfer.
  static std::set<std::string> BeforeTransfer(const RPG::Event& event) {
    const auto& list = event.pages[0].list;
    // If there is no transfer, the iterator is the list's end: the expectation fails the test, and
    // the distance below equals the list's size, so every line would count as coming before.
    const auto transfer = std::find_if(list.begin(), list.end(), [](const auto& c) { return c.code == kTransfer; });
    EXPECT_NE(transfer, list.end());
    std::set<std::string> texts;
    for (const ScriptLine& line : Lines(event.pages[0]))
      if (line.index < size_t(transfer - list.begin())) texts.insert(line.text);
    return texts;
  }

  static std::vector<int32_t> Integers(const std::string& text) {
    std::vector<int32_t> values;
    const std::regex integer{std::string(Words::kIntegerPattern)};
    // Matches are taken left to right without overlap, so the numbers keep the order they have in
    // the text, which the tile rule test relies on.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), integer); it != std::sregex_iterator(); ++it)
      values.push_back(std::stoi(it->str()));
    return values;
  }

  static std::string Autolight(std::string_view setting) {
    return std::string(Words::kAutolight) + std::string(setting);
  }

 private:
  std::string saved_root_;
};

TEST_F(SampleScripts, TheWayInLightsTheMineAndTheWayOutDarkensItBeforeThePlayerMoves) {
  // The loaded map is a temporary that lives until the end of this statement; the set holds its
  // own copies of the texts.
  const std::set<std::string> in = BeforeTransfer(LoadMap(kField).events.at(kMineDoor));
  EXPECT_TRUE(in.count(Autolight(Words::kLightOn)));
  EXPECT_TRUE(in.count(Autolight(Words::kPlayerLightOn)));
  // Only the start is compared, so whatever colour value follows the setting is accepted.
  EXPECT_TRUE(std::any_of(in.begin(), in.end(), [](const std::string& t) { return t.starts_with(Autolight(Words::kLightColor)); }))
      << "the torch needs a colour: the default one is black";
  const std::set<std::string> out = BeforeTransfer(LoadMap(kMine).events.at(kMineExit));
  EXPECT_TRUE(out.count(Autolight(Words::kLightOff)));
  EXPECT_TRUE(out.count(Autolight(Words::kPlayerLightOff)));
}

TEST_F(SampleScripts, ParticleLinesNameTheCampfireAndTheSampleRecords) {
  std::set<std::string> generators, particles;
  for (const auto& g : XnaExtensions::Content_Load_Binary_KR<RPG::Particle_Generator_Data>("data/ParticleGenerators"))
    if (g) generators.insert(g->name);
  for (const auto& p : XnaExtensions::Content_Load_Binary_KR<RPG::Particle_Data>("data/Particles"))
    if (p) particles.insert(p->name);
  const RPG::Map mine = LoadMap(kMine);
  const std::regex attach(std::string(Words::kParticlePattern)), remove(std::string(Words::kNoParticlesPattern));
  int attached = 0, removed = 0;
  for (const ScriptLine& line : MapLines(mine)) {
    SCOPED_TRACE(line.text);
    std::smatch m;
    const bool is_attach = std::regex_search(line.text, m, attach);
    // The removal pattern is tried only when the attach pattern fails, and it fills the same
    // match, so m[1] is the event number in either case. Lines that fit neither are other scripts.
    if (!is_attach && !std::regex_search(line.text, m, remove)) continue;
    // Events are named by number: the campfire's name is its light definition.
    const RPG::Event& fire = mine.events.at(std::stoi(m[1].str()));
    EXPECT_EQ(fire.x, 12);
    EXPECT_EQ(fire.y, 12);
    if (!is_attach) {
      // A removal is checked for its event alone; the generator and particle names below belong to
      // attach lines.
      ++removed;
      continue;
    }
    ++attached;
    EXPECT_TRUE(generators.count(m[2].str()));
    EXPECT_TRUE(particles.count(m[3].str()));
  }
  // Since unrelated lines are skipped, a map with no particle lines at all would pass without
  // these floors.
  EXPECT_GE(attached, 1);
  EXPECT_GE(removed, 1);
}

TEST_F(SampleScripts, TheCaveInRuleTurnsMineWallsIntoGroundAndTouchesNoOtherMap) {
  std::vector<std::vector<int32_t>> rules;
  for (const ScriptLine& line : MapLines(LoadMap(kMine)))
    if (line.text.starts_with(Words::kTile)) rules.push_back(Integers(line.text));
  // The sizes are asserted, not just expected, because the lines below index into both vectors.
  ASSERT_EQ(rules.size(), 1u);
  const std::vector<int32_t>& rule = rules[0];
  ASSERT_EQ(rule.size(), 3u);
  // Every shape of an auto-tile kind of the first sheets, replaced by one plain ground cell.
  ASSERT_EQ(rule[0], 0);
  ASSERT_LE(rule[1], 127);
  ASSERT_GE(rule[2], 128);
  // A kind spans 48 consecutive tile ids. With a kind of 2, first is 2048 + 96 = 2144 and the
  // cells 2144 to 2191 match; the limit of 127 gives 8144 to 8191. A ground number of 128 gives
  // the tile 1408 + 128 = 1536.
  const int32_t first = 2048 + rule[1] * 48, replacement = 1408 + rule[2];
  auto replaced = [&](const RPG::Map& map) {
    int cells = 0;
    for (int32_t z = 0; z < map.data.zsize(); ++z)
      for (int32_t y = 0; y < map.data.ysize(); ++y)
        for (int32_t x = 0; x < map.data.xsize(); ++x) cells += map.data.get(x, y, z) - first >= 0 && map.data.get(x, y, z) - first < 48;
    return cells;
  };
  const RPG::Map mine = LoadMap(kMine);
  EXPECT_GT(replaced(mine), 0);
  // The cell where the player arrives already holds the replacement tile, so the cleared walls
  // match the ground the way in leads to.
  EXPECT_EQ(mine.data.get(kEntryX, kEntryY, 0), replacement);
  // The rules hold for every map the process shows afterwards.
  const std::vector<std::string> names = MapNames();
  EXPECT_GT(names.size(), size_t(samplegame::kSampleMapCount));
  for (const std::string& name : names) {
    // The mine is the one map where matches are wanted, and it was counted above.
    if (name != samplegame::MapDatabaseName(kMine)) {
      EXPECT_EQ(replaced(LoadMap(name)), 0) << name;
    }
  }
}

}  // namespace
