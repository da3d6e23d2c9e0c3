#pragma once
// The parameters shared by event commands and move commands. In the file they are typed lists, one
// per kind, plus `param_types`, the kind code of every parameter in order; the interpreter reads
// them as `parameters`, one ordered array of values. The digest step builds the array from the
// typed lists; the reverse digest rebuilds the typed lists from the array before writing.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/audio_file.h"
#include "data/my_color.h"
#include "data/my_tone.h"
#include "util/io_errors.h"

namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

namespace RPG {

class MoveCommand;
class MoveRoute;

// Kind codes of a parameter.
enum ParamKind : int32_t {
  kParamInt = 0,
  kParamLong = 1,
  kParamString = 2,
  kParamBool = 3,
  kParamSE = 4,
  kParamBGM = 5,
  kParamMoveCommand = 6,
  kParamMoveRoute = 7,
  kParamStringArray = 8,
  kParamME = 9,
  kParamBGS = 10,
  kParamColor = 11,
  kParamTone = 12,
};

// One parameter value; the alternative after std::monostate (an absent value) is the kind code.
// Move commands and routes are shared with the typed list they came from.
using ParameterValue =
    std::variant<std::monostate, int32_t, int64_t, std::string, bool, SE, BGM, std::shared_ptr<MoveCommand>,
                 std::shared_ptr<MoveRoute>, std::vector<std::string>, ME, BGS, MyColor, MyTone>;

// Takes the first item of a list, moves it to the end and returns it. Used by the digest, so that
// a list holding exactly as many items as codes of its kind is back in order afterwards.
template <class T>
T rotate(std::vector<T>& list) {
  if (list.empty()) throw Common::FormatError("command parameter list is empty");
  T first = list.front();
  list.erase(list.begin());
  list.push_back(first);
  return first;
}

class CommandParameters {
 public:
  virtual ~CommandParameters() = default;

  // Builds `parameters` from the typed lists in the order of `param_types`; a code outside the
  // command's table adds nothing. A kind whose list is empty is a Common::FormatError.
  void DigestParameters();
  // Rebuilds `param_types` and the typed lists from `parameters`. Only integers, 64-bit integers,
  // texts (and text arrays for event commands) can be stored back; any other value stops with a
  // std::invalid_argument, leaving the lists partly rebuilt.
  void ReverseDigest();

  std::vector<int32_t> int_params;
  std::vector<int64_t> long_params;
  std::vector<std::string> string_params;
  std::vector<bool> bool_params;
  std::vector<SE> se_params;
  std::vector<BGM> bgm_params;
  std::vector<std::shared_ptr<MoveCommand>> move_command_params;
  std::vector<std::shared_ptr<MoveRoute>> move_route_params;
  std::vector<int32_t> param_types;

  // Not stored: built by DigestParameters.
  std::vector<ParameterValue> parameters;

 protected:
  CommandParameters() = default;
  CommandParameters(const CommandParameters&) = default;
  CommandParameters& operator=(const CommandParameters&) = default;

  // The value of kind `code` taken from its typed list; std::monostate for a code outside the
  // table. A move route is digested before it is taken.
  virtual ParameterValue take(int32_t code);
  // Empties the typed lists.
  virtual void clear_lists();
  // The file form of the lists both command kinds store: the integer, 64-bit, text, boolean,
  // sound-effect and music lists, then (apart, since event commands put other lists between) the
  // move-command and move-route lists.
  void write_value_lists(Common::BinaryWriter& writer) const;
  void read_value_lists(Common::BinaryReader& reader);
  void write_move_lists(Common::BinaryWriter& writer) const;
  void read_move_lists(Common::BinaryReader& reader);
  // Appends a value to its typed list and its code to `param_types`; false for a kind that cannot
  // be stored back.
  virtual bool store(const ParameterValue& value);
};

}  // namespace RPG
