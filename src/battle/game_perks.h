#pragma once
// The perks of one side of a battle: the eight slots a unit equips within its point budget, the
// effect entries of those perks grouped by effect type, and what the perks change for the length
// of one battle (drawn and copied perks, perks switched off, starting resources and states,
// summons, stat and costume changes, the marks that make a fired perk's icon swell).
//
// Perks act only in online battles, played or emulated: every hook and every gated query answers
// neutrally (false, 0, 100, nothing) while the holder's rules say no online battle runs. Equipping,
// points and the saved slots work at all times. Effect entries are named by their perk id and
// their index in the perk record, so the holder never points into the database.
//
// Effect types (own: the holder's side; opponent: the other side):
//   1 starting resources          2 resource theft          3 cheaper own skills
//   4 extra state tokens          5 states at battle start  6 starting resources in percent
//   7 state resistance            8 area skills hit caster  9 opponents' skills fail
//  10 summons at battle start    11 recycling              12 initiative
//  13 anonymous class costumes   14 element conversion     15 death skills
//  16 chain reaction             17 more tokens removed    18 state conversion
//  20 weakness amplification     22 skill-modifier header  23 skill-modifier list
//  24 skill-modifier category    25 alternative costumes   26 random perks
//  27 stat upgrades              28 enemy skills shown     29 copy an opponent perk
//  30 troop resources shown      31 random starting resources
//  32 opponent's dearest perk off                          33 pre-turn casts
//  34 opponent's resources cut   35 help shows hp and mp   36 summons outlive summoner
//  37 mp paid with hp            38 removal of state 25 resisted
//  39 summon might bonus         40 arena preview form     41 opponent's lowest-rank perk off
//  42 low-hp luck                43 a member of each side knocked out
//  44 items 1769 and 1811 give state 22                    0, 19, 21: nothing in battle
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_rules.h"
#include "data/perk.h"
#include "util/kept_lists.h"

class Game_BattleAction;
class Game_Battler;
class Game_Unit;
class Random;
namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common
namespace RPG {
class Skill;
class UsableItem;
}  // namespace RPG

class Game_Perks {
 public:
  static constexpr int32_t slot_count = 8;
  static constexpr int32_t kEffectTypes = 45;
  static constexpr int32_t kExtraPerks = 10;
  // The position of `extra_perks` that holds a perk copied from the opponent.
  static constexpr int32_t kCopiedPerkPosition = 9;
  // The enemy id of a battle-start summon entry that copies an opponent member instead.
  static constexpr int32_t kMemberCopyEnemy = 1000;
  // Perk log texts: 2 the pattern of every perk line, the others what fills it.
  static constexpr int32_t kChainReactionText = 5;
  static constexpr int32_t kTokensText = 6;
  static constexpr int32_t kInitiativeText = 7;
  static constexpr int32_t kTheftText = 8;
  static constexpr int32_t kConversionText = 9;
  static constexpr int32_t kReflectionText = 10;

  using StateCounts = BattleProvider::StateCounts;

  // One effect entry: the perk it belongs to and its index among the perk's effects.
  struct EffectRef {
    int32_t perk_id = 0;
    int32_t index = 0;
    bool operator==(const EffectRef&) const = default;
  };
  // An entry with its record (never null).
  struct Entry {
    EffectRef ref;
    const RPG::Perk_PerkEffect* effect;
  };

  // A new holder: empty lists, then the default perks.
  explicit Game_Perks(Game_Unit& owner);
  ~Game_Perks();
  Game_Perks(const Game_Perks&) = delete;
  // Everything back as a new holder has it, the lists keeping their room.
  void reset();
  Game_Perks& operator=(const Game_Perks&) = delete;

  // ---- Records ----
  // The perk database has records.
  static bool database_loaded();
  // The record of a perk id; null for 0, an id outside the database or an empty record.
  static const RPG::Perk* find_perk(int32_t id);
  // The record of an entry; null when the database no longer holds it.
  static const RPG::Perk_PerkEffect* find_effect(EffectRef ref);
  // A parameter of an entry; 0 past the end of its list. Read by every hook, so in the header.
  static int32_t param(const RPG::Perk_PerkEffect& effect, size_t index) {
    return index < effect.params.size() ? effect.params[index] : 0;
  }
  // The tag text a perk parameter names.
  static std::string traduciClassTag(int32_t n);

  // ---- The rules of the running battle ----
  // Perks act: an online battle runs for the holder's rules. Asked by every hook, so in the header.
  bool get_perks_active() const { return battle_provider_of(rules).is_online_battle(); }
  Random& random() const;
  // Adds a line to the battle log, when the battle shows one.
  void log_line(const std::string& line) const;
  // Perk log text 2 filled with perk log text `index` (or with `argument` when given).
  void log_perk_text(int32_t index) const;
  void log_perk_argument(const std::string& argument) const;

  // ---- Slots and points ----
  static int32_t getPerkPointsForRank(int32_t rank);
  // The perk can be equipped at `rank` with `extra` points more; recounts `used_points`.
  bool canEquipPerk(int32_t perk_id, int32_t rank, int32_t extra);
  // No rule check: the callers check first. An id below 1 leaves the slot empty.
  void equipPerk(int32_t perk_id, int32_t slot);
  void disequipPerk(int32_t slot);
  bool isPerkEquipped(int32_t perk_id) const;
  bool get_has_perk() const;
  // Perk 1 in slot 0, perk 2 in slot 1, the others empty.
  void set_to_default();
  // Every perk record unlocked at `rank`, in database order.
  static std::vector<const RPG::Perk*> getUnlockedPerks(int32_t rank);

  // ---- Queries (gated) ----
  // Asked by every hook before it looks at its entries, so in the header.
  bool hasPerkEffect(int32_t type) const {
    if (type < 0 || type >= kEffectTypes || !get_perks_active()) return false;
    return !effects_by_type[static_cast<size_t>(type)].empty();
  }
  bool ShouldIncreaseMaxResources() const;
  // The element-wise sum of the params of every entry of a type (as long as the first entry's
  // params); nothing when the type has no entry. Not gated: the callers are.
  std::optional<std::vector<int32_t>> sum_effect_params(int32_t type) const;
  // The random starting resources of type 31 added to `base`.
  std::optional<std::vector<int32_t>> sum_effect_params_pat2(std::optional<std::vector<int32_t>> base, int32_t type);
  // The entries of a type in list order, with their records, in a list kept from call to call:
  // the hooks ask for them at every turn and hit. Hold the returned list in a variable (or loop
  // over the call itself); a list taken later is handed back first.
  class EntryList {
   public:
    EntryList(const Game_Perks& perks, int32_t type);
    std::vector<Entry>::const_iterator begin() const { return list().begin(); }
    std::vector<Entry>::const_iterator end() const { return list().end(); }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const Entry& operator[](size_t i) const { return list()[i]; }
    const Entry& front() const { return list().front(); }
    const std::vector<Entry>& list() const { return *taken_; }

   private:
    KeptLists<Entry>::Taken taken_;
  };
  // Not gated.
  EntryList entries(int32_t type) const;
  // The equipped ids followed by the extra ids, zeros left out.
  std::vector<int32_t> createTotalPerksList() const;

  // ---- Activation marks: the icon of a perk that fired swells on the battle screen ----
  void attivaPerk_viaTotalList(int32_t position);
  void attivaPerk_viaEffect(EffectRef entry);
  void attivaPerk_viaEffectType(int32_t type);
  void attivaOpponentPerk_viaEffect(EffectRef entry);
  void attivaOpponentPerk_viaEffectType(int32_t type);

  // ---- The saved slots: count, then the perk id of each slot ----
  void write_slots(Common::BinaryWriter& writer) const;
  // Equips what was saved; with nothing equipped afterwards, the default perks.
  void read_slots(Common::BinaryReader& reader);

  // ---- Before and after a battle ----
  // Draws the random perks (type 26); ids are drawn below `rank`.
  void checkPreActivationPerks_step1(int32_t rank);
  // Copies a perk of the opponent (type 29).
  void checkPreActivationPerks_step2();
  // Switches opponent perks off (types 32 and 41).
  void checkPreActivationPerks_step3();
  // The per-battle lists, the starting resources and the starting states.
  void activateAll();
  // Empties resource kinds 0 to 3 and 5.
  void clearResources();
  // Takes a perk out for this battle: a slot's perk comes back after it, a drawn one does not.
  void tempRemovePerk(int32_t perk_id);
  std::vector<std::shared_ptr<Game_Battler>> checkForSummonPerks();
  void checkForStatsUpgrade(Game_Battler& battler);
  void checkForUpgradeSummonStats(Game_Unit& summon_unit, Game_Battler& summon);
  // The opponent member a member-copy perk copies; null for none.
  Game_Battler* checkForMemberCopyPerks();
  void checkForLostMember();
  int32_t checkImprovedInitiativePerk();
  bool checkForAnonClassesPerk();
  bool checkForCostumesChange();
  // Gives every slot's perk the effect entries it is missing (a slot filled while the perk
  // records were not read yet has none); entries already listed stay as they are.
  void refresh();
  int32_t assegnaAnonCostumeForSpecificActor(int32_t actor_id);
  int32_t assegnaAlternativeCostumeForSpecificActor(int32_t actor_id);
  // Undoes what the battle changed: costumes, stats, drawn entries, slots, the low-hp bonus.
  void clearDataAfterBattleEnd();

  // ---- Hooks for damage, elements and states ----
  std::vector<int32_t> modifyElementSet(const std::vector<int32_t>& elements);
  int32_t modifiedElementalResistance(int32_t element, int32_t rate);
  int32_t checkStatsModifierPerks(int32_t rate);
  float expandFinalDamage(Game_Battler& user, const RPG::UsableItem& item, float damage, Game_Battler& target);
  bool applyStateTokenChange(StateCounts& added, StateCounts& removed, const RPG::Skill& skill, Game_Battler& user,
                             Game_Battler& target);
  bool checkInversionPerk(StateCounts& added, StateCounts& removed);
  int32_t getStateResistPlus(int32_t state);
  bool checkStateResist(int32_t state);

  // ---- Hooks for costs, turns, casts and reactions ----
  int32_t getSkillCostChange(const RPG::Skill& skill, bool own);
  int32_t deltaResourceTheftPerk(int32_t cost);
  // `kind` is the resource id 1 to 6 the holder's opponents paid `amount` of.
  void checkForRecicling(int32_t kind, int32_t amount);
  // Percent of the battler's action duration.
  int32_t checkForTurnSales(Game_Battler& battler);
  void checkForLowHPMPPerk(Game_Battler& battler);
  // Adds the casts to `casts`, which the caller keeps; how many it added.
  size_t checkForPreTurnSkillCast(int32_t battle_index,
                                  std::vector<std::unique_ptr<Game_BattleAction>>& casts);
  bool checkForDoubleSlash(int32_t action_kind);
  bool skillFails(const RPG::Skill& skill);
  // True when the caster was added to the targets.
  bool reflectAreaDamageOnCaster(Game_Battler& caster, const RPG::Skill* skill, std::vector<Game_Battler*>& targets);
  // The skills cast when a member dies, in order; empty for none.
  std::vector<int32_t> getDeathSkills();
  Game_Battler* findRandomBattler();
  Game_Battler* findBattlerById(int32_t battle_index);

  // ---- Skill modifiers: perks whose first entry is a header (type 22) ----
  // Calls visit(position, header, entry) for each entry after the header of every such perk of
  // `total_perks`, in order.
  template <class Visit>
  void for_each_modifier_entry(Visit visit) const;
  // The side rule of a header's params[4]: 2 always, 0 for the holder's side, 1 for the other.
  static bool modifier_side_applies(int32_t side_param, bool holders_side);

  // ---- Data ----
  // (reset() puts every member below back as a new holder has it: one added here goes there too.)
  // The rules of the battle the holder takes part in (the game's when null). Not owned.
  const BattleRules* rules = nullptr;
  Game_Unit& unit;
  std::array<int32_t, slot_count> equipped_perks{};
  std::array<std::vector<EffectRef>, kEffectTypes> effects_by_type;
  int32_t used_points = 0;
  std::vector<int32_t> total_perks;
  std::array<int32_t, kExtraPerks> extra_perks{};
  std::vector<float> icon_scales;
  std::vector<bool> icon_growing;
  // The entries that drawn and copied perks added to `effects_by_type` for this battle.
  std::vector<EffectRef> drawn_effects;
  // (perk id, slot) of the slots' perks taken out for this battle.
  std::vector<std::pair<int32_t, int32_t>> temp_removed;
  // By battle index: the low-hp luck bonus is in force, and the battler and luck it gave.
  std::map<int32_t, bool> low_hp_bonus_applied;
  std::map<int32_t, std::pair<Game_Battler*, int32_t>> low_hp_luck_given;
  // By actor id - 1 of the party: the class costume a costume perk replaced, and whether one was.
  std::array<int32_t, 6> saved_costumes{};
  std::array<bool, 6> costume_saved{};
  // By actor id: what stat-upgrade perks replaced.
  std::map<int32_t, std::vector<int32_t>> saved_hp;
  std::map<int32_t, std::vector<int32_t>> saved_all_stats;
  std::map<int32_t, std::vector<int32_t>> saved_mig_cha_ski;
  std::map<int32_t, std::vector<int32_t>> saved_luk_ski_hea;
  // (actor id, category) of each save above in the order made; they are restored backwards.
  std::vector<std::pair<int32_t, int32_t>> saved_stats_order;
  bool costumes_changed = false;

 private:
  // `used_points` from the perks in the slots.
  void count_points();
  // Marks position p when its icon is at rest.
  void mark(size_t position);
  // Appends an entry to its type's list; entries of unknown types are left out.
  void add_entry(EffectRef ref, int32_t type);
  // Removes one occurrence of an entry from its type's list.
  void remove_entry(EffectRef ref, int32_t type);
  // The entries of a drawn or copied perk join the battle, each remembered as added by activation;
  // and one such occurrence of a perk is taken out again.
  void add_drawn(int32_t perk_id);
  void remove_drawn(int32_t perk_id);
  // The opponent's holder; null without an opponent.
  Game_Perks* opponent_perks() const;
};

template <class Visit>
void Game_Perks::for_each_modifier_entry(Visit visit) const {
  for (size_t position = 0; position < total_perks.size(); ++position) {
    const RPG::Perk* perk = find_perk(total_perks[position]);
    if (!perk) continue;
    const std::vector<RPG::Perk_PerkEffect>& effects = perk->effects;
    if (effects.empty() || effects.front().type != 22) continue;
    for (size_t i = 1; i < effects.size(); ++i) visit(position, effects.front(), effects[i]);
  }
}
