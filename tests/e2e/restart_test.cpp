// One save folder across separate game objects, played through the keys: a new game walks the
// town, talks to the elder, takes the guard's road to the field and wins a battle there, then the
// window is closed. A new game object on the same folder resumes that game: the world it loads is
// the world that was left, record by record and byte for byte; the party stands drawn where it
// stood, and the journal lists as many side quests as before. Screenshots are kept in
// <build>/restart/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/game_battler.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "app/graphics_management.h"
#include "map/game_map.h"
#include "menus/node_progress_bar.h"
#include "play_fixture.h"
#include "online/game_achievements.h"
#include "state/game_party.h"
#include "state/game_patches.h"
#include "state/game_sidequest.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/save_data_base.h"
#include "state/save_load_records.h"
#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_gameover.h"
#include "ui/scene_map.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager.h"
#include "util/memory_stream.h"

namespace {

using platform::Keys;

// One record of the world as a save writes it.
struct RecordBytes {
  std::string name;
  std::vector<uint8_t> bytes;
};

template <class Record>
std::vector<uint8_t> BytesOf(const Record& record) {
  Common::MemoryStream memory(4096);
  {
    Common::BinaryWriter writer(memory);
    record.binary_write(writer);
  }
  return memory.ToArray();
}

// The whole world as the save stream holds it after its header, one entry per record.
std::vector<RecordBytes> WorldBytes() {
  std::vector<RecordBytes> world = {{"/game", BytesOf(SaveDataGame::live())}};
  for (const auto& [file, record] : save_records::live_records()) world.push_back({file, BytesOf(*record)});
  return world;
}

// The bytes from 8 before to 8 after a place, in hexadecimal.
std::string Around(const std::vector<uint8_t>& bytes, std::vector<uint8_t>::const_iterator at) {
  static const char* kDigits = "0123456789abcdef";
  const ptrdiff_t from = std::max<ptrdiff_t>(0, (at - bytes.begin()) - 8);
  const ptrdiff_t to = std::min<ptrdiff_t>(ptrdiff_t(bytes.size()), (at - bytes.begin()) + 8);
  std::string text;
  for (ptrdiff_t i = from; i < to; ++i) {
    text += kDigits[bytes[size_t(i)] >> 4];
    text += kDigits[bytes[size_t(i)] & 15];
    text += i + 1 == at - bytes.begin() ? '|' : ' ';
  }
  return text;
}

// The world a slot file holds, record by record as the live world is written.
std::vector<RecordBytes> FileBytes(const std::string& path) {
  Common::BinaryReader reader = RPG::FileTools::Saves->OpenStreamBinaryReadMemory(path);
  SaveDataBase header;
  header.binary_read(reader);
  SaveDataGame game;
  game.binary_read(reader);
  std::vector<RecordBytes> world = {{"/game", BytesOf(game)}};
  std::vector<std::unique_ptr<IBinarizable>> records = save_records::fresh_records_before_achievements();
  records.push_back(std::make_unique<Game_Achievements>());
  records.push_back(std::make_unique<Game_patches>());
  const auto names = save_records::live_records();
  for (size_t i = 0; i < records.size(); ++i) {
    records[i]->binary_read(reader);
    world.push_back({names[i].first, BytesOf(*records[i])});
  }
  return world;
}

class Restart : public PlayTest {
 protected:
  Restart() : PlayTest("restart") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    PlayTest::TearDown();
  }

  static Scene_Battle* BattleScene() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }

  // The program again, in the same folders.
  void StartAgain() {
    runner.reset();
    TearDown();
    SetUp();
    Boot("Desktop", 544, 416);
    const bool on_map = StepUntil([] { return MapScene() != nullptr; }, 2000);
    if (!on_map) Shot("start-again-stuck");
    ASSERT_TRUE(on_map);
  }

  // Expects every record of the world to be as it was.
  // `but` names a record left out.
  static void ExpectWorld(const std::vector<RecordBytes>& left, const std::string& but = "") {
    const std::vector<RecordBytes> now = WorldBytes();
    ASSERT_EQ(now.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
      if (left[i].name == but) continue;
      const auto& a = left[i].bytes;
      const auto& b = now[i].bytes;
      const auto differs = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
      EXPECT_TRUE(a == b) << left[i].name << ": " << a.size() << " bytes left, " << b.size() << " now, first "
                          << "difference at " << (differs.first - a.begin()) << ": " << Around(a, differs.first)
                          << " / " << Around(b, differs.second);
    }
  }

  // Closes the window, starts a new game object on the same folder and expects the world it left:
  // every record, the side quests, the place.
  void CloseAndResume() {
    const int32_t map_id = Globals::game_map->get_map_id(), x = Player().x, y = Player().y;
    const size_t sidequests = Globals::game_sidequests.size();
    // Closing the window saves the game: the world as that save wrote it.
    runner->Close();
    ASSERT_TRUE(RPG::FileTools::Saves->FileExists(
        LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, LoadSaveUtilities::current_slot())));
    // A load sets the map up again from its record, as entering it does: its events start afresh
    // from their pages. The world left is compared as that gives it back.
    Globals::game_map->setup(Globals::game_map->get_map_id());
    const std::vector<RecordBytes> left = WorldBytes();

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    // The world as the load gave it, before the map has run a frame.
    ExpectWorld(left);
    EXPECT_EQ(Globals::game_sidequests.size(), sidequests);
    EXPECT_EQ(Globals::game_map->get_map_id(), map_id);
    EXPECT_EQ(Player().x, x);
    EXPECT_EQ(Player().y, y);
  }

  // The pixels of the cell the player stands on, row by row.
  std::vector<platform::Color> PlayerCell() const {
    const Game_Map& map = *Globals::game_map;
    const int sx = Player().x * 32 - map.display_x / 8, sy = Player().y * 32 - map.display_y / 8;
    std::vector<platform::Color> cell;
    for (int y = sy; y < sy + 32; ++y)
      for (int x = sx; x < sx + 32; ++x) cell.push_back(runner->PixelAt(x, y));
    return cell;
  }

  // The side quests the journal counts.
  int32_t JournalQuests() {
    OpenPage(kJournalPage);
    Nav(Keys::Right);
    Nav(Keys::Down, 2);
    const auto* bar = dynamic_cast<const Node_ProgressBar*>(&Current());
    const int32_t count = bar ? bar->maximum : -1;
    Shot("journal");
    CloseMenu();
    return count;
  }

  // From the elder's row, below the road, to the field by the guard's road.
  void ToTheField() {
    // Up onto the road, past the crystal, and east along it to the guard.
    Walk(Keys::Up, Player().y - 11);
    Walk(Keys::Right, 27 - Player().x);
    ASSERT_EQ(Player().x, 27);
    ASSERT_EQ(Player().y, 11);
    Press(Keys::Right);
    Press(Keys::Enter);
    for (int i = 0; i < 10 && Globals::game_map->get_map_id() != kField; ++i) {
      runner->Step(20);
      if (MessageUp()) Press(Keys::Enter);
    }
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField; }, 300));
    Settle();
  }

  // Walks the grass until a battle starts, and wins it by auto-battle against worn-out foes.
  void WinABattle() {
    Globals::game_system->encounter_disabled = false;
    SeedRules(20261218);
    ASSERT_TRUE(WalkUntilAnEncounter()) << "no encounter on the field";
    ASSERT_TRUE(StepUntil([] { return BattleScene() != nullptr; }, 120));
    ASSERT_TRUE(StepUntil([] { return !BattleScene()->get_transitioning(); }, 60));
    for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::min(foe->get_hp(), 1));
    runner->Key(Keys::Enter, true);
    ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 6000)) << "the battle never ended";
    runner->Key(Keys::Enter, false);
    runner->Step(2);
    for (int press = 0; press < 120 && !MapScene(); ++press) {
      Press(press % 4 == 3 ? Keys::Down : Keys::Enter);
      runner->Step(12);
    }
    ASSERT_NE(MapScene(), nullptr) << "the results never gave way to the field";
    NoEncounters();
    Settle();
  }

  // A first start: the language is chosen with the keys, a new game begins in the town, the elder
  // answers, and the guard lets the party onto the field.
  void FirstStartToTheField() {
    Boot("Desktop", 544, 416);
    ASSERT_TRUE(StepUntil([] { return Globals::scene_stack.size() >= 2; }, 600));
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Settle();
    // The elder, west along the row: his question answered with the first choice.
    Walk(Keys::Left, Player().x - 9);
    Press(Keys::Left);
    Talk(true);
    ASSERT_TRUE(Globals::game_switches->get_Item(kElderSwitch));
    ASSERT_NO_FATAL_FAILURE(ToTheField());
  }

  // The pages of the main menu, by name.
  std::vector<std::string> MenuPages() {
    OpenMenu();
    std::vector<std::string> pages;
    for (const auto& page : Menu()->root->children) pages.push_back(page->text);
    CloseMenu();
    return pages;
  }
};

TEST_F(Restart, TheWorldLeftByClosingTheWindowIsTheWorldTheNextStartResumes) {
  ASSERT_NO_FATAL_FAILURE(FirstStartToTheField());
  ASSERT_NO_FATAL_FAILURE(WinABattle());
  const int32_t quests = JournalQuests();
  EXPECT_GT(quests, 0) << "the journal lists no side quest in the first game";
  Settle();
  Shot("1-before-closing");
  const std::vector<platform::Color> cell = PlayerCell();
  ASSERT_NO_FATAL_FAILURE(CloseAndResume());

  NoEncounters();
  Settle();
  runner->Step(30);
  Shot("2-resumed");
  const std::vector<platform::Color> again = PlayerCell();
  int32_t same = 0;
  for (size_t i = 0; i < cell.size(); ++i) same += cell[i] == again[i];
  EXPECT_GT(same, int32_t(cell.size()) * 9 / 10) << "the party is not drawn where it stood";
  EXPECT_EQ(JournalQuests(), quests);
}

}  // namespace

namespace {

TEST_F(Restart, AGameOverBringsBackTheSavePointWithLivingHeroesAndTheWorldSurvivesARestart) {
  ASSERT_NO_FATAL_FAILURE(FirstStartToTheField());
  const std::vector<std::string> pages = MenuPages();
  // The roadside crystal, north-east of the way in: it keeps the place, and the save screen that
  // opens saves in the file it offers.
  Walk(Keys::Right, 18 - Player().x);
  Press(Keys::Up);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 120));
  Settle();
  Shot("3-save-screen");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  // The popup that tells the game is kept waits for a key.
  Talk(false);
  Settle();
  const int32_t crystal_x = Player().x, crystal_y = Player().y;

  // The warlord's camp to the east: spoken to from below, his battle cannot be won.
  // The way in is north of his row: round him by the east.
  Walk(Keys::Right, 37 - Player().x);
  Walk(Keys::Down, 9 - Player().y);
  Walk(Keys::Left, 1);
  Shot("4-warlord");
  ASSERT_EQ(Player().x, 36);
  ASSERT_EQ(Player().y, 9);
  Press(Keys::Up);
  // The same battle every run.
  SeedRules(20261218);
  Press(Keys::Enter);
  for (int i = 0; i < 10 && !BattleScene(); ++i) {
    runner->Step(20);
    if (MessageUp()) Press(Keys::Enter);
  }
  ASSERT_TRUE(StepUntil([] { return BattleScene() != nullptr; }, 180));
  // Accept held all the way: the party fights on by itself, and falls.
  runner->Key(Keys::Enter, true);
  const bool over = StepUntil([] { return dynamic_cast<Scene_Gameover*>(Globals::get_scene()) != nullptr; }, 12000);
  runner->Key(Keys::Enter, false);
  if (!over) Shot("5-no-game-over");
  ASSERT_TRUE(over) << "the party never fell";
  Settle();
  runner->Step(Scene_Gameover::kFadeInSteps);
  Shot("5-game-over");
  // The screen says what to do: white letters along the prompt's line.
  int32_t lit = 0;
  for (int32_t y = 355; y < 375; ++y)
    for (int32_t x = 40; x < 504; x += 2) lit += runner->PixelAt(x, y).R > 200 && runner->PixelAt(x, y).B > 200;
  EXPECT_GT(lit, 40) << "the game-over screen says nothing";
  // The cancel key counts as the confirm key does; presses shorter than a frame count too.
  Press(Keys::Escape);
  runner->Step(10);
  QuickPress(Keys::Enter);
  runner->Step(10);
  QuickPress(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  ASSERT_TRUE(StepUntil([] { return !MessageUp() && !Globals::graphics->fading_in; }, 300));
  Settle();
  // The white flash of the last press fades over its 102 updates.
  runner->Step(110);
  Shot("6-back-at-the-crystal");
  const platform::Color grass = runner->PixelAt(50, 125);
  EXPECT_TRUE(grass.G > grass.R && grass.G > grass.B) << "the field does not show after the game over";
  EXPECT_EQ(Globals::game_map->get_map_id(), kField);
  EXPECT_EQ(Player().x, crystal_x);
  EXPECT_EQ(Player().y, crystal_y);
  for (Game_Battler* member : Globals::game_party->members()) {
    EXPECT_EQ(member->get_hp(), member->get_maxhp());
    EXPECT_FALSE(member->state(Game_Battler::kDeathState)) << "a living hero keeps the skull";
  }
  EXPECT_EQ(MenuPages(), pages);
  EXPECT_FALSE(Globals::game_system->timer_shown());
  const int32_t quests = JournalQuests();
  ASSERT_NO_FATAL_FAILURE(CloseAndResume());
  EXPECT_EQ(JournalQuests(), quests);
  EXPECT_EQ(MenuPages(), pages);
}

}  // namespace

namespace {

TEST_F(Restart, TheSaveScreenLoadsTheWorldOfItsFileWithTheSideQuestsOfANewGame) {
  Scene_Base::developer_mode = true;
  ASSERT_NO_FATAL_FAILURE(FirstStartToTheField());
  // The roadside crystal's save screen saves in the file it offers.
  Walk(Keys::Right, 18 - Player().x);
  Press(Keys::Up);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 120));
  Settle();
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  Talk(false);
  Settle();
  // The world as the file holds it.
  const std::vector<RecordBytes> saved = FileBytes(Scene_File::make_filename(0) + LoadSaveUtilities::kCurrentSuffix);
  const int32_t x = Player().x, y = Player().y;
  const size_t sidequests = Globals::game_sidequests.size();
  const int32_t quests = JournalQuests();

  // Play on: a battle won changes the party; then the developer's load row of the pause menu.
  ASSERT_NO_FATAL_FAILURE(WinABattle());
  Press(Keys::P);
  Press(Keys::Down);
  runner->Step(kRepeatFrames);
  Press(Keys::Down);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 60));
  Settle();
  Shot("7-load-screen");
  // The file is read at once; the next update enters its map. The world between the two is the
  // file's, its map included.
  runner->Key(Keys::Enter, true);
  runner->Step(2);
  runner->Key(Keys::Enter, false);
  ASSERT_TRUE(StepUntil(
      [] {
        const auto* scene = dynamic_cast<Scene_File*>(Globals::get_scene());
        return scene && scene->load_pending;
      },
      10));
  ExpectWorld(saved);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  EXPECT_EQ(Globals::game_map->get_map_id(), kField);
  EXPECT_EQ(Player().x, x);
  EXPECT_EQ(Player().y, y);
  EXPECT_EQ(Globals::game_sidequests.size(), sidequests);
  Settle();
  Shot("8-loaded");
  EXPECT_EQ(JournalQuests(), quests);
}

}  // namespace
