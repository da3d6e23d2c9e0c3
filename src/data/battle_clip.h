#pragma once
// A named sequence of animation events and other clips, played by a battler on the battle screen.
#include <optional>
#include <string>
#include <vector>

#include "util/ibinarizable.h"

namespace RPG {

class BattleClip : public IBinarizable {
 public:
  // Its name, or the class name when it has none.
  std::string ToString() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string name;
  // Each entry names a clip or an event; empty entries are skipped.
  std::vector<std::optional<std::string>> parts;
};

}  // namespace RPG
