#pragma once
// A discovery record of seven integers.
#include <cstdint>
#include <string>

#include "util/ibinarizable.h"

namespace RPG {

class Secret : public IBinarizable {
 public:
  // The seven values joined with ", ".
  std::string ToString() const;

  // value_1 to value_7 in order.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t value_1 = 0;
  int32_t value_2 = 0;
  int32_t value_3 = 0;
  int32_t value_4 = 0;
  int32_t value_5 = 0;
  int32_t value_6 = 0;
  int32_t value_7 = 0;
};

}  // namespace RPG
