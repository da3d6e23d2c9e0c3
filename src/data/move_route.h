#pragma once
// Movement scripts: a move route is a list of move commands, each a move code with parameters.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/command_parameters.h"
#include "util/ibinarizable.h"

namespace RPG {

// A move code with its parameters (kinds 0 to 7 only).
class MoveCommand : public CommandParameters, public IBinarizable {
 public:
  MoveCommand() = default;
  explicit MoveCommand(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t code = 0;  // 0 ends a route
};

class MoveRoute : public IBinarizable {
 public:
  // A repeating route of one empty move command.
  MoveRoute();
  explicit MoveRoute(Common::BinaryReader& reader) { binary_read(reader); }

  // Digests, or reverse-digests, every move command of the list.
  void DigestParameters();
  void ReverseDigest();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  bool repeat = true;      // at the end of the list the route starts again
  bool skippable = false;  // a move that cannot be made is skipped instead of retried
  bool wait = false;       // the interpreter that set the route waits until it is finished
  std::vector<MoveCommand> list;
};

}  // namespace RPG
