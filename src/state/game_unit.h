#pragma once
// One side of a battle: who its members are, who is alive or dead, whom to target, the log of
// resource changes shown on screen, and the summons its members call up. The party and the troop
// derive from it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Game_Battler;
class Game_Perks;
class Random;
class Sprite_BattleCharacter;

class Game_Unit {
 public:
  // Which side a unit is.
  enum Side : int32_t { kPartySide = 0, kTroopSide = 2 };
  // One entry of the resource-change log: resource index and amount.
  using ResourceChange = std::array<int32_t, 2>;

  Game_Unit();
  virtual ~Game_Unit();
  Game_Unit(const Game_Unit&) = delete;
  Game_Unit& operator=(const Game_Unit&) = delete;

  // Base resources of an online battle by resource id 0..6; slot 0 is never overwritten.
  static std::array<int32_t, 7> base_resources_online;
  // Value i parsed into slot i + 1 (0 when it does not parse); values past slot 6 are ignored.
  static void set_base_resources_online_battle(const std::vector<std::string>& values);

  virtual Side get_side() const = 0;
  virtual Game_Unit* get_opponent() const { return opponent; }
  virtual void initialize() {}
  // The unit's own members first, then the summons.
  virtual std::vector<Game_Battler*> members() const;
  // The stage sprites of the members that have one, in member order.
  std::vector<Sprite_BattleCharacter*> sprite_members() const;
  virtual Game_Battler* member(int32_t index) const = 0;
  // How many members `members()` lists; the members are member(0) to member(count - 1).
  virtual int32_t member_count() const { return static_cast<int32_t>(members().size()); }
  // Logs a change of a resource (zero-based index) when `show` is set; subclasses apply it first.
  virtual void change_resource(int32_t index, int32_t amount, bool show);
  // The target of `subject` on this side; by default a random living member.
  virtual Game_Battler* smart_target(Game_Battler* subject, Random& random);
  virtual void Update();
  virtual bool get_all_dead() const { return get_existing_members().empty(); }
  // How many members get_existing_members() resp. get_dead_members() would list.
  int32_t existing_member_count() const;
  int32_t dead_member_count() const;
  virtual int32_t get_max_level() const = 0;
  // By resource id: 1..4 the resource items, 6 gold.
  virtual int32_t resource_count(int32_t) const { return 0; }
  virtual int32_t resource_max(int32_t) const { return 0; }
  virtual std::string ToString() const;

  // The perks the side has equipped.
  Game_Perks& get_perks() const { return *perks_; }
  // The side's perks as a new unit has them.
  void reset_perks();
  // The perk phases before an online battle, in this order on both sides: equip, the three
  // pre-activation steps, activate. A side without perks of its own equips nothing and draws
  // below rank 0.
  virtual void equipPerks() {}
  virtual void preActivatePerks_step1();
  void preActivatePerks_step2();
  void preActivatePerks_step3();
  virtual void activatePerks();

  // Stores the opponent and lets every member set up what depends on it.
  void set_opponent(Game_Unit* unit);
  void kill();
  // Not hidden, and hp above 0 or immortal.
  std::vector<Game_Battler*> get_existing_members() const;
  // Not hidden, hp 0, not immortal, not a summon.
  std::vector<Game_Battler*> get_dead_members() const;
  void clear_actions();
  // A living member drawn with its odds as weight; null when none lives. Without a generator the
  // game's rules' generator draws.
  Game_Battler* get_random_target(Random& random) const;
  Game_Battler* get_random_target() const;
  Game_Battler* get_random_dead_target(Random& random) const;
  Game_Battler* get_random_dead_target() const;
  // The member at `index` if it exists, else the first existing member.
  Game_Battler* smooth_target(int32_t index) const;
  // The member at `index` if it is dead, else the first dead member or null.
  Game_Battler* smooth_dead_target(int32_t index) const;
  // Integer average agility of the members, at least 1.
  int32_t get_average_agi() const;
  void remove_states_battle();
  // Re-applies the passive-skill effects of every member, keeping hp and mp proportions; a living
  // member keeps at least 1 hp.
  void update_passive_skills_states();
  void add_summon(std::shared_ptr<Game_Battler> summon);
  void remove_summon(const Game_Battler* summon);
  bool is_summon(const Game_Battler* battler) const;
  // Average level of the members that are not summons.
  float get_avg_level() const;

  Game_Unit* opponent = nullptr;
  // The newest change is at the back; the battle stage pops from there.
  std::vector<ResourceChange> resource_changes;
  std::vector<std::shared_ptr<Game_Battler>> summons;
  // The side strikes first in the coming battle: the other side is caught unawares and its
  // members start later.
  bool first_strike = false;

 private:
  Game_Battler* member_at(int32_t index) const;

  std::unique_ptr<Game_Perks> perks_;
};
