// The ladder's server texts: ladder entries and pages, the rows a page gives, and public tables.
#include <gtest/gtest.h>

#include "app/vocab.h"
#include "arena/game_public_table.h"
#include "arena/item_classifica.h"
#include "arena/window_ladder.h"

namespace ladder_records_test {

// An entry reads as position, name, points and an optional rank, split at commas. Each case
// compares the whole parsed object, so a field that should keep its default is checked along with
// the parsed ones.
TEST(LadderEntry, FieldsParseWithRankDefaultAndFloor) {
  struct Case {
    const char* text;
    Item_Classifica expected;
  };
  auto entry = [](int32_t position, const char* name, int32_t points, int32_t rank) {
    Item_Classifica e;
    e.position = position;
    e.name = name;
    e.points = points;
    e.rank = rank;
    return e;
  };
  // A missing rank and a rank of 0 both come out as 1, while 4 stays 4; a fifth field is ignored.
  const std::vector<Case> cases = {
      {"3,Ann,120", entry(3, "Ann", 120, 1)},
      {"3,Ann,120,0", entry(3, "Ann", 120, 1)},
      {"3,Ann,120,4", entry(3, "Ann", 120, 4)},
      {"3,Ann,120,4,extra", entry(3, "Ann", 120, 4)},
      // Unparsable numbers keep their defaults; the parse never fails.
      {"x,Ann,y", entry(0, "Ann", 0, 1)},
      {"", entry(0, "", 0, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(Item_Classifica(c.text), c.expected) << c.text;
}

TEST(LadderEntry, PageSplitsInOrderAndFlagsTheChange) {
  // The flag is static and shared by the whole process, so it is lowered first: only the parse
  // below can then raise it.
  Item_Classifica::list_changed = false;
  const auto page = Item_Classifica::GeneraClassifica("1,Ann,300,3;2,Bo,250;3,Cy,10,2");
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[1].name, "Bo");
  EXPECT_EQ(page[2].rank, 2);
  // The parse hands the page back and also leaves the same entries in the static list.
  EXPECT_EQ(Item_Classifica::list, page);
  EXPECT_TRUE(Item_Classifica::list_changed);
  // Both statics are put back so that a later test does not start with this page.
  Item_Classifica::list.clear();
  Item_Classifica::list_changed = false;
}

TEST(LadderRows, PageRowsFollowThePositionAndTheFullPage) {
  Vocab::Initialize();
  const std::string previous = Vocab::ladder_page_texts[0], next = Vocab::ladder_page_texts[1],
                    back = Vocab::ladder_page_texts[2];
  auto page = [](int32_t first, int32_t count) {
    std::vector<Item_Classifica> entries;
    for (int32_t i = 0; i < count; ++i) entries.emplace_back(std::to_string(first + i) + ",P,1");
    return entries;
  };
  struct Case {
    int32_t first, count;
    std::string head;
    bool next_row;
  };
  // A page starting at 1 has an empty head row, one starting at 13 offers the previous page; 12
  // entries bring a next row, 11 or 3 do not.
  for (const Case& c : std::vector<Case>{{1, 12, "", true}, {13, 12, previous, true}, {13, 11, previous, false},
                                         {1, 3, "", false}}) {
    const auto rows = Window_Ladder::rows_of(page(c.first, c.count));
    // Twelve entries give 15 rows (head, entries, next, back), eleven give 13. This must stop the
    // test on failure, since the lines below index into the rows.
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.count + (c.next_row ? 3 : 2))) << c.first << "/" << c.count;
    EXPECT_EQ(std::get<std::string>(rows.front()), c.head);
    EXPECT_EQ(std::get<std::string>(rows.back()), back);
    if (c.next_row) {
      EXPECT_EQ(std::get<std::string>(rows[rows.size() - 2]), next);
    }
  }
  // Without entries even the head and back rows are left out.
  EXPECT_TRUE(Window_Ladder::rows_of({}).empty());
}

TEST(PublicTable, ParsesFieldsTolerantlyAndRejectsShortOrForeignReplies) {
  // Six fields are enough: the seventh, the rank, is missing here and becomes 1. The statistic may
  // use a decimal comma, as here, or a point, as in the next reply.
  const Game_PublicTable ann("SUCCESS:;Ann;12;1;3,5;0");
  ASSERT_TRUE(ann.ok());
  EXPECT_EQ(ann.user_name, "Ann");
  EXPECT_EQ(ann.level, 12);
  EXPECT_FLOAT_EQ(ann.stat, 3.5f);
  EXPECT_EQ(ann.rank, 1);
  // Halves round to even.
  EXPECT_EQ(ann.rounded_stat(), 4);
  const Game_PublicTable bo("success:;Bo;x;1;2.5;0;5");
  EXPECT_EQ(bo.rounded_stat(), 2);
  EXPECT_EQ(bo.level, 0);
  EXPECT_EQ(bo.rank, 5);
  // In turn: one field too few, a full reply with the wrong tag, an empty text, and a tag with
  // nothing after it.
  for (const char* bad : {"SUCCESS:;Ann;12;1;3,5", "ERROR:;Ann;12;1;3;0;1", "", "success"})
    EXPECT_FALSE(Game_PublicTable(bad).ok()) << bad;
}

// The statistic is a rating out of the server's scale of ten (the share of arena battles won), and
// the windows say so: "Rating 4/10", not a rating "out of 1".
TEST(PublicTable, TheRatingLineReadsTheRoundedStatOutOfTheServersScale) {
  Vocab::Initialize();
  // 3,5 is rounded to 4 before it is printed; the next two replies cover both ends of the scale.
  EXPECT_EQ(Game_PublicTable("SUCCESS:;Ann;12;1;3,5;0").rating_text(), "Rating 4/10");
  EXPECT_EQ(Game_PublicTable("SUCCESS:;Bo;3;1;10.0;0").rating_text(), "Rating 10/10");
  EXPECT_EQ(Game_PublicTable("SUCCESS:;Cy;3;1;0.0;0").rating_text(), "Rating 0/10");
}

}  // namespace ladder_records_test
