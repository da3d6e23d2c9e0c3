// A start on a damaged or missing current save while its backup is good, played through keys: the
// player reads what happened, sees the answers, picks "Load the backup", plays on to the next
// autosave, and then every slot file loads: the autosave holds the game played from the backup, the
// backup keeps its bytes, and nothing the game could not read was overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/file_tools.h"
#include "online/offline_scheduler.h"
#include "play_fixture.h"
#include "state/game_party.h"
#include "state/save_load_utilities.h"
#include "ui/scene_loading.h"
#include "ui/window_message.h"
#include "util/file_manager.h"

namespace damaged_save_backup_test {

namespace fs = std::filesystem;


using platform::Keys;
using LSU = LoadSaveUtilities;
using Bytes = std::string;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

class DamagedSaveBackup : public PlayTest {
 protected:
  DamagedSaveBackup() : PlayTest("damaged_save_backup") {}
  void TearDown() override {
    OfflineScheduler::ResetTuning();
    PlayTest::TearDown();
    Scene_Loading::Reset();
    LSU::Reset();
  }

  // The game ends; the next boot starts on the same folders.
  void Restart() {
    Game1Test::TearDown();
    Scene_Loading::Reset();
    LSU::Reset();
    OfflineScheduler::ResetTuning();
    Game1Test::SetUp();
  }

  static bool Asking() { return LSU::get_load_guard(); }
  // A page of text waits for the player.
  static bool TextWaits() {
    const Window_Message* window = Globals::get_message_window();
    return MessageUp() && window && window->pause;
  }
  static bool ChoicesUp() {
    const Window_Message* window = Globals::get_message_window();
    return MessageUp() && window && window->active && Globals::game_message->choice_count > 0;
  }
};

TEST_F(DamagedSaveBackup, TheBackupIsPickedByKeysAndTheNextAutosaveKeepsEveryIntactCopy) {
  // A first session leaves a current save (gold 222) and its backup (gold 111).
  StartOnTheMap();
  ASSERT_TRUE(MapScene());
  RPG::Preferences::Save();
  Globals::game_party->gold = 111;
  ASSERT_TRUE(LSU::save_temp());
  Globals::game_party->gold = 222;
  ASSERT_TRUE(LSU::save_temp());
  const fs::path current = RPG::FileTools::Saves->getWinPath(LSU::get_temp_save_file());
  const fs::path backup = RPG::FileTools::Saves->getWinPath(LSU::backup_file_name(LSU::kTemporaryKind, 0));
  const fs::path folder = current.parent_path();
  const Bytes good_current = ReadFile(current), good_backup = ReadFile(backup);
  ASSERT_FALSE(good_current.empty());
  ASSERT_FALSE(good_backup.empty());
  Restart();

  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"deleted", [&] { fs::remove(current); }},
      {"cut in half", [&] { WriteFile(current, good_current.substr(0, good_current.size() / 2)); }},
      {"emptied", [&] { WriteFile(current, ""); }},
      {"cut at its end", [&] { WriteFile(current, good_current.substr(0, good_current.size() - 256)); }},
      {"overwritten", [&] {
         Bytes bytes = good_current;
         for (size_t i = bytes.size() / 4; i < bytes.size() / 4 + 64; ++i) bytes[i] = char(0xFF);
         WriteFile(current, bytes);
       }},
  };
  int shot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    WriteFile(current, good_current);
    WriteFile(backup, good_backup);
    c.damage();
    const Bytes damaged = fs::exists(current) ? ReadFile(current) : Bytes();
    // The autosave comes a second after the load.
    OfflineScheduler::autosave_delay = 1;
    Boot("Desktop", 544, 416);

    // The question: its text first, then its answers, whatever the text's length.
    ASSERT_TRUE(StepUntil(Asking, 2000)) << "no question";
    ASSERT_TRUE(StepUntil(MessageUp, 200));
    for (int page = 0; page < 4 && !ChoicesUp(); ++page) {
      // The bubble types its centring blanks too: a box takes a few hundred frames.
      if (!StepUntil([] { return ChoicesUp() || TextWaits(); }, 1500)) {
        Shot("stuck-" + std::string(c.name));
        const Window_Message* w = Globals::get_message_window();
        FAIL() << "on screen: " << TypedText() << " window " << (w != nullptr) << " active " << (w && w->active)
               << " pause " << (w && w->pause) << " choices " << Globals::game_message->choice_count << " start "
               << Globals::game_message->choice_start << " lines " << Globals::game_message->text_lines.size();
      }
      if (ChoicesUp()) break;
      if (page == 0) Shot(std::to_string(++shot) + "-question");
      Press(Keys::Enter);
      runner->Step(5);
    }
    ASSERT_TRUE(StepUntil(ChoicesUp, 1500)) << "the answers never showed";
    runner->Step(20);
    Shot(std::to_string(shot) + "-answers");
    const std::string shown = TypedText();
    EXPECT_NE(shown.find(LSU::kBackupChoice), std::string::npos) << "on screen: " << shown;
    EXPECT_NE(shown.find(LSU::kRetryChoice), std::string::npos) << "on screen: " << shown;
    // Down to the last answer, the backup, and take it.
    const int32_t last = Globals::game_message->choice_count - 1;
    for (int i = 0; i < last; ++i) {
      Press(Keys::Down);
      runner->Step(kRepeatFrames);
    }
    ASSERT_EQ(Globals::get_message_window()->get_index(), last);
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr && !LSU::get_load_guard(); }, 2000))
        << "the backup never loaded";
    EXPECT_EQ(Globals::game_party->gold, 111) << "the backup's game";

    // Play on to the next autosave.
    Globals::game_party->gold = 333;
    const auto written = [&] { return fs::exists(current) && ReadFile(current) != damaged; };
    ASSERT_TRUE(StepUntil(written, 600)) << "no autosave";
    runner->Step(5);

    // Every slot file loads, with the newest intact game in the current file.
    int slot_files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(LSU::kCurrentSuffix) && !name.ends_with(LSU::kBackupSuffix)) continue;
      ++slot_files;
      EXPECT_NO_THROW(LSU::check_whole(LSU::account_folder() + "/" + name)) << name;
    }
    EXPECT_EQ(slot_files, 2);
    EXPECT_EQ(ReadFile(backup), good_backup) << "the good backup was replaced";
    Globals::game_party->gold = 0;
    LSU::load_complete(LSU::get_temp_save_file());
    EXPECT_EQ(Globals::game_party->gold, 333);
    // What the game could not load is kept beside the slot, never written over.
    if (!damaged.empty()) {
      bool kept = false;
      for (const auto& entry : fs::directory_iterator(folder)) kept = kept || ReadFile(entry.path()) == damaged;
      EXPECT_TRUE(kept) << "the damaged file is gone";
    }
    Restart();
  }
}

}  // namespace damaged_save_backup_test
