// Choosing commands and targets in the battle scene on the sample game: the keys move through the
// command list and the target lists, every decision is recorded, the turn bar and the gauges show
// what the highlighted command would do, and a recorded battle replays to the same end.
#include <memory>
#include <string>
#include <vector>

#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "battle_stage_fixture.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_resources.h"
#include "battle_ui/window_target_enemy.h"
#include "data/usable_item.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/actor_drawing.h"
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "util/file_manager_storage_folder.h"
#include "util/log.h"
#include "util/random.h"

using battle_stage_test::BattleStageTest;
using Entry = Game_BattleRecording::Entry;
using platform::Keys;

namespace {

// An empty scene handed out by the scene factories, so a battle that ends has somewhere to go
// without the real map, game over or victory scene being built. The replay test takes the battle
// no longer being the current scene as its sign that the fight is over.
class Elsewhere : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
};

// Keeps the lines a recording traces.
class TraceLog : public Common::Log {
 public:
  // The base log is still constructed with a storage and a file name, but both output methods are
  // overridden, so the traced lines stay in memory where two runs can be compared.
  explicit TraceLog(FileManager& storage) : Common::Log(storage, "trace.log", false, false, false) {}
  void log(const std::string& text, Category) override { lines.push_back(text); }
  void transferDataToFile() override {}
  std::vector<std::string> lines;
};

// Drives a real battle scene through the input feed. The helpers advance input and scene together,
// one InputFrame before each Update, since a scene updated without it would not see newly fed
// keys.
class BattleSelectionTest : public BattleStageTest {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
    // Without an input object InputFrame returns at once, and the keys fed by Tap would never
    // reach the scene.
    UseInput();
    // Three requests share one factory because the tests care that the battle was left, not which
    // way it ended.
    for (auto request : {SceneRequest::Map, SceneRequest::GameOver, SceneRequest::Victory})
      SceneRegistry::set_factory(request, [] { return std::make_unique<Elsewhere>(); });
  }
  void TearDown() override {
    // The replay recording is static and outlives a test; left set, it would turn the next battle
    // opened into a replay.
    Game_BattleRecording::replay_recording.reset();
    // The scenes go before the base teardown, which takes away the sprite batch and graphics they
    // were built on.
    DropScenes();
    SceneRegistry::clear();
    BattleStageTest::TearDown();
  }

  static Scene_Battle& Open(int32_t troop_id) { return OpenBattle(troop_id); }
  // Frames until a party member waits for its command.
  static void UntilCommand(Scene_Battle& battle) {
    // The bound turns a battle that never asks for a command into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 3000 && !battle.command_window->active; ++frame) {
      InputFrame();
      battle.Update();
    }
    ASSERT_TRUE(battle.command_window->active);
    // The command window can be active while an animation or wait is still running, and a key
    // tapped then could be lost.
    Settle(battle);
  }
  // Frames until the stage has finished what it plays: input is read again.
  static void Settle(Scene_Battle& battle) {
    // Both conditions must clear: no animation playing and no wait frames left. After 600 frames
    // it returns without failing, leaving the test's own checks to notice.
    for (int frame = 0; frame < 600 && (battle.get_animation() || battle.wait_count > 0); ++frame) {
      InputFrame();
      battle.Update();
    }
  }
  // Returns a copy, so a list taken here does not change as the battle records further.
  static std::vector<Entry> Recorded(const Scene_Battle& battle) { return battle.recording->entries; }
};

}  // namespace

TEST_F(BattleSelectionTest, KeysChooseTheAttackAndATargetAndBackingOutReturnsToTheCommands) {
  Scene_Battle& battle = Open(2);
  UntilCommand(battle);
  Game_Battler* hero = battle.active_battler;
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(battle.command_window->get_index(), 0) << "the attack command comes first";
  EXPECT_TRUE(battle.get_playerTurn());

  Tap(battle, Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->visible);
  EXPECT_FALSE(battle.command_window->active);
  EXPECT_FALSE(battle.status_window->visible);
  Tap(battle, Keys::Escape);
  EXPECT_FALSE(battle.target_enemy_window->visible);
  EXPECT_TRUE(battle.command_window->active);
  // Backing out must also drop the marks, or the enemy would stay highlighted with no target list
  // open.
  EXPECT_TRUE(battle.marked_targets.empty());

  // Right confirms the highlighted command as Enter does; Left backs out of the list as Escape does.
  Tap(battle, Keys::Right);
  ASSERT_TRUE(battle.target_enemy_window->visible);
  Tap(battle, Keys::Left);
  ASSERT_TRUE(battle.command_window->active);

  Tap(battle, Keys::Enter);
  Tap(battle, Keys::Down);
  Game_Battler* aimed = battle.target_enemy_window->get_target_enemy();
  ASSERT_NE(aimed, nullptr);
  // One entry, and the same battler the list points at: the marks must follow the cursor after
  // Down.
  ASSERT_EQ(battle.marked_targets, std::vector<Game_Battler*>{aimed});
  EXPECT_LT(aimed->planned_hp_change, 0) << "the gauge shows the attack's damage";
  // Taken before the choice because the attack may already be carried out during the frames that
  // Tap runs.
  const int32_t turns_before = hero->turn_count;
  Tap(battle, Keys::Enter);
  EXPECT_FALSE(battle.target_enemy_window->visible);
  EXPECT_EQ(aimed->planned_hp_change, 0) << "the preview ends with the choice";
  // Either outcome proves the choice was taken: the hero has already acted and its turn count
  // rose, or the action is still pending and holds the aimed enemy's index.
  EXPECT_TRUE(hero->turn_count > turns_before || hero->action->target_index == aimed->index);

  // Three openings of the target list, two retreats and one final choice. Cursor movement leaves
  // no entry, so the Down is absent, and the target is stored by battle_index rather than by its
  // row in the list.
  const std::vector<Entry> expected = {{Game_BattleRecording::ActorCommand, -1},
                                       {Game_BattleRecording::TargetCancel, 0},
                                       {Game_BattleRecording::ActorCommand, -1},
                                       {Game_BattleRecording::TargetCancel, 0},
                                       {Game_BattleRecording::ActorCommand, -1},
                                       {Game_BattleRecording::TargetSelection, aimed->battle_index}};
  EXPECT_EQ(Recorded(battle), expected);
}

TEST_F(BattleSelectionTest, AHealChoosesAnAllyAndAnUnaffordableSkillOnlyBuzzes) {
  Scene_Battle& battle = Open(1);
  // The members who cannot heal attack until the healer's turn.
  const auto row_of = [&](int32_t id) {
    // Rows can hold no skill, so the pointer is tested before its id. The result is a row number,
    // or -1 when this member lacks the skill.
    const std::vector<const RPG::Skill*>& rows = battle.command_window->skills;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] && rows[i]->id == id) return int32_t(i);
    return -1;
  };
  // The first Enter opens the enemy list and the second accepts the enemy it starts on, which
  // passes the turn to the next member. Eight turns is the limit for the healer to come up.
  for (int turn = 0; turn < 8; ++turn) {
    UntilCommand(battle);
    if (row_of(2) >= 0) break;
    Tap(battle, Keys::Enter);
    Tap(battle, Keys::Enter);
  }
  Game_Battler* hero = battle.active_battler;
  const int32_t heal = row_of(2);
  ASSERT_GE(heal, 0) << "the healer never had a turn";
  // The cursor starts on row 0, so the row number is also the number of presses: a heal on row 2
  // takes two.
  for (int32_t i = 0; i < heal; ++i) {
    Tap(battle, Keys::Down);
    // A direction repeats only after a pause.
    for (int frame = 0; frame < 15; ++frame) InputFrame(), battle.Update();
  }
  ASSERT_EQ(battle.command_window->skill()->id, 2);
  EXPECT_EQ(hero->planned_mp_change, -hero->calc_mp_cost(*battle.command_window->skill()))
      << "the mp gauge shows the cost";

  // The real value is kept because the same skill has to be accepted once the mp is put back.
  const int32_t mp = hero->get_mp();
  hero->set_mp(0);
  Tap(battle, Keys::Enter);
  EXPECT_TRUE(battle.command_window->active) << "a skill that cannot be paid stays in the list";
  EXPECT_FALSE(battle.status_window->target_mode);
  hero->set_mp(mp);

  Tap(battle, Keys::Enter);
  // Allies are picked in the status window, which switches to target mode; no separate ally list
  // opens.
  ASSERT_TRUE(battle.status_window->target_mode);
  EXPECT_FALSE(battle.command_window->active);
  Tap(battle, Keys::Enter);
  EXPECT_FALSE(battle.status_window->target_mode);
  const std::vector<Entry> recorded = Recorded(battle);
  // The command and its target make at least two entries; this also guards the back() calls below.
  ASSERT_GE(recorded.size(), 2u);
  EXPECT_EQ(recorded.back().type, Game_BattleRecording::TargetSelection);
  // The window's index is a position in the party, while the recording holds a battle_index, so
  // the member is looked up to convert one to the other.
  EXPECT_EQ(recorded.back().value, Globals::game_party->members()[size_t(battle.status_window->get_index())]->battle_index);
}

TEST_F(BattleSelectionTest, TheTurnBarPreviewMarksTargetsAndPredictsTheNextTurn) {
  Scene_Battle& battle = Open(2);
  UntilCommand(battle);
  Game_Battler& hero = *battle.active_battler;
  const size_t timeline_size = battle.timeline.size();

  // The predicted turn: at least 0.001 after now, and past every key a living battler holds.
  const float now = battle.now;
  // With no duration the prediction falls to its floor of 0.001, returned as an offset from now
  // rather than as a time.
  battle.attack_duration = 0;
  EXPECT_FLOAT_EQ(battle.calculate_active_next_turn_prevision(), 0.001f);
  battle.refresh_battleevent_preview();
  int predicted = 0;
  for (const auto& [key, entry] : battle.preview_timeline) {
    // Entries standing at now are the turn in progress; what remains is the predicted one.
    if (entry->type != BattleEvent_Type::PreviewActive || entry->get_turno() == now) continue;
    ++predicted;
    // The first 0.001 is the predicted offset, the second the extra distance at which the preview
    // entry's key lies.
    EXPECT_FLOAT_EQ(key, now + 0.001f + 0.001f);
  }
  EXPECT_EQ(predicted, 1);
  // A duration above the floor gives a base offset d, measured before any turn time is altered.
  battle.attack_duration = 4;
  const float d = battle.calculate_active_next_turn_prevision();
  std::vector<Game_Battler*> others;
  for (Game_Battler* b : battle.battlers)
    if (b != &hero && !b->get_dead()) others.push_back(b);
  ASSERT_GE(others.size(), 2u);
  const float first_turn = others[0]->next_turn_time, second_turn = others[1]->next_turn_time;
  // Two neighbouring times are occupied, so the prediction must step twice: d is taken, d + 1 is
  // taken, d + 2 is free. A search that stepped once would stop at d + 1.
  others[0]->next_turn_time = now + d;
  others[1]->next_turn_time = now + d + 1;
  EXPECT_FLOAT_EQ(battle.calculate_active_next_turn_prevision(), d + 2);
  // The real turn times return before aiming, so the rest of the test runs on an unaltered battle.
  others[0]->next_turn_time = first_turn;
  others[1]->next_turn_time = second_turn;

  // Aiming at an enemy shows its turn as a target's turn; the timeline itself stays as it was.
  Tap(battle, Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->visible);
  ASSERT_EQ(battle.marked_targets.size(), 1u);
  const int32_t aimed = battle.marked_targets.front()->battle_index;
  bool shown_as_target = false;
  for (const auto& [key, entry] : battle.preview_timeline) {
    if (entry->battler == aimed) shown_as_target |= entry->type == BattleEvent_Type::PreviewTarget;
    // The aimed enemy's ordinary turn must be replaced in the preview, not shown next to the
    // target entry.
    EXPECT_NE(entry->type == BattleEvent_Type::BattlerTurn && entry->battler == aimed, true);
  }
  EXPECT_TRUE(shown_as_target);
  // The preview is a separate timeline; neither the size nor the entry types of the real one may
  // change through aiming.
  EXPECT_EQ(battle.timeline.size(), timeline_size);
  for (const auto& [key, entry] : battle.timeline) EXPECT_NE(entry->type, BattleEvent_Type::PreviewTarget);
}

TEST_F(BattleSelectionTest, RandomTargetsAreRedrawnEverySixteenFramesWithoutTouchingTheRules) {
  Scene_Battle& battle = Open(2);
  UntilCommand(battle);
  RPG::Skill scatter("Scatter", 1);
  scatter.id = 900;
  scatter.scope = 6;  // three random enemies
  ASSERT_TRUE(scatter.for_random());
  // The battle holds a plain pointer to this local skill, so it is cleared at the end of the test,
  // before the skill goes out of scope and the scene is torn down.
  battle.selected_skill = &scatter;
  // A copy of the generator's state, kept to compare the next number drawn before and after the
  // hovering.
  const Random rules_before = *Globals::random;
  std::vector<std::vector<Game_Battler*>> draws;
  // 48 frames are three spells of sixteen, so at most three different lists should turn up.
  for (int frame = 0; frame < 48; ++frame) {
    battle.update_selected_battlers(*Globals::game_troop, nullptr);
    ASSERT_EQ(battle.marked_targets.size(), 3u);
    // A list is added only when it differs from the last one. Two redraws in a row may pick the
    // same enemies, which is why the count below is an upper limit and not an exact number.
    if (draws.empty() || draws.back() != battle.marked_targets) draws.push_back(battle.marked_targets);
    if (frame % 16 != 0) {
      EXPECT_EQ(battle.marked_targets, draws.back());
    }
  }
  EXPECT_LE(draws.size(), 3u);
  // Both draws are made on copies, so the comparison itself does not advance the game's generator.
  Random rules_after = *Globals::random;
  Random copy = rules_before;
  EXPECT_EQ(copy.Next(), rules_after.Next()) << "hovering drew from the rules' generator";
  battle.selected_skill = nullptr;
}

TEST_F(BattleSelectionTest, WhileATargetIsAimedItsGaugeShowsThePlannedBlowAndNoBarRefillsFromEmpty) {
  Scene_Battle& battle = Open(2);
  UntilCommand(battle);
  Tap(battle, Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->active);
  Game_Battler* aimed = battle.target_enemy_window->get_target_enemy();
  ASSERT_NE(aimed, nullptr);
  // Frames pass with the cursor resting on the target: the preview is redone every frame.
  for (int frame = 0; frame < 5; ++frame) {
    InputFrame();
    battle.Update();
  }
  const ActorDrawing::GaugeValues aimed_gauge = ActorDrawing::hp_values(*aimed);
  EXPECT_EQ(aimed_gauge.displayed, aimed->get_hp()) << "the gauge stands at the real value";
  EXPECT_LT(aimed_gauge.change, 0) << "and draws the planned damage beside it";
  std::vector<std::pair<Game_Battler*, int32_t>> before;
  // The hp is noted before the confirming key, because the frames within Tap may already bring a
  // blow that lowers it.
  for (Game_Battler* b : battle.player_unit.members()) before.emplace_back(b, b->get_hp());
  Tap(battle, Keys::Enter);
  for (const auto& [b, hp] : before) {
    if (b->get_hp() != hp) continue;  // a blow struck already: its bar moves for a reason
    EXPECT_EQ(ActorDrawing::hp_values(*b).displayed, b->get_hp()) << b->get_loc_name() << "'s hp bar refills from empty";
    EXPECT_EQ(ActorDrawing::mp_values(*b).displayed, b->get_mp()) << b->get_loc_name() << "'s mp bar refills from empty";
  }
}

TEST_F(BattleSelectionTest, ATwoHitSkillOnOneEnemyPreviewsTwiceTheDamage) {
  Scene_Battle& battle = Open(2);
  UntilCommand(battle);
  Tap(battle, Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->active);
  RPG::Skill twin("Twin Cut", 1);
  twin.id = 901;
  twin.scope = 3;
  twin.base_damage = 30;
  battle.selected_skill = &twin;
  Game_Battler* foe = battle.target_enemy_window->get_target_enemy();
  ASSERT_NE(foe, nullptr);
  // Full hp leaves the most room for both hits before the limit of remaining hp applies.
  foe->set_hp(foe->get_maxhp());
  // The targets are marked first, since the preview that follows is worked out from them. The
  // single foe appears twice in the list, once per hit.
  battle.update_selected_battlers(*Globals::game_troop, foe);
  ASSERT_EQ(battle.marked_targets.size(), 2u);
  battle.show_effect_target();
  const int32_t once = int32_t(battle.active_battler->calc_skill_damage(twin));
  ASSERT_GT(once, 0);
  // Planned loss stops at the hp left. If one hit did 30, a foe with 100 hp would show -60, while
  // one with 50 would show -50 and not -60.
  EXPECT_EQ(foe->planned_hp_change, std::max(-2 * once, -foe->get_hp()));
  battle.selected_skill = nullptr;
}

TEST_F(BattleSelectionTest, ABattleRecordedFromTheKeysReplaysToTheSameStateEveryTurn) {
  // What is kept of a run after its scene is destroyed; the shared pointer keeps the recording
  // alive for the replay.
  struct Played {
    std::vector<std::string> trace;
    std::vector<int32_t> hp;
    std::shared_ptr<Game_BattleRecording> recording;
  };
  FileManager_StorageFolder storage(::testing::TempDir(), false);
  TraceLog log(storage);
  const auto play = [&](bool replay) {
    // Each run begins from a fresh game with the same seed, so a difference at the end comes from
    // the decisions or their replay, not from the starting state.
    NewGame(true);
    register_world_troop();
    Globals::random = std::make_unique<Random>(4242);
    log.lines.clear();
    Scene_Battle& battle = Open(2);
    // The recording gets a plain pointer, so the log is declared outside the lambda and outlives
    // both battles.
    battle.recording->emulation_log = &log;
    // The player's pattern, turn after turn: the attack on the second enemy; the second command;
    // the attack, backing out of its target once.
    int turn = 0;
    bool backed_out = false;
    for (int frame = 0; frame < 30000 && Globals::get_scene() == &battle; ++frame) {
      const bool ready = !battle.get_animation() && battle.wait_count == 0;
      // A replay gets no key presses at all: frames simply pass, and the decisions must come from
      // the recording.
      if (replay || !ready) {
        InputFrame();
        battle.Update();
      } else if (battle.target_enemy_window->visible) {
        if (turn % 3 == 0 && !backed_out) {
          backed_out = true;
          Tap(battle, Keys::Escape);
        } else {
          if (turn % 3 == 1) Tap(battle, Keys::Down);
          Tap(battle, Keys::Enter);
        }
      } else if (battle.status_window->target_mode) {
        // The second command may ask for an ally instead of an enemy; the member highlighted first
        // is accepted.
        Tap(battle, Keys::Enter);
      } else if (battle.command_window->active) {
        if (battle.command_window->get_index() == 0 && !backed_out) ++turn;
        backed_out = backed_out && turn % 3 == 0;
        if (turn % 3 == 2 && battle.command_window->get_index() == 0) Tap(battle, Keys::Down);
        Tap(battle, Keys::Enter);
        // A command that cannot be used stays highlighted: back to the attack.
        if (battle.command_window->active && battle.command_window->get_index() != 0) Tap(battle, Keys::Up);
      } else {
        InputFrame();
        battle.Update();
      }
    }
    Played played;
    EXPECT_NE(Globals::get_scene(), &battle) << "the battle never ended";
    // Copied out, because the next run clears the log's lines.
    played.trace = log.lines;
    // Party first, then troop, in the same order for both runs, so the lists can be compared
    // element by element.
    for (Game_Battler* b : Globals::game_party->members()) played.hp.push_back(b->get_hp());
    for (Game_Battler* b : Globals::game_troop->members()) played.hp.push_back(b->get_hp());
    // Read before DropScenes, which destroys the battle this reference points to.
    played.recording = battle.recording;
    DropScenes();
    return played;
  };
  const Played first = play(false);
  // A plain attack records two entries, so more than six means the fight held more than a few bare
  // choices.
  ASSERT_GT(first.recording->entries.size(), 6u);
  // Set before the second battle opens, so that the new battle starts as a replay.
  Game_BattleRecording::replay_recording = first.recording;
  const Played again = play(true);
  EXPECT_EQ(again.hp, first.hp);
  // Two empty traces would be equal and prove nothing.
  ASSERT_FALSE(first.trace.empty());
  EXPECT_EQ(again.trace, first.trace);
  // Confirms that the second battle ran as a replay.
  EXPECT_TRUE(again.recording->get_replayed_battle());
}
