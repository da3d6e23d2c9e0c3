// Saves under faults: the process killed in the middle of saving, slot files cut short or with
// bytes changed, and the handling of a save that does not load.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "save_fixture.h"
#include "state/game_world.h"

namespace {

using LSU = LoadSaveUtilities;

// Loads the file; false when the load was refused.
bool Loads(const std::string& name) {
  try {
    LSU::begin_loading(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TEST_F(SaveGameTest, KilledAtAnyMomentOfSavingTheSlotKeepsALoadableFile) {
  LSU::save_temp();
  std::mt19937 random(20261217);
  for (int i = 0; i < 50; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        ++Globals::game_party->gold;
        LSU::save_temp();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(Saves().FileExists(TempFile())) << i;
    ASSERT_TRUE(Loads(TempFile()) || Loads(TempBackup())) << i;
  }
}

TEST_F(SaveGameTest, ACutOrChangedSlotFileIsRefusedOrLoadsWithoutHarm) {
  LSU::save_temp();
  const std::vector<uint8_t> good = Bytes(TempFile());
  const std::string probe = LSU::account_folder() + "/probe";
  // Every cut in the header and the first records and in the versioned sections at the end, and
  // every 61st byte between them (a whole-file pass takes minutes under the sanitizers).
  const size_t head = std::min<size_t>(2048, good.size());
  const size_t tail = good.size() > 1024 ? good.size() - 1024 : 0;
  for (size_t length = 0; length < good.size(); length += (length < head || length >= tail) ? 1 : 61) {
    Write(probe, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    Loads(probe);
  }
  std::mt19937 random(7);
  for (int i = 0; i < 100; ++i) {
    std::vector<uint8_t> changed = good;
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
      changed[random() % changed.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    }
    Write(probe, changed);
    Loads(probe);
  }
  EXPECT_TRUE(Loads(TempFile()));
}

// The objects in every slot of a world, in slot order.
std::vector<const void*> Slots(const Game_World& w) {
  std::vector<const void*> slots = {w.temp.get(),       w.message.get(),   w.system.get(),     w.switches.get(),
                                    w.variables.get(),  w.self_switches.get(), w.actors.get(), w.party.get(),
                                    w.troop.get(),      w.strings.get(),   w.classes.get(),    w.map.get(),
                                    w.battle.get(),     w.set.get(),       w.player.get(),     w.achievements.get(),
                                    w.analitics.get(),  w.battle_log.get(), w.battle_configurations.get(),
                                    w.patches.get(),    w.public_data.get(), w.network_scheduler.get(),
                                    w.offline_scheduler.get(), w.options.get(), w.icon_log.get(), w.autolight.get()};
  for (const auto& quest : w.sidequests) slots.push_back(quest.get());
  return slots;
}

TEST_F(SaveGameTest, ASaveThatFailsToLoadLeavesTheWorldAsItWas) {
  LSU::save_temp();
  std::vector<uint8_t> bytes = Bytes(TempFile());
  const std::string probe = LSU::account_folder() + "/probe";
  for (size_t length : {size_t{40}, bytes.size() / 2}) {
    SCOPED_TRACE(length);
    Write(probe, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    Globals::game_party->gold = 77;
    const Game_World* world = &Globals::world();
    const std::vector<const void*> before = Slots(*world);
    EXPECT_FALSE(Loads(probe));
    EXPECT_EQ(&Globals::world(), world);
    EXPECT_EQ(Slots(Globals::world()), before);
    EXPECT_EQ(Globals::game_party->gold, 77);
  }
  // A load that works swaps in a new world whose slots the save filled.
  const Game_World* world = &Globals::world();
  const auto* party = Globals::game_party.get();
  ASSERT_TRUE(Loads(TempFile()));
  EXPECT_NE(&Globals::world(), world);
  EXPECT_NE(Globals::game_party.get(), party);
  EXPECT_NE(Globals::game_party->gold, 77);
}

class DamagedSave : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    LSU::set_scenes(scenes);
  }
  // Cuts the file short.
  void Damage(const std::string& name) {
    std::vector<uint8_t> bytes = Bytes(name);
    bytes.resize(bytes.size() / 2);
    Write(name, bytes);
  }
  std::shared_ptr<FakeSaveScenes> scenes = std::make_shared<FakeSaveScenes>();
};

TEST_F(DamagedSave, ADamagedTemporarySaveOffersTheSafeSaveAndTheBackup) {
  Globals::game_party->gold = 4;
  LSU::save_safe();
  Globals::game_party->gold = 5;
  LSU::save_temp();
  Globals::game_party->gold = 6;
  LSU::save_temp();
  Damage(TempFile());
  LSU::determine_load_file();
  ASSERT_EQ(scenes->questions, 1);
  EXPECT_EQ(scenes->offered, (std::vector<std::string>{LSU::kRetryChoice, LSU::kNewAccountChoice, LSU::kSafeChoice,
                                                       LSU::kBackupChoice}));
  // The damaged file is kept beside the slot.
  EXPECT_EQ(Bytes(TempFile() + LSU::kDamagedSuffix), Bytes(TempFile()));
  EXPECT_TRUE(LSU::get_load_guard());
  // Retry: the same file fails again and the same question comes back.
  scenes->Choose(LSU::kRetryChoice);
  RunLoadRequest();
  EXPECT_EQ(scenes->questions, 2);
  // The backup loads.
  scenes->Choose(LSU::kBackupChoice);
  RunLoadRequest();
  EXPECT_EQ(scenes->questions, 2);
  EXPECT_EQ(Globals::game_party->gold, 5);
  EXPECT_FALSE(LSU::get_load_guard());
}

TEST_F(DamagedSave, TheQuestionOffersOnlyTheSavesThereAre) {
  struct Case {
    const char* name;
    bool safe_save;
    bool second_temp_save;
    bool damage_safe;
    std::vector<std::string> offered;
  };
  const std::vector<Case> cases = {
      {"temporary, no safe save, no backup", false, false, false, {LSU::kRetryChoice, LSU::kNewAccountChoice}},
      {"temporary with a backup, no safe save", false, true, false,
       {LSU::kRetryChoice, LSU::kNewAccountChoice, LSU::kBackupChoice}},
      {"safe, no backup", true, false, true, {LSU::kRetryChoice, LSU::kNewAccountChoice}},
  };
  for (const Case& c : cases) {
    LSU::clear_slot(0);
    scenes->questions = 0;
    if (c.safe_save) LSU::save_safe();
    if (!c.damage_safe) LSU::save_temp();
    if (c.second_temp_save) LSU::save_temp();
    Damage(c.damage_safe ? LSU::get_safe_save_file() : TempFile());
    LSU::determine_load_file();
    ASSERT_EQ(scenes->questions, 1) << c.name;
    EXPECT_EQ(scenes->offered, c.offered) << c.name;
    Globals::game_temp->set_next_scene("");
    LSU::Reset();
    LSU::set_scenes(scenes);
  }
}

}  // namespace
