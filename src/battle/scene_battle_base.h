#pragma once
// The battle engine: the two sides, every battler, the timeline of battle events, the active
// battler and its action, and the turn flow from one battler's turn to the next. It draws nothing
// and reads no input, and it reads nothing from the hub: it is handed the database, the two units,
// the rules' generator and a listener, so the battle scene, damage previews, the headless runner
// and the arena emulator all run this one engine. Subclasses decide win and loss, choose the
// player's commands and targets, and stage the effects of skills.
//
// Only one engine may run at a time: from its set-up until it is destroyed its battlers answer to
// it and its units face each other. The units and their battlers must outlive the engine.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_timeline.h"
#include "util/kept_lists.h"

class BattleEngineRules;
class BattleInvariants;
class BattleListener;
class BattlePerkHooks;
class Game_BattleAction;
class Game_BattleEvent;
class Game_BattleLog;
class Game_Battler;
class Game_Database;
class Game_Unit;
class Random;
struct KeptPassiveSkills;
class Token;
struct BattleRules;
namespace Common {
class Log;
}
namespace RPG {
class Enemy;
class Skill;
}

class Scene_BattleBase {
 public:
  // What the engine reports to the scene base.
  static constexpr int32_t kScreenType = 2;
  static constexpr int32_t kSceneType = 1;
  // The turn of a dead battler never comes.
  static constexpr float kNever = 2147483648.0f;
  // The most timeline entries one turn-flow step carries out while nobody acts.
  static constexpr int32_t kEntriesPerStep = 10000;

  Scene_BattleBase(const Game_Database& database, Game_Unit& player, Game_Unit& enemy, Random& rules_random,
                   BattleListener& listener);
  virtual ~Scene_BattleBase();
  // Hands every battler and both units back what they had before the battle; the engine touches
  // them no more. A scene that lets its units go on (or clears them) before it is destroyed calls
  // it first; the destructor calls it otherwise.
  void release_battle();
  Scene_BattleBase(const Scene_BattleBase&) = delete;
  Scene_BattleBase& operator=(const Scene_BattleBase&) = delete;

  // ---- The timeline ----
  float find_free_turn(float t) const { return timeline.first_free(t); }
  // Some battler that is not dead has its next turn exactly at t.
  bool isTurnReserved(float t) const;
  bool battle_event_list_add(float key, std::shared_ptr<Game_BattleEvent> entry);
  // Files the entry under the first free key at or after t, which becomes its turn; answers the key.
  float battle_event_list_add_free(float t, std::shared_ptr<Game_BattleEvent> entry);
  void battle_event_list_remove(float key);
  // Files the battler's turn at the first free key at or after its next turn time.
  void AddBattlerTurn(Game_Battler& battler);
  // The time of the entry being carried out (the clock moves to it once it is done); `now` between
  // entries. Entries filed while one is carried out are filed from here, never before it.
  float clock_time() const;
  // Moves every entry before now + 2 (t - now) into the span from t to there, keeping its order.
  void force_free_turn(float t);
  void BattleEventList_AddSlipDamage(Game_Battler& battler, float t, const Token& token);
  void BattleEventList_AddStateRemoval(Game_Battler& battler, const Token& token, float duration, float t);
  // Rebuilds the battler's token entries.
  void BattleEventList_StateRefresh(Game_Battler& battler);
  // Refreshes the token entries and turn entries of every battler that asks for it.
  void BattleEventList_Update();
  // Takes the earliest entry and carries it out.
  void BattleEventList_Process();
  // Removes every entry of the battler at a battle index.
  void remove_battler_entries(int32_t battle_index);

  // ---- Set-up and turn flow ----
  // Prepares the battle; subclasses call it from their own set-up.
  virtual void setup();
  // Every member of both sides in unit order, numbered by battle index.
  virtual std::vector<Game_Battler*> CreateBattlers(bool);
  // Initiative and first turn times.
  void RollInit(const std::vector<Game_Battler*>& list);
  // The base duration of the battler's chosen action (1.0 without a battler).
  float get_action_duration(Game_Battler* battler);
  void set_active_battler_next_turn();
  // One turn-flow step.
  void next_actor();
  // The turn-flow step with nobody active, once win and loss are judged: the timeline's entries
  // until someone acts.
  void next_from_timeline();
  void process_action_active_battler();
  // Makes the selected skill the active battler's action and opens target selection.
  void determine_skill();
  void wait(int32_t n) { wait_count = n; }
  // One step of the driving loop: deferred actions, the wait, win and loss, an open selection or a
  // turn-flow step. False once the battle has ended.
  bool update_battle_step();

  // ---- Operations the subclasses fill or extend ----
  virtual void on_battler_resurrection(Game_Battler& battler);
  // Enemies stop hating a summon that fell.
  virtual void remove_battlerSummon(Game_Battler& summon);
  // Stages and applies a skill's effect (null skill: the attack) on its targets.
  virtual void SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                                      const std::vector<Game_Battler*>& targets) = 0;
  virtual void execute_action_targeting(Game_BattleAction& action);
  virtual void display_current_state() {}
  virtual void execute_action();
  virtual void process_escape() {}
  virtual void start_actor_command_selection() = 0;
  virtual void update_actor_command_selection() = 0;
  virtual void end_target_actor_selection() = 0;
  virtual void start_target_actor_selection(bool for_dead_friend, bool for_summon) = 0;
  virtual void update_target_actor_selection() = 0;
  virtual void end_target_enemy_selection() = 0;
  virtual void start_target_enemy_selection() = 0;
  virtual void update_target_enemy_selection() = 0;
  virtual void on_unit_changed() {}
  // Dead summons leave the battle; the battle indexes behind each move down.
  virtual void cleanDeadSummon();
  virtual void display_set_active_battler() {}
  virtual void on_action_completed() {}
  // An animation is playing.
  virtual bool get_animation() { return false; }
  // The battle has ended (the subclass decides and ends it).
  virtual bool judge_win_loss() = 0;
  // An action's return is the next entry: the battle is judged only once it is back, as the
  // return may still change who stands (and files the user's next turn).
  bool action_returning() const;
  virtual void process_battle_event() {}
  virtual void on_turn_changed();
  virtual void execute_action_skill_return() {}
  virtual void AddSummon(Game_Unit& unit, std::shared_ptr<Game_Battler> summon, bool with_turn);
  // The summons and stat upgrades a side's perks bring at the start of a battle.
  virtual void PerksProcessing(Game_Unit& unit);
  // After a killing hit in an online battle: the killer's side's chain reactions.
  void perk_chain_reaction_processing(Game_Battler& killer, Game_Battler& victim);
  virtual void display_triggered_skill(Game_Battler&, const RPG::Skill&, const std::vector<Game_Battler*>&) {}
  // Which selection is open, for the driving loop: a command or a target selection.
  virtual bool selection_open() const { return false; }
  virtual void update_selection() {}
  // The game asks for another scene: actions wait.
  virtual bool next_scene_requested() const { return false; }

  // ---- Rules that later parts of the battle rules complete ----
  // One effect entry of the current action (hit -1: all targets).
  virtual void execute_action_skill_effect(int32_t hit);
  // A skill that repeats the battle's last skill takes that skill's id, keeping its own.
  void copy_last_skill(Game_BattleAction& action);
  // Hate toward the user from every enemy of the enemy side and from each enemy target.
  void ApplySkillHateEffect(Game_Battler& user, const RPG::Skill& skill, const std::vector<Game_Battler*>& targets);
  // A skill's common event is reserved for the game to run.
  void CallCommonEvent(const RPG::Skill& skill);
  // ---- Reactions ----
  // The moments reactions are checked at.
  enum TriggerContext : int32_t { kBeforeHits = 0, kAfterHit = 1, kBattleStart = 2, kSummoned = 4, kDied = 5 };
  // A reaction noted in a check: the battler and its passive skill.
  struct ReactionInfo {
    Game_Battler* battler;
    const RPG::Skill* skill;
  };
  // Offers every standing battler's passive skills what happened to `targets` and carries out the
  // matching ones (at most one interception per check).
  virtual void execute_action_triggered_effects(const std::vector<Game_Battler*>& targets, int32_t context);
  bool check_conditions(Game_Battler* source, const RPG::Skill* acting, const std::vector<Game_Battler*>& targets,
                        Game_Battler& reactor, const RPG::Skill& reaction, int32_t context);
  bool check_trigger_0_special(const RPG::Skill& reaction, int32_t context) const;
  bool check_trigger_1_subject(const Game_Battler& source, const Game_Battler& reactor,
                               const RPG::Skill& reaction) const;
  bool check_trigger_2_verb(const Game_Battler* source, const RPG::Skill* acting,
                            const std::vector<Game_Battler*>& targets, const RPG::Skill& reaction,
                            int32_t context) const;
  bool check_trigger_3_object(const std::vector<Game_Battler*>& targets, const Game_Battler& reactor,
                              const RPG::Skill& reaction) const;
  bool check_trigger_3_object(const Game_Battler* target, const Game_Battler& reactor,
                              const RPG::Skill& reaction) const;
  bool check_trigger_4_elements(const RPG::Skill& reaction) const;
  bool check_trigger_4_tags(const std::vector<Game_Battler*>& targets, const RPG::Skill* acting,
                            const RPG::Skill& reaction) const;
  // The chance test, then the reaction at once, filed as a forced skill, or intercepting.
  void execute_interrupt_effect(Game_Battler* source, const std::vector<Game_Battler*>& targets,
                                Game_Battler& reactor, const RPG::Skill& reaction);
  // Whom a reaction reaches, by its scope.
  std::vector<Game_Battler*> reaction_targets(Game_Battler* source, const std::vector<Game_Battler*>& targets,
                                              Game_Battler& reactor, const RPG::Skill& reaction);
  // The new target of an intercepted action (null for none).
  Game_Battler* retarget_result(Game_Battler* source, const std::vector<Game_Battler*>& reached,
                                Game_Battler& reactor, const RPG::Skill& reaction);
  // A summoner calls up the summon of a skill (its first listed enemy), replacing the one it had;
  // the summoner's opponents hate both. Null when the skill names no enemy record.
  virtual Game_Battler* execute_action_skill_summon_effect(Game_Battler& summoner, const RPG::Skill& skill);
  virtual void display_triggered_default(Game_Battler&, const RPG::Skill&, const std::vector<Game_Battler*>&,
                                         Game_Battler*, const std::vector<Game_Battler*>&) {}
  // An enemy or summon without a valid action chooses one: by default it attacks.
  virtual void make_action(Game_Battler& battler);
  // A member of the player's side chooses as in auto-battle: by its action rules, the attack when
  // they give nothing valid, and a random target when none was chosen. Every subclass that lets
  // the party choose on its own uses this, so that their battles agree for one seed.
  void choose_auto_battle_action(Game_Battler& battler);

  // ---- How a hit is resolved ----
  // An action's hits land in two halves: the first half of every target's hit as the targets start
  // to evade, then per target, as its blow lands, the second half with the reactions to it and the
  // chain reaction of a kill. The stage plays the moments; without one they follow at once. The
  // rules draw in this order wherever the battle is played.
  void resolve_first_halves(Game_Battler& user, const RPG::Skill* skill, const std::vector<Game_Battler*>& targets);
  void resolve_second_half(Game_Battler& user, const RPG::Skill* skill, Game_Battler& target);
  // An escape skill files its user's escape just after now.
  void file_escape(Game_Battler& user, const RPG::Skill* skill);
  virtual void on_battler_death(Game_Battler& battler);
  // A perk postponed a death: it is filed right after the current entry.
  virtual void bookBattlerDeath(Game_Battler& battler);

  // ---- Fields ----
  const Game_Database& data;
  Game_Unit& player_unit;
  Game_Unit& enemy_unit;
  // Both sides, the player's first.
  std::array<Game_Unit*, 2> units;
  Random& random;
  std::vector<Game_Battler*> battlers;
  Game_Battler* active_battler = nullptr;
  BattleTimeline timeline;
  std::shared_ptr<Game_BattleEvent> current_event;
  Game_BattleAction* current_action = nullptr;
  // Owned until their effect entry hands them to their owner.
  std::vector<std::unique_ptr<Game_BattleAction>> pre_turn_actions;
  bool pre_turn_cast_done = false;
  float now = 0.0f;
  float last_turn_time = 0.0f;
  bool turn_order_changed = true;
  // The skill chosen in command selection.
  const RPG::Skill* selected_skill = nullptr;
  std::deque<std::function<void()>> deferred_actions;
  // Summons called up during the battle, waiting for the subclass to add them.
  std::vector<std::shared_ptr<Game_Battler>> pending_summons;
  int32_t wait_count = 0;
  bool skip_next_turn = false;
  int32_t player_summon_base = 4;
  int32_t enemy_summon_base = 4;
  float default_item_duration = 6.0f;
  float default_skill_duration = 6.0f;
  float default_duration = 1.0f;
  float attack_duration = 4.0f;
  // The engine's timeline debug lines go here when set. Not owned.
  Common::Log* debug_log = nullptr;
  // One time-alive accumulator per place of the player's side.
  std::vector<float> time_alive = std::vector<float>(4, 0.0f);
  std::vector<Game_Battler*> marked_targets;
  // The battle log shown on screen; null for none. Not owned.
  Game_BattleLog* battle_log = nullptr;
  // The perks of both sides: the units' own unless others are set. Not owned.
  BattlePerkHooks* perks;
  // An online or emulated battle: perks act.
  bool online_battle = false;
  // Timeline entries carried out so far.
  int64_t processed_entries = 0;
  // Checks the battle after every carried-out entry when set (tests and the battle runner). Not owned.
  BattleInvariants* invariants = nullptr;
  // The last skill used in this battle (not passive); null before the first.
  const RPG::Skill* last_skill_used = nullptr;

 private:
  // Every battler of the battle answers to this engine while it runs.
  void adopt(Game_Battler& battler);
  // A battler leaving the battle for good gets its rules back now.
  void release(Game_Battler& battler);
  void process_entry(Game_BattleEvent& entry);
  // What BattleEventList_Update does for a battler whose states, or whose turn, changed.
  void refresh_flagged_states(Game_Battler& battler);
  void refile_flagged_turn(Game_Battler& battler);
  // Set by an entry whose last step filed its battler's next turn, which brings the event list up
  // to date; the pass after the entry then has nothing left to do.
  bool entry_updated_list = false;
  void process_forced_skill(Game_BattleEvent& entry);
  void run_pre_turn_casts();
  void log_line(const std::string& line);
  // Files an entry just after the earliest one of the timeline.
  void file_interrupt(const std::shared_ptr<Game_BattleEvent>& entry);
  void intercept(Game_Battler* source, const std::vector<Game_Battler*>& targets, std::vector<Game_Battler*> reached,
                 Game_Battler& reactor, const RPG::Skill& reaction);
  // The battler at a battle index; null for none.
  Game_Battler* battler_at(int32_t battle_index) const {
    if (battle_index < 0 || static_cast<size_t>(battle_index) >= battlers.size()) return nullptr;
    return battlers[static_cast<size_t>(battle_index)];
  }
  // A record of the engine's database; null for an id without one.
  const RPG::Skill* skill_record(int32_t id) const;
  const RPG::Enemy* enemy_record(int32_t id) const;

  std::unique_ptr<BattleEngineRules> rules_;
  // The passive skills the battler at a battle index could react with now; null when it has none
  // or cannot act.
  const std::vector<const RPG::Skill*>* offered_reactions(size_t index);
  // The check from the first battler that could react on, with that battler's passive skills.
  void offer_reactions(const std::vector<Game_Battler*>& targets, int32_t context, size_t first,
                       const std::vector<const RPG::Skill*>& first_skills);
  // The passive skills of each battler, by battle index, kept from one reaction check to the next
  // (see Game_Battler::passive_skills): the skill records do not change while a battle runs, only
  // the database loader writes them. Emptied at set-up.
  std::vector<KeptPassiveSkills> kept_passives_;
  // Target lists of the hits and reaction checks, which nest in one another: one pool for every
  // battle of the thread, so that a battle after the first allocates none.
  static KeptLists<Game_Battler*>& target_lists();
  // The rules each adopted battler had before, to hand back.
  std::vector<std::pair<Game_Battler*, const BattleRules*>> adopted_;
  // The rules the units' perks had before, handed back with the battlers'.
  std::array<const BattleRules*, 2> previous_perk_rules_{};
  // The summons that joined this battle: the engine holds them until they leave it or the engine
  // goes, so that it can hand their rules back whatever their unit did with them.
  std::vector<std::shared_ptr<Game_Battler>> joined_;
  Game_Unit* previous_player_opponent_ = nullptr;
  bool released_ = false;
  Game_Unit* previous_enemy_opponent_ = nullptr;
};
