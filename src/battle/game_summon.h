#pragma once
// A battler that exists only during a battle: a creature called up by a summon skill, a perk or a
// chain reaction, or a copy of a battler made by a member-copy perk. It answers from a record of
// its own (never the database's), whose stats are raised by its summoner's or its unit's level.
// A summon belongs to its unit's list of summons (side 4) and leaves the battle when it dies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_record_battler.h"

namespace RPG {
class Enemy;
}

class Game_Summon : public Game_RecordBattler {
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

  const RPG::Enemy& get_enemy() const override { return *enemy; }
  const Game_Battler* get_summoner() const override { return summoner; }
  Game_Summon* as_summon() override { return this; }

  // The summoner's level; without a summoner the record's.
  int32_t get_level() const override;
  void set_level(int32_t) override {}
  std::string get_name() const override;
  std::string get_loc_name() const override { return loc_name; }
  void perform_collapse() override;


  // The summon's own record.
  std::unique_ptr<RPG::Enemy> enemy;
  // The battler that called the creature up; null for chain-reaction summons and copies. Not owned.
  Game_Battler* summoner = nullptr;
  // The name shown to the player.
  std::string loc_name;

 private:
  // The display name of a copy of `source`.
  static std::string copy_display_name(const Game_Battler& source);
  // The shown name every copy takes; `fallback` when the database lacks its record.
  static std::string copy_shown_name(const std::string& fallback);
};
