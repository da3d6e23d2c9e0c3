// The community translation against the seeded server and the storage emulator: the texts of keys
// fetched after the translation site, and a beta language's files fetched, checked and applied.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/globals.h"
#include "blob_signing.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "game_server.h"
#include "map/game_message.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "state/game_strings.h"
#include "ui/scene_loading.h"
#include "ui/window_translation_support.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/local_dictionary.h"
#include "util/zip_manager.h"

namespace {

using SocialTest::SocialFixture;

// The language under test is "de" throughout. One test asks for single keys, the other puts files
// into the translations container and lets the loading scene fetch them; both end in
// Game_Message::event_texts, which is shared with background work and so is touched here only
// under its lock.
class CommunityTranslationTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (IsSkipped()) return;
    Globals::game_strings = std::make_shared<Game_Strings>();
    Globals::game_strings->set_beta_lang("de");
    std::lock_guard lock(Game_Message::texts_lock);
    // The texts are global, so they start empty and a key found later was put there by the test.
    Game_Message::event_texts.clear();
  }
  void TearDown() override {
    // The background work has to end first. A refresh still running could write texts after they
    // are cleared below or use the zip manager after it is dropped.
    Window_TranslationSupport::JoinRefresh();
    Scene_Loading::JoinBetaLanguage();
    {
      // The inner scope releases the lock before the base fixture shuts down.
      std::lock_guard lock(Game_Message::texts_lock);
      Game_Message::event_texts.clear();
    }
    RPG::FileTools::ZipSaves.reset();
    SocialFixture::TearDown();
  }
  // Returns a copy made under the lock, so the caller can compare it without holding the lock. A
  // missing key gives nullopt, which differs from a key with no lines.
  static std::optional<std::vector<std::string>> Text(const std::string& key) {
    std::lock_guard lock(Game_Message::texts_lock);
    const auto found = Game_Message::event_texts.find(key);
    if (found == Game_Message::event_texts.end()) return std::nullopt;
    return found->second;
  }
  // The file form of a dictionary.
  static std::string DictionaryBytes(const Common::LocalDictionary& dictionary) {
    // The dictionary is written through the real file manager in a folder of its own, so the bytes
    // have the format the game reads and nothing appears in the save folder.
    const std::string dir = LocalServices::MakeTempDir("beta-dict");
    FileManager_StorageFolder files(dir, false);
    files.writeToFile("d", dictionary);
    const std::vector<uint8_t> bytes = files.getBytes("d");
    std::filesystem::remove_all(dir);
    return std::string(bytes.begin(), bytes.end());
  }
  BlobSigning::Client Admin() const {
    return BlobSigning::Client(blob_port(), std::string(Wire::kLocalStorageAccount),
                               BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  }
};

TEST_F(CommunityTranslationTest, FetchedTextsReplaceTheKeysTextsOnTheGameThread) {
  // Taken before the request, since the change of this counter is the only sign that the fetched
  // texts were applied. The unknown key in the same request must neither block the known one nor
  // leave an entry.
  const int32_t generation = Game_Message::texts_generation;
  Window_TranslationSupport::refreshRecentKeys({"elder_question", "no_such_key"});
  ASSERT_TRUE(StepUntil([&] { return Game_Message::texts_generation != generation; }));
  EXPECT_EQ(Text("elder_question"),
            (std::vector<std::string>{"Wollt ihr mir helfen?", "Der alte Stollen ist voller Monster."}));
  EXPECT_FALSE(Text("no_such_key"));
}

TEST_F(CommunityTranslationTest, BetaLanguageFilesAreFetchedCheckedAndApplied) {
  BlobSigning::Client admin = Admin();
  const std::string container(Wire::kContainerTranslations);
  Common::LocalDictionary texts;
  texts["elder_greeting"] = {"Hallo, Reisende."};
  ASSERT_EQ(admin.PutBlob(container, "de/texts.dict", DictionaryBytes(texts)), 201);
  // The quests come packed: "de.zip" holds a "de/" folder.
  {
    // Packed in a temporary folder, away from the save folder that is searched at the end.
    const std::string dir = LocalServices::MakeTempDir("beta-zip");
    auto files = std::make_shared<FileManager_StorageFolder>(dir, false);
    Common::LocalDictionary quests;
    quests["main_1"] = {"1 Der alte Stollen"};
    files->writeToFile("de/quests.dict", quests);
    RPG::FileTools::MakeZip(files)->packFolders("de.zip", {"de"}, true);
    const std::vector<uint8_t> zip = files->getBytes("de.zip");
    ASSERT_EQ(admin.PutBlob(container, "de.zip", std::string(zip.begin(), zip.end())), 201);
    std::filesystem::remove_all(dir);
  }
  // Names that would leave the language's folder are refused.
  ASSERT_EQ(admin.PutBlob(container, "de/..evil.dict", DictionaryBytes(texts)), 201);
  RPG::FileTools::ZipSaves = RPG::FileTools::MakeZip(RPG::FileTools::Saves);
  LogIn(Hero());
  // Starts empty, so "main_1" can only come from the packed file.
  Globals::quest_dictionary = std::make_shared<Common::LocalDictionary>();

  Scene_Loading::setupBetaLanguage();
  // The wait watches the texts alone; the quests are expected to be in place by the same step.
  ASSERT_TRUE(StepUntil([] { return Text("elder_greeting").has_value(); }));
  EXPECT_EQ(*Text("elder_greeting"), std::vector<std::string>{"Hallo, Reisende."});
  const auto quest = Globals::quest_dictionary->find("main_1");
  ASSERT_NE(quest, Globals::quest_dictionary->end());
  EXPECT_EQ(quest->second.front(), "1 Der alte Stollen");
  namespace fs = std::filesystem;
  // Everything the fetch left in the save folder has to lie under the beta folder, and the refused
  // name must not appear at all, not even as a partly handled file.
  for (const auto& entry : fs::recursive_directory_iterator(saves_dir)) {
    const std::string name = fs::relative(entry.path(), saves_dir).string();
    EXPECT_TRUE(name.starts_with(Scene_Loading::kBetaFolder)) << name;
    EXPECT_EQ(name.find("evil"), std::string::npos) << name;
  }
  // The blobs live in the emulator rather than in the test's folder, so they are removed by hand.
  for (const char* blob : {"de/texts.dict", "de.zip", "de/..evil.dict"}) admin.DeleteBlob(container, blob);
}

}  // namespace
