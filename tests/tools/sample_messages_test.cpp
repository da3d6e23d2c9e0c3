// Every message of the sample game (map events, common events, troop pages), its lines and its
// choices, is a key of the data texts with a text in each language, so no player ever reads a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/common_event.h"
#include "data/event.h"
#include "data/rpg_map.h"
#include "data/troop.h"
#include "data/xna_extensions.h"
#include "samplegame/sample_battle_data.h"
#include "sample_content_fixture.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_dictionaries.h"
#include "samplegame/sample_world_data.h"
#include "util/local_dictionary.h"

namespace {

constexpr int32_t kShowMessage = 101;
constexpr int32_t kMessageLine = 401;
constexpr int32_t kShowChoices = 102;

// Each message text of the list, with where it comes from.
void Collect(const std::vector<RPG::EventCommand>& list, const std::string& where,
             std::set<std::pair<std::string, std::string>>& texts) {
  // Other commands are passed over. The set keeps one pair for a text repeated under the same
  // place, but a text used in two events stays as two pairs, so a failure names both.
  for (const RPG::EventCommand& command : list) {
    if (command.code == kMessageLine && !command.string_params.empty())
      texts.insert({command.string_params[0], where});
    // All the choices of one command sit together in its first string array, while a line command
    // holds a single text.
    if (command.code == kShowChoices && !command.string_array_params.empty())
      for (const std::string& choice : command.string_array_params[0]) texts.insert({choice, where});
  }
}

using SampleMessages = SampleContentTest;

TEST_F(SampleMessages, EveryLineAndChoiceIsADataTextInEachLanguage) {
  namespace fs = std::filesystem;
  std::set<std::pair<std::string, std::string>> texts;
  const fs::path root = harness::ContentRoot();
  for (const auto& file : fs::recursive_directory_iterator(root / samplegame::kMapsFolder)) {
    // The recursive walk also yields folders, which are no maps.
    if (!file.is_regular_file()) continue;
    // Path from the content root without the extension, the form the loader takes: a file a/b.x
    // under the root becomes a/b.
    const std::string name = fs::relative(file.path(), root).replace_extension().string();
    RPG::Map map = XnaExtensions::Content_Load_Binary1<RPG::Map>(name);
    map.DigestParameters();
    for (const auto& [id, event] : map.events)
      for (const RPG::Event_Page& page : event.pages) Collect(page.list, name + " event " + std::to_string(id), texts);
  }
  const std::string data = samplegame::kDataFolder;
  // Empty slots in this list and in the troops below are skipped.
  for (const auto& common : XnaExtensions::Content_Load_Binary_KR<RPG::CommonEvent>(data + "/" + samplegame::kCommonEventsFile))
    if (common) Collect(common->list, "common event " + std::to_string(common->id), texts);
  for (const auto& troop : XnaExtensions::Content_Load_Binary_KR<RPG::Troop>(data + "/" + samplegame::kTroopsFile))
    if (troop)
      for (const auto& page : troop->pages) Collect(page.list, "troop " + std::to_string(troop->id), texts);
  // Without this floor the loops below would pass on an empty set, for instance if no message had
  // been found.
  ASSERT_GT(texts.size(), 20u) << "the sample game talks";

  for (const char* language : samplegame::kDictionaryLanguages) {
    const auto dictionary = XnaExtensions::Content_Load_Binary1<Common::LocalDictionary>(std::string("lang/data_") + language);
    for (const auto& [text, where] : texts) {
      const auto row = dictionary.find(text);
      // The checks run left to right, so the row is read only once it is known to exist and to
      // have a first entry. A miss does not end the loop, so each missing text is reported for
      // each language.
      EXPECT_TRUE(row != dictionary.end() && !row->second.empty() && !row->second[0].empty())
          << language << ": \"" << text << "\" of " << where << " has no text";
    }
  }
}

}  // namespace
