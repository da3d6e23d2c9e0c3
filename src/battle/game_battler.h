#pragma once
// The base of everything that fights: party members, enemies and summons. A battler has eight
// stats and the values derived from them, hp and mp with death and revival, element rates, and
// the states it holds as lists of timed tokens.
//
// The curve of every damage-like value is f(s) = trunc(50 * 2^(s/100) - 40), with s/100 taken in
// single precision and the rest in double precision; the rate factor of a stat is
// r(s) = 1 / 2^(s/100), stored in single precision.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/ibinarizable.h"
#include "util/ordered_map.h"
#include "util/sdictionary.h"

class BattleListener;
class BattleProvider;
struct BattleRules;
class Game_Actor;
class Game_BattleAction;
class Game_Enemy;
class Game_Summon;
class Game_Unit;
class Random;
class Sprite_BattleCharacter;
class Token;
namespace RPG {
class Enemy_Action;
class Skill;
class State;
class UsableItem;
class Weapon;
}  // namespace RPG

// A list of passive skills that a caller keeps for one battler, with the mark it was made at (see
// Game_Battler::passive_skills).
struct KeptPassiveSkills {
  uint64_t mark = 0;
  std::vector<const RPG::Skill*> skills;
};

class Game_Battler : public IBinarizable {
 public:
  // Stat indexes, in the order of GetChar and of the save record.
  enum Stat : int32_t { kMig = 0, kLuk, kCha, kSki, kHea, kCons, kRfx, kAgi, kStatCount };
  // States with fixed meanings.
  static constexpr int32_t kDeathState = 1;
  static constexpr int32_t kFirstResistanceState = 47;
  static constexpr int32_t kLastResistanceState = 61;
  static bool is_resistance_state(int32_t id) { return id >= kFirstResistanceState && id <= kLastResistanceState; }
  static constexpr int32_t kRestState = 64;
  static constexpr int32_t kBlessedRestState = 65;
  static constexpr int32_t kShockState = 66;
  // An empty id list to answer with by reference.
  static inline const std::vector<int32_t> kNoIds;
  // The perk effect type that postpones a death once per battle.
  static constexpr int32_t kDeathPostponingPerk = 15;
  // The tags that raise an enemy's challenge level.
  static constexpr const char* kEliteTag = "elite";
  static constexpr const char* kBossTag = "boss";

  using TokenList = std::vector<std::shared_ptr<Token>>;
  using StateCounts = Common::OrderedMap<int32_t, int32_t>;

  Game_Battler();
  ~Game_Battler() override;
  Game_Battler(const Game_Battler&) = delete;
  Game_Battler& operator=(const Game_Battler&) = delete;

  // Tuning values, overwritten from the game data when the database loads.
  static int32_t damage_variance;
  static int32_t summon_hate;
  static int32_t summon_hate_extra;
  static int32_t hate_per_state_token_bad;
  static int32_t hate_per_state_token_good;

  // ---- The curve ----
  static int32_t calc_damage_f(float x);
  static float calc_speed_f(float x);
  // 2^(x/100), the exponent in single precision and the power in double: the curve every stat
  // value goes through.
  static double curve_power(float x);
  // The percent rate of an element rank (0 to 6, 3 the neutral default).
  static int32_t element_rank_rate(int32_t rank);
  static int32_t getIconWeakness(int32_t element) { return element + 1983; }

  // ---- Identity and side ----
  virtual int32_t get_level() const = 0;
  virtual void set_level(int32_t level) = 0;
  virtual bool get_hiddenHp() const { return false; }
  virtual std::vector<int32_t> get_skills_id() const { return skills_id; }
  virtual Game_Actor* get_actor() { return nullptr; }
  virtual bool get_isActor() const { return false; }
  // The battler as an enemy of a troop (Game_Enemy or a kind of it), else null: the hate walks ask
  // it of every member.
  virtual Game_Enemy* as_enemy() { return nullptr; }
  virtual const Game_Enemy* as_enemy() const { return nullptr; }
  // The battler as a summoned creature, else null: the clean-up of the dead asks it of each.
  virtual Game_Summon* as_summon() { return nullptr; }
  // A hero mirrored from a player's public record: it aims at its opponents as the player's own
  // heroes do, at random, not by their hate.
  virtual bool get_is_player_record() const { return false; }
  virtual int32_t get_odds() const { return 1; }
  virtual std::string get_name() const { return "Battler"; }
  virtual void set_name(const std::string&) {}
  virtual int32_t get_index() const { return index; }
  virtual void set_index(int32_t value) { index = value; }
  virtual std::string get_loc_name() const = 0;
  virtual std::vector<std::string> get_tags() const = 0;
  // Whether get_tags lists the tag; heroes and record battlers look through their tags in place.
  virtual bool has_tag(std::string_view tag) const;
  virtual const RPG::Weapon* get_weapon() const = 0;

  // By side: 0 the party, 1 the troop, 4 friends_unit; null for any other side.
  Game_Unit* get_friends_unit() const;
  Game_Unit* get_unit() const { return get_friends_unit(); }
  void set_friends_unit(Game_Unit* unit);
  Game_Unit* get_opponents_unit() const;
  // The unit's side (0 the party, 2 the troop); -1 without a unit.
  int32_t get_side() const;
  bool get_isRightUnit() const { return get_side() == 2; }
  // A new empty skill list.
  void setup();
  // Back to a fresh battler: no hp, mp or states, stat modifiers 0, results cleared.
  void initialize();

  // ---- Stats ----
  virtual void clear_extra_values();
  virtual int32_t get_base_mig() const = 0;
  virtual int32_t get_base_luk() const = 0;
  virtual int32_t get_base_cha() const = 0;
  virtual int32_t get_base_ski() const = 0;
  virtual int32_t get_base_hea() const = 0;
  virtual int32_t get_base_cons() const = 0;
  virtual int32_t get_base_rfx() const = 0;
  virtual int32_t get_base_agi() const = 0;
  virtual int32_t get_base_dmg() const;
  virtual int32_t get_base_maxhp() const;
  virtual int32_t get_base_hp_recovery() const;
  virtual int32_t get_base_maxmp() const;
  // Both base maxima, as get_base_maxhp and get_base_maxmp answer them; a hero works the two out in
  // one walk over equipment and states.
  struct BaseMaxima {
    int32_t hp;
    int32_t mp;
  };
  virtual BaseMaxima get_base_maxima() const { return {get_base_maxhp(), get_base_maxmp()}; }
  virtual int32_t get_base_mp_recovery() const;
  // Each getter is the base value plus the modifier; each setter stores the difference, so that
  // set_X(get_X()) changes nothing.
  virtual int32_t get_mig() const;
  virtual void set_mig(int32_t value);
  virtual int32_t get_luk() const;
  virtual void set_luk(int32_t value);
  virtual int32_t get_cha() const;
  virtual void set_cha(int32_t value);
  virtual int32_t get_ski() const;
  virtual void set_ski(int32_t value);
  virtual int32_t get_hea() const;
  virtual void set_hea(int32_t value);
  virtual int32_t get_cons() const;
  virtual void set_cons(int32_t value);
  virtual int32_t get_rfx() const;
  virtual void set_rfx(int32_t value);
  virtual int32_t get_agi() const;
  virtual void set_agi(int32_t value);
  virtual int32_t get_dmg() const;
  virtual int32_t get_maxhp() const;
  virtual void set_maxhp(int32_t value);
  virtual int32_t get_maxmp() const;
  virtual void set_maxmp(int32_t value);
  // The stat of an index in stat order; -1 for any other index.
  int32_t GetChar(int32_t stat) const;
  float get_speed_f() const;
  float get_cons_f() const;
  void cache_stats();
  // The base maximum (hp or mp) of a health or charisma value.
  static int32_t base_maximum_of(int32_t stat);

  // ---- Hp and mp ----
  int32_t get_hp() const { return hp; }
  int32_t get_mp() const { return mp; }
  virtual void set_hp(int32_t value);
  virtual void set_mp(int32_t value);
  virtual void recover_all();
  // Hp 0 at once, without the postponing perk.
  void forced_death();
  void OnDie();
  bool get_dead() const { return !hidden && hp == 0 && !immortal; }
  bool get_exist() const { return !hidden && (hp > 0 || immortal); }
  // Among the living existing members of the unit, this battler has the least or most hp or mp.
  bool get_isMinHP() const;
  bool get_isMaxHP() const;
  bool get_isMinMP() const;
  bool get_isMaxMP() const;

  // ---- Restrictions ----
  bool get_inputable() const;
  bool get_movable() const;
  bool get_parriable() const;
  bool get_silent() const;
  bool get_berserker() const;
  bool get_confusion() const;

  // ---- Element rates, percent (100 neutral) ----
  virtual int32_t element_ranks(int32_t) const { return 3; }
  virtual int32_t state_resist(int32_t) const { return 0; }
  // The elements of the battler's plain attack and the states it adds, where they are kept (a
  // weapon's lists, or lists that live as long as the program): every attack asks.
  virtual const std::vector<int32_t>& get_element_set() const { return kNoIds; }
  virtual const std::vector<int32_t>& get_plus_state_set() const { return kNoIds; }
  std::vector<int32_t> get_minus_state_set() const { return {}; }
  int32_t element_rate_initial(int32_t element) const;
  int32_t element_rate_battle(int32_t element) const;
  int32_t element_rate(int32_t element) const;

  // ---- Skills: damage preview, costs and use ----
  // The base damage (positive) or healing (negative) of an item or skill, grown with the user's
  // might (skill kind 2: skill); the plain attack (id -1) deals f(might).
  float calc_skill_damage(const RPG::UsableItem& item) const;
  int32_t calc_mp_cost(const RPG::Skill& skill) const;
  int32_t calc_resource_cost(const RPG::Skill& skill) const;
  // Whether the battler can use the skill now (a null skill never).
  virtual bool skill_can_use(const RPG::Skill* skill) const;
  // Pays the skill: its mp cost, then its resource cost from the own unit (logged when
  // `for_reaction`). Returns the mp paid; with too little mp nothing is paid (a perk may take hp
  // instead in an online battle).
  virtual int32_t apply_skill_cost(const RPG::Skill& skill, bool for_reaction);

  // ---- One hit of `user` on this battler ----
  // A hit is resolved in two halves: the first clears the results and rolls evasion, the stage
  // plays the action, the second computes and applies damage and states. Results are read from
  // the fields below (hp_damage, evasion_divisor, ...). Every draw comes from the rules'
  // generator, in a fixed order: recordings replay battles from their seeds.
  bool attack_effective(const Game_Battler& user) const;
  void attack_effect_part1(Game_Battler& user);
  void attack_effect_part2(Game_Battler& user);
  bool skill_effective(Game_Battler& user, const RPG::Skill& skill);
  void skill_effect_part1(Game_Battler& user, const RPG::Skill& skill);
  void skill_effect_part2(Game_Battler& user, const RPG::Skill& skill);
  // Whether the skill would do anything to this battler (the menus ask before using it). Nothing
  // changes: no draw of the rules' generator, no statistics, no achievement progress.
  bool skill_test(Game_Battler& user, const RPG::Skill& skill);
  // The evasion roll: the damage is divided by 2 per full 100 points of reflexes over the user's
  // luck, and once more with the remainder's percent chance. Rolled whenever user and target
  // differ. `item` is null for the normal attack.
  void calc_evasion_dividend(const Game_Battler& user, const RPG::UsableItem* item);
  // The critical roll: the same with the user's luck over the target's reflexes, multiplying.
  void calc_critical_multiplier(const Game_Battler& user, const RPG::UsableItem* item);
  // The reflexes the evasion roll would use, for display.
  int32_t calc_eva(const Game_Battler& user, const RPG::UsableItem* item) const;
  void make_attack_damage_value(Game_Battler& user);
  void make_obj_damage_value(Game_Battler& user, const RPG::UsableItem& item);
  // An absorbing item takes at most what the target has.
  void make_obj_absorb_effect(const RPG::UsableItem& item);
  // The average rate of the elements against this battler (100 for none).
  int32_t elements_max_rate(const std::vector<int32_t>& elements) const;
  // `value` spread by up to `variance` percent either way, most often not at all: two draws.
  static float apply_variance(float value, float variance, Random& random);
  // Applies hp_damage and mp_damage; an absorbing hit heals `user` (may be null) by what it took.
  virtual void execute_damage(Game_Battler* user);
  // The statistics of the hit, taken before the damage is applied.
  void Store_Action_Results(Game_Battler& user);

  // ---- Action choice (enemies, summons, actors on automatic battle) ----
  // The rated, conditional action entries the battler chooses from.
  virtual std::vector<RPG::Enemy_Action> get_all_actions() const = 0;
  // The same entries where the battler keeps them, for a choice at every turn; null for a battler
  // that makes them up when asked.
  virtual const std::vector<RPG::Enemy_Action>* kept_actions() const { return nullptr; }
  // Condition kinds 0 to 14 on battler `b`; `entry` is read by kind 7 only.
  bool check_condition(const Game_Battler& b, int32_t kind, int32_t p1, int32_t p2,
                       const RPG::Enemy_Action& entry) const;
  bool check_condition_user(const RPG::Enemy_Action& entry) const;
  bool check_condition_target(const Game_Battler& target, const RPG::Enemy_Action& entry) const;
  bool conditions_met(const RPG::Enemy_Action& entry) const;
  // Draws one of the best-rated usable entries (weights 1 to 3 for the ratings within 2 of the
  // best) into the battler's action, with its targets; leaves the action cleared when the battler
  // cannot act.
  void make_action();
  // A battler that has just fallen in battle collapses on the stage.
  virtual void perform_collapse() = 0;
  // The battler that called up a summon; null for every other battler.
  virtual const Game_Battler* get_summoner() const { return nullptr; }
  // The number action conditions test (an actor's id); 0 for a battler without one.
  virtual int32_t get_number() const { return 0; }

  // ---- Other queries ----
  virtual std::vector<const RPG::Skill*> get_skills() const;
  // The same skills into `out`, emptied first: the reaction checks ask at every hit, and a list
  // kept by the caller spares making one each time.
  virtual void collect_skills(std::vector<const RPG::Skill*>& out) const;
  // Only the passive ones of those skills, in their order, into `out`, emptied first: what the
  // reaction checks and the passive effects look through.
  virtual void collect_passive_skills(std::vector<const RPG::Skill*>& out) const;
  // The passive skills as collect_passive_skills lists them, in a list the caller keeps for this
  // battler alone while the skill records stay as they are (a battle keeps one for each of its
  // battlers, from one reaction check to the next). A battler whose skills come with a mark of
  // their changes lists them again only once the mark has moved on; the others list them each time.
  virtual const std::vector<const RPG::Skill*>& passive_skills(KeptPassiveSkills& kept) const;
  virtual void setup_opponentDependantData() {}
  // The challenge code (1 to 5) against opponents of an average level.
  int32_t calcChallengeLevel(float average_level) const;
  void clear_sprite_effects();
  // Every battler at every timeline entry: defined below, where the compiler can fold it in.
  void clear_action_results();
  void fix_changes();
  // Once per frame: the state particles (with a sprite) and the gauges.
  void Update();
  std::string get_tagstring() const;
  std::string get_statestring() const;
  virtual std::string ToString() const;

  // ---- Hooks for the subclasses ----
  // An enemy's hate toward the member at a unit index; nothing for other battlers.
  virtual void add_hate(int32_t, int32_t) {}
  // The statistics of an actor that keeps them; nothing for other battlers.
  virtual void count_status_gotten(int32_t) {}
  virtual void count_status_inflicted() {}
  virtual void count_status_removed(bool) {}

  // ---- States: queries ----
  bool state(int32_t id) const;
  std::vector<const RPG::State*> get_states() const;
  std::vector<const RPG::State*> get_added_states() const;
  std::vector<const RPG::State*> get_removed_states() const;
  std::vector<const RPG::State*> get_remained_states() const;
  bool get_states_active() const;
  // The highest restriction of the held states: 1 silences, 4 and above stop every action.
  static constexpr int32_t kSilencedRestriction = 1;
  static constexpr int32_t kIncapacitatedRestriction = 4;
  // Most battlers hold no state, and every action, turn and stat read asks these two: a battler
  // without states answers where it is asked.
  int32_t get_restriction() const { return state_ids.empty() ? 0 : held_restriction(); }
  std::string get_most_important_state_text() const;
  int32_t param_change_states(int32_t stat) const { return state_ids.empty() ? 0 : held_param_change(stat); }
  // param_change_states of two stats in one walk over the held states.
  std::pair<int32_t, int32_t> param_change_states(int32_t first, int32_t second) const;
  int32_t param_change_states_battle(int32_t stat) const;
  // The total power of the tokens of a state; 0 when it has none.
  int32_t state_power(int32_t id) const;
  void sort_states();
  bool state_ignore(int32_t id) const;
  bool state_offset(int32_t id) const;
  // How much of `added` fits under the state's token limit (0 or negative when none does).
  static int32_t apply_token_limit(int32_t id, int32_t current, int32_t added);

  // ---- States: changes ----
  void apply_state_add(int32_t id, int32_t count, Game_Battler* source);
  void add_state(int32_t id, int32_t count, Game_Battler* source);
  void apply_state_removal(int32_t id, int32_t count, Game_Battler* source);
  void remove_state(int32_t id, int32_t count, Game_Battler* source);
  void apply_token_elapsed(int32_t id, int32_t token_id);
  void remove_state_token_eventlist(int32_t id, int32_t token_id) { apply_token_elapsed(id, token_id); }
  void apply_state_changes(const StateCounts& add, const StateCounts& remove, Game_Battler* source);
  void clear_states(bool all);
  void remove_states_battle();
  void restoreForBlessedRested(bool full);
  void remove_states_shock(Game_Battler* source);
  void ApplyHateForStateChange(int32_t id, int32_t amount, Game_Battler* source);
  void slip_damage_effect(int32_t state_id, int32_t token_id);
  float calc_state_token_duration(float duration, bool inverse) const;
  void add_state_effect(int32_t) {}

  // ---- Passive-skill tokens ----
  // Each token added counts in `passive_tokens_added`.
  std::shared_ptr<Token> add_state_token_passive(int32_t id, int32_t power, Game_Battler* caster);
  void add_Skill_Passive_Effects();
  // True when a token or a state went.
  bool remove_Skill_Passive_Effects();

  // ---- State particles ----
  void add_particle_generator_for_state(int32_t id);
  void remove_particle_generator_for_state(int32_t id);
  void update_StatesParticles();

  // ---- The battler's part of the save record ----
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string graphic_name;
  std::vector<int32_t> skills_id;
  std::vector<int32_t> state_ids;
  SDictionary<int32_t, TokenList> state_tokens;
  // What the last action did to the states, for display.
  std::vector<int32_t> added_state_ids;
  std::vector<int32_t> removed_state_ids;
  std::vector<int32_t> remained_state_ids;
  std::unique_ptr<Game_BattleAction> action;
  // The battler's sprite on the stage; null in headless battles. Not owned.
  Sprite_BattleCharacter* sprite = nullptr;
  // The unit of a battler on side 4. Not owned.
  Game_Unit* friends_unit = nullptr;
  // The rules handed over by the battle the battler takes part in; null for the game's. Not owned.
  const BattleRules* rules = nullptr;
  // Pending particle changes, oldest first: +state id starts a state's particles, -state id stops
  // them. A plain list: the stage takes one a frame, so it stays short, and a headless battle, which
  // never takes any, gets no empty queue blocks made and freed with each battler.
  std::vector<int32_t> particle_queue;
  int32_t battle_index = 0;
  float next_turn_time = 0;
  int32_t initiative = 0;
  int32_t graphic_param = 0;
  // Takes no part: neither dead nor existing, cannot act.
  bool hidden = false;
  // Hp 0 does not kill.
  bool immortal = false;
  // Effect requests read by the stage: a code and four flags, the first and third defined by the
  // stage; `acting` while the engine carries out the battler's action, `collapse` once it falls.
  int32_t sprite_effect = 0;
  // The battle animation the stage is to show on the battler next (set by events); 0 for none.
  int32_t animation_id = 0;
  bool effect_flag_1 = false;
  bool acting = false;
  bool effect_flag_3 = false;
  bool collapse = false;
  bool skipped = false;
  bool missed = false;
  int32_t evasion_divisor = 1;
  int32_t critical_multiplier = 1;
  bool absorbed = false;
  int32_t hp_damage = 0;
  int32_t mp_damage = 0;
  int32_t index = 0;
  bool guarding = false;
  // The values the gauges show; -1 until the first Update.
  int32_t shown_hp = -1;
  int32_t shown_mp = -1;
  int32_t planned_hp_change = 0;
  int32_t planned_mp_change = 0;
  int32_t base_damage = 0;
  int32_t hp = 0;
  int32_t mp = 0;
  int32_t cached_maxhp = 0;
  int32_t cached_maxmp = 0;
  // 0 the party, 1 the troop, 4 friends_unit.
  int32_t side = 0;
  int32_t mig_plus = 0;
  int32_t luk_plus = 0;
  int32_t cha_plus = 0;
  int32_t ski_plus = 0;
  int32_t hea_plus = 0;
  int32_t cons_plus = 0;
  int32_t rfx_plus = 0;
  int32_t agi_plus = 0;
  int32_t maxhp_plus = 0;
  int32_t maxmp_plus = 0;
  // A state was added, stacked or removed in battle: the timeline rebuilds the token entries.
  bool states_changed = false;
  // Passive tokens added so far: a unit's refresh sees whose states it changed.
  uint32_t passive_tokens_added = 0;
  // The death was postponed once by a perk.
  bool death_booked = false;
  // A kill won the battler an extra turn, taken when its own turn ends (online battles).
  bool extra_turn_due = false;
  int32_t particle_delay = 0;
  bool turn_changed = false;
  int32_t last_element_rate = 0;
  // Added states queue no particles (test copies).
  bool no_particles = false;
  // A preview of a hit (skill_test): draws come from a private generator, and no statistics or
  // achievement progress are recorded.
  bool previewing = false;
  int32_t turn_count = 1;
  int32_t challenge_level = 0;
  // The skill last chosen from the battler's command list; the skill list opens on it. Not saved.
  int32_t last_skill_id = 0;

 private:
  // What the battler's rules provide, whom they tell, and the generator every draw comes from.
  BattleProvider& provider() const;
  BattleListener& listener() const;
  Random& random() const;
  // The perks' change of a skill's cost (online battles only).
  int32_t perk_cost_change(const RPG::Skill& skill) const;
  // The percents of the hp-payment perk entries that apply to this battler (online battles only).
  std::vector<int32_t> hp_payments() const;
  bool in_battle() const;
  // The tokens of a held state, or null.
  const TokenList* tokens_of(int32_t id) const;
  // get_restriction and param_change_states of a battler that holds states.
  int32_t held_restriction() const;
  int32_t held_param_change(int32_t stat) const;
  // 10 per power of each held state (chosen by `counts`) that lists the element, less 10 per
  // power of each that lists its negative.
  template <class Filter>
  int32_t element_shift(int32_t element, Filter counts) const;
  template <class Filter>
  int32_t param_change(int32_t stat, Filter counts) const;
  // Whether the hp (or mp) of this battler is the extreme among the unit's living members.
  template <class Better>
  bool is_extreme(int32_t Game_Battler::*value, int32_t start, Better better) const;
  void offset_by_opposites(const RPG::State& record, int32_t count);
  // The announcements of a removed state: display list, particles, and a revival.
  void announce_removal(int32_t id);
  void drop_state(int32_t id);
  void tick(int32_t amount, int32_t& value, int32_t& damage, int32_t floor, bool hp_tick);
};

inline void Game_Battler::clear_action_results() {
  skipped = missed = false;
  evasion_divisor = critical_multiplier = 1;
  absorbed = false;
  hp_damage = mp_damage = base_damage = 0;
  added_state_ids.clear();
  removed_state_ids.clear();
  remained_state_ids.clear();
}
