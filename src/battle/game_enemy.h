#pragma once
// A battler built from an enemy record of the database: its stats, level, tags, weapon,
// resistances and names come from the record, and its max hp and mp grow with the game's
// difficulty. An enemy keeps a table of hate toward the opposing battlers and picks its targets
// by it, can transform into another enemy, and offers drops, experience, gold and tag icons.
// Enemies live for one battle and are not saved.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/game_record_battler.h"

class Game_EnemyCharacter;
namespace RPG {
class Enemy;
class Enemy_DropItem;
}  // namespace RPG

class Game_Enemy : public Game_RecordBattler {
 public:
  // The hate every opposing battler starts with, and the hate of a place the table grows to.
  static constexpr float kInitialHate = 100.0f;
  // The icon of a tag without an icon of its own.
  static constexpr int32_t kUnknownTagIcon = 1;

  // A member of `unit` at a unit index: side 1 when the unit is a troop, else a battler of its own
  // unit (side 4; also without a unit).
  Game_Enemy(int32_t unit_index, int32_t id, Game_Unit* unit);
  // As above, with the side given by the caller: `troop_side` puts the enemy on side 1.
  Game_Enemy(int32_t unit_index, int32_t id, Game_Unit* unit, bool troop_side);
  ~Game_Enemy() override;

  // Stats, names and graphic from the record, full hp and mp (no mp when the record says so), the
  // hate table when the opposing unit is known, and the cached maxima.
  void initialize(int32_t unit_index, int32_t id);
  // A hate of 100 toward every member of the opposing unit, and the challenge level against its
  // average level.
  void setup_opponentDependantData() override;

  const RPG::Enemy& get_enemy() const override;
  Game_Enemy* as_enemy() override { return this; }
  const Game_Enemy* as_enemy() const override { return this; }
  int32_t get_enemy_id() const { return enemy_id; }

  int32_t get_level() const override;
  void set_level(int32_t) override {}
  bool get_hiddenHp() const override;
  std::string get_name() const override;
  std::string get_loc_name() const override;
  int32_t state_resist(int32_t id) const override;
  void perform_collapse() override;
  const std::vector<RPG::Enemy_DropItem>& get_drop_items() const;
  int32_t get_exp() const;
  int32_t get_gold() const;

  // The record's hea (cha for mp) on the curve, times 5, grown by a quarter per difficulty step.
  int32_t get_base_maxhp() const override;
  int32_t get_base_maxmp() const override;

  // ---- Hate toward the opposing battlers, by their unit index ----
  // Grows the table to reach `index`: new places in between hold 0, the place itself 100.
  void fixHate(int32_t place);
  // Raises the hate toward `index`; an actor there counts the hate it drew (amounts of 1 or more).
  void add_hate(int32_t place, int32_t amount) override;
  void set_hate(int32_t place, int32_t value);
  // Forgets a place; the later places move down by one.
  void removeHate(int32_t place);
  // The hate toward `index`; 0 for a place the table does not hold.
  float hate_toward(int32_t place) const;
  // The living candidate hated most (a candidate's place in the list is its index), searched from
  // a random start so that equal hate spreads the attacks; any living candidate when the table is
  // empty; null without a table, without candidates or when none at a hated place lives.
  Game_Battler* targetWithHate(const std::vector<Game_Battler*>& candidates) const;
  // Damage stirs hate toward its user here and, shared out, in the other enemies of the unit;
  // then the damage is applied.
  void execute_damage(Game_Battler* user) override;

  // ---- Other ----
  // Becomes another enemy: a new name (dropping the suffix) unless the names agree, and the new
  // graphic; hp, mp, states, hate and modifiers stay.
  void transform(int32_t id);
  // The icon of a tag: 0 for the tags shown without an icon, 1 for a tag the game does not know.
  static int32_t getIconTag(const std::string& tag);

  int32_t enemy_id = 0;
  std::string base_name;
  std::string base_loc_name;
  // Appended to both names while `use_suffix` is set.
  std::string name_suffix;
  bool use_suffix = false;
  // Hate by opposing unit index; none until the opposing unit is known.
  std::optional<std::vector<float>> hate;
  // Place on the battle stage and the member of the database troop the enemy came from.
  int32_t x = 0;
  int32_t y = 0;
  int32_t troop_index = 0;
  // The graphic the battle stage draws; null until the troop gives one.
  std::shared_ptr<Game_EnemyCharacter> battle_character;

 private:
  int32_t scaled_max(int32_t stat) const;
  // The names of a record, without a suffix; its graphic.
  void take_names(const RPG::Enemy& record);
  void take_graphic(const RPG::Enemy& record);
  // Whether the action of `user` is one that stirs no hate.
  static bool causes_no_hate(const Game_Battler& user);
};
