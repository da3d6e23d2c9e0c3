#pragma once
// One command of an event script: a command code, its nesting depth and its parameters (kinds 0 to
// 12, see ParamKind).
#include <cstdint>
#include <string>
#include <vector>

#include "data/command_parameters.h"
#include "util/ibinarizable.h"

namespace RPG {

class EventCommand : public CommandParameters, public IBinarizable {
 public:
  EventCommand() = default;
  explicit EventCommand(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t code = 0;  // 0 ends a list
  int32_t indent = 0;
  std::vector<BGS> bgs_params;
  std::vector<ME> me_params;
  std::vector<std::vector<std::string>> string_array_params;
  std::vector<MyColor> color_params;
  std::vector<MyTone> tone_params;

 protected:
  ParameterValue take(int32_t code) override;
  void clear_lists() override;
  bool store(const ParameterValue& value) override;
};

// Digests, or reverse-digests, every command of a list.
void DigestParameters(std::vector<EventCommand>& list);
void ReverseDigest(std::vector<EventCommand>& list);

}  // namespace RPG
