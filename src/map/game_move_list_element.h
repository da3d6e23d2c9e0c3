#pragma once
// One step of the party leader that the followers repeat: a keypad direction for a straight (2, 4,
// 6, 8) or diagonal (1, 3, 7, 9) step, or 5 for a jump. A straight step keeps its turn flag, a jump
// its offsets; a diagonal step has no parameter.
#include <cstdint>
#include <variant>
#include <vector>

#include "util/ibinarizable.h"

class Game_MoveListElement : public IBinarizable {
 public:
  static constexpr int32_t kJump = 5;

  using Parameter = std::variant<std::monostate, bool, std::vector<int32_t>>;

  Game_MoveListElement() = default;
  Game_MoveListElement(int32_t code_, Parameter parameter_) : parameter(std::move(parameter_)), code(code_) {}

  // A parameter of the wrong kind for the code (an int array for a jump, a flag for a straight
  // step) is a std::bad_variant_access.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  Parameter parameter;
  int32_t code = 0;
};
