#pragma once
// One party member: a battler with the identity and graphics of a database actor, a level with
// its experience curve, level-up points spent on the eight characteristics (with an undo
// history), and a current class. Equipment, skills, auto-battle rules and costume belong to the
// class: changing the class changes them all at once.
//
// Actor ids have fixed roles: 1 to 4 the heroes (hero a owns classes 10(a-1)+1 to 10a), 5 to 10
// helpers kept at their class's maximum level, 11 to 29 copies of heroes 1 to 4.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/game_battler.h"
#include "state/game_class_slot.h"

class Actor_Stats;
class Game_Class;
namespace RPG {
class Actor;
class Armor;
class BaseItem;
class Class;
class Equip;
class Skill;
}  // namespace RPG

class Game_Actor : public Game_Battler {
 public:
  static constexpr int32_t kExpListSize = 202;
  static constexpr int32_t kLastHero = 4;
  static constexpr int32_t kFirstHelper = 5, kLastHelper = 10;
  static constexpr int32_t kFirstCopy = 11, kLastCopy = 29;
  // Written before the level-up history; older records have the pending count there.
  static constexpr int32_t kHistoryMarker = -100;
  // Sits above a point spent as a free point in the history.
  static constexpr int32_t kFreePointMarker = -1;
  // The map graphic of a hero copy, by the costume of its class.
  static constexpr const char* kCopyGraphicPattern = "copy_costume_";
  // Shown instead of experience figures past the end of the curve.
  static constexpr const char* kNoExpText = "-------";
  // The label of a parameter id past the vocabulary's list.
  static constexpr const char* kUnknownParameterName = "?";

  // The level cap; the data tables may replace it at start-up.
  static int32_t max_level;

  Game_Actor();
  explicit Game_Actor(int32_t id);
  ~Game_Actor() override;

  void initialize(int32_t id);
  // Identity, graphics, class and level from the database actor.
  void setup(int32_t id);

  // ---- Identity ----
  int32_t get_id() const { return actor_id; }
  bool get_isActor() const override { return true; }
  Game_Actor* get_actor() override { return this; }
  std::string get_name() const override { return name; }
  void set_name(const std::string& value) override { name = value; }
  std::string get_loc_name() const override { return get_name(); }
  const RPG::Actor& get_database_actor() const;
  int32_t get_class_id() const { return class_id; }
  const RPG::Class& get_data_class() const;
  Game_Class* get_game_class() const;
  // Place in the party, -1 when not a member.
  int32_t get_party_id() const;
  int32_t get_index() const override { return get_party_id(); }
  bool get_isLeader() const { return get_index() == 0; }
  int32_t get_level() const override { return level; }
  void set_level(int32_t value) override { level = value; }

  // ---- Experience and level ----
  void make_exp_list();
  // The experience of a level; a level outside the curve is std::out_of_range.
  int32_t exp_at(int32_t at) const { return exp_list.at(static_cast<size_t>(at)); }
  void change_exp(int32_t value, bool show);
  void gain_exp(int32_t amount, bool show) { change_exp(exp + amount, show); }
  void change_level(int32_t value, bool show);
  // One level more (up to the cap): a pending point, full recovery.
  void level_up();
  void level_down();
  void fix_exp_to_level();
  std::string get_exp_s() const;
  std::string get_next_rest_exp_s() const;

  // ---- Level-up points ----
  void consume_levelup(int32_t stat, bool free = false);
  // Takes back the last spent point; does not give back the pending point.
  void restore_levelup();
  bool levelup_can_choose(int32_t stat) const;
  void clear_levelup();
  // Brings the level and the bonuses back within their limits.
  void validate();

  // ---- Characteristics ----
  void clear_extra_values() override;
  int32_t get_base_mig() const override { return 2 * level; }
  int32_t get_base_luk() const override { return 2 * level; }
  int32_t get_base_cha() const override { return 2 * level; }
  int32_t get_base_ski() const override { return 2 * level; }
  int32_t get_base_hea() const override { return 2 * level; }
  int32_t get_base_cons() const override { return 2 * level; }
  int32_t get_base_rfx() const override { return 2 * level; }
  int32_t get_base_agi() const override { return 2 * level; }
  int32_t get_mig() const override { return stat_value(kMig, mig_plus); }
  void set_mig(int32_t v) override { mig_plus = stat_plus(kMig, v); }
  int32_t get_luk() const override { return stat_value(kLuk, luk_plus); }
  void set_luk(int32_t v) override { luk_plus = stat_plus(kLuk, v); }
  int32_t get_cha() const override { return stat_value(kCha, cha_plus); }
  void set_cha(int32_t v) override { cha_plus = stat_plus(kCha, v); }
  int32_t get_ski() const override { return stat_value(kSki, ski_plus); }
  void set_ski(int32_t v) override { ski_plus = stat_plus(kSki, v); }
  int32_t get_hea() const override { return stat_value(kHea, hea_plus); }
  void set_hea(int32_t v) override { hea_plus = stat_plus(kHea, v); }
  int32_t get_cons() const override { return stat_value(kCons, cons_plus); }
  void set_cons(int32_t v) override { cons_plus = stat_plus(kCons, v); }
  int32_t get_rfx() const override { return stat_value(kRfx, rfx_plus); }
  void set_rfx(int32_t v) override { rfx_plus = stat_plus(kRfx, v); }
  int32_t get_agi() const override { return stat_value(kAgi, agi_plus); }
  void set_agi(int32_t v) override { agi_plus = stat_plus(kAgi, v); }
  // Equipment, level-up bonus and states together.
  int32_t param_change(int32_t stat) const;
  int32_t param_change_equip(int32_t stat) const;
  BaseMaxima get_base_maxima() const override;
  // The figures the status pages show, by parameter id, and their labels.
  int32_t parameter_value(int32_t id) const;
  static std::string parameter_name(int32_t id);
  std::string DetChar(int32_t stat) const;
  std::string ToString() const override;

  // ---- Combat statistics of the state changes ----
  void count_status_gotten(int32_t held) override;
  void count_status_inflicted() override;
  void count_status_removed(bool revived) override;

  // ---- Equipment (the class's) ----
  const RPG::Weapon* get_weapon() const override;
  std::vector<const RPG::Armor*> get_armors() const;
  std::vector<const RPG::Equip*> get_equips() const;
  // Puts an item (null: nothing) into an equipment slot: 0 weapon, 1 to 4 armours. Unless
  // testing, one is taken from the inventory. Hp and mp keep their fractions.
  void change_equip(int32_t slot, const RPG::Equip* item, bool test);
  // A weapon into slot 0, an armour into the slot of its kind; the inventory is left alone.
  void change_equip(const RPG::Equip& item, bool test);
  void change_equip_by_id(int32_t slot, int32_t id, bool test = false);

  // ---- Class ----
  void set_class_id(int32_t id);
  // The class, maxima and hp and mp of a class change, without its other effects.
  void preview_class_change(int32_t id);
  // A hero's costume into the party's class graphics, its class position into the game
  // variables, and the leader's class.
  void RefreshActorGraphics();

  // ---- Skills (the class's) ----
  std::vector<int32_t> get_skills_id() const override;
  // The class's skills straight from its slots, in the order of `get_skills_id`.
  void collect_skills(std::vector<const RPG::Skill*>& out) const override;
  void collect_passive_skills(std::vector<const RPG::Skill*>& out) const override;
  const std::vector<const RPG::Skill*>& passive_skills(KeptPassiveSkills& kept) const override;
  void learn_skill(int32_t skill_id, int32_t slot_index, Game_Class_Slot::Type type);
  bool skill_learn(int32_t skill_id) const;
  // The plain attack for the command window.
  std::unique_ptr<RPG::Skill> MakeAttackSkill() const;
  // The plain attack with a weapon (none: the bare-handed icon); the command window of any battler.
  static std::unique_ptr<RPG::Skill> MakeAttackSkill(const RPG::Weapon* weapon);
  // In battle: the plain attack always; a skill whose resource cost (after perks) the party cannot
  // pay never; otherwise the battler's rule.
  bool skill_can_use(const RPG::Skill* skill) const override;
  // The same in the menus, with the skill's own resource cost.
  bool skill_can_use_menu(const RPG::Skill* skill) const;
  // The battler's payment, the mp paid counted in the statistics.
  int32_t apply_skill_cost(const RPG::Skill& skill, bool for_reaction) override;
  // Who casts a skill from the menu: the member whose class learned it, else (an item skill) the
  // party's best skill user; null without a party.
  static Game_Actor* actor_from_skill(const RPG::Skill& skill);

  // ---- Leader bonus ----
  // (characteristic index, amount): what the actor grants every member while it leads.
  using LeaderBonus = std::pair<int32_t, int32_t>;
  std::vector<LeaderBonus> leader_bonuses(int32_t) const { return leader_bonus_list; }
  std::vector<LeaderBonus> leader_bonuses_base(int32_t) const { return {}; }

  // ---- Battle ----
  // The class's automatic-battle rules.
  std::vector<RPG::Enemy_Action> get_all_actions() const override;
  const std::vector<RPG::Enemy_Action>* kept_actions() const override;
  // In battle, a fallen actor collapses with the actor-collapse sound.
  void perform_collapse() override;
  // A heal of an actor angers the troop's enemies (and calms the healer's own hate when an enemy
  // heals), then the damage is applied.
  void execute_damage(Game_Battler* user) override;
  int32_t get_number() const override { return actor_id; }
  void set_hp(int32_t value) override;
  void set_mp(int32_t value) override;
  void recover_all() override;
  int32_t element_ranks(int32_t element) const override;
  int32_t state_resist(int32_t state) const override;
  const std::vector<int32_t>& get_element_set() const override;
  const std::vector<int32_t>& get_plus_state_set() const override;
  std::vector<std::string> get_tags() const override;
  bool has_tag(std::string_view tag) const override;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string name;
  std::string character_name;
  std::string face_name;
  std::array<int32_t, kExpListSize> exp_list{};
  std::array<int32_t, kStatCount> stat_bonus{};
  std::unique_ptr<RPG::Skill> attack_skill;
  // Combat statistics; saved for the heroes only.
  std::unique_ptr<Actor_Stats> stats;
  std::vector<LeaderBonus> leader_bonus_list;
  // Spent stats, the most recent at the back.
  std::vector<int32_t> levelup_history;
  int32_t character_index = 0;
  // Steps of 24 pixels the actor stands forward of its place on the battle stage. Not saved yet:
  // every actor stands one step forward.
  int32_t formation_offset = 1;
  int32_t face_index = 0;
  int32_t class_id = 0;
  int32_t level = 1;
  int32_t exp = 0;
  int32_t actor_id = 0;
  int32_t pending_levelups = 0;
  int32_t leader_level = 1;

 private:
  int32_t stat_value(int32_t stat, int32_t plus) const;
  int32_t stat_plus(int32_t stat, int32_t value) const;
  float hp_fraction() const;
  float mp_fraction() const;
  // The cached maxima from the current values.
  void refresh_maxima();
  void build_attack_skill();
  void take_back_level();
};
