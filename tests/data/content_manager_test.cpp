// The content manager: downloaded assets replacing packaged ones, the per-kind file extensions,
// the packaged-only switch and the rooted paths.
#include <gtest/gtest.h>

#include <cmath>

#include "data/content_fixture.h"
#include "platform/audio_device.h"
#include "platform/sound_effect.h"
#include "platform/texture.h"
#include "platform/wave_io.h"

namespace {

// The tests put files into the fixture's packaged and downloaded folders, ask the content manager
// for a name, and tell from the colour, length, path or exception which copy was found. Pictures
// are red when packaged and blue when downloaded, while sounds differ in length. The switches are
// flipped midway through a test on the one manager that SetUp made, so later loads depend on the
// files and the root directory set before them.
constexpr platform::Color kPackagedColour(255, 0, 0, 255);
constexpr platform::Color kDownloadedColour(0, 0, 255, 255);

class ContentManagerTest : public ContentTest {
 protected:
  platform::Color LoadedColour(const std::string& name) {
    return content_->Load<platform::Texture2D>(name)->GetData()[0];
  }
  // A WAV file of silence lasting the given seconds.
  static std::vector<uint8_t> Silence(double seconds) {
    const int rate = platform::AudioDevice::kSampleRate;
    // The samples are value-initialised to zero, which is silence, and their count alone sets the
    // length: 0.25 seconds gives half as many as 0.5.
    return platform::EncodeWav(std::vector<int16_t>(size_t(seconds * rate)), rate, 1);
  }
  static void WriteBytes(FileManager& storage, const std::string& path, const std::vector<uint8_t>& bytes) {
    auto stream = storage.OpenStreamWrite(path);
    stream->Write(bytes.data(), bytes.size());
  }
};

TEST_F(ContentManagerTest, DownloadedAssetReplacesThePackagedOneWhileTheOverrideIsOn) {
  WritePicture(*packaged_, "pictures/sign.png", kPackagedColour);
  WritePicture(*downloaded_, "pictures/sign.png", kDownloadedColour);
  WritePicture(*packaged_, "pictures/tree.png", kPackagedColour);
  EXPECT_EQ(LoadedColour("pictures/sign"), kDownloadedColour);
  EXPECT_EQ(LoadedColour("pictures/tree"), kPackagedColour);
  // Both files stay in place, so a red result now means the downloaded copy was passed over, not
  // that it was gone.
  content_->set_downloaded_override(false);
  EXPECT_EQ(LoadedColour("pictures/sign"), kPackagedColour);
  // Every load is a new asset the caller owns.
  EXPECT_NE(content_->Load<platform::Texture2D>("pictures/sign"), content_->Load<platform::Texture2D>("pictures/sign"));
  EXPECT_THROW(content_->Load<platform::Texture2D>("pictures/none"), platform::ContentLoadException);
}

TEST_F(ContentManagerTest, DownloadedFileOfALaterExtensionBeatsThePackagedFirstOne) {
  if (!platform::AudioDevice::IsOpen()) GTEST_SKIP() << "no audio device";
  WriteBytes(*packaged_, "audio/se/bell.wav", Silence(0.5));
  WriteBytes(*downloaded_, "audio/se/bell.ogg", Silence(0.25));  // SDL reads sounds by their content
  // A downloaded .ogg wins over a packaged .wav of the same name, so the storage counts before the
  // extension.
  EXPECT_NEAR(content_->Load<platform::SoundEffect>("audio/se/bell")->Duration(), 0.25, 0.01);
  content_->set_downloaded_override(false);
  EXPECT_NEAR(content_->Load<platform::SoundEffect>("audio/se/bell")->Duration(), 0.5, 0.01);
}

TEST_F(ContentManagerTest, PrioritizeLocalOpensThePackagedFileBelowTheRoot) {
  content_->SetRootDirectory("base");
  WritePicture(*packaged_, "base/pictures/sign.png", kPackagedColour);
  WritePicture(*downloaded_, "base/pictures/sign.png", kDownloadedColour);
  EXPECT_EQ(LoadedColour("pictures/sign"), kDownloadedColour);
  content_->set_prioritize_local(true);
  EXPECT_EQ(LoadedColour("pictures/sign"), kPackagedColour);
  // A name that already begins with the root, with or without a leading slash, must not become
  // base/base/pictures/sign.
  EXPECT_EQ(LoadedColour("base/pictures/sign"), kPackagedColour);
  EXPECT_EQ(LoadedColour("/base/pictures/sign"), kPackagedColour);
}

TEST_F(ContentManagerTest, PathsAreRootedInTheStorageThatHoldsThem) {
  WritePicture(*downloaded_, "pictures/sign.png", kDownloadedColour);
  EXPECT_EQ(content_->MakePathRooted("pictures/sign.png"), downloaded_->getWinPath("pictures/sign.png"));
  // The tree picture is in neither storage, and the packaged root is the answer for such a path.
  EXPECT_EQ(std::filesystem::path(content_->MakePathRooted("pictures/tree.png")),
            std::filesystem::path(packaged_dir_.path()) / "pictures/tree.png");
}

TEST_F(ContentManagerTest, AssetNamesLeavingTheStorageAreNotLookedUp) {
  // The storage becomes a sub-folder, while downloaded_ still writes one level above it.
  // "../secret" would therefore reach a real file, and the exception shows that the name was
  // refused.
  RPG::FileTools::setContentManager(std::make_shared<FileManager_StorageFolder>(downloads_dir_.path() + "/store", true));
  WritePicture(*downloaded_, "secret.png", kDownloadedColour);  // beside the storage folder
  EXPECT_THROW(content_->Load<platform::Texture2D>("../secret"), platform::ContentLoadException);
}

}  // namespace
