#pragma once
// The achievement table of one save: one entry per achievement with its points, the steps it needs
// and the steps made so far.
#include <cstdint>
#include <string>
#include <vector>

#include "util/ibinarizable.h"

struct AchievementData {
  int32_t id = 0;
  int32_t points = 0;
  int32_t target = 0;
  std::string text;
  int32_t steps = 0;

  // Listed: it has a target and a name.
  bool listed() const;
  bool completed() const { return listed() && steps == target; }
};

class Game_Achievements : public IBinarizable {
 public:
  // The game's achievements, which a fresh table starts from (filled when the game starts).
  static std::vector<AchievementData> fixed_list;

  Game_Achievements();

  const std::vector<AchievementData>& get_Values() const { return values_; }
  // Null when the table has no entry of that id.
  AchievementData* get_Item(int32_t id);
  // Nothing for an id the table lacks.
  void SetSteps(int32_t id, int32_t steps);
  int32_t get_Count() const;
  int32_t get_CompletedCount() const;

  // Entry count, the ids in table order, then each entry (id, points, target, text, steps).
  void binary_write(Common::BinaryWriter& writer) const override;
  // Each entry read replaces the entry of its listed id, or is appended.
  void binary_read(Common::BinaryReader& reader) override;

 private:
  std::vector<AchievementData> values_;
};
