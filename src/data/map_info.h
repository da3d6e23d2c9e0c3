#pragma once
// The entry of one map in the map list: its name and editor data. The map infos form an array file
// indexed by map id.
#include <cstdint>
#include <string>

#include "util/ibinarizable.h"

namespace RPG {

class MapInfo : public IBinarizable {
 public:
  MapInfo() = default;
  explicit MapInfo(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string name;
  // Kept and written back.
  int32_t info_int_a = 0;
  int32_t info_int_b = 0;
  bool info_flag = false;
  int32_t info_int_c = 0;
  int32_t info_int_d = 0;
};

}  // namespace RPG
