#pragma once
// An enemy that mirrors a hero: the party's own actor in an auto-battle, or another player's
// public actor in an online battle. Its enemy record (one of the reserved database slots) holds
// the hero's level, weapon and actions; the enemy itself keeps the level-up bonuses, the four
// armours and the costume. Its stats grow like a hero's: twice the level, plus bonuses, equipment
// and states.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/game_enemy.h"

namespace RPG {
class Armor;
}

class Game_SuperEnemy : public Game_Enemy {
 public:
  static constexpr int32_t kArmorSlots = 4;

  // Member `position` of `unit` from the database enemy `enemy_id`.
  Game_SuperEnemy(int32_t position, int32_t record_id, Game_Unit* unit);

  bool get_is_player_record() const override { return true; }
  int32_t get_base_maxhp() const override;
  int32_t get_base_maxmp() const override;
  int32_t get_mig() const override { return stat(kMig); }
  void set_mig(int32_t value) override { mig_plus = plus_for(kMig, value); }
  int32_t get_luk() const override { return stat(kLuk); }
  void set_luk(int32_t value) override { luk_plus = plus_for(kLuk, value); }
  int32_t get_cha() const override { return stat(kCha); }
  void set_cha(int32_t value) override { cha_plus = plus_for(kCha, value); }
  int32_t get_ski() const override { return stat(kSki); }
  void set_ski(int32_t value) override { ski_plus = plus_for(kSki, value); }
  int32_t get_hea() const override { return stat(kHea); }
  void set_hea(int32_t value) override { hea_plus = plus_for(kHea, value); }
  int32_t get_cons() const override { return stat(kCons); }
  void set_cons(int32_t value) override { cons_plus = plus_for(kCons, value); }
  int32_t get_rfx() const override { return stat(kRfx); }
  void set_rfx(int32_t value) override { rfx_plus = plus_for(kRfx, value); }
  int32_t get_agi() const override { return stat(kAgi); }
  void set_agi(int32_t value) override { agi_plus = plus_for(kAgi, value); }

  // Equipment, bonuses and states.
  int32_t param_change(int32_t stat) const;
  // What the record's weapon and the four armours add to a stat.
  int32_t param_change_equip(int32_t stat) const;
  // The armours the ids name (ids below 1 and unknown ids left out).
  std::vector<const RPG::Armor*> get_armors() const;
  // The weapon's elements: none when unarmed.
  const std::vector<int32_t>& get_element_set() const override;
  const std::vector<int32_t>& get_plus_state_set() const override;
  // How often the armours list the state.
  int32_t state_resist(int32_t id) const override;
  // The unit must hold the skill's resource too.
  bool skill_can_use(const RPG::Skill* skill) const override;

  // Level-up bonuses by stat, taken from the hero it mirrors.
  std::array<int32_t, kStatCount> stat_bonus{};
  std::array<int32_t, kArmorSlots> armor_ids{};
  int32_t costume_id = 0;
  // Where the battle stage puts the member's portrait and graphic.
  int32_t portrait_slot = 0;
  int32_t graphic_slot = 0;

 private:
  int32_t stat(int32_t n) const;
  int32_t plus_for(int32_t n, int32_t value) const;
  int32_t& plus_of(int32_t n);
  int32_t plus_of(int32_t n) const;
  static int32_t curve(int32_t value);
};
