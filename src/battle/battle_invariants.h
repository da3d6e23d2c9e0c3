#pragma once
// A watch over a running battle: after every carried-out timeline entry it checks that the battle
// is still well-formed, and notes every rule broken with the battle, the entry and the rule. Tests
// and the battle runner set one on the engine; the game itself runs without.
//
// The rules: every standing battler holds exactly one turn entry (none while its own turn is
// under way), a fallen one holds no entry at all (a dying one, whose death is booked, may still
// hold its own); the extra-turn flag never outlives the turn it was set in; the clock never goes
// back and moves on within a bounded number of entries; keys are distinct and ascending, and each
// entry lies under its own time and names a battler of the battle; hp and mp stay within bounds.
#include <cstdint>
#include <string>
#include <vector>

class Scene_BattleBase;

class BattleInvariants {
 public:
  // The most entries carried out at one instant before the clock counts as stalled.
  static constexpr int64_t kStillEntries = 200;
  // The most violations kept in words; all are counted.
  static constexpr size_t kKeptViolations = 20;

  // Names the next battle watched (troop, seed, perks) and starts its clock over.
  void start(std::string battle);
  // Checks the engine after an entry was carried out.
  void check(const Scene_BattleBase& battle);

  int64_t count() const { return count_; }
  const std::vector<std::string>& violations() const { return violations_; }
  // The kept violations, one a line.
  std::string report() const;

 private:
  void violated(const Scene_BattleBase& battle, const std::string& rule);

  std::string battle_;
  bool started_ = false;
  float last_time_ = 0.0f;
  int64_t still_ = 0;
  bool stall_reported_ = false;
  int64_t count_ = 0;
  std::vector<std::string> violations_;
};
