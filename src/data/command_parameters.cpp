/*
 * Converts command parameters between a stored form, a list of type codes beside one list of
 * values per type, and a single ordered list of variants. Digesting walks the codes and draws a
 * value from the list each code selects; the reverse refills codes and lists from the variants.
 * The remaining methods stream the typed lists, but not the codes, in a fixed order.
 */
#include "data/command_parameters.h"

#include <stdexcept>

#include "data/move_route.h"
#include "data/record_lists.h"
#include "util/binary_extensions.h"

namespace RPG {

void CommandParameters::DigestParameters() {
  std::vector<ParameterValue> values;
  values.reserve(param_types.size());
  for (int32_t code : param_types) {
    ParameterValue value = take(code);
    // An unknown code adds no entry, so later values move up: three codes with an unknown middle
    // one give two parameters.
    if (!std::holds_alternative<std::monostate>(value)) values.push_back(std::move(value));
  }
  parameters = std::move(values);
}

// Integers 5 and 7 around a string "a" give int_params {5, 7}, string_params {"a"} and three codes
// that keep the order. Only integers, longs and strings are accepted; any other kind throws after
// the old lists were cleared, with parameters itself unchanged.
void CommandParameters::ReverseDigest() {
  param_types.clear();
  clear_lists();
  for (const ParameterValue& value : parameters) {
    if (!store(value)) throw std::invalid_argument("a command parameter of this kind cannot be stored back");
  }
}

ParameterValue CommandParameters::take(int32_t code) {
  switch (code) {
    case kParamInt: return rotate(int_params);
    case kParamLong: return rotate(long_params);
    case kParamString: return rotate(string_params);
    case kParamBool: return rotate(bool_params);
    case kParamSE: return rotate(se_params);
    case kParamBGM: return rotate(bgm_params);
    case kParamMoveCommand: return rotate(move_command_params);
    case kParamMoveRoute: {
      std::shared_ptr<MoveRoute> route = rotate(move_route_params);
      // The route has parameters of its own, which are digested before it is handed out.
      route->DigestParameters();
      return route;
    }
    default: return std::monostate();
  }
}

void CommandParameters::clear_lists() {
  int_params.clear();
  long_params.clear();
  string_params.clear();
  bool_params.clear();
  se_params.clear();
  bgm_params.clear();
  move_command_params.clear();
  move_route_params.clear();
}

bool CommandParameters::store(const ParameterValue& value) {
  if (const auto* int_value = std::get_if<int32_t>(&value)) {
    int_params.push_back(*int_value);
  } else if (const auto* long_value = std::get_if<int64_t>(&value)) {
    long_params.push_back(*long_value);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    string_params.push_back(*text);
  } else {
    return false;
  }
  // The code is the variant index less one, so index 3 gives code 2; the order of the variant's
  // alternatives must therefore follow the kParam codes.
  param_types.push_back(static_cast<int32_t>(value.index()) - 1);
  return true;
}

void CommandParameters::write_value_lists(Common::BinaryWriter& writer) const {
  BinaryExtensions::binary_write(int_params, writer);
  BinaryExtensions::binary_write(long_params, writer);
  BinaryExtensions::binary_write(string_params, writer);
  BinaryExtensions::binary_write(bool_params, writer);
  RecordLists::Write(writer, se_params);
  RecordLists::Write(writer, bgm_params);
}

void CommandParameters::read_value_lists(Common::BinaryReader& reader) {
  int_params = BinaryExtensions::ReadArrayInt32(reader);
  long_params = BinaryExtensions::ReadArrayInt64(reader);
  string_params = BinaryExtensions::ReadArrayString(reader);
  bool_params = BinaryExtensions::ReadArrayBool(reader);
  se_params = RecordLists::Read<SE>(reader);
  bgm_params = RecordLists::Read<BGM>(reader);
}

void CommandParameters::write_move_lists(Common::BinaryWriter& writer) const {
  RecordLists::Write(writer, move_command_params);
  RecordLists::Write(writer, move_route_params);
}

// Must mirror write_move_lists, commands before routes.
void CommandParameters::read_move_lists(Common::BinaryReader& reader) {
  move_command_params = RecordLists::ReadShared<MoveCommand>(reader);
  move_route_params = RecordLists::ReadShared<MoveRoute>(reader);
}

}  // namespace RPG
