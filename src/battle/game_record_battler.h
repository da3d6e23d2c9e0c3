#pragma once
// A battler that answers from an enemy record: its stats, tags, weapon and element set, element
// ranks, skills and action entries. The enemies of a troop read the database's record; summons
// read a record of their own.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/game_battler.h"

namespace RPG {
class Enemy;
}

class Game_RecordBattler : public Game_Battler {
 public:
  // The element rank of an element the record does not list.
  static constexpr int32_t kNeutralRank = 3;

  // The record the battler answers from.
  virtual const RPG::Enemy& get_enemy() const = 0;

  std::vector<std::string> get_tags() const override;
  bool has_tag(std::string_view tag) const override;
  // The weapon of the record's weapon id; null for an id below 1 or without a weapon record.
  const RPG::Weapon* get_weapon() const override;
  // The weapon's elements (possibly none); the single element 1 without a weapon.
  const std::vector<int32_t>& get_element_set() const override;
  int32_t element_ranks(int32_t element) const override;
  // The skills of the record's skill actions, in action order, repeats kept.
  std::vector<const RPG::Skill*> get_skills() const override;
  void collect_skills(std::vector<const RPG::Skill*>& out) const override;
  void collect_passive_skills(std::vector<const RPG::Skill*>& out) const override;
  const std::vector<const RPG::Skill*>& passive_skills(KeptPassiveSkills& kept) const override;
  std::vector<RPG::Enemy_Action> get_all_actions() const override;
  const std::vector<RPG::Enemy_Action>* kept_actions() const override;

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

 protected:
  // The record's base value of a stat (Stat order).
  int32_t base_stat(int32_t stat) const;

 private:
  int32_t with_states(int32_t stat, int32_t modifier) const;
  int32_t modifier_for(int32_t stat, int32_t value) const;
};
