// The sample game's arena battle backgrounds: the arena's own ground and every background an item
// unlocks has a battle map and its texts in each language.
#include <gtest/gtest.h>

#include <set>

#include "arena/online_battle_back.h"
#include "data/rpg_map.h"
#include "data/usable_item.h"
#include "data/xna_extensions.h"
#include "sample_content_fixture.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_dictionaries.h"
#include "samplegame/sample_world_data.h"
#include "util/local_dictionary.h"

namespace {

using SampleArenaBackgrounds = SampleContentTest;

// Gathers the background ids from the item records, then tries each one against the map files and
// every language's item texts, so a newly added unlocking item is covered without a change here.
TEST_F(SampleArenaBackgrounds, EachBackgroundHasAMapAndItsTextsInEachLanguage) {
  // A set, so two items unlocking the same background lead to one check. The default is put in by
  // hand because it needs no item.
  std::set<int32_t> backgrounds = {OnlineBattleBack::kDefaultId};
  const std::string items = std::string(samplegame::kDataFolder) + "/" + samplegame::kItemsFile;
  for (const auto& item : XnaExtensions::Content_Load_Binary_KR<RPG::Item>(items)) {
    // Item entries can be null, and an id outside the unlockable range does not count as a
    // background here.
    if (item && item->battleback_id >= OnlineBattleBack::kFirstUnlockable &&
        item->battleback_id <= OnlineBattleBack::kLastUnlockable)
      backgrounds.insert(item->battleback_id);
  }
  // The default alone gives a size of 1, so 2 proves that at least one item added another.
  ASSERT_GE(backgrounds.size(), 2u) << "an item unlocks a background";
  for (const int32_t id : backgrounds) {
    SCOPED_TRACE(id);
    const std::string map = std::string(samplegame::kMapsFolder) + "/" + samplegame::MapDatabaseName(id);
    EXPECT_NO_THROW(XnaExtensions::Content_Load_Binary1<RPG::Map>(map));
    for (const char* language : samplegame::kDictionaryLanguages) {
      const std::string table = std::string("lang/items_") + language;
      const auto texts = XnaExtensions::Content_Load_Binary1<Common::LocalDictionary>(table);
      const auto row = texts.find(OnlineBattleBack::entry_name(id));
      // Assertions rather than expectations: the row is dereferenced next, and its cells 0 to 2
      // are read after the size check.
      ASSERT_TRUE(row != texts.end()) << language;
      ASSERT_EQ(row->second.size(), 3u) << language;
      EXPECT_FALSE(row->second[0].empty()) << language;
      EXPECT_FALSE(row->second[1].empty()) << language;
      EXPECT_NE(row->second[2].find(','), std::string::npos) << language << ": the preview cell";
    }
  }
}

}  // namespace
