#pragma once
// A battler that exists only during a battle: a creature called up by a summon skill, a perk or a
// chain reaction, or a copy of a battler made by a member-copy perk. It answers from a record of
// its own (never the database's), whose stats are raised by its summoner's or its unit's level.
// A summon belongs to its unit's list of summons (side 4) and leaves the battle when it dies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_battler.h"

namespace RPG {
class Enemy;
}

class Game_Summon : public Game_Battler {
 public:
  // The record id of every copy of a battler.
  static constexpr int32_t kCopyRecordId = 300;
  // The database enemy whose shown name every copy of a battler takes.
  static constexpr int32_t kCopyNameRecordId = 101;
  // The name of a copy of a party member: the text before and the digits of its class id.
  static constexpr const char* kCopyNamePrefix = "Echo of class ";
  static constexpr int kCopyNameDigits = 3;

  // A creature from a copy of `record`. With a summoner it joins the summoner's unit and adds the
  // summoner's stats to its own; without one it joins `unit` and each stat grows by twice the
  // unit's highest level. It starts with full hp and mp.
  Game_Summon(const RPG::Enemy& record, Game_Battler* summoner, Game_Unit* unit);
  // A copy of `source` for `unit`: its stats without what its states change, its level, names,
  // tags, weapon and skills. It starts with full hp and no mp.
  Game_Summon(const Game_Battler& source, Game_Unit* unit);
  ~Game_Summon() override;

  // Adds `n` to each of the record's eight stats.
  void increase_stats(int32_t n);
  // Adds the current value of each of `b`'s stats to the record's.
  void increase_stats(const Game_Battler& b);

  const RPG::Enemy& get_enemy() const { return *enemy; }
  const Game_Battler* get_summoner() const override { return summoner; }

  // The summoner's level; without a summoner the record's.
  int32_t get_level() const override;
  void set_level(int32_t) override {}
  std::string get_name() const override;
  std::string get_loc_name() const override { return loc_name; }
  std::vector<std::string> get_tags() const override;
  const RPG::Weapon* get_weapon() const override;
  std::vector<int32_t> get_element_set() const override;
  int32_t element_ranks(int32_t element) const override;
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

  // The summon's own record.
  std::unique_ptr<RPG::Enemy> enemy;
  // The battler that called the creature up; null for chain-reaction summons and copies. Not owned.
  Game_Battler* summoner = nullptr;
  // The name shown to the player.
  std::string loc_name;

 private:
  int32_t base_stat(int32_t stat) const;
  int32_t with_states(int32_t stat, int32_t modifier) const;
  int32_t modifier_for(int32_t stat, int32_t value) const;
  // The display name of a copy of `source`.
  static std::string copy_display_name(const Game_Battler& source);
  // The shown name every copy takes; `fallback` when the database lacks its record.
  static std::string copy_shown_name(const std::string& fallback);
};
