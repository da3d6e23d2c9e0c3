// Damaged files at start-up: one file of the content folder or of the save folder is cut in half,
// overwritten, emptied or made unreadable, and the game is started headless on it. The game never
// stops, and it never loses a save that was good: the saves it did not find damaged keep their bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../app/game1_fixture.h"
#include "app/content_damage.h"
#include "app/globals.h"
#include "ui/scene_language.h"
#include "ui/scene_loading.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "state/save_load_utilities.h"
#include "ui/scene_base.h"
#include "ui/scene_map.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

enum class Damage { Cut, Overwrite, Empty, Unreadable };

const char* Name(Damage damage) {
  switch (damage) {
    case Damage::Cut: return "cut in half";
    case Damage::Overwrite: return "overwritten";
    case Damage::Empty: return "emptied";
    default: return "unreadable";
  }
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every file below a folder by its path relative to it.
std::map<std::string, Bytes> Snapshot(const fs::path& root) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadFile(entry.path());
  return files;
}

void Damage_(const fs::path& path, Damage damage) {
  Bytes bytes = ReadFile(path);
  switch (damage) {
    case Damage::Cut: bytes.resize(bytes.size() / 2); break;
    case Damage::Overwrite:
      // A run of set bytes from a quarter of the file on: counts, lengths and ids turn huge.
      for (size_t i = bytes.size() / 4; i < bytes.size() && i < bytes.size() / 4 + 64; ++i) bytes[i] = char(0xFF);
      break;
    case Damage::Empty: bytes.clear(); break;
    case Damage::Unreadable:
      // Tests run as root, who reads any file: a folder in the file's place cannot be read as one.
      fs::remove(path);
      fs::create_directories(path / "unreadable");
      return;
  }
  WriteFile(path, bytes);
}

bool IsSave(const std::string& name) { return name.ends_with(".sav") || name.ends_with(".bak"); }

class DamagedFiles : public Game1OnContentCopy {
 protected:
  // Each case damages one file of the suite's copy of the content and puts it back after.
  void TearDown() override {
    Game1OnContentCopy::TearDown();
    ContentDamage::Reset();
    // A start-up that stopped on damaged content or a damaged save leaves nothing to the next run.
    Scene_Loading::Reset();
    LoadSaveUtilities::Reset();
  }

  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }
  static bool AskingLanguage() { return dynamic_cast<Scene_Language*>(Globals::get_scene()) != nullptr; }
  // The start-up has come to rest: a session runs, or the player is told or asked something.
  static bool Started() {
    return OnMap() || AskingLanguage() || !ContentDamage::last_file().empty() || LoadSaveUtilities::get_load_guard();
  }

  // Boots and steps until the start-up has come to rest; false when it stopped the game or hung.
  bool StartGame(const std::string& what) {
    try {
      Boot("Desktop", 544, 416);
      for (int step = 0; step < 1500; ++step) {
        if (Started()) {
          runner->Step(30);  // a few frames of whatever came up
          return true;
        }
        if (!runner->Step()) {
          ADD_FAILURE() << what << ": the game ended";
          return false;
        }
      }
      ADD_FAILURE() << what << ": the start-up never came to rest";
    } catch (const std::exception& error) {
      ADD_FAILURE() << what << ": " << error.what();
    }
    return false;
  }

  void Restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(DamagedFiles, StartingOnADamagedFileNeverStopsTheGameNorLosesAGoodSave) {
  // A first run writes the options and two saves, so that the slot has a current file and a backup.
  ASSERT_TRUE(StartGame("first run"));
  RPG::Preferences::get_instance()->language = 1;
  RPG::Preferences::Save();
  Restart();
  ASSERT_TRUE(StartGame("second run"));
  ASSERT_TRUE(OnMap());
  LoadSaveUtilities::save_temp();
  runner->Step(5);
  LoadSaveUtilities::save_temp();
  runner->Step(5);
  const fs::path saves = dir.path();
  const std::map<std::string, Bytes> good_saves = Snapshot(saves);
  std::vector<std::string> save_files;
  for (const auto& [name, bytes] : good_saves)
    if (IsSave(name)) save_files.push_back(name);
  ASSERT_GE(save_files.size(), 2u) << "a current file and its backup";
  const std::string current = save_files.front().ends_with(".sav") ? save_files.front() : save_files.back();
  const std::string backup = current == save_files.front() ? save_files.back() : save_files.front();
  std::string options;
  for (const auto& [name, bytes] : good_saves)
    if (fs::path(name).filename() == RPG::Preferences::kOptionsFileName) options = name;
  ASSERT_FALSE(options.empty());

  const struct {
    bool in_saves;
    std::string file;
    Damage damage;
  } cases[] = {
      {false, "data/System.dat", Damage::Cut},
      {false, "data/Actors.dat", Damage::Overwrite},
      {false, "maps/0/Map001.dat", Damage::Overwrite},
      {false, "lang/vocab_en.dat", Damage::Empty},
      {false, "lang/items_en.dat", Damage::Overwrite},
      {false, "fonts/body.font", Damage::Cut},
      {false, "graphics/system/tiles_a2.png", Damage::Unreadable},
      {true, current, Damage::Cut},
      {true, current, Damage::Overwrite},
      {true, current, Damage::Unreadable},
      {true, backup, Damage::Empty},
      {true, options, Damage::Overwrite},
  };
  for (const auto& c : cases) {
    const std::string what = c.file + " " + Name(c.damage);
    const fs::path root = c.in_saves ? saves : fs::path(content_->path());
    SCOPED_TRACE(what);
    Restart();
    // The save folder as the first run left it, then the damage.
    for (const auto& entry : fs::directory_iterator(saves)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : good_saves) WriteFile(saves / name, bytes);
    ASSERT_TRUE(fs::exists(root / c.file)) << what;
    const Bytes original = ReadFile(root / c.file);
    Damage_(root / c.file, c.damage);

    StartGame(what);
    if (!c.in_saves) {
      // Damaged content is told as damaged content, naming the file, or does not keep the game
      // from starting; it is never taken for a damaged save.
      EXPECT_TRUE(OnMap() || ContentDamage::last_file().find(fs::path(c.file).stem().string()) != std::string::npos)
          << what << ": reported " << ContentDamage::last_file();
    }
    runner.reset();
    for (const std::string& name : save_files) {
      if (c.in_saves && name == c.file) continue;
      EXPECT_EQ(ReadFile(saves / name), good_saves.at(name)) << what << ": " << name << " changed";
    }

    fs::remove_all(root / c.file);
    WriteFile(root / c.file, original);
  }
}

}  // namespace
