#pragma once
// A battler built from an enemy record of the database: its stats, level, tags, weapon,
// resistances and names come from the record, and its max hp and mp grow with the game's
// difficulty. Enemies live for one battle and are not saved.
//
// Built as far as the battle engine needs it; the hate table, transformations, drops and the
// enemy's own damage reactions come with the enemy rules.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/game_battler.h"

namespace RPG {
class Enemy;
}

class Game_Enemy : public Game_Battler {
 public:
  // A member of `unit` at a unit index: side 1 when the unit is the troop (`troop_side`), else a
  // battler of its own unit (side 4).
  Game_Enemy(int32_t unit_index, int32_t id, Game_Unit* unit, bool troop_side);

  // Stats, hp and mp from the record, full hp and mp (no mp when the record says so).
  void initialize(int32_t unit_index, int32_t id);

  const RPG::Enemy& get_enemy() const;
  int32_t get_enemy_id() const { return enemy_id; }

  int32_t get_level() const override;
  void set_level(int32_t) override {}
  bool get_hiddenHp() const override;
  std::string get_name() const override { return base_name; }
  std::string get_loc_name() const override { return base_loc_name; }
  std::vector<std::string> get_tags() const override;
  const RPG::Weapon* get_weapon() const override;
  std::vector<int32_t> get_element_set() const override;
  int32_t element_ranks(int32_t element) const override;
  int32_t state_resist(int32_t id) const override;
  std::vector<const RPG::Skill*> get_skills() const override;
  std::vector<RPG::Enemy_Action> get_all_actions() const override;
  void perform_collapse() override;

  int32_t get_base_mig() const override { return base_stat(kMig); }
  int32_t get_base_luk() const override { return base_stat(kLuk); }
  int32_t get_base_cha() const override { return base_stat(kCha); }
  int32_t get_base_ski() const override { return base_stat(kSki); }
  int32_t get_base_hea() const override { return base_stat(kHea); }
  int32_t get_base_cons() const override { return base_stat(kCons); }
  int32_t get_base_rfx() const override { return base_stat(kRfx); }
  int32_t get_base_agi() const override { return base_stat(kAgi); }
  // Base plus modifier plus the states' change; the setters keep the states' change out of the
  // modifier.
  int32_t get_mig() const override { return with_states(kMig, mig_plus); }
  void set_mig(int32_t value) override { mig_plus = modifier_for(kMig, value); }
  int32_t get_luk() const override { return with_states(kLuk, luk_plus); }
  void set_luk(int32_t value) override { luk_plus = modifier_for(kLuk, value); }
  int32_t get_cha() const override { return with_states(kCha, cha_plus); }
  void set_cha(int32_t value) override { cha_plus = modifier_for(kCha, value); }
  int32_t get_ski() const override { return with_states(kSki, ski_plus); }
  void set_ski(int32_t value) override { ski_plus = modifier_for(kSki, value); }
  int32_t get_hea() const override { return with_states(kHea, hea_plus); }
  void set_hea(int32_t value) override { hea_plus = modifier_for(kHea, value); }
  int32_t get_cons() const override { return with_states(kCons, cons_plus); }
  void set_cons(int32_t value) override { cons_plus = modifier_for(kCons, value); }
  int32_t get_rfx() const override { return with_states(kRfx, rfx_plus); }
  void set_rfx(int32_t value) override { rfx_plus = modifier_for(kRfx, value); }
  int32_t get_agi() const override { return with_states(kAgi, agi_plus); }
  void set_agi(int32_t value) override { agi_plus = modifier_for(kAgi, value); }
  // The record's hea (cha for mp) on the curve, times 5, grown by a quarter per difficulty step.
  int32_t get_base_maxhp() const override;
  int32_t get_base_maxmp() const override;

  int32_t enemy_id = 0;
  std::string base_name;
  std::string base_loc_name;

 private:
  int32_t base_stat(int32_t stat) const;
  int32_t with_states(int32_t stat, int32_t modifier) const;
  int32_t modifier_for(int32_t stat, int32_t value) const;
  int32_t scaled_max(int32_t stat) const;
};
