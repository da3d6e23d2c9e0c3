// The journal's own rules: the play-time format, which side quests it lists, and the main quests'
// titles and steps.
#include <gtest/gtest.h>

#include <memory>

#include "menu_fixture.h"
#include "menus/node_menu_journal.h"
#include "menus/node_progress_bar.h"
#include "menus/node_widgets.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "util/local_dictionary.h"

namespace journal_page_test {

// Checks the play-time text directly and the quest lists by building Node_Menu_Journal from the
// data in Globals. Child 1 of the page holds the main quests, taken from the party's quest logs,
// and child 2 the side quests, whose progress is looked up in the party's completion list by quest
// index. Titles come from the quest dictionary. A page reflects the data present when it is built,
// so the data is set first and a new page is made for a new state.
TEST(JournalPlaytime, ShowsMinutesAndSecondsAndHoursOnceThereAreAny) {
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {3600, "1:00:00"}, {36061, "10:01:01"}};
  // 36061 seconds are 10 hours, 1 minute and 1 second. Hours appear from 3600 on and are not
  // padded, while minutes and seconds keep two digits.
  for (const auto& c : cases) EXPECT_EQ(Node_Menu_Journal::GetPlaytime(c.seconds), c.text) << c.seconds;
}

class JournalPageTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Globals::game_party = std::make_shared<Game_Party>();
    // "bats", "herbs" and "lost_key" have no entry on purpose of the tests below: such a side
    // quest is listed under its key, such a main quest under a fixed text.
    auto quests = std::make_shared<Common::LocalDictionary>();
    (*quests)["main_1"] = {"1 The Old Mine"};
    (*quests)["main_1_1"] = {"Talk to the elder."};
    (*quests)["main_1_2"] = {"Cross the bridge."};
    (*quests)["ore_run"] = {"The Ore Run"};
    Globals::quest_dictionary = quests;
  }
  void TearDown() override {
    // The quest list is global and would otherwise carry over into the next test.
    Globals::game_sidequests.clear();
    Globals::quest_dictionary.reset();
    MenuTest::TearDown();
  }

  // Side quests: "ore_run" of two chained levels, then "bats" and "herbs".
  void SideQuests(std::vector<float> completion) {
    std::vector<std::shared_ptr<Game_Sidequest>>& quests = Globals::game_sidequests;
    for (const char* name : {"ore_run", "ore_run", "bats", "herbs"}) {
      quests.push_back(std::make_shared<Game_Sidequest>(name, "", std::vector<Sidequest_Objective>{},
                                                        std::vector<Sidequest_Reward>{}));
      // The index is the quest's place in the completion list: 0 and 1 for the two levels of
      // "ore_run", 2 for "bats" and 3 for "herbs".
      quests.back()->index = int32_t(quests.size()) - 1;
    }
    quests[0]->Chain(*quests[1]);
    Globals::game_party->sidequest_completion = std::move(completion);
  }
  // The titles of the side-quest rows of a freshly built page.
  static std::vector<std::string> ListedSideQuests() {
    Node_Menu_Journal page;
    std::vector<std::string> titles;
    for (const auto& row : page.get_child(2).children) titles.push_back(row->text);
    return titles;
  }
};

TEST_F(JournalPageTest, ListsStartedSideQuestsAndAFinishedLevelGivesWayToItsStartedFollowUp) {
  const struct {
    std::vector<float> completion;
    std::vector<std::string> listed;
  } cases[] = {
      {{0.5f, 0, 0, 1}, {"The Ore Run", "herbs"}},  // not started: absent
      {{1, 0, 0, 0}, {"The Ore Run"}},                // follow-up not started: the finished level stays
      {{1, 0.25f, 1, 0}, {"The Ore Run", "bats"}},    // follow-up started: only the follow-up
  };
  for (const auto& c : cases) {
    // SideQuests appends, so without clearing the second case would see eight quests.
    Globals::game_sidequests.clear();
    SideQuests(c.completion);
    // In the third case level 0 is finished and its follow-up stands at 0.25, so one "The Ore Run"
    // row remains. "bats" is finished too but has no follow-up and stays listed.
    EXPECT_EQ(ListedSideQuests(), c.listed);
  }
  // A place past the completion list reads as not started.
  EXPECT_EQ(Node_Menu_Journal::completion_of(4), 0.0f);
}

TEST_F(JournalPageTest, SideQuestRowsKeepTheirDetailAndTheBarCountsCompletedLevels) {
  SideQuests({1, 0.5f, 0, 0});
  // SideQuests sets only the completion values, and this flag is separate from them. It has to be
  // set before the page is built.
  Globals::game_sidequests[0]->completed = true;
  Node_Menu_Journal page;
  auto& bar = static_cast<Node_ProgressBar&>(page.get_child(2));
  // The maximum counts all four quests, including those without a row.
  EXPECT_EQ(bar.maximum, 4);
  EXPECT_EQ(bar.get_current(), 1);
  ASSERT_EQ(bar.child_count(), 1);
  const auto* ref = bar.get_child(0).value_as<Node_Menu_Journal::SidequestRef>();
  ASSERT_NE(ref, nullptr);
  // Both levels share one title, so only the index tells which of them the row stands for.
  EXPECT_EQ(ref->index, 1) << "the started second level";
  ASSERT_EQ(bar.get_child(0).child_count(), 1);
  EXPECT_FALSE(bar.get_child(0).get_child(0).selectable);
}

TEST_F(JournalPageTest, MainQuestsShowLabelAndTitleAndAddTheirStepsOnce) {
  auto& logs = Globals::game_party->quest_logs;
  logs.push_back(std::make_unique<Quest_Log>("main_1", Quest_Step(1, "main_1_1")));
  logs.back()->Add_Step(Quest_Step(2, "main_1_2"));
  logs.push_back(std::make_unique<Quest_Log>("lost_key", Quest_Step(1, "lost_key_1")));
  Node_Menu_Journal page;
  ThreeNode& quests = page.get_child(1);
  ASSERT_EQ(quests.child_count(), 2);
  auto& known = static_cast<Node_Menu_Journal::Node_LogEntry&>(quests.get_child(0));
  // The dictionary text "1 The Old Mine" is split into the label before the first space and the
  // title after it.
  EXPECT_EQ(known.prefix, "1");
  EXPECT_EQ(known.text, "The Old Mine");
  auto& missing = static_cast<Node_Menu_Journal::Node_LogEntry&>(quests.get_child(1));
  EXPECT_EQ(missing.prefix, "");
  EXPECT_EQ(missing.text, Node_Menu_Journal::kMissingQuestText);

  known.execute();
  known.execute();
  // Two steps with a gap after each make four children, and the second execute adds nothing. The
  // step texts are therefore children 0 and 2.
  ASSERT_EQ(known.child_count(), 4) << "two steps and their gaps, once";
  const auto& newest = static_cast<const Node_Multiline&>(known.get_child(0));
  EXPECT_EQ(newest.lines, std::vector<std::string>{"Cross the bridge."}) << "newest first";
  EXPECT_TRUE(newest.enabled);
  EXPECT_FALSE(known.get_child(2).enabled) << "older steps are dimmed";
  EXPECT_GT(known.get_child(2).y, known.get_child(0).y);
}

}  // namespace journal_page_test
