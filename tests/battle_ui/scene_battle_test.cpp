// The battle scene on the sample game: the party against a sample troop, played frame by frame
// through the scene's own update until the battle ends and the map takes over again.
#include <memory>
#include <string>

#include "battle/game_battler.h"
#include "battle_stage_fixture.h"
#include "battle_ui/battle_results.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "map/game_message.h"
#include "ui/window_message.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "data/enemy.h"
#include "state/actor_stats.h"
#include "state/game_party.h"
#include "state/party_stats.h"
#include "battle/game_enemy.h"
#include "state/game_troop.h"
#include <algorithm>
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "util/random.h"
#include "state/world_battle_provider.h"
#include "harness/sample_party.h"

using battle_stage_test::BattleStageTest;

namespace {

// Stands in for the scenes a battle ends in.
class AfterBattle : public Scene_Base {
 public:
  explicit AfterBattle(std::string name_) : name(std::move(name_)) {}
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
  std::string name;
};

class SceneBattleTest : public BattleStageTest {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
    UseInput();
    SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<AfterBattle>("map"); });
    SceneRegistry::set_factory(SceneRequest::GameOver, [] { return std::make_unique<AfterBattle>("game over"); });
  }
  void TearDown() override {
    DropScenes();
    SceneRegistry::clear();
    BattleStageTest::TearDown();
  }

  static Scene_Battle& Open(int32_t troop_id) { return OpenBattle(troop_id); }

  // Updates the current scene until another takes its place; the frames it took, or -1. The
  // player holds the turbo input: the party chooses by auto-battle.
  static int PlayUntilLeft(const Scene_Base* scene, int limit) {
    Key(platform::Keys::Enter, true);
    for (int frame = 1; frame <= limit; ++frame) {
      InputFrame();
      Globals::get_scene()->Update();
      if (Globals::get_scene() != scene) return frame;
    }
    return -1;
  }
};

}  // namespace

TEST_F(SceneBattleTest, TheOpeningPartsOverThirtyUpdatesThenTheBattleIsWonAndTheResultsFollow) {
  const int32_t gold = Globals::game_party->gold;
  const int32_t exp = Globals::game_party->get_actor_members().front()->exp;
  Scene_Battle& battle = Open(1);
  EXPECT_TRUE(Globals::game_temp->get_in_battle());
  for (int i = 0; i < 29; ++i) battle.Update();
  EXPECT_TRUE(battle.get_transitioning());
  battle.Update();
  EXPECT_FALSE(battle.get_transitioning());
  const int frames = PlayUntilLeft(&battle, 20000);
  ASSERT_GT(frames, 0) << "the battle never ended";
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  // The results scene counts the rewards up over the battle; they are the party's already.
  ASSERT_NE(dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()), nullptr);
  EXPECT_EQ(KR::BattleResults::shared().gold_gained, Globals::game_party->gold - gold);
  EXPECT_GT(Globals::game_party->gold, gold);
  EXPECT_GT(Globals::game_party->get_actor_members().front()->exp, exp);
}

// A scene called over the battle hands it back with a fade and the windows' slide: the battle,
// which runs the scene-base update twice a frame, takes them as many frames as any scene.
TEST_F(SceneBattleTest, TheSlideBackIntoTheBattleTakesAsManyFramesAsInAnyScene) {
  const auto slide_frames = [](Scene_Base& scene) {
    scene.StartTransitionIn();
    int frames = 0;
    while (scene.transition_in && frames < 100) {
      InputFrame();
      scene.Update();
      ++frames;
    }
    return frames;
  };
  AfterBattle plain("map");
  const int expected = slide_frames(plain);
  ASSERT_GT(expected, 2);
  Scene_Battle& battle = Open(1);
  for (int i = 0; i < 30; ++i) battle.Update();
  ASSERT_FALSE(battle.get_transitioning());
  // Into the turn flow, the party choosing by auto-battle, so every frame runs the whole step.
  Key(platform::Keys::Enter, true);
  EXPECT_EQ(slide_frames(battle), expected);
  Key(platform::Keys::Enter, false);
}

// What the journal reads after a won battle: the drops count as items obtained, and each member's
// turns in battle, those spent knocked out among them.
TEST_F(SceneBattleTest, AWonBattleCountsItsDropsAsItemsObtainedAndEveryMembersTurns) {
  Scene_Battle& battle = Open(1);
  // Every foe drops a potion for sure; the records are put back afterwards.
  std::vector<std::pair<RPG::Enemy*, std::vector<RPG::Enemy_DropItem>>> kept;
  for (Game_Battler* foe : Globals::game_troop->members()) {
    auto* enemy = dynamic_cast<Game_Enemy*>(foe);
    if (!enemy) continue;
    RPG::Enemy& record = *Globals::data_enemies.at(size_t(enemy->get_enemy_id()) - 1);
    if (std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == &record; }))
      kept.emplace_back(&record, record.drop_items);
    RPG::Enemy_DropItem potion;
    potion.kind = RPG::Enemy_DropItem::Item;
    potion.item_id = 1;
    record.drop_items = {potion};
  }
  Party_Stats& party_stats = *Globals::game_party->party_stats;
  const int32_t obtained = party_stats.get_items_obtained();
  const std::vector<Game_Actor*> actors = Globals::game_party->get_actor_members();
  ASSERT_GE(actors.size(), 2u);
  std::vector<std::pair<int32_t, int32_t>> turns;
  for (Game_Actor* actor : actors) turns.emplace_back(actor->stats->get_total_turns(), actor->stats->get_ko_turns());
  // The last member falls at once and lies out the whole battle; the foes are worn so that the
  // others still win.
  actors.back()->set_hp(0);
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::max(1, foe->get_hp() / 3));
  const int frames = PlayUntilLeft(&battle, 20000);
  for (auto& [record, drops] : kept) record->drop_items = drops;
  ASSERT_GT(frames, 0) << "the battle never ended";
  ASSERT_NE(dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()), nullptr)
      << (dynamic_cast<AfterBattle*>(Globals::get_scene()) ? dynamic_cast<AfterBattle*>(Globals::get_scene())->name : "?")
      << " after " << frames << " frames";
  const size_t dropped = KR::BattleResults::shared().dropped_items.size();
  EXPECT_GT(dropped, 0u);
  EXPECT_EQ(party_stats.get_items_obtained(), obtained + int32_t(dropped));
  const int32_t whole = int32_t(battle.now);
  ASSERT_GT(whole, 0);
  for (size_t i = 0; i < actors.size(); ++i) {
    SCOPED_TRACE(actors[i]->get_name());
    EXPECT_EQ(actors[i]->stats->get_total_turns(), turns[i].first + whole);
    const int32_t knocked_out = i + 1 == actors.size() ? whole : int32_t(battle.now - battle.time_alive[i]);
    EXPECT_EQ(actors[i]->stats->get_ko_turns(), turns[i].second + knocked_out);
  }
}

TEST_F(SceneBattleTest, AFallenPartyEndsInAGameOverUnlessTheTroopLetsItLose) {
  for (bool can_lose : {false, true}) {
    SCOPED_TRACE(can_lose);
    Scene_Battle& battle = Open(3);
    Globals::game_troop->can_lose = can_lose;
    for (Game_Battler* member : Globals::game_party->members()) member->set_hp(0);
    const int frames = PlayUntilLeft(&battle, 400);
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(Globals::game_temp->get_in_battle());
    EXPECT_EQ(static_cast<AfterBattle*>(Globals::get_scene())->name, can_lose ? "map" : "game over");
    for (Game_Battler* member : Globals::game_party->members()) member->set_hp(member->get_maxhp());
    DropScenes();
  }
}

TEST_F(SceneBattleTest, TheRangersFleeEndsTheBattleAsAnEscapeWhenTheTroopMayBeFled) {
  constexpr int32_t kFlee = harness::kFleeSkill;
  for (bool can_escape : {true, false}) {
    SCOPED_TRACE(can_escape);
    NewGame(true);
    register_world_troop();
    // The ranger's class at level 2 has learned Flee and put it in its second slot; its rules
    // make it flee whenever it can.
    Game_Actor* ranger = harness::RangerWhoFlees();
    ASSERT_NE(ranger, nullptr);
    Game_Class& path = *ranger->get_game_class();
    RPG::Enemy_Action flee;
    flee.kind = 1;
    flee.skill_id = kFlee;
    flee.int_e = 9;
    path.auto_actions.push_back(flee);
    int32_t delivered = -1;
    Globals::game_temp->battle_result_callback = [&](int32_t result) { delivered = result; };
    Scene_Battle& battle = Open(1);
    Globals::game_troop->can_escape = can_escape;
    ASSERT_GT(PlayUntilLeft(&battle, 20000), 0);
    EXPECT_FALSE(Globals::game_temp->get_in_battle());
    if (can_escape) {
      EXPECT_EQ(delivered, Game_Temp::kBattleEscaped);
      EXPECT_EQ(static_cast<AfterBattle*>(Globals::get_scene())->name, "map");
    } else {
      // Flee cannot be used: the ranger fights on with the others.
      EXPECT_EQ(delivered, Game_Temp::kBattleWon);
    }
    DropScenes();
  }
}

TEST_F(SceneBattleTest, HowFastTheStagePlaysNeverChangesHowTheBattleEnds) {
  // The same battle twice from the same seed: once as it plays, once with the stage running ahead
  // three updates a frame, as under turbo or a slow machine catching up.
  struct Outcome {
    int32_t result = -1;
    std::vector<int32_t> hp;
    int32_t gold = 0;
  };
  const auto play = [&](int stage_steps) {
    NewGame(true);
    register_world_troop();
    Globals::random = std::make_unique<Random>(77);
    Scene_Battle& battle = Open(2);
    Key(platform::Keys::Enter, true);
    for (int frame = 0; frame < 20000 && Globals::get_scene() == &battle; ++frame) {
      InputFrame();
      battle.Update();
      if (Globals::get_scene() != &battle) break;
      for (int i = 1; i < stage_steps && battle.spriteset; ++i) battle.spriteset->update(nullptr, nullptr);
    }
    Outcome outcome;
    outcome.result = Globals::get_scene() == &battle ? -1 : 0;
    for (Game_Battler* member : Globals::game_party->members()) outcome.hp.push_back(member->get_hp());
    outcome.gold = Globals::game_party->gold;
    DropScenes();
    return outcome;
  };
  const Outcome plain = play(1);
  const Outcome hurried = play(3);
  EXPECT_EQ(plain.hp, hurried.hp);
  EXPECT_EQ(plain.gold, hurried.gold);
}

TEST_F(SceneBattleTest, ResigningAsksFirstAndAPartyThatGivesUpFalls) {
  Scene_Battle& battle = Open(1);
  for (int i = 0; i < 40; ++i) battle.Update();
  const auto resign = battle.resign_action();
  ASSERT_TRUE(resign) << "the battle can be resigned";
  const float asked_at = battle.now;
  resign();
  for (int i = 0; i < 200 && !battle.message_window->active; ++i) InputFrame(), battle.Update();
  EXPECT_TRUE(battle.message_window->active) << "the question holds the battle until it is answered";
  EXPECT_EQ(battle.now, asked_at) << "the battle ran on while the question was typed";
  EXPECT_FALSE(battle.gameover_pending);
  // The second answer gives up, and the box closes.
  Globals::game_message->fireChoiceProc(1);
  battle.message_window->active = false;
  Globals::game_message->Clear();
  Globals::game_message->visible = false;
  for (int i = 0; i < 300 && !battle.gameover_pending; ++i) InputFrame(), battle.Update();
  EXPECT_TRUE(battle.gameover_pending) << "the fallen party's battle ends in the game over";
}

TEST_F(SceneBattleTest, AWonChallengeReturnsToTheMapWithItsResultAndClearsTheOnlineBattle) {
  Scene_Battle& battle = Open(1);
  const int32_t gold = Globals::game_party->gold;
  const int32_t exp = Globals::game_party->get_actor_members().front()->exp;
  const int32_t obtained = Globals::game_party->party_stats->get_items_obtained();
  Game_Troop::online_challenge = true;
  Game_Troop::online_opponent_name = "Rival";
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(0);
  const int frames = PlayUntilLeft(&battle, 600);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(static_cast<AfterBattle*>(Globals::get_scene())->name, "map");
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  EXPECT_FALSE(Game_Troop::get_is_online_battle());
  EXPECT_TRUE(Game_Troop::online_opponent_name.empty());
  ASSERT_FALSE(battle.recording->entries.empty());
  EXPECT_EQ(battle.recording->entries.back().type, Game_BattleRecording::BattleEnd);
  // The map shows who was fought and that the battle was won.
  ASSERT_GE(Globals::game_message->text_lines.size(), 2u);
  EXPECT_NE(Globals::game_message->text_lines.front().find("Rival"), std::string::npos);
  // A challenge is fought for honour: no gold, experience or drops.
  EXPECT_EQ(Globals::game_party->gold, gold);
  EXPECT_EQ(Globals::game_party->get_actor_members().front()->exp, exp);
  EXPECT_EQ(Globals::game_party->party_stats->get_items_obtained(), obtained);
}

TEST_F(SceneBattleTest, ARankedResultGoesToTheSenderAndItsAnswerEndsTheBattle) {
  // A lost ranked battle the server did not confirm; then a ranked battle whose time ran out.
  for (const bool timed_out : {false, true}) {
    SCOPED_TRACE(timed_out);
    Scene_Battle& battle = Open(1);
    Game_Troop::online_ranked = true;
    std::vector<int32_t> sent;
    Scene_Battle::send_ranked_result = [&](int32_t result, std::shared_ptr<Game_BattleRecording> recording) {
      EXPECT_EQ(recording, battle.recording);
      sent.push_back(result);
    };
    int32_t delivered = -1;
    Globals::game_temp->battle_result_callback = [&](int32_t result) { delivered = result; };
    if (timed_out) {
      Scene_Battle::ranked_time_limit = 60;
      battle.battle_start_time -= 61;
    } else {
      for (Game_Battler* member : Globals::game_party->members()) member->set_hp(0);
    }
    for (int i = 0; i < 200 && sent.empty(); ++i) battle.Update();
    ASSERT_EQ(sent, std::vector<int32_t>{timed_out ? Scene_Battle::kDraw : Scene_Battle::kDefeat});
    // Nothing ends the battle until the server answers.
    for (int i = 0; i < 30; ++i) battle.Update();
    EXPECT_EQ(Globals::get_scene(), &battle);
    EXPECT_FALSE(battle.gameover_pending) << "a ranked defeat is no game over";
    Scene_Battle::report_online_result(sent.front(), false);
    battle.Update();
    EXPECT_EQ(static_cast<AfterBattle*>(Globals::get_scene())->name, "map");
    EXPECT_EQ(delivered, Scene_Battle::kUnconfirmed);
    EXPECT_FALSE(Game_Troop::get_is_online_battle());
    EXPECT_FALSE(Globals::game_temp->get_in_battle());
    Scene_Battle::send_ranked_result = nullptr;
    Scene_Battle::ranked_time_limit = 0;
    for (Game_Battler* member : Globals::game_party->members()) member->set_hp(member->get_maxhp());
    DropScenes();
  }
}
