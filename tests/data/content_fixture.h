#pragma once
// A packaged content root and a downloaded-content storage, both in fresh temporary folders, and
// a content manager over them. The previous content root and storage come back afterwards.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/file_tools.h"
#include "data/my_content_manager.h"
#include "harness/headless.h"
#include "platform/graphics_fixture.h"
#include "platform/image_io.h"
#include "util/binary_extensions.h"
#include "util/file_manager_storage_folder.h"

class ContentTest : public GraphicsTest {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(packaged_dir_.path());
    packaged_ = std::make_shared<FileManager_StorageFolder>(packaged_dir_.path(), true);
    downloaded_ = std::make_shared<FileManager_StorageFolder>(downloads_dir_.path(), true);
    RPG::FileTools::setContentManager(downloaded_);
    content_ = std::make_unique<RPG::MyContentManager>(device(), "", true);
  }
  void TearDown() override {
    platform::TitleContainer::SetRoot(saved_root_);
    RPG::FileTools::Reset();
  }

  // Writes the record, or the slots as an array file, into a storage under the database name.
  static void WriteRecord(FileManager& storage, const std::string& name, const IBinarizable& record) {
    Common::BinaryWriter writer = storage.OpenStreamBinaryWrite(name + XnaExtensions::kDatabaseSuffix);
    record.binary_write(writer);
  }
  static void WriteArray(FileManager& storage, const std::string& name, const std::vector<const IBinarizable*>& slots) {
    Common::BinaryWriter writer = storage.OpenStreamBinaryWrite(name + XnaExtensions::kDatabaseSuffix);
    BinaryExtensions::binary_write(slots, writer);
  }
  // Writes a 1 x 1 PNG of the colour into a storage.
  static void WritePicture(FileManager& storage, const std::string& path, platform::Color colour) {
    const uint8_t rgba[4] = {colour.R, colour.G, colour.B, colour.A};
    storage.CreateDirectory(std::filesystem::path(path).parent_path().generic_string());
    ASSERT_TRUE(platform::SavePng(storage.getWinPath(path), 1, 1, rgba));
  }

  harness::TempDir packaged_dir_;
  harness::TempDir downloads_dir_;
  std::shared_ptr<FileManager> packaged_;
  std::shared_ptr<FileManager> downloaded_;
  std::unique_ptr<RPG::MyContentManager> content_;

 private:
  std::string saved_root_;
};
