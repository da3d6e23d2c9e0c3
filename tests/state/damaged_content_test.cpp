// A damaged content file (a map, a dictionary) met while the session starts is reported as damaged
// content naming the file; it is never taken for a damaged save, whose file is left alone.
#include <filesystem>
#include <fstream>

#include "app/content_damage.h"
#include "save_fixture.h"

namespace {

using LSU = LoadSaveUtilities;

class DamagedContent : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    // The damaged copies are downloaded copies, which take the packaged files' place.
    RPG::FileTools::setContentManager(std::make_shared<FileManager_StorageFolder>(downloads_.path(), true));
    Globals::content->set_downloaded_override(true);
    LSU::set_scenes(scenes_);
    ContentDamage::Reset();
  }
  void TearDown() override {
    Globals::content->set_downloaded_override(false);
    ContentDamage::Reset();
    SaveGameTest::TearDown();
  }

  // A downloaded copy of the packaged file cut in half.
  void DamagedCopy(const std::string& file) {
    std::ifstream in(harness::ContentRoot() + "/" + file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << file;
    bytes.resize(bytes.size() / 2);
    auto stream = RPG::FileTools::Content->OpenStreamWrite(file);
    stream->Write(bytes.data(), bytes.size());
  }

  harness::TempDir downloads_;
  std::shared_ptr<FakeSaveScenes> scenes_ = std::make_shared<FakeSaveScenes>();
};

TEST_F(DamagedContent, ADamagedMapOrDictionaryIsReportedAsContentAndTheSaveIsLeftAlone) {
  const struct {
    const char* file;
    bool with_save;
  } cases[] = {
      {"maps/0/Map001.dat", true},   // the saved map
      {"maps/0/Map001.dat", false},  // the new game's start map, no save
      {"lang/sidequests_en.dat", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> saved;
    if (c.with_save) {
      LSU::save_temp();
      saved = Bytes(TempFile());
    }
    DamagedCopy(c.file);
    LSU::determine_load_file();
    EXPECT_EQ(scenes_->questions, 0) << "no damaged-save question";
    EXPECT_EQ(ContentDamage::last_file(), c.file);
    EXPECT_FALSE(LSU::get_load_guard());
    if (c.with_save) {
      EXPECT_EQ(Bytes(TempFile()), saved);
      EXPECT_FALSE(Saves().FileExists(TempFile() + LSU::kDamagedSuffix));
      LSU::clear_slot(LSU::current_slot());
    }
    RPG::FileTools::Content->DeleteFile(c.file);
    ContentDamage::Reset();
    scenes_->questions = 0;
  }
}

}  // namespace
