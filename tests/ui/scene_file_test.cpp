// The save and load screen in the running game: the grid of 98 slots wraps at both ends, a save
// made through the screen loads back through it, an empty or broken slot does not load, and the
// screen shows the slots it reads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/event_command.h"
#include "data/file_tools.h"
#include "data/sound_manager.h"
#include "harness/faulty_storage.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "online/game_change_log.h"
#include "scene_file_fixture.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "ui/scene_file.h"
#include "ui/scene_file_dates.h"
#include "ui/messages_manager.h"
#include "ui/scene_registry.h"
#include "ui/window_fileinfo.h"
#include "ui/window_savefile.h"
#include "util/file_manager.h"

using platform::Keys;

namespace {

std::vector<int32_t> ShownSlots(const Scene_File& scene) {
  std::vector<int32_t> slots;
  for (const auto& w : scene.savefile_windows) slots.push_back(w->slot_index);
  return slots;
}

std::string SlotFile(int32_t slot) { return Scene_File::make_filename(slot) + LoadSaveUtilities::kCurrentSuffix; }

}  // namespace

class SceneFileTest : public CoreSceneTest {
 protected:
  // Opens the save screen, moves down `moves` slots from the first free one and saves there.
  void SaveWithScreen(int32_t moves) {
    Open<Scene_File>(true, Scene_File::kSaveRequest);
    for (int32_t i = 0; i < moves; ++i) Press(Keys::S);
    Press(Keys::Enter);
  }
};

TEST_F(SceneFileTest, TheGridOfNinetyEightSlotsWrapsAtBothEnds) {
  Scene_File* scene = Open<Scene_File>(false, Scene_File::kPauseMenu);
  ASSERT_EQ(scene->index, 0);
  struct Step {
    Keys key;
    int32_t index;
    std::vector<int32_t> shown;
    int32_t selected_window;
  };
  const Step steps[] = {
      {Keys::W, 97, {96, 97, 0, 1}, 1},  // up from the first slot to the last
      {Keys::S, 0, {96, 97, 0, 1}, 2},   // and down again past the end
      {Keys::D, 2, {0, 1, 2, 3}, 2},     // right: a column of two, scrolling one column
      {Keys::D, 4, {2, 3, 4, 5}, 2},
      {Keys::A, 2, {2, 3, 4, 5}, 0},     // left stays inside the grid
      {Keys::A, 0, {0, 1, 2, 3}, 0},
      {Keys::A, 96, {96, 97, 0, 1}, 0},  // and wraps to the last column
  };
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(scene->index, step.index);
    EXPECT_EQ(ShownSlots(*scene), step.shown) << "at slot " << step.index;
    ASSERT_EQ(scene->selected_window(), step.selected_window);
    for (int32_t p = 0; p < Scene_File::kVisibleSlots; ++p)
      EXPECT_EQ(scene->savefile_windows[size_t(p)]->get_selected(), p == step.selected_window) << p;
    EXPECT_EQ(scene->fileinfo_window->slot_index, step.index);
  }
}

TEST_F(SceneFileTest, ASaveMadeOnTheScreenLoadsBackThroughIt) {
  Globals::game_party->gold = 345;
  Globals::game_variables->set_Item(77, 5);
  SaveWithScreen(1);
  // The screen is gone and the save is in slot 2.
  ASSERT_EQ(Globals::scene_stack.size(), 1u);
  ASSERT_TRUE(RPG::FileTools::Saves->FileExists(SlotFile(1)));
  EXPECT_EQ(Globals::game_temp->last_file_index, 1);

  Globals::game_party->gold = 1;
  Globals::game_variables->set_Item(77, 9);
  Scene_File* scene = Open<Scene_File>(false, Scene_File::kPauseMenu);
  // The newest of the first four slots is chosen, and it shows the saved party.
  ASSERT_EQ(scene->index, 1);
  EXPECT_TRUE(scene->savefile_windows[1]->exists);
  EXPECT_EQ(scene->savefile_windows[1]->class_names.size(), Globals::game_party->get_actor_members().size());
  EXPECT_FALSE(scene->savefile_windows[0]->exists);
  Press(Keys::Enter);
  // The loaded game has replaced the whole stack with its map.
  ASSERT_EQ(Globals::scene_stack.size(), 1u);
  EXPECT_NE(dynamic_cast<PlainScene*>(Globals::get_scene()), nullptr);
  EXPECT_EQ(Globals::game_party->gold, 345);
  EXPECT_EQ(Globals::game_variables->get_Item(77), 5);
  EXPECT_EQ(Globals::game_temp->last_file_index, 1);
}

TEST_F(SceneFileTest, SavingPicksTheFirstFreeSlotThenTheOldest) {
  for (int32_t i = 0; i < 4; ++i) SaveWithScreen(0);
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_TRUE(RPG::FileTools::Saves->FileExists(SlotFile(slot))) << slot;
  // All four used: the oldest, slot 1, is chosen again.
  Scene_File* scene = Open<Scene_File>(true, Scene_File::kSaveRequest);
  EXPECT_EQ(scene->index, 0);
}

TEST_F(SceneFileTest, AnEmptySlotDoesNotLoadAndABrokenOneLeavesTheGameAsItWas) {
  Globals::game_variables->set_Item(77, 5);
  SaveWithScreen(0);
  // A save cut short: it breaks off after part of the game has been read.
  std::vector<uint8_t> bytes = RPG::FileTools::Saves->getBytes(SlotFile(0));
  bytes.resize(bytes.size() * 2 / 3);
  RPG::FileTools::Saves->DeleteFile(SlotFile(0));
  RPG::FileTools::Saves->OpenStreamWrite(SlotFile(0))->Write(bytes.data(), bytes.size());
  Globals::game_variables->set_Item(77, 9);
  Globals::game_party->gold = 77;

  Scene_File* scene = Open<Scene_File>(false, Scene_File::kPauseMenu);
  Press(Keys::S);
  Press(Keys::Enter);
  EXPECT_EQ(Globals::get_scene(), scene) << "an empty slot keeps the screen";
  EXPECT_FALSE(scene->load_pending);

  Press(Keys::W);
  Press(Keys::Enter);
  ASSERT_EQ(Globals::scene_stack.size(), 1u) << "a failed load returns";
  EXPECT_EQ(Globals::game_variables->get_Item(77), 9);
  EXPECT_EQ(Globals::game_party->gold, 77);
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(Scene_File::make_filename(0) + LoadSaveUtilities::kSwapSuffix));
}

// A save the disk refuses: the buzzer, the reason on screen, no save sound, the previous file as
// it was and nothing half-written left; the game returns to where the screen was opened from.
TEST_F(SceneFileTest, ASaveTheDiskRefusesBuzzesSaysWhyAndKeepsThePreviousFile) {
  harness::TempDir folder;
  auto storage = std::make_shared<harness::FaultyStorage>(folder.path());
  RPG::FileTools::setSaveManager(storage);
  Globals::game_party->gold = 12;
  SaveWithScreen(0);
  const std::vector<uint8_t> previous = storage->getBytes(SlotFile(0));
  ASSERT_FALSE(previous.empty());
  const RPG::SoundManager& sound = *RPG::SoundManager::get_instance();
  const struct {
    const char* name;
    int64_t space_left;
    bool read_only;
    const char* reason;
  } cases[] = {{"full disk", 100, false, "No space left on device"},
               {"read-only folder", -1, true, "Permission denied"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storage->space_left = c.space_left;
    storage->read_only.clear();
    if (c.read_only) storage->read_only.insert(LoadSaveUtilities::account_folder());
    const int32_t buzzes = sound.system_sound_plays("buzzer"), saves = sound.system_sound_plays("save");
    Globals::game_party->gold = 99;
    ASSERT_TRUE(runner->Step(12));  // the last buzz's cool-down has passed
    SaveWithScreen(0);
    EXPECT_EQ(sound.system_sound_plays("buzzer"), buzzes + 1);
    EXPECT_EQ(sound.system_sound_plays("save"), saves);
    ASSERT_FALSE(Globals::game_message->text_lines.empty());
    std::string shown;
    for (const std::string& line : Globals::game_message->text_lines) shown += line;
    EXPECT_NE(shown.find("The game could not be saved: "), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
    EXPECT_EQ(Globals::scene_stack.size(), 1u) << "the game goes on where the screen was opened";
    EXPECT_EQ(storage->getBytes(SlotFile(0)), previous);
    EXPECT_TRUE(storage->GetFiles(LoadSaveUtilities::account_folder(), "*.new").empty());
    Messages_Manager::TerminateMessage();
    ASSERT_TRUE(runner->Step(5));
  }
}

TEST_F(SceneFileTest, TheScreenShowsTheSlotsAndTheChapterPictureOfTheSelectedSave) {
  SaveWithScreen(0);
  Open<Scene_File>(false, Scene_File::kNoBackground);
  ASSERT_TRUE(runner->Step(20));
  runner->SaveFrame(::testing::TempDir() + "/file_scene.png");
  // The chapter picture's sky, in the middle of the detail window, is blue.
  const platform::Color sky = Virtual(272, 262);
  EXPECT_GT(sky.B, sky.R + 40);
  // The used slot's window and the free one next to it are framed windows, not the bare screen.
  for (const auto& [x, y] : {std::pair{136, 100}, std::pair{136, 190}}) {
    const platform::Color inside = Virtual(x, y);
    EXPECT_GT(int(inside.R) + inside.G + inside.B, 0) << x << "," << y;
  }
}

TEST_F(SceneFileTest, TheSaveCommandAsksForTheSaveScreenAndTheEventGoesOnAfterIt) {
  Game_Interpreter& interpreter = *Globals::game_map->interpreter;
  std::vector<RPG::EventCommand> commands(2);
  commands[0].code = 352;
  interpreter.setup(std::make_shared<const Game_Interpreter::CommandList>(std::move(commands)));
  interpreter.update();
  EXPECT_TRUE(interpreter.running());
  EXPECT_EQ(interpreter.index, 1);
  const std::optional<SceneRequest> request = SceneRegistry::parse(Globals::game_temp->get_next_scene());
  ASSERT_EQ(request, SceneRequest::Save);
  // What the map makes of the request: the save screen, over the map's picture.
  const std::unique_ptr<Scene_Base> scene = SceneRegistry::make(*request);
  const auto* file_scene = dynamic_cast<const Scene_File*>(scene.get());
  ASSERT_NE(file_scene, nullptr);
  EXPECT_TRUE(file_scene->saving);
  EXPECT_EQ(file_scene->from_scene, Scene_File::kSaveRequest);
}

class SaveFilePlaytimeTest : public UiTest {};

TEST_F(SaveFilePlaytimeTest, PlayTimePadsMinutesAndSecondsButNotHours) {
  Window_SaveFile slot(0, "no_such_slot", 0);
  EXPECT_FALSE(slot.exists);
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00"}, {9, "00:09"}, {31, "00:31"}, {59, "00:59"}, {60, "01:00"}, {605, "10:05"}, {3600, "1:00:00"}, {36610, "10:10:10"}};
  for (const auto& [seconds, text] : cases) {
    slot.playtime = seconds;
    EXPECT_EQ(slot.GetPlaytime(), text) << seconds;
  }
}

class GameDatesTest : public UiTest {};

TEST_F(GameDatesTest, TheSaveScreenAndTheNewsShowOneDateInTheLanguagesPattern) {
  // 19 December 2026, 10:00 UTC.
  constexpr int32_t kUnix = 1'797'674'400;
  const Game_ChangeLog news(kUnix, Game_ChangeLog::Category{0}, "text");
  const file_dates::CivilTime saved{2026, 12, 19, 10, 0, 0};
  const std::pair<const char*, const char*> cases[] = {
      {"dd/MM/yyyy", "19/12/2026"}, {"MM/dd/yyyy", "12/19/2026"}, {"yyyy-MM-dd", "2026-12-19"}};
  for (const auto& [pattern, text] : cases) {
    Vocab::date_pattern = pattern;
    EXPECT_EQ(file_dates::ShortDate(saved), text) << pattern;
    EXPECT_EQ(news.short_date(), text) << pattern;
  }
}
