#pragma once
// A hero of the party: name, class, starting level, graphics and the parameter curves by level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/table.h"
#include "util/ibinarizable.h"

namespace RPG {

class Actor : public IBinarizable {
 public:
  // The parameter curves hold 6 parameter kinds (x) by 100 levels (y).
  static constexpr int32_t kParameterKinds = 6;
  static constexpr int32_t kLevels = 100;

  Actor();
  explicit Actor(Common::BinaryReader& reader) : Actor() { binary_read(reader); }

  // An array written as a count followed by that many records, without presence flags.
  static std::vector<std::shared_ptr<Actor>> LoadArray(Common::BinaryReader& reader);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  int32_t class_id = 1;
  int32_t initial_level = 1;
  int32_t int_a = 25;
  int32_t int_b = 35;
  std::string character_name;
  int32_t character_index = 0;
  std::string face_name;
  int32_t face_index = 0;
  // Cell (kind, level): the value of parameter `kind` at `level`.
  Table parameters;
  int32_t int_c = 0;
  int32_t int_d = 0;
  int32_t int_e = 0;
  int32_t int_f = 0;
  int32_t int_g = 0;
  bool flag_a = false;
  bool flag_b = false;
  bool flag_c = false;
  bool flag_d = false;
  bool flag_e = false;
  bool flag_f = false;
};

}  // namespace RPG
