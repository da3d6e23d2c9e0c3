// Map events: the page chosen by its conditions, triggers and the start of a page's list, parallel
// pages and parallel common events.
#include <memory>

#include "data/common_event.h"
#include "interpreter_fixture.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_temp.h"

namespace interpreter_test {
namespace {

using map_test::kTown;

class EventTest : public InterpreterTest {
 protected:
  // A page with a graphic of its own and a list that runs counter `n`, then waits one update.
  static RPG::Event_Page Page(const std::string& sheet, int32_t trigger = 0, int32_t n = 0) {
    RPG::Event_Page page;
    page.graphic.character_name = sheet;
    page.trigger = trigger;
    page.priority_type = 1;
    page.list = *List({Count(n), Cmd(230, 0, {int32_t{1}})});
    return page;
  }
  // Event `id` at (x, y) on the loaded map with these pages; the map's own events stay.
  Game_Event& Add(std::vector<RPG::Event_Page> pages, int32_t id = 50, int32_t x = 3, int32_t y = 3) {
    RPG::Event record;
    record.id = id;
    record.x = x;
    record.y = y;
    record.pages = std::move(pages);
    map().add_event(record);
    return Event(id);
  }
};

TEST_F(EventTest, PagesAreTriedFromTheLastAndFollowSwitchesSelfSwitchesVariablesAndActors) {
  Setup(kTown);
  RPG::Event_Page by_switch = Page("switch");
  by_switch.condition.switch1_valid = true;
  by_switch.condition.switch1_id = 3;
  RPG::Event_Page by_variable = Page("variable");
  by_variable.condition.variable_valid = true;
  by_variable.condition.variable_id = 4;
  by_variable.condition.variable_value = 10;
  RPG::Event_Page by_actor = Page("actor");
  by_actor.condition.actor_valid = true;
  by_actor.condition.actor_id = 2;
  RPG::Event_Page by_self_switch = Page("self");
  by_self_switch.condition.self_switch_valid = true;
  by_self_switch.condition.self_switch_ch = u'B';
  Game_Event& event = Add({Page("plain"), by_switch, by_variable, by_actor, by_self_switch});

  const auto page_now = [&] {
    event.refresh();
    return event.character_name;
  };
  EXPECT_EQ(page_now(), "plain");
  Globals::game_switches->set_Item(3, true);
  EXPECT_EQ(page_now(), "switch");
  Globals::game_variables->set_Item(4, 9);
  EXPECT_EQ(page_now(), "switch");
  Globals::game_variables->set_Item(4, 10);
  EXPECT_EQ(page_now(), "variable");
  Globals::game_party->actors = {1, 2};
  EXPECT_EQ(page_now(), "actor");
  // The self switch was looked up (off) on the first refresh; a change made straight in the store
  // is not seen by this event until the map is set up again.
  Globals::game_self_switches->setData(SelfSwitchKey(kTown, 50, u'B'), true);
  EXPECT_EQ(page_now(), "actor");
  event.self_switch_cache = {};
  EXPECT_EQ(page_now(), "self");

  event.erase();
  EXPECT_EQ(event.page, nullptr);
  EXPECT_TRUE(event.character_name.empty());
  EXPECT_TRUE(event.through);
  EXPECT_EQ(event.trigger, 0);
  EXPECT_EQ(event.list, nullptr);
}

TEST_F(EventTest, APageChangeKeepsTheFacingWhenTheGraphicIsTheSame) {
  Setup(kTown);
  RPG::Event_Page second = Page("same");
  second.condition.switch1_valid = true;
  second.condition.switch1_id = 3;
  Game_Event& event = Add({Page("same"), second});
  event.direction = 6;
  Globals::game_switches->set_Item(3, true);
  event.refresh();
  EXPECT_EQ(event.page, &event.event->pages[1]);
  EXPECT_EQ(event.direction, 6);
}

TEST_F(EventTest, StartingFacesThePlayerAndTheMainInterpreterTakesTheEventThenUnlocksIt) {
  Setup(kTown);
  Counters counters;
  Game_Event& event = Add({Page("npc", 0, 1)});
  player().moveto(3, 4);
  event.direction = 8;
  event.start();
  // Nothing ran yet, so the main interpreter took the event at once.
  EXPECT_FALSE(event.starting);
  EXPECT_TRUE(main().running());
  EXPECT_TRUE(event.locked);
  EXPECT_EQ(event.direction, 2);
  main().update();
  EXPECT_EQ(counters[1], 1);
  EXPECT_TRUE(event.locked);
  main().update();
  EXPECT_FALSE(main().running());
  EXPECT_FALSE(event.locked);
  EXPECT_EQ(event.direction, 8);

  // A list of the end command alone never starts.
  RPG::Event_Page empty = Page("empty");
  empty.list = {Cmd(0)};
  Game_Event& silent = Add({empty}, 51);
  silent.start();
  EXPECT_FALSE(silent.starting);
  EXPECT_FALSE(main().running());
}

TEST_F(EventTest, AnAutorunPageStartsOnRefreshAndAgainWhileItStays) {
  Setup(kTown);
  Counters counters;
  RPG::Event_Page autorun = Page("auto", 3, 0);
  autorun.condition.switch1_valid = true;
  autorun.condition.switch1_id = 5;
  Game_Event& event = Add({Page("idle"), autorun});
  Globals::game_switches->set_Item(5, true);
  event.refresh();
  EXPECT_TRUE(main().running());
  for (int frame = 0; frame < 3; ++frame) {
    main().update();
    map().need_refresh = true;
    map().update();
  }
  EXPECT_EQ(counters[0], 3);
  // An autorun never turns to the player.
  EXPECT_FALSE(event.locked);
}

TEST_F(EventTest, TheFirstStartedEventInOrderRunsFirstAndTheOtherAfterIt) {
  Setup(kTown);
  Counters counters;
  Game_Event& first = Add({Page("a", 0, 1)}, 50);
  Game_Event& second = Add({Page("b", 0, 2)}, 51);
  first.starting = second.starting = true;
  main().update();
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_TRUE(second.starting);
  main().update();
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(EventTest, AReservedCommonEventWinsOverAStartedEventThenAutorunCommonEventsFollowTheirSwitch) {
  Globals::data_common_events.push_back(nullptr);
  for (int32_t id = 1; id <= 2; ++id) {
    auto common = std::make_unique<RPG::CommonEvent>();
    common->id = id;
    common->list = *List({Count(id), Cmd(230, 0, {int32_t{1}})});
    Globals::data_common_events.push_back(std::move(common));
  }
  Globals::data_common_events[2]->trigger = 1;
  Globals::data_common_events[2]->switch_id = 7;
  Setup(kTown);
  Counters counters;
  Game_Event& event = Add({Page("npc", 0, 0)});
  event.starting = true;
  Globals::game_temp->reserved_common_event = 1;
  main().update();
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(Globals::game_temp->reserved_common_event, 0);
  main().update();
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 1, 0, 0}));
  main().update();
  EXPECT_EQ(counters[2], 0);
  Globals::game_switches->set_Item(7, true);
  main().update();
  EXPECT_EQ(counters[2], 1);
  // A reserved id without a common event is reported and nothing else is lost.
  Globals::game_temp->reserved_common_event = 9;
  main().update();
  EXPECT_EQ(TakeReports(), 1);
  EXPECT_EQ(counters[2], 2);
}

TEST_F(EventTest, ParallelPagesAndParallelCommonEventsRunAgainAndAgain) {
  auto common = std::make_unique<RPG::CommonEvent>();
  common->trigger = 2;
  common->switch_id = 8;
  common->list = *List({Count(2), Cmd(230, 0, {int32_t{1}})});
  Globals::data_common_events.push_back(nullptr);
  Globals::data_common_events.push_back(std::move(common));
  Globals::game_switches->set_Item(8, true);
  Setup(kTown);
  Counters counters;
  RPG::Event_Page parallel = Page("parallel", 4);
  parallel.list = *List({Count(3), Cmd(230, 0, {int32_t{1}})});
  Add({parallel});
  Frames(6);
  // Count, then wait one update: three rounds in six frames, beside the main interpreter.
  EXPECT_EQ(counters[3], 3);
  EXPECT_EQ(counters[2], 3);
  EXPECT_FALSE(main().running());
  // The switch is read only at the set-up.
  Globals::game_switches->set_Item(8, false);
  Frames(2);
  EXPECT_EQ(counters[2], 4);
}

TEST_F(EventTest, AnEventTouchEventStartsWhenItWalksIntoThePlayer) {
  Setup(kTown);
  Counters counters;
  RPG::Event_Page touch = Page("touch", 2, 1);
  touch.move_type = 0;
  Game_Event& event = Add({touch}, 50, 3, 3);
  player().moveto(4, 3);
  event.move_right(true);
  EXPECT_TRUE(main().running());
  main().update();
  EXPECT_EQ(counters[1], 1);
  main().update();
  // At another level, or with another trigger, a blocked step starts nothing.
  event.priority_type = 0;
  event.move_right(true);
  EXPECT_FALSE(main().running());
}

TEST_F(EventTest, QueuedTextsShowOneAtATimeWhenNothingElseTalks) {
  Setup(kTown);
  for (const char* text : {"One", "SE:bell", "Two"}) map().add_texts_after_interpreter(text);
  main().setup(List({Cmd(230, 0, {int32_t{1}})}));
  Frames(1);
  EXPECT_FALSE(message().get_busy());
  main().update();
  main().update();
  Frames(1);
  EXPECT_EQ(message().text_lines, std::vector<std::string>{"One"});
  message().visible = true;
  Frames(1);
  EXPECT_EQ(map().after_interpreter_texts.size(), 2u);
  message().visible = false;
  message().Clear();
  Frames(1);
  // The sound plays and nothing shows; the next text follows on the next frame.
  EXPECT_FALSE(message().get_busy());
  Frames(1);
  EXPECT_EQ(message().text_lines, std::vector<std::string>{"Two"});
}

}  // namespace
}  // namespace interpreter_test
