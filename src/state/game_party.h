#pragma once
// The player's side: the actors of the party in order (the first leads), a temporary leader, the
// bonus the leader grants every member, experience sharing, the clean-up after a battle and the
// preparation for and restoration after an online battle; the followers walking behind the
// player and the list of the player's recent steps they repeat.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/game_move_list_element.h"
#include "state/game_unit.h"
#include "util/ibinarizable.h"
#include "util/ordered_map.h"

class Game_Actor;
class Game_Follower;
class Party_Stats;
class Party_Unlocks;
class Quest_Log;

class Game_Party : public Game_Unit, public IBinarizable {
 public:
  static constexpr int32_t max_members = 8;
  // Played on the player when a temporary leader takes over and when it hands back.
  static constexpr int32_t kLeaderChangeAnimation = 120;
  // The leader earns this much more experience (single precision).
  static constexpr float kLeaderExpFactor = 1.05f;
  static constexpr const char* kEmptyPartyName = "Nobody";
  static constexpr const char* kPartyNameSuffix = "'s party";
  // The id under which gold is counted among the items.
  static constexpr int32_t kGoldItemId = 6;
  static constexpr int32_t kDefaultGoldMax = 999;
  // Never a member of a loaded party.
  static constexpr int32_t kRetiredActorId = 5;

  Game_Party();
  ~Game_Party() override;

  // ---- The unit ----
  Side get_side() const override { return kPartySide; }
  Game_Unit* get_opponent() const override;
  void initialize() override;
  // The actors in order, then the summons.
  std::vector<Game_Battler*> members() const override;
  Game_Battler* member(int32_t index) const override;
  void Update() override;
  bool get_all_dead() const override;
  int32_t get_max_level() const override;

  // ---- Members ----
  // The database's starting party, one follower per member after the leader, fresh unlocks.
  void setup_starting_members();
  // Null past the last member.
  Game_Actor* actor(int32_t index) const;
  std::vector<Game_Actor*> get_actor_members() const;
  // Adds an actor unless the party is full or has it already.
  void add_actor(int32_t id);
  void remove_actor(int32_t id);
  // Swaps two places; a change of leader moves the leader bonus and the player's graphic.
  void switch_order(int32_t a, int32_t b);
  // Puts a member in the lead for `frames` frames in which no map event runs.
  void set_temp_leader(int32_t actor_id, int32_t frames);
  void restore_leader();

  // ---- Leader bonus ----
  void add_leader_bonus();
  void remove_leader_bonus();
  void actor_reset_leader_passive();

  std::string get_name() const;
  // The lowest member level; 1000 for an empty party.
  int32_t get_min_level() const;
  bool get_inputable() const;
  // One step more here and in the statistics.
  void increase_steps();
  // Keeps the previous completions and reads every side quest's completion again.
  void update_sidequest_state();
  // Unlocks whose counters no longer fit the database are rebuilt and the old counts copied in.
  void reset_quelpedia();

  // ---- Followers ----
  // One per member after the leader, plus the extra follower of variable 54.
  int32_t calc_follower_count() const;
  // Brings the followers in line with the party and the map; call after every change of either.
  void update_followers();
  // Puts every follower on (x, y) and forgets the player's recent steps.
  void moveto_party(int32_t x, int32_t y);
  // Called for every step the player takes: the followers repeat the older steps, then the step
  // (a keypad direction, or 5 for a jump) goes to the front of the move list.
  void update_move(int32_t code, Game_MoveListElement::Parameter param);
  void move_party();

  // ---- Battles ----
  // The experience each place earns from a troop worth `troop_exp`.
  std::vector<int32_t> make_exp(int32_t troop_exp) const;
  // Fallen members get 1 hp, actions and summons are cleared, battle states end.
  void battle_recovery();
  void start_online_battle();
  void restore_actor_data_after_online_battle();

  // Statistics, unlocks, followers, quests, side-quest completions, gold and steps, members,
  // inventory, the move list and the item maxima.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  using Counts = Common::OrderedMap<int32_t, int32_t>;

  std::unique_ptr<Party_Stats> party_stats;
  std::unique_ptr<Party_Unlocks> party_unlocks;
  // Entries may be null.
  std::vector<std::unique_ptr<Game_Follower>> followers;
  std::vector<std::unique_ptr<Quest_Log>> quest_logs;
  // Completion (0..1) of each side quest in the order of the global list, and the values before
  // the last update, kept for showing progress.
  std::vector<float> sidequest_completion;
  std::vector<float> sidequest_completion_before;
  std::vector<int32_t> actors;
  // Owned counts by database id.
  Counts items;
  Counts weapons;
  Counts armors;
  // The player's recent steps, newest first; entries may be null.
  std::vector<std::unique_ptr<Game_MoveListElement>> move_list;
  // Largest count the party may hold, by item id.
  Counts max_counts;
  std::vector<int32_t> online_saved_hp;
  std::vector<int32_t> online_saved_mp;
  int32_t gold = 0;
  int32_t steps = 0;
  std::array<int32_t, 3> reserved{};
  // Former place of the temporary leader, -1 when none.
  int32_t temp_leader_index = -1;
  int32_t temp_leader_timer = 0;

 private:
  // Adds (sign 1) or removes (sign -1) the leader's bonus on every member.
  void apply_leader_bonus(int32_t sign);
  void set_leader_variable();
  // Every follower onto the player's tile, and a fresh move list.
  void gather_followers(size_t count);
  void expire_extra_follower(size_t& count);
};
