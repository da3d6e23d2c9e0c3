#pragma once
// The enemy side of a battle. It is set up from a database troop (every enemy twice in the plus
// mode), from network members that game variables describe, from the party's own actors
// (auto-battle) or from another player's public party record (online battles). Enemies sharing a
// name get letters; the troop runs its battle-event pages in its own interpreter, counts turns,
// totals the experience, gold and drops of the defeated, and keeps the resources of an online
// opponent. There is one, the game's troop; it is not saved.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/game_unit.h"

class Game_Actor;
class Game_Enemy;
class Game_Interpreter;
class Game_Screen;
class PublicData;
class Random;
namespace RPG {
class BaseItem;
class Enemy;
class Member;
class Page;
class Troop;
}  // namespace RPG

class Game_Troop : public Game_Unit {
 public:
  // Troops that are not built from their database record.
  static constexpr int32_t kAutoBattleTroop = 125;
  static constexpr int32_t kNetTroopOfSix = 126;
  static constexpr int32_t kNetTroopOfEight = 127;
  static constexpr int32_t kOnlineTroop = 300;
  // The database enemy slots that actor-based enemies overwrite: this plus the actor's position.
  static constexpr int32_t kActorEnemyBase = 230;
  static constexpr int32_t kActorEnemies = 4;
  // A network member described by variables (a, b) is enemy 105 + 5a + b.
  static constexpr int32_t kNetEnemyBase = 105;
  static constexpr int32_t kNetVariableBase = 218;
  // Stage places of generated members: two columns of four.
  static constexpr int32_t kFirstColumnX = 140;
  static constexpr int32_t kSecondColumnX = 180;
  static constexpr int32_t kTopY = 176;
  static constexpr int32_t kRowHeight = 32;
  // The plus mode copy of a database enemy stands this far to the left.
  static constexpr int32_t kPlusModeShift = 48;
  static constexpr int32_t kResourceSlots = 11;
  static constexpr int32_t kLetterCount = 26;
  static constexpr int32_t kGraphicVariants = 4;
  // An opponent key naming one of the saved battle configurations: the prefix, then its index.
  static constexpr const char* kConfigurationKeyPrefix = "config:";
  // Enemies whose names start so always use their first graphic.
  static constexpr std::array<const char*, 2> kSingleGraphicPrefixes = {"Boss ", "Unique "};
  // The battler graphic of every actor-based enemy, and the name of an anonymous one.
  static constexpr const char* kHeroBattlerName = "hero_battler";
  // Hero i of another party stands in row i + kFirstFoeRow of that sheet.
  static constexpr int32_t kFirstFoeRow = 4;
  static constexpr const char* kAnonymousName = "???";
  // The database enemy that a generated enemy (an online opponent's member) overwrites; the table
  // grows to reach it.
  static RPG::Enemy& reserved_enemy(int32_t id);
  // Whether the database holds a skill of that id: another player's rules may name unknown ones.
  static bool skill_known(int32_t id);
  // The enemies built from a record's actors 1 to 4 (null for a place without a hero) in the
  // record's party order, each with its place as its index. The order comes from another player:
  // numbers outside the party, empty places and repeats are skipped (one battler cannot stand
  // twice), and the actors it leaves out follow in their order. The emulated troop shares it.
  static std::vector<std::shared_ptr<Game_Enemy>> in_party_order(std::vector<std::shared_ptr<Game_Enemy>> built,
                                                                 const std::vector<int32_t>& order);
  // Between an online enemy's class name and its level.
  static constexpr const char* kLevelSeparator = " Lv.";

  // Set by the arena for a ranked battle, resp. a challenge or configured test battle.
  static inline bool online_ranked = false;
  static inline bool online_challenge = false;
  static bool get_is_online_battle() { return online_ranked || online_challenge; }
  // The opponent's name an online battle's result names.
  static inline std::string online_opponent_name;

  Game_Troop();
  ~Game_Troop() override;

  // A fresh screen, interpreter and page marks, then clear().
  void initialize() override;
  Side get_side() const override { return kTroopSide; }
  // The unit a running battle set, else the game's party.
  Game_Unit* get_opponent() const override;
  // The enemies in order, then the summons.
  std::vector<Game_Battler*> members() const override;
  // Null for an index outside the members.
  Game_Battler* member(int32_t index) const override;
  int32_t member_count() const override;
  // No enemy takes part any more (summons do not count).
  bool get_all_dead() const override;
  void Update() override;
  int32_t get_max_level() const override;

  // Online battles only: resource `index` + 1 changes within 0 and its maximum. Always logged.
  void change_resource(int32_t index, int32_t amount, bool show) override;
  // Outside online battles 0; else the amount by resource id (0 for an id outside the table).
  int32_t resource_count(int32_t id) const override;
  int32_t resource_max(int32_t id) const override;
  // The opponent record's perks, its rank, and the resource maxima around the activation.
  void equipPerks() override;
  void preActivatePerks_step1() override;
  void activatePerks() override;

  // Empties the side and resets the battle's counters and options.
  void clear();
  // The database troop set up last; null when it has none.
  const RPG::Troop* get_troop() const;
  // Builds the enemies of a troop id (see the special troops above), then gives letters. A
  // database troop id without a record leaves the troop empty and throws std::out_of_range.
  void setup(int32_t troop_id);
  void addEnemy(int32_t index, const RPG::Member& member);

  // ---- Network members ----
  std::vector<std::shared_ptr<Game_Enemy>> assegnaNetMembers(int32_t count);
  std::shared_ptr<Game_Enemy> creaBrigante(int32_t a, int32_t b, int32_t index);
  // Visible and mortal, in two columns of four, appended to the enemies.
  void posizionaNetEnemies(const std::vector<std::shared_ptr<Game_Enemy>>& list);

  // ---- Actor-based enemies (auto_battle and online set-up live in their own source) ----
  // The four actor-based enemies, in the opponent record's party order.
  std::vector<std::shared_ptr<Game_Enemy>> assegnaAutoBattle();
  std::vector<std::shared_ptr<Game_Enemy>> assegnaOnlineBattle();
  std::shared_ptr<Game_Enemy> actorToEnemy(int32_t i);
  void set_enemy_data_to_actor_data(int32_t enemy_id, const Game_Actor& actor);
  std::shared_ptr<Game_Enemy> onlineActorToEnemy(int32_t i);
  void set_enemy_data_to_publicactor_data(int32_t enemy_id, int32_t actor_index);
  static std::string getLocalizatedName(int32_t class_id);
  // Whether the battle graphic of a class-and-costume code is in the content.
  static bool controllaGraficaCostume(int32_t costume);
  static int32_t sostituisciActorGraphicMancante(int32_t costume) { return costume % 100; }

  // Letters for the enemies that share a name; only a shared name shows its letter.
  void make_unique_names();
  // The battle screen's effects.
  void update();

  // ---- Battle events ----
  bool conditions_met(const RPG::Page& page) const;
  // Starts the reserved common event or the first page whose conditions hold, unless the
  // interpreter is busy.
  void setup_battle_event();
  void increase_turn();

  // ---- Rewards of the defeated ----
  int32_t get_exp_total() const;
  int32_t get_gold_total() const;
  // The drops, each roll drawn from `random` (the game's rules' generator without one).
  std::vector<const RPG::BaseItem*> make_drop_items(Random& random) const;
  std::vector<const RPG::BaseItem*> make_drop_items() const;

  // Every member starts with no mp.
  void start_challenge();

  std::array<std::string, kLetterCount> letters;
  std::unique_ptr<Game_Screen> screen;
  std::unique_ptr<Game_Interpreter> interpreter;
  // Pages of the current troop already run in this battle (span battle) or turn (span turn).
  std::map<const RPG::Page*, bool> event_flags;
  // The battler whose action an event forces; not owned.
  Game_Battler* forcing_battler = nullptr;
  std::vector<std::shared_ptr<Game_Enemy>> enemies;
  // Per base name, the letters handed out, in the order the names first came. A troop has a few
  // names: a plain list, kept with its room from battle to battle, searched from the front.
  std::vector<std::pair<std::string, int32_t>> names_count;
  // Per enemy name, the graphic variant used last; kept across battles.
  std::map<std::string, int32_t> graphic_variants;
  // The stored party an online battle fights, and its record.
  std::string opponent_key;
  std::shared_ptr<PublicData> opponent_data;
  std::array<int32_t, kResourceSlots> resources{};
  std::array<int32_t, kResourceSlots> resources_max{};
  int32_t turn_count = 0;
  // The battle may be escaped from, resp. lost without a game over.
  bool can_escape = false;
  bool can_lose = false;
  // Set by the battle scene while a turn ends.
  bool turn_ending = false;
  int32_t troop_id = 0;

 private:
  // The opponent record of an online battle, chosen by `opponent_key`; null when there is none.
  std::shared_ptr<PublicData> find_opponent_record() const;
  void setup_online();
  int32_t next_graphic_variant(const std::string& name);
};
