// Readers of event command parameters for the handlers.
#include <variant>

#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

namespace {

// All the typed readers below go through this check. An index past the end and a value of another
// type both leave the pointer null and end in the same ContentError, so a caller need not test the
// list's size first. The type must match exactly: a flag is not accepted where a number is asked
// for. The result refers into params and must not outlive it.
template <class T>
const T& param(const Params& params, size_t index, const char* kind) {
  const T* value = index < params.size() ? std::get_if<T>(&params[index]) : nullptr;
  if (!value) throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " is not " + kind);
  return *value;
}

}  // namespace

int32_t int_param(const Params& params, size_t index) { return param<int32_t>(params, index, "a number"); }

const std::string& string_param(const Params& params, size_t index) {
  return param<std::string>(params, index, "a text");
}

std::string optional_string_param(const Params& params, size_t index) {
  // A parameter that is absent or holds no value reads as empty text; a number or a flag in its
  // place still throws through string_param.
  if (index >= params.size() || std::holds_alternative<std::monostate>(params[index])) return {};
  return string_param(params, index);
}

const std::vector<std::string>& strings_param(const Params& params, size_t index) {
  return param<std::vector<std::string>>(params, index, "a list of texts");
}

bool bool_param(const Params& params, size_t index) { return param<bool>(params, index, "a flag"); }

const RPG::MyTone& tone_param(const Params& params, size_t index) {
  return param<RPG::MyTone>(params, index, "a tone");
}

const RPG::MyColor& color_param(const Params& params, size_t index) {
  return param<RPG::MyColor>(params, index, "a colour");
}

const std::shared_ptr<RPG::MoveRoute>& route_param(const Params& params, size_t index) {
  const auto& route = param<std::shared_ptr<RPG::MoveRoute>>(params, index, "a move route");
  // The type check passes a pointer that holds nothing, so it is tested here and callers can
  // follow the route without a test of their own.
  if (!route) throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " is an empty move route");
  return route;
}

const RPG::AudioFile& audio_param(const Params& params, size_t index) {
  // The index is tested before the list is touched, and a null pointer then falls through to the
  // same error as a value that is no sound.
  const RPG::ParameterValue* value = index < params.size() ? &params[index] : nullptr;
  if (value) {
    if (const auto* bgm = std::get_if<RPG::BGM>(value)) return *bgm;
    if (const auto* bgs = std::get_if<RPG::BGS>(value)) return *bgs;
    if (const auto* me = std::get_if<RPG::ME>(value)) return *me;
    if (const auto* se = std::get_if<RPG::SE>(value)) return *se;
  }
  throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " is not a sound");
}

template <class Sound>
const Sound& sound_param(const Params& params, size_t index) {
  return param<Sound>(params, index, "a sound of the command's kind");
}
// The template's body is visible only in this source file, so other files can link only to the
// kinds instantiated here; another kind needs its own line.
template const RPG::BGM& sound_param<RPG::BGM>(const Params&, size_t);
template const RPG::BGS& sound_param<RPG::BGS>(const Params&, size_t);
template const RPG::ME& sound_param<RPG::ME>(const Params&, size_t);
template const RPG::SE& sound_param<RPG::SE>(const Params&, size_t);

}  // namespace InterpreterCommands
