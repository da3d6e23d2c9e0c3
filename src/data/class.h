#pragma once
// A class: its name, element ranks and the skills learned by class level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/table.h"
#include "util/ibinarizable.h"

namespace RPG {

// A skill learned on reaching a class level.
class Learning : public IBinarizable {
 public:
  Learning() = default;
  explicit Learning(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t level = 1;
  int32_t skill_id = 1;
};

class Class : public IBinarizable {
 public:
  Class() = default;
  explicit Class(Common::BinaryReader& reader) { binary_read(reader); }

  // An array written as a count followed by that many records, without presence flags.
  static std::vector<std::shared_ptr<Class>> LoadArray(Common::BinaryReader& reader);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  int32_t int_a = 0;
  std::vector<int32_t> int_list_a;
  std::vector<int32_t> int_list_b;
  // Cell (element, 0, 0): an actor's rank for that element.
  Table element_ranks{1};
  Table table_b{1};
  std::vector<Learning> learnings;
  bool flag_a = false;
  std::string text_a;
};

}  // namespace RPG
