// Arena battle backgrounds: texts by map id, the replaced map, the fallback to the arena's own
// ground, and the backgrounds owned items unlock.
#include "arena/online_battle_back.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/usable_item.h"
#include "harness/fresh_world.h"
#include "state/game_party.h"
#include "util/local_dictionary.h"

namespace {

class OnlineBattleBackTest : public harness::FreshWorld {
 protected:
  void SetUp() override {
    harness::FreshWorld::SetUp();
    // Each row holds a name, a description and a cell as "x,y". Rows 300 to 303 differ only in the
    // cell text, to try a missing, an unreadable and a surplus number.
    auto texts = std::make_shared<Common::LocalDictionary>();
    (*texts)["battleback_292"] = {"Arena", "the ground", "0,0"};
    (*texts)["battleback_288"] = {"Mine", "the floor", "1,0"};
    (*texts)["battleback_300"] = {"Hall", "", "3"};
    (*texts)["battleback_301"] = {"Hall", "", "2,7"};
    (*texts)["battleback_302"] = {"Hall", "", "x,7"};
    (*texts)["battleback_303"] = {"Hall", "", " 4 , 5 ,6"};
    Globals::item_dictionary = texts;
  }
};

TEST_F(OnlineBattleBackTest, AMapIdGivesItsTextsOrTheArenasOwn) {
  struct Case {
    int32_t asked;
    int32_t id;
    const char* name;
    int32_t cell_x, cell_y;
  };
  // Map 228 takes over both the id and the texts of 288, while 5 and 0 have no row and fall back
  // to 292. In the cell, "3" gives (3, 0), "x,7" gives (0, 7), and " 4 , 5 ,6" gives (4, 5):
  // spaces are skipped and the third number is ignored.
  for (const Case c : {Case{292, 292, "Arena", 0, 0}, Case{288, 288, "Mine", 1, 0}, Case{228, 288, "Mine", 1, 0},
                       Case{5, 292, "Arena", 0, 0}, Case{0, 292, "Arena", 0, 0}, Case{300, 300, "Hall", 3, 0},
                       Case{301, 301, "Hall", 2, 7}, Case{302, 302, "Hall", 0, 7}, Case{303, 303, "Hall", 4, 5}}) {
    const OnlineBattleBack back(c.asked);
    EXPECT_EQ(back.id, c.id) << c.asked;
    EXPECT_EQ(back.name, c.name) << c.asked;
    EXPECT_EQ(back.cell_x, c.cell_x) << c.asked;
    EXPECT_EQ(back.cell_y, c.cell_y) << c.asked;
  }
  EXPECT_EQ(OnlineBattleBack(228).description, "the floor");
}

TEST_F(OnlineBattleBackTest, WithoutTheArenasTextsTheBuiltInOnesStandIn) {
  // The first pass has no dictionary at all, the second an empty one; both must end in the same
  // built-in texts, even for 288, which has its own row in the fixture.
  for (const bool table : {false, true}) {
    if (table) {
      Globals::item_dictionary = std::make_shared<Common::LocalDictionary>();
    } else {
      Globals::item_dictionary.reset();
    }
    const OnlineBattleBack back(288);
    EXPECT_EQ(back.id, 292) << table;
    EXPECT_EQ(back.name, Vocab::online_battleback_default.at(0));
    EXPECT_EQ(back.description, Vocab::online_battleback_default.at(1));
    EXPECT_EQ(back.cell_x, 0);
  }
}

TEST_F(OnlineBattleBackTest, OwnedItemsUnlockBackgroundsByPriorityWithRepeatsKept) {
  // id, battle map, priority.
  for (const auto& [map, priority] : {std::pair{300, 0}, {-1, 9}, {300, 0}, {288, 5}, {1000, 9}, {0, 9}}) {
    auto item = std::make_unique<RPG::Item>();
    // Ids run from 1 in the order of the list above, which the party's item numbers below rely on.
    item->id = static_cast<int32_t>(Globals::data_items.size()) + 1;
    item->battleback_id = map;
    item->priority = priority;
    Globals::data_items.push_back(std::move(item));
  }
  Globals::game_party = std::make_shared<Game_Party>();
  auto ids = [] {
    std::vector<int32_t> found;
    for (const OnlineBattleBack& back : OnlineBattleBack::get_unlockedBattleBacks()) found.push_back(back.id);
    return found;
  };
  // The arena's own ground is offered even when nothing is owned.
  EXPECT_EQ(ids(), (std::vector<int32_t>{292})) << "a party without unlocking items";
  for (int32_t id = 1; id <= 6; ++id) Globals::game_party->items[id] = 1;
  // 288 with priority 5 comes before the two 300s with priority 0, and both of those stay. The
  // items for -1, 1000 and 0 add nothing, although their priority of 9 is the highest.
  EXPECT_EQ(ids(), (std::vector<int32_t>{292, 288, 300, 300}));
  // Item 4 is the one for 288. Its entry stays in the party's items with a count of zero, which
  // counts as not owned.
  Globals::game_party->items[4] = 0;
  EXPECT_EQ(ids(), (std::vector<int32_t>{292, 300, 300})) << "each call reads the items afresh";
}

}  // namespace
