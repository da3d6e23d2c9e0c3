// The seven system pictures are loaded at start-up into the code that draws with them; one that
// is missing or does not read is told as damaged content naming it, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/content_damage.h"
#include "app/game1_fixture.h"
#include "app/globals.h"
#include "app/system_pictures.h"
#include "data/cache.h"
#include "online/game_icon_log.h"
#include "render/gameplay_message.h"
#include "render/light_map_generator.h"
#include "ui/window.h"
#include "ui/window_base.h"
#include "ui/window_message.h"

namespace fs = std::filesystem;

namespace {

using Texture = std::shared_ptr<platform::Texture2D>;

// What each holder has after the start-up, in loading order.
std::array<Texture, 7> Held() {
  return {GameplayMessage::balloon_skin, Window::windowskin,
          Window_Base::digit_strip,      Game_IconLog::icon_sheet,
          LightMapGenerator::light_picture(), SystemPictures::battler_shadow,
          Window_Message::dim_texture};
}

class SystemPicturesTest : public Game1OnContentCopy {
 protected:
  void TearDown() override {
    Game1OnContentCopy::TearDown();
    ContentDamage::Reset();
  }

  // Boots and steps until the content of the first stage is loaded.
  void BootToContent() {
    Boot("Desktop", 544, 416);
    for (int step = 0; step < 300 && !Globals::content_loaded; ++step) ASSERT_TRUE(runner->Step());
    ASSERT_TRUE(Globals::content_loaded);
  }

  static fs::path PicturePath(const char* name) {
    return fs::path(content_->path()) / RPG::Cache::kSystemFolder / (std::string(name) + ".png");
  }
};

TEST_F(SystemPicturesTest, TheSevenAreLoadedAtStartUpIntoTheirHolders) {
  BootToContent();
  const auto held = Held();
  for (size_t i = 0; i < SystemPictures::kNames.size(); ++i) {
    SCOPED_TRACE(SystemPictures::kNames[i]);
    const Texture cached = RPG::Cache::System(SystemPictures::kNames[i]);
    EXPECT_NE(cached, RPG::Cache::blank_texture()) << "the sample game has it";
    EXPECT_EQ(held[i], cached);
  }
  EXPECT_TRUE(ContentDamage::last_file().empty()) << ContentDamage::last_file();
  // A second game starts with none of the first game's pictures.
  runner.reset();
  for (const Texture& texture : Held()) EXPECT_EQ(texture, nullptr);
}

TEST_F(SystemPicturesTest, AMissingOrDamagedPictureIsReportedAsDamagedContentAndTheGameGoesOn) {
  // The window skin, which every window draws with, goes missing; the dim band is cut in half.
  const struct {
    size_t index;
    bool cut;
  } cases[] = {{1, false}, {6, true}};
  for (const auto& c : cases) {
    const char* name = SystemPictures::kNames[c.index];
    SCOPED_TRACE(name);
    const fs::path path = PicturePath(name);
    const fs::path kept = path.string() + ".kept";
    fs::rename(path, kept);
    if (c.cut) {
      std::ifstream in(kept, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      bytes.resize(bytes.size() / 2);
      std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    BootToContent();
    EXPECT_EQ(ContentDamage::last_file(), std::string(RPG::Cache::kSystemFolder) + "/" + name);
    EXPECT_EQ(Held()[c.index], RPG::Cache::blank_texture());
    EXPECT_TRUE(runner->Step(30)) << "the game goes on";
    TearDown();
    fs::remove(path);
    fs::rename(kept, path);
    SetUp();
  }
}

}  // namespace
