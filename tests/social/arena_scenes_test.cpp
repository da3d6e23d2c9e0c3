// The ladder, the opponent choice and the online results scene against the seeded local game
// server: pages and the season's end arrive on the game thread, three opponents are shown and
// fought within the level margin, a refused refresh gives its kelvstone back, replies to a replaced
// request are dropped, an expired set is asked for again, and the results count the points.
#include <sstream>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/item_classifica.h"
#include "arena/opponent_records.h"
#include "arena/scene_ladder.h"
#include "arena/scene_select_opponent.h"
#include "arena/scene_victory_online.h"
#include "arena/window_ladder.h"
#include "arena/window_opponent_preview.h"
#include "data/file_tools.h"
#include "data/perk.h"
#include "local_services.h"
#include "map/game_message.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "ui/window_action.h"
#include "data/preferences.h"
#include "util/clock.h"
#include "util/ext_generic.h"

namespace SocialTest {

namespace arena_scenes_test {

namespace Social = SocialUtilities;
namespace Request = SocialUtilities::OpponentRequest;
using LocalServices::S;

class ArenaScenes : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (IsSkipped()) return;
    Item_Classifica::list.clear();
    Item_Classifica::list_changed = false;
    Scene_Ladder::page_start = 0;
  }
  void TearDown() override {
    Social::connesso = false;
    Item_Classifica::list.clear();
    SocialFixture::TearDown();
  }

  // A new registered player with a public record, logged in and known to the ladder service.
  OnlineWorld::Player RankedPlayer(const std::string& prefix) {
    OnlineWorld::Player player = NewPlayerWithRecord(prefix);
    Social::downloadRankData();
    EXPECT_TRUE(StepUntil([] { return Social::rank_objective == 0; }));
    Social::connesso = true;
    return player;
  }

  // Pushes the scene and returns it; it lives until it leaves the stack.
  template <class Scene>
  Scene* Open() {
    auto scene = std::make_unique<Scene>();
    Scene* raw = scene.get();
    Globals::scene_stack_push(std::move(scene));
    return raw;
  }

  static bool OnTop(const Scene_Base* scene) { return Globals::get_scene() == scene; }

  // The opponent choice with all three columns showing their tables.
  KR::Scene_SelectOpponent* OpenWithOpponents() {
    auto* scene = Open<KR::Scene_SelectOpponent>();
    EXPECT_TRUE(StepUntil([scene] {
      if (!scene->opponents_ready) return false;
      for (const auto& column : scene->window_previews)
        if (!column->table) return false;
      return true;
    }));
    return scene;
  }

  static std::string Opponent(size_t i) { return i < Vocab::opponent_texts.size() ? Vocab::opponent_texts[i] : ""; }
  static int32_t Kelvstones() { return Globals::game_party->items[Social::kArenaCurrencyItem]; }

  int Requests(std::string_view op) const {
    std::stringstream in(LocalServices::Get(game_port(), "/_control/journal", {}).body);
    int count = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("op=" + S(op)) != std::string::npos) ++count;
    return count;
  }
};

TEST_F(ArenaScenes, OfflineOrUnregisteredChoiceLeavesAtOnceWithItsOutcome) {
  struct Case {
    bool registered;
    int32_t outcome;
  };
  for (const Case& c : {Case{true, Social::kOfflineRegistered}, Case{false, Social::kNotRegistered}}) {
    RPG::Preferences::set_username(c.registered ? "someone" : "");
    Social::connesso = false;
    Globals::game_variables->set_Item(Social::kRankedStateVariable, 0);
    auto* scene = Open<KR::Scene_SelectOpponent>();
    EXPECT_EQ(Variable(Social::kRankedStateVariable), c.outcome);
    EXPECT_TRUE(scene->leaving);
    EXPECT_TRUE(StepUntil([scene] { return !OnTop(scene); }));
  }
}

TEST_F(ArenaScenes, ThreeOpponentsAreShownAndFoughtOnlyWithinTheLevelMargin) {
  RankedPlayer("Chooser");
  Globals::game_party->items[Social::kArenaCurrencyItem] = 0;
  auto* scene = OpenWithOpponents();
  ASSERT_EQ(Social::opponent_names.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scene->window_previews[i]->user_name, Social::opponent_names[i]);
    EXPECT_EQ(scene->window_previews[i]->table->user_name, Social::opponent_names[i]);
    EXPECT_TRUE(scene->window_fight[i]->enabled[0]);
  }
  // Without kelvstones the refresh is disabled, and refuses.
  EXPECT_FALSE(scene->window_menu->enabled[0]);
  scene->refresh();
  EXPECT_EQ(Kelvstones(), 0);
  EXPECT_FALSE(scene->leaving);

  // The party (no members: level 0) may fight an opponent up to the margin above its level.
  const int32_t level = scene->window_previews[0]->table->level;
  scene->level_margin = -level - 1;
  scene->fight(0);
  EXPECT_FALSE(scene->leaving);
  scene->level_margin = -level;
  scene->fight(0);
  EXPECT_TRUE(scene->leaving);
  const std::string chosen = Social::opponent_names[0];
  ASSERT_TRUE(StepUntil([] { return Variable(Social::kRankedStateVariable) != 0; }));
  EXPECT_EQ(Variable(Social::kRankedStateVariable), Social::kBattleStarted);
  EXPECT_EQ(Game_Troop::online_opponent_name, chosen);
  EXPECT_TRUE(StepUntil([scene] { return !OnTop(scene); }));
  Game_Troop::online_ranked = false;
  Game_Troop::online_opponent_name.clear();
}

TEST_F(ArenaScenes, RefusedRefreshGivesTheKelvstoneBackAndKeepsTheSet) {
  RankedPlayer("Refresher");
  Globals::game_party->items[Social::kArenaCurrencyItem] = 1;
  auto* scene = OpenWithOpponents();
  const std::vector<std::string> names = Social::opponent_names;
  EXPECT_TRUE(scene->window_menu->enabled[0]);
  // The set was made a moment ago: the server has no new one yet.
  scene->refresh();
  EXPECT_EQ(Kelvstones(), 0);
  ASSERT_TRUE(StepUntil([scene] { return scene->window_menu->commands[0] == Opponent(7); }));
  EXPECT_EQ(Kelvstones(), 1);
  EXPECT_FALSE(scene->window_menu->enabled[0]);
  EXPECT_TRUE(scene->opponents_ready);
  EXPECT_EQ(Social::opponent_names, names);
  EXPECT_TRUE(OnTop(scene));
}

TEST_F(ArenaScenes, RepliesToAReplacedOpponentsRequestAreDropped) {
  RankedPlayer("Replaced");
  Social::request3opponents_versioned();
  ASSERT_TRUE(StepUntil([] { return Request::request_done; }));
  Request::request_done = false;
  // A refresh (the server answers "not yet") replaced at once by a plain request for the set.
  Social::resetopponents();
  Social::request3opponents_versioned();
  ASSERT_TRUE(StepUntil([] { return Request::request_done; }));
  ASSERT_TRUE(StepUntil([this] { return Requests(Wire::kOpResetOpponents) > 0; }));
  for (int i = 0; i < 5; ++i) Globals::Update();
  EXPECT_FALSE(Request::wait_notice) << "the refresh's reply was applied after a newer request";
  EXPECT_TRUE(Request::new_set);
  EXPECT_EQ(Social::opponent_names.size(), 3u);
}

TEST_F(ArenaScenes, ExpiredSetIsAskedForAgainAndTheHeaderCountsDown) {
  RankedPlayer("Expiry");
  auto* scene = OpenWithOpponents();
  // Minutes and two-digit seconds; a new set's whole hour is not read as none.
  for (const auto& [seconds, shown] : std::vector<std::pair<int64_t, std::string>>{
           {65, "1:05"}, {9, "0:09"}, {0, "0:00"}, {-1, "0:00"}, {3600, "60:00"}, {3599, "59:59"}}) {
    scene->remaining = seconds;
    EXPECT_EQ(scene->timer_text(), Ext_Generic::Format(Vocab::opponent_texts[4], {shown})) << seconds;
  }
  scene->remaining = 65;
  Request::expiry_time = Common::Time::networkClock().now().ToUnixTimeSeconds() - 5;
  Globals::Update();
  EXPECT_FALSE(scene->opponents_ready);
  EXPECT_TRUE(scene->expiry_handled);
  EXPECT_EQ(Request::expiry_time, -1);
  EXPECT_FALSE(scene->window_fight[0]->enabled[0]);
  ASSERT_TRUE(StepUntil([scene] { return scene->opponents_ready; }));
  EXPECT_EQ(Social::opponent_names.size(), 3u);
  EXPECT_GT(Request::expiry_time, 0);
  EXPECT_TRUE(OnTop(scene));
}

TEST_F(ArenaScenes, NoAnswerWithinSixHundredFramesEndsTheWait) {
  RankedPlayer("Waiter");
  Globals::game_variables->set_Item(Social::kRankedStateVariable, 0);
  auto* scene = Open<KR::Scene_SelectOpponent>();
  // The scene's request is replaced: its answer never lands.
  ++Request::serial;
  int frames = 0;
  while (OnTop(scene) && frames < 700) {
    Globals::Update();
    ++frames;
  }
  EXPECT_FALSE(OnTop(scene));
  EXPECT_GE(frames, KR::Scene_SelectOpponent::kWaitFrames);
  EXPECT_EQ(Variable(Social::kRankedStateVariable), Social::kBackOrTimeout);
  EXPECT_TRUE(Globals::game_message->get_busy() || Messages_Manager::queued() > 0);
}

TEST_F(ArenaScenes, LadderOpensAroundThePlayerAndPagesByTwelve) {
  const OnlineWorld::Player player = RankedPlayer("Climber");
  auto* scene = Open<Scene_Ladder>();
  ASSERT_TRUE(StepUntil([scene] { return !scene->window_ladder->entries.empty() && scene->window_time; }));
  const auto& list = Item_Classifica::list;
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(Scene_Ladder::page_start, list.front().position - 1);
  EXPECT_EQ(Scene_Ladder::page_start % Window_Ladder::kPageSize, 0);
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.name == player.display; }));
  EXPECT_GT(scene->end_time, 0);
  EXPECT_NE(scene->window_ladder->ladder_info_1, -1);
  // The own table arrives for the own entry.
  ASSERT_TRUE(StepUntil([scene] { return scene->window_own_info->table.has_value(); }));
  EXPECT_EQ(scene->window_own_info->table->user_name, player.display);

  // Paging back never goes below the first page; the server's replies come on the game thread.
  Social::connesso = false;
  for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {12, 0}, {24, 12}}) {
    Scene_Ladder::page_start = from;
    scene->classifica_pagina_precedente();
    EXPECT_EQ(Scene_Ladder::page_start, to) << from;
  }
  // A failure reply leaves the list; the time left reads in absolute days, hours and minutes.
  const auto before = Item_Classifica::list;
  scene->on_classifica_received(S(Wire::kFailure) + "ladder");
  scene->on_classifica_received("");
  EXPECT_EQ(Item_Classifica::list, before);
  const int64_t now = Common::Time::networkClock().now().ToUnixTimeSeconds();
  for (int64_t sign : {1, -1}) {
    scene->end_time = now + sign * (86400 + 2 * 3600 + 5 * 60 + 30);
    const std::string text = scene->time_left_text();
    EXPECT_EQ(text, "1" + Vocab::season_texts[1] + " 2" + Vocab::season_texts[2] + " 5" + Vocab::season_texts[3]);
  }
}

class OnlineResults : public ArenaScenes {
 protected:
  void SetUp() override {
    ArenaScenes::SetUp();
    if (IsSkipped()) return;
    Globals::data_perks.clear();
    for (int32_t id = 1; id <= 3; ++id) {
      auto perk = std::make_unique<RPG::Perk>("Perk " + std::to_string(id), id);
      perk->required_rank = id + 1;
      perk->description = "A perk.";
      Globals::data_perks.push_back(std::move(perk));
    }
    Scene_Victory_Online::presented_perk = 0;
  }
  void TearDown() override {
    Globals::data_perks.clear();
    ArenaScenes::TearDown();
  }
  static void Standing(int32_t before, int32_t after, int32_t rank, int32_t next) {
    Social::result_extra_1 = before;
    Social::rank_points = after;
    Social::set_Rank(rank);
    Social::rank_points_next = next;
    Social::rank_points_floor = next - 50;
    Social::rank_points_beyond = next + 150;
  }
};

TEST_F(OnlineResults, CountIntoANewRankShowsItsPerkOnce) {
  // 95 before, 105 after: the battle carried the player from rank 2 into rank 3 at 100 points.
  Standing(95, 105, 3, 100);
  auto* scene = Open<Scene_Victory_Online>();
  scene->advance_frame();
  EXPECT_EQ(scene->start_rank, 2);
  EXPECT_EQ(scene->shown_points, 96);
  Scene_Victory_Online::Band band = scene->band();
  EXPECT_EQ(band.shown_rank, 2);
  EXPECT_EQ(band.lower, 50);
  EXPECT_EQ(band.upper, 100);
  while (!scene->perk_window && scene->shown_points < 105) scene->advance_frame();
  EXPECT_EQ(scene->shown_points, 100);
  band = scene->band();
  EXPECT_EQ(band.shown_rank, 3);
  EXPECT_EQ(band.lower, 100);
  EXPECT_EQ(band.upper, 250);
  ASSERT_TRUE(scene->perk_window);
  EXPECT_TRUE(scene->perk_window->visible);
  EXPECT_FALSE(scene->main_window->visible);
  // The first perk of rank 3 in database order.
  EXPECT_EQ(Scene_Victory_Online::presented_perk, 2);
  EXPECT_EQ(scene->rank_message, Vocab::online_result_texts[3]);
  EXPECT_EQ(Scene_Victory_Online::calcola_altezza_finestra_perk(2), 8 * 24 + 12);
  // Closed, the count goes on to the end and no second perk window comes.
  scene->perk_window->visible = false;
  while (!scene->count_finished) scene->advance_frame();
  EXPECT_EQ(scene->shown_points, 105);
  EXPECT_FALSE(scene->perk_window->visible);
  EXPECT_TRUE(scene->shows_gain());
}

TEST_F(OnlineResults, NoRankChangeAndTheGainLineLimits) {
  Standing(100, 110, 3, 100);
  auto* scene = Open<Scene_Victory_Online>();
  while (!scene->count_finished) scene->advance_frame();
  EXPECT_EQ(scene->start_rank, 3);
  EXPECT_EQ(scene->band().shown_rank, 3);
  EXPECT_EQ(scene->band().lower, 100);
  EXPECT_FALSE(scene->perk_window);
  EXPECT_TRUE(scene->rank_message.empty());
  for (const auto& [gain, shown] : std::vector<std::pair<int32_t, bool>>{{100, true}, {101, false}, {0, false}}) {
    Social::rank_points = scene->points_before + gain;
    EXPECT_EQ(scene->shows_gain(), shown) << gain;
  }
}

TEST_F(OnlineResults, KelvstoneLineShowsTheWinsStoneAndFallingPointsNeverEndTheCount) {
  Globals::game_party->items[Social::kArenaCurrencyItem] = 5;
  Standing(120, 110, 3, 100);
  auto* scene = Open<Scene_Victory_Online>();
  Social::sent_result = 0;
  EXPECT_EQ(scene->kelvstone_text(), Vocab::ladder_texts[9] + ": 4 / 5");
  Social::sent_result = 2;
  EXPECT_EQ(scene->kelvstone_text(), Vocab::ladder_texts[9] + ": 5");
  for (int i = 0; i < 50; ++i) scene->advance_frame();
  EXPECT_FALSE(scene->count_finished);
  EXPECT_EQ(scene->shown_points, 120);
}

}  // namespace arena_scenes_test

}  // namespace SocialTest
