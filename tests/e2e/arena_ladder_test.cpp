// The arena played through input against the local game server and the storage emulator: the
// ladder board opens the ladder around the player, with the season's time left and a profile on
// accept; the arena gate opens the opponent choice, where a refresh the server refuses gives its
// kelvstone back, back leaves with its outcome, and a fight starts the ranked battle. A ranked battle
// is fought on auto-battle to its end: the result goes to the server, the results count the points
// into a new rank and present its perk, the map comes back, and the recording the server received
// emulates headless to the result played. Screenshots are kept in <build>/arena/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "app/content_damage.h"
#include "app/vocab.h"
#include "arena/online_battle_back.h"
#include "map/game_battle.h"
#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/item_classifica.h"
#include "arena/ladder_profile_link.h"
#include "arena/scene_ladder.h"
#include "arena/scene_select_opponent.h"
#include "arena/window_ladder.h"
#include "arena/scene_victory_online.h"
#include "arena/window_opponent_preview.h"
#include "battle_frames.h"
#include "earlier_frame.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "map/game_battle_character.h"
#include "data/constants.h"
#include "data/preferences.h"
#include "online/azure_api.h"
#include "online/game_icon_log.h"
#include "online/scene_changer_log.h"
#include "online/wire_protocol.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "blob_signing.h"
#include "game_server.h"
#include "local_services.h"
#include "online_world.h"
#include "app/graphics_management.h"
#include "platform/graphics_device.h"
#include "platform/input.h"
#include "platform/texture.h"
#include "ui/window_base.h"
#include "platform/sprite_font.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/scene_map.h"
#include "ui/window_action.h"
#include "util/binary_reader.h"
#include "util/ext_generic.h"
#include "util/memory_stream.h"

namespace arena_ladder_test {

using platform::Keys;
namespace Social = SocialUtilities;

// The ladder board and the arena gate stand against the arena hall's back wall; the player reads
// them from below.
constexpr int32_t kBoardX = 4, kGateX = 12, kRowY = 3, kFacingUp = 8;
// The hero's ladder points in the server's sample world.
constexpr int32_t kHeroSeedPoints = 180;

class Arena : public PlayTest {
 protected:
  Arena() : PlayTest("arena") {}

  void SetUp() override {
    PlayTest::SetUp();
    const OnlineWorld::Services& services = OnlineWorld::Shared();
    if (services.server.port <= 0) GTEST_FAIL() << "the game server did not start";
    if (services.blobs.port <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
    ContentDamage::Reset();
    // The server is shared by the suite: a ranked battle fought before moved the hero up the ladder.
    ASSERT_EQ(LocalServices::Post(services.server.port, "/_control/points", {},
                                  {{"name", "Hero"}, {"points", std::to_string(kHeroSeedPoints)}})
                  .body,
              "ok");
  }
  void TearDown() override {
    Social::connesso = false;
    Scene_ChangerLog::Reset();
    Item_Classifica::list.clear();
    Scene_Ladder::page_start = 0;
    PlayTest::TearDown();
    // A ranked battle left unfinished: the next test's battles are not online ones.
    Game_Troop::online_ranked = Game_Troop::online_challenge = false;
    Game_Troop::online_opponent_name.clear();
    Scene_Battle::online_result.reset();
  }

  // Boots on the shared server, logs in as the sample hero and stands below the thing at x.
  void BootBelow(int32_t x) {
    Scene_ChangerLog::changelog_done = true;  // the news are another test's
    RPG::Constants::default_endpoint = "http://127.0.0.1:" + std::to_string(OnlineWorld::Shared().server.port) + "/";
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
    bool logged_in = false;
    RUVev::WebServices::Login("hero", "SAMPLE", [&logged_in](const std::string&) {
      Globals::RunOnNextUpdate([&logged_in] { logged_in = true; });
    });
    ASSERT_TRUE(StepWhileWaiting([&] { return logged_in; }));
    RPG::Preferences::set_username("hero");
    RPG::Preferences::set_displayname("Hero");
    // The start-up ping found the server.
    ASSERT_TRUE(StepWhileWaiting([] { return Social::connesso; }));
    // Public records come from the storage emulator beside the server.
    Azure::AzureApi::SetEndpoint("http://127.0.0.1:" + std::to_string(OnlineWorld::Shared().blobs.port) + "/" +
                                     std::string(Wire::kLocalStorageAccount),
                                 std::string(Wire::kLocalStorageAccount));
    // The rank data ties this device to the player's ladder entry.
    Social::downloadRankData();
    Globals::game_variables->set_Item(Social::kRankVariable, 0);
    ASSERT_TRUE(StepWhileWaiting([] { return Social::get_Rank() >= 1; }));
    NoEncounters();
    Player().reserve_transfer(kArenaHall, x, kRowY + 1, kFacingUp);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kArenaHall && !Player().get_transfer(); }, 120));
    Settle();
  }

  // Steps until the condition holds or ten seconds of real time have passed (replies come from
  // other processes).
  template <class Condition>
  bool StepWhileWaiting(Condition done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runner->Step();
    }
    return true;
  }

  // Opens the choice from below the gate and waits until every column shows its opponent's table.
  KR::Scene_SelectOpponent* OpenChoice() {
    Press(Keys::Enter);
    if (!StepUntil([] { return Top<KR::Scene_SelectOpponent>() != nullptr; }, 60)) return nullptr;
    const bool shown_all = StepWhileWaiting([&] {
      const auto* shown = Top<KR::Scene_SelectOpponent>();
      if (!shown) return true;
      if (!shown->opponents_ready) return false;
      for (const auto& column : shown->window_previews)
        if (!column->table) return false;
      return true;
    });
    return shown_all ? Top<KR::Scene_SelectOpponent>() : nullptr;
  }

  template <class Scene>
  static Scene* Top() {
    return dynamic_cast<Scene*>(Globals::get_scene());
  }
  static int32_t Outcome() { return Globals::game_variables->get_Item(Social::kRankedStateVariable); }
  static int32_t Kelvstones() { return Globals::game_party->items[Social::kArenaCurrencyItem]; }
};

TEST_F(Arena, LadderBoardShowsThePageAroundThePlayerAndAProfile) {
  BootBelow(kBoardX);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return Top<Scene_Ladder>() != nullptr; }, 60)) << "the board opens the ladder";
  Scene_Ladder& ladder = *Top<Scene_Ladder>();
  ASSERT_TRUE(StepWhileWaiting([&] { return !ladder.window_ladder->entries.empty() && ladder.window_time; }));
  const auto& list = Item_Classifica::list;
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const auto& e) { return e.name == "Hero"; }));
  EXPECT_EQ(Scene_Ladder::page_start, list.front().position - 1);
  EXPECT_LE(list.size(), static_cast<size_t>(Window_Ladder::kPageSize));
  EXPECT_GT(ladder.end_time, 0);
  ASSERT_TRUE(StepWhileWaiting([&] { return ladder.window_own_info->table.has_value(); }));
  runner->Step(2);
  Shot("1_ladder");
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the ladder";

  // Down to the player's own row: its table comes for the detail window; accept shows the profile.
  const auto own = std::find_if(list.begin(), list.end(), [](const auto& e) { return e.name == "Hero"; });
  for (auto row = list.begin(); row <= own; ++row) Press(Keys::Down);
  const Item_Classifica* entry = ladder.window_ladder->selected_entry();
  ASSERT_NE(entry, nullptr) << "row " << ladder.window_ladder->get_index() << " of "
                            << ladder.window_ladder->entries.size();
  const std::string name = entry->name;
  ASSERT_TRUE(StepWhileWaiting([&] { return ladder.window_selected_info->table.has_value(); }));
  EXPECT_EQ(ladder.window_selected_info->table->user_name, name);
  // The next row's table does not come (the server fails): the panel says so instead of waiting.
  LocalServices::Post(OnlineWorld::Shared().server.port, "/_control/fault",
                      {{"kind", "error500"},
                       {"route", LocalServices::Route(Wire::kPathSocial) + ":" + std::string(Wire::kOpPublicTable)},
                       {"count", "1"}},
                      {});
  const auto& rows = ladder.window_ladder->entries;
  const int32_t here = ladder.window_ladder->get_index();
  const bool above = here >= 1 && std::holds_alternative<Item_Classifica>(rows[size_t(here - 1)]);
  Press(above ? Keys::Up : Keys::Down);
  ASSERT_TRUE(ladder.window_ladder->selected_entry()) << "a player's row next to the own one";
  ASSERT_TRUE(StepWhileWaiting([&] { return ladder.window_selected_info->table_failed; }))
      << "the panel still waits for " << ladder.window_selected_info->item_classifica->name;
  EXPECT_FALSE(ladder.window_selected_info->table.has_value());
  runner->Step(2);
  Shot("2_no_table");
  runner->Step(kRepeatFrames);
  Press(above ? Keys::Down : Keys::Up);
  ASSERT_EQ(ladder.window_ladder->selected_entry()->name, name);
  Press(Keys::Enter);
  EXPECT_TRUE(ladder.showing_profile());
  EXPECT_EQ(LadderProfile::Shown(), name);
  EXPECT_FALSE(ladder.window_ladder->visible);
  Press(Keys::Escape);
  EXPECT_FALSE(ladder.showing_profile());
  EXPECT_TRUE(ladder.window_ladder->visible);
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return Top<Scene_Map>() != nullptr; }, 60)) << "back leaves the ladder";
  EXPECT_TRUE(Item_Classifica::list.empty());
}

TEST_F(Arena, GateOffersThreeOpponentsRefundsARefusedRefreshAndStartsTheRankedBattle) {
  BootBelow(kGateX);
  Globals::game_party->items[Social::kArenaCurrencyItem] = 1;
  KR::Scene_SelectOpponent* opened = OpenChoice();
  ASSERT_NE(opened, nullptr) << "the gate opens the choice with three opponents; outcome " << Outcome();
  KR::Scene_SelectOpponent& choice = *opened;
  Settle();
  // The status icons (the ticks of finished downloads) run under the two headers, clear of their
  // texts: no tick green over the headers, the ticks just below them.
  for (int i = 0; i < 3; ++i) Globals::game_log->Add_IconNotification(Game_IconLog::kDone, 2.0f);
  runner->Step(20);
  Shot("2_opponents");
  const auto ticks = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 2; x < 4 * Game_IconLog::kIconSize; ++x) {  // inside the frames' left edge
        const platform::Color c = runner->PixelAt(x, y);
        n += c.G > 150 && c.R < 140 && c.B < 140;
      }
    return n;
  };
  EXPECT_EQ(ticks(0, KR::Scene_SelectOpponent::kHeaderHeight), 0) << "status icons over the headers";
  EXPECT_GT(ticks(KR::Scene_SelectOpponent::kHeaderHeight, KR::Scene_SelectOpponent::kHeaderHeight + 24), 60)
      << "no status icons under the headers";
  // Nothing of an earlier frame stays under the windows (slides and replaced texts left fading
  // trails, a column's "Waiting" under its opponent's name): a frame drawn over a poisoned one
  // shows none of it.
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the opponent choice";
  // Each column rates its opponent out of the server's ten ("Rating 0/10", not "Rating 5/1"), and
  // the row under the level draws that whole line.
  for (const auto& preview : choice.window_previews) {
    ASSERT_TRUE(preview->table.has_value());
    const std::string line = preview->table->rating_text();
    EXPECT_EQ(line, Ext_Generic::Format(Vocab::ladder_page_texts[7], {Vocab::ladder_texts[8],
                                                                      std::to_string(preview->table->rounded_stat()),
                                                                      "10"}));
    const platform::Rectangle r = preview->home_rect;
    const int top = r.Y + preview->text_offset.Y + 32 + 150;
    int left_x = r.Right(), right_x = r.X;
    for (int y = top; y < top + 24; ++y)
      for (int x = r.X + 12; x < r.Right() - 12; ++x) {
        const platform::Color c = runner->PixelAt(x, y);
        if (c.R > 200 && c.G > 200 && c.B > 200) left_x = std::min(left_x, x), right_x = std::max(right_x, x);
      }
    EXPECT_NEAR(right_x - left_x + 1, int(Globals::fonts.front()->MeasureString(line).X), 4)
        << "the rating row does not read \"" << line << "\"";
    // Under the perks' heading their icons are drawn (the sample's perks are brown and tan
    // pictures on the blue window): the menus' sheet holds every perk's picture.
    int warm = 0;
    const int icons = top + 54;
    for (int y = icons; y < icons + 24; ++y)
      for (int x = r.X + 12; x < r.Right() - 12; ++x) {
        const platform::Color c = runner->PixelAt(x, y);
        warm += c.R > 100 && c.R > c.B + 40;
      }
    EXPECT_GT(warm, 40) << "no perk icons under the heading of " << *preview->user_name;
  }
  // The set's time left reads minutes and two-digit seconds ("59:58", not "0:0" for a new set's
  // whole hour), and the header draws that whole text.
  {
    const std::string text = choice.timer_text();
    const int64_t left = choice.remaining;
    ASSERT_GT(left, 0);
    const std::string seconds = (left % 60 < 10 ? "0" : "") + std::to_string(left % 60);
    EXPECT_EQ(text, Ext_Generic::Format(Vocab::opponent_texts[4], {std::to_string(left / 60) + ":" + seconds}));
    const platform::Rectangle r = choice.window_timer->home_rect;
    int left_x = r.Right(), right_x = r.X;
    // Inside the frame, whose white rim runs a few pixels in from the edges.
    for (int y = r.Y + 8; y < r.Bottom() - 8; ++y)
      for (int x = r.X + 12; x < r.Right() - 12; ++x) {
        const platform::Color c = runner->PixelAt(x, y);
        if (c.R > 200 && c.G > 200 && c.B > 200) left_x = std::min(left_x, x), right_x = std::max(right_x, x);
      }
    EXPECT_NEAR(right_x - left_x + 1, int(Globals::fonts.front()->MeasureString(text).X), 4)
        << "the header does not read \"" << text << "\"";
  }

  // Up to the refresh, accept: the set is new, the server refuses, and the kelvstone comes back.
  Press(Keys::Up);
  EXPECT_EQ(choice.window_menu->get_index(), 0);
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([&] { return !choice.window_menu->enabled[0] && Kelvstones() == 1; }));
  EXPECT_EQ(choice.window_menu->commands[0], Vocab::opponent_texts[7]);

  // Down twice reaches the middle column; accept fights it when the levels allow.
  // Direction input is read again 15 frames after the last one.
  runner->Step(KR::Scene_SelectOpponent::kInputRepeat);
  Press(Keys::Down);
  runner->Step(KR::Scene_SelectOpponent::kInputRepeat);
  Press(Keys::Down);
  ASSERT_TRUE(choice.window_fight[1]->active) << "menu row " << choice.window_menu->get_index() << ", menu active "
                                              << choice.window_menu->active << ", delay " << choice.input_delay;
  const auto& table = *choice.window_previews[1]->table;
  ASSERT_LE(Social::AveragePartyLevel(), table.level + choice.level_margin) << "the sample party is too strong";
  const std::string opponent = *choice.window_previews[1]->user_name;
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([] { return Outcome() != 0; }));
  EXPECT_EQ(Outcome(), Social::kBattleStarted);
  EXPECT_EQ(Game_Troop::online_opponent_name, opponent);
  // The intro lines, then the gate's event starts the battle against the opponent's party.
  Talk(false);
  ASSERT_TRUE(StepUntil([] { return Top<Scene_Battle>() != nullptr; }, 600)) << "the ranked battle starts";
  EXPECT_TRUE(Game_Troop::online_ranked);
  EXPECT_EQ(Globals::game_troop->opponent_key, opponent);
  EXPECT_FALSE(Globals::game_troop->enemies.empty());
  runner->Step(30);
  Shot("3_ranked_battle");
  // The opponent's heroes stand where the stage put them, each drawn in its costume.
  const Scene_Battle& battle = *Top<Scene_Battle>();
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 30));
  runner->Step(2);
  ASSERT_FALSE(battle.get_spriteset().get_enemy_sprites().empty());
  for (const auto& foe : battle.get_spriteset().get_enemy_sprites()) {
    SCOPED_TRACE(foe->get_graphic().character_name);
    EXPECT_GT(battle_frames::SpriteShown(*runner, *foe), 0.6) << "the opponent's hero is not drawn where it stands";
  }
}

TEST_F(Arena, ARankedBattleIsFoughtCountedIntoANewRankAndEmulatesFromItsUploadedRecording) {
  // Two points short of rank 3: a win carries the hero into it.
  ASSERT_EQ(LocalServices::Post(OnlineWorld::Shared().server.port, "/_control/points", {},
                                {{"name", "Hero"}, {"points", "248"}})
                .body,
            "ok");
  BootBelow(kGateX);
  ASSERT_EQ(Social::rank_points, 248);
  ASSERT_EQ(Social::get_Rank(), 2);
  KR::Scene_SelectOpponent* shown = OpenChoice();
  ASSERT_NE(shown, nullptr) << "the choice failed: outcome " << Outcome();
  KR::Scene_SelectOpponent& choice = *shown;
  // The party grows to the most the level check allows against the strongest of the three.
  size_t column = 0;
  for (size_t k = 1; k < choice.window_previews.size(); ++k)
    if (choice.window_previews[k]->table->level > choice.window_previews[column]->table->level) column = k;
  const int32_t level = choice.window_previews[column]->table->level + choice.level_margin;
  for (Game_Actor* hero : Globals::game_party->get_actor_members()) {
    hero->change_level(level, false);
    hero->recover_all();
  }
  SeedRules(20261218);
  Settle();

  // Down from the back row to the middle column, then across to the chosen one; accept fights it.
  runner->Step(KR::Scene_SelectOpponent::kInputRepeat);
  Press(Keys::Down);
  ASSERT_TRUE(choice.window_fight[1]->active);
  for (size_t k = 1; k != column;) {
    runner->Step(KR::Scene_SelectOpponent::kInputRepeat);
    Press(column < k ? Keys::Left : Keys::Right);
    k = column < k ? k - 1 : k + 1;
  }
  ASSERT_TRUE(choice.window_fight[column]->active);
  const std::string opponent = *choice.window_previews[column]->user_name;
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([] { return Outcome() != 0; }));
  ASSERT_EQ(Outcome(), Social::kBattleStarted);
  Talk(false);
  ASSERT_TRUE(StepUntil([] { return Top<Scene_Battle>() != nullptr; }, 600)) << "the ranked battle starts";
  Scene_Battle& battle = *Top<Scene_Battle>();
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 60));
  // In front of the opponent's chosen background (the default arena for a record naming none),
  // and no file was missing for it.
  ASSERT_TRUE(Globals::game_troop->opponent_data);
  EXPECT_EQ(Globals::game_battle->get_map_id(),
            OnlineBattleBack(Globals::game_troop->opponent_data->battleback_id).id);
  EXPECT_EQ(ContentDamage::last_file(), "") << "a damaged-file report";

  // Holding accept lets the party fight by its auto-battle rules to the end; the server's answer
  // opens the results.
  runner->Key(Keys::Enter, true);
  const bool ended = StepWhileWaiting([] { return Top<Scene_Battle>() == nullptr; }, std::chrono::seconds(240));
  runner->Key(Keys::Enter, false);
  ASSERT_TRUE(ended) << "the ranked battle never ended";
  runner->Step(2);
  ASSERT_TRUE(Social::result_accepted) << "the server took the result";
  ASSERT_EQ(Social::sent_result, Scene_Battle::kVictory) << "the strongest party allowed won";
  auto* results = Top<Scene_Victory_Online>();
  ASSERT_NE(results, nullptr) << "the results follow an accepted result";
  EXPECT_EQ(Social::result_extra_1, 248) << "the points before the battle";
  EXPECT_GE(Social::rank_points, 250);
  EXPECT_EQ(Social::get_Rank(), 3);

  // The count passes 250 at once: the perk of rank 3 is presented and the count waits for it.
  ASSERT_TRUE(StepUntil([&] { return results->perk_window && results->perk_window->visible; }, 120));
  EXPECT_EQ(Scene_Victory_Online::presented_perk, Scene_Victory_Online::perk_for_rank(3));
  EXPECT_NE(Scene_Victory_Online::presented_perk, 0);
  Settle();
  Shot("4_rank_up_perk");
  Press(Keys::Enter);
  EXPECT_FALSE(results->perk_window->visible);
  ASSERT_TRUE(StepUntil([&] { return results->count_finished; }, 200));
  EXPECT_EQ(results->shown_points, Social::rank_points);
  Settle();
  Shot("5_online_results");
  // The last line tells the player's place in the ladder, as the ladder itself lists it.
  const std::string page =
      LocalServices::Post(OnlineWorld::Shared().server.port, LocalServices::Route(Wire::kPathArena),
                          {{LocalServices::S(Wire::kKeyArenaOp), LocalServices::S(Wire::kOpLadderPage)},
                           {LocalServices::S(Wire::kKeyArenaStart), "0"},
                           {LocalServices::S(Wire::kKeyArenaCount), "50"}},
                          {})
          .body;
  int32_t place = 0;
  for (size_t at = 0; at < page.size();) {
    const size_t end = std::min(page.find(Wire::kLadderEntrySeparator, at), page.size());
    const std::string entry = page.substr(at, end - at);
    const size_t comma = entry.find(Wire::kLadderFieldSeparator);
    if (comma != std::string::npos && entry.compare(comma + 1, 5, "Hero,") == 0) place = std::stoi(entry.substr(0, comma));
    at = end + 1;
  }
  ASSERT_GT(place, 1) << page;
  EXPECT_EQ(Social::result_extra_2, place) << "the result's place is not the ladder's";
  // On screen: the window's lowest line of white print is as wide as "Pos.: <place>" in the font.
  {
    const platform::Rectangle r = results->main_window->home_rect;
    int bottom = -1;
    for (int y = r.Bottom() - 8; y > r.Y && bottom < 0; --y)
      for (int x = r.X + 8; x < r.Right() - 8 && bottom < 0; ++x) {
        const platform::Color c = runner->PixelAt(x, y);
        if (c.R > 200 && c.G > 200 && c.B > 200) bottom = y;
      }
    ASSERT_GT(bottom, 0) << "no print in the results window";
    int left = r.Right(), right = r.X;
    for (int y = bottom - 16; y <= bottom; ++y)
      for (int x = r.X + 8; x < r.Right() - 8; ++x) {
        const platform::Color c = runner->PixelAt(x, y);
        if (c.R > 200 && c.G > 200 && c.B > 200) left = std::min(left, x), right = std::max(right, x);
      }
    const std::string expected = Vocab::ladder_texts[0] + ": " + std::to_string(place);
    const int width = int(Globals::fonts.front()->MeasureString(expected).X);
    EXPECT_NEAR(right - left + 1, width, 4) << "the last line is not \"" << expected << "\"";
  }
  // The results are drawn over the battle's last frame, whose status window lies under the
  // results window's lower right: nothing of it shows through. The inside of the results window
  // is the same over a plain background.
  ASSERT_TRUE(results->battle_view);
  {
    const platform::Rectangle r = results->main_window->home_rect;
    const auto inside = [&] {
      std::vector<platform::Color> pixels;
      for (int y = r.Y + 6; y < r.Bottom() - 6; ++y)
        for (int x = r.X + 6; x < r.Right() - 6; ++x) pixels.push_back(runner->PixelAt(x, y));
      return pixels;
    };
    runner->Step(1);
    const std::vector<platform::Color> over_battle = inside();
    Globals::graphics->SetRenderTarget(results->battle_view.get());
    Globals::graphics_device->Clear(platform::Color(255, 0, 255, 255));
    Globals::graphics->SetRenderTarget(nullptr);
    runner->Step(1);
    Shot("5b_online_results_over_plain");
    const std::vector<platform::Color> over_plain = inside();
    int differ = 0;
    for (size_t i = 0; i < over_plain.size(); ++i) {
      const platform::Color a = over_battle[i], b = over_plain[i];
      differ += std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > 24;
    }
    EXPECT_LT(differ, 20) << "the battle shows through the results window";
  }
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return Top<Scene_Map>() != nullptr; }, 120)) << "accept leaves for the map";
  EXPECT_EQ(Globals::game_map->get_map_id(), kArenaHall);

  // The storage holds the recording the game uploaded: read back as the server's account reads it
  // and emulated, it ends as the battle did.
  const std::string blob = "hero/" + Game_BattleRecording::file_name_for(opponent);
  const GameServerOptions server_options;
  BlobSigning::Client storage(OnlineWorld::Shared().blobs.port, server_options.storage_account,
                              BlobSigning::KeySigner(server_options.storage_key));
  std::string stored;
  ASSERT_EQ(storage.GetBlob(std::string(Wire::kContainerRecordings), blob, &stored), 200) << blob;
  const std::vector<uint8_t> bytes(stored.begin(), stored.end());
  auto recording = std::make_shared<Game_BattleRecording>();
  Common::MemoryStream stream(bytes);
  Common::BinaryReader reader(stream);
  recording->binary_read(reader);
  EXPECT_EQ(recording->opponent_name, opponent);
  BattleEmulator emulator(nullptr, recording);
  const BattleEmulationReport report = emulator.Emulate();
  EXPECT_TRUE(report.failure.empty()) << report.failure;
  EXPECT_EQ(report.result, BattleEmulationReport::kWon);
}

}  // namespace arena_ladder_test
