#pragma once
// A rectangle of a map with an encounter list of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/ibinarizable.h"

namespace RPG {

class Area : public IBinarizable {
 public:
  // In tiles.
  struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  Area() = default;
  explicit Area(Common::BinaryReader& reader) { binary_read(reader); }

  // An array written as a count followed by the records without presence flags.
  static std::vector<std::shared_ptr<Area>> LoadArray(Common::BinaryReader& reader);

  // Whether tile (px, py) of map `current_map_id` lies in the area.
  bool contains(int32_t current_map_id, int32_t px, int32_t py) const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  // Its text before the first underscore is the area's group number.
  std::string name;
  int32_t map_id = 0;
  Rect rect;
  // Troop ids added to the encounter pool while the player is inside.
  std::vector<int32_t> encounter_list;
  int32_t int_a = 0;
  // Replaced after loading by the number at the start of `name`.
  int32_t group = 1;
};

}  // namespace RPG
