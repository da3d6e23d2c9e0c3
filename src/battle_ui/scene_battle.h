#pragma once
// The interactive battle: the scene the map hands over to when a battle starts. It runs the battle
// engine on the game's party and troop, owns the battle stage, opens with the two halves of the
// transition sliding apart, then takes one turn-flow step a frame: an action is staged on the
// stage by its user's sprite, whose clip calls back when the target starts to evade and when the
// blow lands, and the hits are resolved right then. The end of the battle (victory with its
// recovery and rewards, defeat and game over, escape) is in scene_battle_end.cpp.
//
// A party member's turn waits for the player: its command, then its target, chosen in the battle
// windows (scene_battle_input.cpp). Every decision goes into the battle's recording; a replayed
// recording makes the decisions instead of the player.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "arena/game_battle_recording.h"
#include "battle/battle_timeline.h"

#include "battle/scene_battle_base.h"
#include "battle_ui/sprite_action_queue.h"
#include "platform/math_types.h"
#include "ui/scene_base.h"
#include "ui/scene_map.h"

class BattleStageListener;
class Spriteset_Battle;
class Window_ActorCommand;
class Window_BattleHelp;
class Window_BattleStatus;
class Window_Resources;
class Window_Message;
class Window_TargetEnemy;

namespace platform {
class Texture2D;
}

class Scene_Battle : public Scene_Base, public Scene_BattleBase {
 public:
  enum BattleResult : int32_t { kVictory = 0, kEscape = 1, kDefeat = 2, kDraw = 3, kUnconfirmed = 4 };

  // The map's battle transition: its picture, and the updates over which its halves part again.
  static constexpr const char* kTransitionPicture = Scene_Map::kBattleTransitionPicture;
  static constexpr int32_t kTransitionFrames = Scene_Map::kBattleTransitionFrames;
  // Clips every battler has: marking the active battler, coming back from an action, fleeing.
  static constexpr const char* kActiveClip = "active";
  static constexpr const char* kReturnClip = "return";
  static constexpr const char* kEscapeClip = "escape";
  // The pacing of the victory's recovery and of the fades out of the battle.
  static constexpr int32_t kRecoveryWait = 15;
  static constexpr int32_t kLastRecoveryPhase = 8;
  static constexpr int32_t kGameOverFade = 120;
  static constexpr int32_t kReturnFade = 10;
  // Stage updates a frame while the turbo input is held.
  static constexpr int32_t kTurboSteps = 2;
  static constexpr int32_t kTurboDeveloperSteps = 4;
  // Register its factory for the map scene's battle requests.
  static void register_scene();

  Scene_Battle();
  ~Scene_Battle() override;

  // --- The scene ---
  void Update() override;
  void pre_draw() override;
  void draw() override;
  void post_draw() override;
  void terminate() override;
  int32_t get_screen_type() override { return kScreenType; }
  int32_t get_scene_type() override { return kSceneType; }

  // --- The engine ---
  void setup() override;
  void SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                              const std::vector<Game_Battler*>& targets) override;
  void execute_action_targeting(Game_BattleAction& action) override;
  void display_set_active_battler() override;
  void on_action_completed() override;
  bool get_animation() override;
  bool judge_win_loss() override;
  void process_battle_event() override;
  // Each living actor's time alive grows by the time the processed entry moved the clock on.
  void on_turn_changed() override;
  void execute_action_skill_return() override;
  void AddSummon(Game_Unit& unit, std::shared_ptr<Game_Battler> summon, bool with_turn) override;
  void remove_battlerSummon(Game_Battler& summon) override;
  void process_escape() override;
  void on_unit_changed() override;

  // --- Choosing commands and targets (scene_battle_input.cpp) ---
  void start_actor_command_selection() override;
  void update_actor_command_selection() override;
  void end_target_actor_selection() override;
  void start_target_actor_selection(bool for_dead_friend, bool for_summon) override;
  void update_target_actor_selection() override;
  void end_target_enemy_selection() override;
  void start_target_enemy_selection() override;
  void update_target_enemy_selection() override;
  // The timeline as the turn bar shows it while the player chooses: the targets' turns marked, the
  // active battler now and at its predicted next turn.
  void refresh_battleevent_preview();
  // How far after now the active battler's next turn would come with the highlighted command.
  float calculate_active_next_turn_prevision();
  float get_action_duration_prevision();
  void battle_event_preview_list_add(float key, std::shared_ptr<Game_BattleEvent> entry);
  void update_target_enemy_window();
  void UpdateTargetEnemy_Input();
  // The target list for the selected skill with `target` under the cursor.
  void update_selected_battlers(Game_Unit& unit, Game_Battler* target);
  void update_help_window();
  // The gauges' preview of what the highlighted command would do.
  void show_effect_target();
  // The player is choosing a command or a target.
  bool get_playerTurn() const;
  void hideWindows();

  // The windows; the message box shows the troop's battle events.
  void create_info_viewport();
  void update_info_viewport();
  Window_Message* get_message_window() override { return message_window.get(); }
  std::unique_ptr<Window_Message> message_window;
  std::unique_ptr<Window_TargetEnemy> target_enemy_window;
  std::unique_ptr<Window_BattleStatus> status_window;
  std::unique_ptr<Window_ActorCommand> command_window;
  std::unique_ptr<Window_Resources> cost_window;
  std::unique_ptr<Window_BattleHelp> help_window;
  Sprite_ActionQueue::PreviewList preview_timeline;
  std::vector<Game_Battler*> preview_targets;
  // This battle's decisions, and the recording whose decisions it replays (null for none).
  std::shared_ptr<Game_BattleRecording> recording;
  std::shared_ptr<Game_BattleRecording> replay_source;
  std::optional<Game_BattleRecording::Entry> recorded_event;
  int32_t random_target_timer = 0;

  // --- Staging: statistics, hit feedback, overlays, the mercenary and costume perks ---
  // A target struck again within one action plays this clip over its sprite.
  static constexpr const char* kMultiHitClip = "multi_hit";
  // The active battler's most important state floats over it this long and holds the battle.
  static constexpr float kStateTextLife = 2.0f;
  static constexpr int32_t kStateTextWait = 45;
  static constexpr platform::Color kStateTextColour{255, 200, 120, 255};
  // Felling three foes of challenge level 2 with one action of a class-2 hero is worth a step of
  // achievement 47.
  static constexpr int32_t kChallengeClass = 2;
  static constexpr int32_t kChallengeLevel = 2;
  static constexpr int32_t kChallengeFoes = 3;
  static constexpr int32_t kChallengeAchievement = 47;
  // The analysis skill counts as this many kills of each enemy kind it looks at.
  static constexpr int32_t kAnalysisKills = 14;
  // The mercenary: hired until variable 188 (total play seconds), of tier and kind 186 and 187
  // (184 and 185 when 187 is 0), which pick enemy 105 + 5 x kind + tier. Variable 54 marks that
  // one is hired; both clear when it leaves the battle.
  static constexpr int32_t kMercenaryTierVariable = 184;
  static constexpr int32_t kMercenaryKindVariable = 185;
  static constexpr int32_t kMercenaryNextTierVariable = 186;
  static constexpr int32_t kMercenaryNextKindVariable = 187;
  static constexpr int32_t kMercenaryExpiryVariable = 188;
  static constexpr int32_t kMercenaryHiredVariable = 54;
  static constexpr int32_t kFirstMercenaryEnemy = 105;
  static constexpr int32_t kMercenaryTiers = 5;
  // The time limit of ranked battles in seconds (0 or below: none); the loading scene sets it.
  static inline int32_t ranked_time_limit = 0;

  void execute_action() override;
  void display_current_state() override;
  void on_battler_resurrection(Game_Battler& battler) override;
  void cleanDeadSummon() override;
  void display_triggered_skill(Game_Battler& user, const RPG::Skill& skill,
                               const std::vector<Game_Battler*>& targets) override;
  void display_triggered_default(Game_Battler& user, const RPG::Skill& skill, const std::vector<Game_Battler*>& targets,
                                 Game_Battler* excluded, const std::vector<Game_Battler*>& further) override;
  std::vector<Game_Battler*> CreateBattlers(bool with_mercenary) override;
  void PerksProcessing(Game_Unit& unit) override;
  void saveScreenTo(platform::RenderTarget2D* target) override;
  // The battler plays the return clip.
  void execute_action_skill_return(Game_Battler& battler);
  // The index of the battle log's feedback text for a hit at an element rate in percent: 0 to 4
  // from the weakest to the strongest; -1 (no line) at exactly 100 and below 0.
  static int32_t feedback_index(int32_t rating);
  void gestisci_feedback(int32_t rating);
  // The enemy id of the mercenary hired until `expiry` at play time `now_seconds`; 0 for none.
  static int32_t mercenary_enemy_id(int32_t now_seconds, int32_t expiry, int32_t tier, int32_t kind,
                                    int32_t next_tier, int32_t next_kind);
  // The hired mercenary joins the party; false when none is hired or its enemy is missing.
  bool create_mercenary();
  // Unix seconds when the battle started, for the time limit of ranked battles.
  static int64_t unix_now();
  int64_t battle_start_time = unix_now();
  // One entry per hit a target took within the current action.
  std::vector<const Game_Battler*> action_hits;
  // Challenge-level-2 foes felled by the current action.
  int32_t challenge_kills = 0;

 private:
  void start_evade(Game_Battler& user, const RPG::Skill* skill, const std::vector<Game_Battler*>& targets);
  void hit_landed(Game_Battler& user, const RPG::Skill* skill, Game_Battler& target, bool first);
  void action_staged(const RPG::Skill* skill, const std::vector<Game_Battler*>& targets);
  void count_challenge_kill(Game_Battler& user, Game_Battler& target);
  // Commits the battle's achievement tally and counts the ending, once per battle.
  void count_battle_achievements(int32_t ending);
  bool achievements_counted = false;
  void apply_costume_perks(Game_Unit& unit);
  void update_tilemap_tint();
  void draw_overlays_under_windows();
  void draw_overlays_over_windows();
  // The screen fade over everything the battle draws.
  void draw_fade();
  std::shared_ptr<class BattleOverlays> overlays;

 public:
  // --- The end of the battle ---
  // The pause menu's resignation: asks, and a party that gives up falls.
  std::function<void()> resign_action() override;
  void resignDefeat();
  void give_up();
  // The resignation question is up: the battle waits, from its first letter to its answer.
  bool resign_asked = false;
  bool resign_question_shown() const;
  void battle_end(int32_t result);
  void call_map();
  void call_gameover();

  // --- The end of an online battle (scene_battle_online.cpp) ---
  // Sends a ranked battle's result and recording to the server; its answer comes back through
  // report_online_result on the game thread. The social client installs it; without one a ranked
  // result counts as not recorded.
  static inline std::function<void(int32_t, std::shared_ptr<Game_BattleRecording>)> send_ranked_result;
  struct OnlineResult {
    int32_t result;
    bool confirmed;
  };
  static void report_online_result(int32_t result, bool confirmed);
  static inline std::optional<OnlineResult> online_result;
  // A ranked battle ends as a draw when its time is up or both sides fell at once.
  bool ranked_time_up() const;
  void end_ranked_by_time();
  // The online part of the end of a battle; false for an ordinary battle.
  bool end_online_battle(int32_t result);
  void send_result(int32_t result);
  void callNextSceneAfterOnlineBattle(int32_t result, bool confirmed);
  void create_multiplayerVictoryMessageAndExit(int32_t result, bool confirmed);
  void return_to_map_with_result(int32_t result, bool confirmed);
  static void restore_map_sound();
  static void clearOnlineBattleData();
  bool time_limit_reached = false;
  bool result_unreported = true;
  bool ranked_victory_unsent = true;

  Spriteset_Battle& get_spriteset() const { return *spriteset; }
  bool get_transitioning() const { return transitioning; }
  // Where the left half of the opening curtain stands now.
  platform::Vector2 get_transition_left() const { return transition_left; }
  // The result the battle ended with; -1 while it runs.
  int32_t get_result() const { return result; }

  std::unique_ptr<Spriteset_Battle> spriteset;
  // The stage's ears among the game's battle listeners, for as long as the stage is up.
  std::unique_ptr<BattleStageListener> stage_listener;
  bool transitioning = false;
  float transition_progress = 1.0f;
  bool victory_started = false;
  int32_t victory_phase = 0;
  bool gameover_pending = false;
  int32_t gameover_frames = 0;
  bool timer_paused_by_battle = false;

 private:
  void call_battletransition();
  void update_transition();
  void update_basic();
  void turn_end();
  void update_scene_change();
  void process_battle_end();
  void prepare_victory_screen();
  void recover_member(size_t index);
  void leave_battle();
  void return_to_map();
  // The map scene again, with its music and a short fade in.
  void enter_map();
  // The clip an action's user plays: the weapon's or the skill's, and its animation.
  struct ActionClip {
    std::string clip;
    int32_t animation_id = 0;
    int32_t picture_number = -1;
  };
  ActionClip action_clip(Game_Battler& user, const RPG::Skill* skill) const;

  std::shared_ptr<platform::Texture2D> transition_texture;
  static constexpr const char* kFadeTextureName = "battle_fade";
  std::shared_ptr<platform::Texture2D> fade_texture;
  platform::Vector2 transition_left;
  platform::Vector2 transition_right;
  float transition_left_start = 0, transition_right_start = 0;
  float transition_left_end = 0, transition_right_end = 0;
  int32_t result = -1;
};
