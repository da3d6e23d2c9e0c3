#pragma once
// The player's side: the actors of the party in order (the first leads), a temporary leader, the
// bonus the leader grants every member, experience sharing, the clean-up after a battle and the
// preparation for and restoration after an online battle; the followers walking behind the
// player and the list of the player's recent steps they repeat.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/game_move_list_element.h"
#include "state/game_unit.h"
#include "util/ibinarizable.h"
#include "util/ordered_map.h"

namespace RPG {
class BaseItem;
class Equip;
class Item;
class Skill;
}  // namespace RPG

class Game_Actor;
class Game_Class;
class Game_Follower;
struct Sidequest_Reward;
class Party_Stats;
class Party_Unlocks;
class Quest_Log;

class Game_Party : public Game_Unit, public IBinarizable {
 public:
  using Counts = Common::OrderedMap<int32_t, int32_t>;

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
  // The unit a running battle set as the opponent, else the game's troop.
  Game_Unit* get_opponent() const override;
  void initialize() override;
  // The actors in order, then the summons.
  std::vector<Game_Battler*> members() const override;
  Game_Battler* member(int32_t index) const override;
  int32_t member_count() const override;
  void Update() override;
  bool get_all_dead() const override;
  int32_t get_max_level() const override;
  // An enemy targets the member it hates most; any other battler, or an enemy without a choice,
  // a random living member.
  Game_Battler* smart_target(Game_Battler* subject, Random& random) override;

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

  // ---- Inventory ----
  // Item, weapon and armour counts are kept apart; a count above the maximum is cut back.
  static constexpr int32_t kDefaultItemMax = 999;
  static constexpr int32_t kDiamondsItemId = 100;
  static constexpr int32_t kTokensItemId = 116;
  // While this game switch is on, no equip or skill-item texts are queued.
  static constexpr int32_t kQuietEquipSwitch = 11;
  // The item fields that give an item its role: a skill code above kSkillItemCode grants that
  // skill while owned, one below -kSkillItemCode unlocks costume -code - 1000; an item may raise
  // the maximum count of another item by an amount per owned copy.
  static constexpr int32_t kSkillItemCode = 1000;
  static int32_t skill_code(const RPG::Item& item);
  static int32_t max_increase_target(const RPG::Item& item);
  static int32_t max_increase_amount(const RPG::Item& item);

  // The owned count of an item, weapon or armour; 0 for null and for other kinds.
  int32_t item_number(const RPG::BaseItem* item) const;
  bool has_item(const RPG::BaseItem* item) const { return has_item(item, false); }
  // Owned, or (with include_equip) worn by an unlocked class of a member.
  bool has_item(const RPG::BaseItem* item, bool include_equip) const;
  bool has_item(int32_t id) const;
  // Adds n (negative removes), clamped to 0 and the maximum; item 6 is gold. With include_equip,
  // copies missing from the inventory are taken off the classes that wear them.
  void gain_item(const RPG::BaseItem* item, int32_t n, bool include_equip = false);
  void lose_item(const RPG::BaseItem* item, int32_t n, bool include_equip = false);
  void gain_gold(int32_t n);
  void lose_gold(int32_t n);
  int32_t get_max_gold() const;
  void change_max_item(int32_t id, int32_t delta);
  // Owned items, then weapons, then armours.
  std::vector<const RPG::BaseItem*> get_items() const;
  int32_t get_tokens();
  int32_t get_diamonds();
  // The skill codes of the owned skill items.
  std::vector<int32_t> get__itemSkillsInventory() const;
  void gain_rewards(const std::vector<Sidequest_Reward>& rewards);

  // ---- Resources ----
  // The two text colours of each resource's gauge, by resource id - 1.
  static constexpr std::array<int32_t, 6> resource_colors1 = {10, 3, 23, 6, 0, 17};
  static constexpr std::array<int32_t, 6> resource_colors2 = {2, 11, 22, 14, 0, 6};
  void change_resource(int32_t index, int32_t amount, bool show) override;
  int32_t resource_count(int32_t id) const override;
  int32_t resource_max(int32_t id) const override;
  // Snapshot before the perks act, then the perks' pre-activation step.
  void preActivatePerks_step1() override;
  // Runs the perks unclamped; each resource's maximum becomes its amount (at least 100).
  void activatePerks() override;
  // Texts shown on the map after the running event: a sound cue, then the text.
  static void addSkillItemText(const std::string& text);
  static void addEquipText(const std::string& text);

  // ---- Automatic equipment ----
  // The best owned armours and weapons onto the members' classes, then item skills into their
  // empty item slots.
  void autoequip_party();
  // Offers a weapon or armour to every member of the group its id belongs to.
  void autoEquip(const RPG::Equip& equip);
  // Equips `equip` on the actor when it beats `current` (a higher id is better).
  void autoequip_generic(const RPG::Equip& equip, int32_t group, Game_Actor& actor, const RPG::Equip* current,
                         Counts& counts);
  // Puts a skill item into the first empty item slot of each member's class that lacks it.
  void autoEquip(const RPG::Item& item);
  // The equipment group of a class id: 1..40 as they are, 41.. the helpers' groups.
  static int32_t equip_group_of_class(int32_t class_id);
  // The group an equipment id serves.
  static int32_t equip_group_of_item(int32_t equip_id);

  // ---- Unlocked classes and progress ----
  static constexpr int32_t first_class_item_id = 181;
  static constexpr int32_t kClassesPerGroup = 10;
  static constexpr int32_t kClassGroups = 4;
  // Game variable counting the secrets found.
  static constexpr int32_t kSecretsVariable = 7;
  static constexpr int32_t kGameVersionVariable = 18;
  // Saves older than this game version get the renamed quests.
  static constexpr int32_t kQuestRenameVersion = 4;
  struct Costume {
    int32_t costume = 0;
    bool owned = false;
    int32_t item_id = 0;
  };
  // The classes of a group whose unlock item is owned, in id order.
  std::vector<Game_Class*> get_unlocked_classes(int32_t group) const;
  std::vector<int32_t> get_unlocked_classes_ids() const;
  std::vector<const RPG::Skill*> get_unlocked_skills() const;
  std::vector<const RPG::Skill*> get_all_skills() const;
  std::vector<const RPG::Skill*> get_menu_skills() const;
  Game_Actor* get_cached_max_skill_user();
  void reset_cache() { cached_max_skill_user = 0; }
  std::vector<const RPG::Skill*> get_equipped_skills() const;
  bool get_hiding() const;
  bool get_hunting() const;
  std::vector<Costume> get_unlocked_costumes() const;
  float get_equip_tier(int32_t class_id) const;
  // Class and costume of heroes 1..4, a byte each.
  static int32_t get_packed_class_preview();
  static std::array<int32_t, 4> costumes_from_packed_class_preview(int32_t packed);
  // The share of the game done, 0..1.
  static float CalcCompletion();
  void fix_quests();

  // Statistics, unlocks, followers, quests, side-quest completions, gold and steps, members,
  // inventory, the move list and the item maxima.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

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
  // Items 1..4, gold, the maxima of items 1..4 (0 when absent) and the gold maximum.
  std::array<int32_t, 10> online_saved_resources{};
  int32_t gold = 0;
  int32_t steps = 0;
  std::array<int32_t, 3> reserved{};
  // Former place of the temporary leader, -1 when none.
  int32_t temp_leader_index = -1;
  int32_t temp_leader_timer = 0;
  // The actor id of get_cached_max_skill_user, 0 until asked.
  int32_t cached_max_skill_user = 0;

 private:
  // Maximum increases and skill items that come or go with a change of an item's count.
  void ProcessItemGainUnlock(const RPG::Item& item, int32_t before, int32_t n);
  // Items 1..4, gold and their maxima back from the snapshot of the last online battle.
  void restore_online_resources();
  // Takes up to -remaining copies of an item off the classes that wear it.
  void discard_equipped(const RPG::BaseItem& item, int32_t remaining);
  // Adds (sign 1) or removes (sign -1) the leader's bonus on every member.
  void apply_leader_bonus(int32_t sign);
  void set_leader_variable();
  // Every follower onto the player's tile, and a fresh move list.
  void gather_followers(size_t count);
  void expire_extra_follower(size_t& count);
};
