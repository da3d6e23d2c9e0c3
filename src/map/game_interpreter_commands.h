#pragma once
// The event command handlers of Game_Interpreter, by family (see the note in game_interpreter.h),
// and the readers of their parameters. Included by the handler files and the dispatch table only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/command_parameters.h"

class Game_Actor;
class Game_Battler;
class Game_Interpreter;
namespace RPG {
class BaseItem;
}

namespace InterpreterCommands {

using Params = std::vector<RPG::ParameterValue>;
using Handler = bool (*)(Game_Interpreter&, const Params&);

// The handler of `code`; null for a code that has none.
Handler handler_for(int32_t code);

// Parameter readers: a parameter that is absent or of another kind throws
// Game_Interpreter::ContentError, which ends the command.
int32_t int_param(const Params& params, size_t index);
const std::string& string_param(const Params& params, size_t index);
// A text that may be left out (absent or empty value): empty then.
std::string optional_string_param(const Params& params, size_t index);
const std::vector<std::string>& strings_param(const Params& params, size_t index);
bool bool_param(const Params& params, size_t index);
const RPG::MyTone& tone_param(const Params& params, size_t index);
const RPG::MyColor& color_param(const Params& params, size_t index);
const std::shared_ptr<RPG::MoveRoute>& route_param(const Params& params, size_t index);
// Music, ambience, a jingle or a sound effect: whichever of the four the value is.
const RPG::AudioFile& audio_param(const Params& params, size_t index);
// Music, ambience, a jingle or a sound effect (RPG::BGM, BGS, ME or SE), of exactly that kind.
template <class Sound>
const Sound& sound_param(const Params& params, size_t index);

// --- Messages, choices and number input (game_interpreter_messages.cpp) ---
bool command_101(Game_Interpreter& interpreter, const Params& params);
bool command_102(Game_Interpreter& interpreter, const Params& params);
bool command_103(Game_Interpreter& interpreter, const Params& params);
bool command_402(Game_Interpreter& interpreter, const Params& params);
bool command_403(Game_Interpreter& interpreter, const Params& params);

// --- Conditional branch and flow control (game_interpreter_flow*.cpp) ---
bool command_111(Game_Interpreter& interpreter, const Params& params);
bool command_112(Game_Interpreter& interpreter, const Params& params);
bool command_113(Game_Interpreter& interpreter, const Params& params);
bool command_115(Game_Interpreter& interpreter, const Params& params);
bool command_117(Game_Interpreter& interpreter, const Params& params);
bool command_118(Game_Interpreter& interpreter, const Params& params);
bool command_119(Game_Interpreter& interpreter, const Params& params);
bool command_411(Game_Interpreter& interpreter, const Params& params);
bool command_413(Game_Interpreter& interpreter, const Params& params);

// --- Game data (game_interpreter_data*.cpp) ---
bool command_121(Game_Interpreter& interpreter, const Params& params);
bool command_122(Game_Interpreter& interpreter, const Params& params);
bool command_123(Game_Interpreter& interpreter, const Params& params);
bool command_124(Game_Interpreter& interpreter, const Params& params);
bool command_125(Game_Interpreter& interpreter, const Params& params);
bool command_126(Game_Interpreter& interpreter, const Params& params);
bool command_127(Game_Interpreter& interpreter, const Params& params);
bool command_128(Game_Interpreter& interpreter, const Params& params);
bool command_129(Game_Interpreter& interpreter, const Params& params);
bool command_132(Game_Interpreter& interpreter, const Params& params);
bool command_133(Game_Interpreter& interpreter, const Params& params);
bool command_134(Game_Interpreter& interpreter, const Params& params);
bool command_135(Game_Interpreter& interpreter, const Params& params);
bool command_136(Game_Interpreter& interpreter, const Params& params);

// What branch and data parameters name (game_interpreter_data_lookups.cpp). An id outside its
// table is a content error.
enum RecordKind : int32_t { kItemRecord = 1, kWeaponRecord = 2, kArmorRecord = 3, kSkillRecord = 4 };
const RPG::BaseItem& item_record(RecordKind kind, int32_t id);
// The actor of a database id; null for an id the database has no actor for.
Game_Actor* actor_in_slot(int32_t id);
// The troop's member at a position; null when there is none (or a summon stands there).
Game_Battler* troop_member(int32_t position);
// The first character of a text parameter: a self-switch letter.
char16_t letter_param(const Params& params, size_t index);
int32_t frame_rate();
// The event timer in whole seconds.
int32_t timer_seconds();
void request_map_refresh();

// --- Map and characters (game_interpreter_map.cpp) ---
bool command_201(Game_Interpreter& interpreter, const Params& params);
bool command_202(Game_Interpreter& interpreter, const Params& params);
bool command_203(Game_Interpreter& interpreter, const Params& params);
bool command_204(Game_Interpreter& interpreter, const Params& params);
bool command_205(Game_Interpreter& interpreter, const Params& params);
bool command_206(Game_Interpreter& interpreter, const Params& params);
bool command_211(Game_Interpreter& interpreter, const Params& params);
bool command_212(Game_Interpreter& interpreter, const Params& params);
bool command_213(Game_Interpreter& interpreter, const Params& params);
bool command_214(Game_Interpreter& interpreter, const Params& params);

// --- Waits and screen effects (game_interpreter_screen.cpp) ---
bool command_221(Game_Interpreter& interpreter, const Params& params);
bool command_222(Game_Interpreter& interpreter, const Params& params);
bool command_223(Game_Interpreter& interpreter, const Params& params);
bool command_224(Game_Interpreter& interpreter, const Params& params);
bool command_225(Game_Interpreter& interpreter, const Params& params);
bool command_230(Game_Interpreter& interpreter, const Params& params);
bool command_236(Game_Interpreter& interpreter, const Params& params);

// --- Pictures (game_interpreter_pictures.cpp) ---
bool command_231(Game_Interpreter& interpreter, const Params& params);
bool command_232(Game_Interpreter& interpreter, const Params& params);
bool command_233(Game_Interpreter& interpreter, const Params& params);
bool command_234(Game_Interpreter& interpreter, const Params& params);
bool command_235(Game_Interpreter& interpreter, const Params& params);

// --- Audio (game_interpreter_audio.cpp) ---
bool command_241(Game_Interpreter& interpreter, const Params& params);
bool command_242(Game_Interpreter& interpreter, const Params& params);
bool command_245(Game_Interpreter& interpreter, const Params& params);
bool command_246(Game_Interpreter& interpreter, const Params& params);
bool command_249(Game_Interpreter& interpreter, const Params& params);
bool command_250(Game_Interpreter& interpreter, const Params& params);
bool command_251(Game_Interpreter& interpreter, const Params& params);

// --- Actors and vehicles (game_interpreter_actors.cpp) ---
bool command_311(Game_Interpreter& interpreter, const Params& params);
bool command_312(Game_Interpreter& interpreter, const Params& params);
bool command_313(Game_Interpreter& interpreter, const Params& params);
bool command_314(Game_Interpreter& interpreter, const Params& params);
bool command_315(Game_Interpreter& interpreter, const Params& params);
bool command_316(Game_Interpreter& interpreter, const Params& params);
bool command_317(Game_Interpreter& interpreter, const Params& params);
bool command_318(Game_Interpreter& interpreter, const Params& params);
bool command_319(Game_Interpreter& interpreter, const Params& params);
bool command_320(Game_Interpreter& interpreter, const Params& params);
bool command_321(Game_Interpreter& interpreter, const Params& params);
bool command_322(Game_Interpreter& interpreter, const Params& params);
bool command_323(Game_Interpreter& interpreter, const Params& params);

// --- Enemies and the battle in progress (game_interpreter_enemies.cpp) ---
bool command_331(Game_Interpreter& interpreter, const Params& params);
bool command_332(Game_Interpreter& interpreter, const Params& params);
bool command_333(Game_Interpreter& interpreter, const Params& params);
bool command_334(Game_Interpreter& interpreter, const Params& params);
bool command_335(Game_Interpreter& interpreter, const Params& params);
bool command_336(Game_Interpreter& interpreter, const Params& params);
bool command_337(Game_Interpreter& interpreter, const Params& params);
bool command_339(Game_Interpreter& interpreter, const Params& params);
bool command_340(Game_Interpreter& interpreter, const Params& params);

// --- Scene requests and battle results (game_interpreter_scenes.cpp) ---
bool command_301(Game_Interpreter& interpreter, const Params& params);
bool command_302(Game_Interpreter& interpreter, const Params& params);
bool command_303(Game_Interpreter& interpreter, const Params& params);
bool command_351(Game_Interpreter& interpreter, const Params& params);
bool command_352(Game_Interpreter& interpreter, const Params& params);
bool command_353(Game_Interpreter& interpreter, const Params& params);
bool command_354(Game_Interpreter& interpreter, const Params& params);
bool command_601(Game_Interpreter& interpreter, const Params& params);
bool command_602(Game_Interpreter& interpreter, const Params& params);
bool command_603(Game_Interpreter& interpreter, const Params& params);

// --- Script lines (game_interpreter_script*.cpp) ---
bool command_355(Game_Interpreter& interpreter, const Params& params);

// --- Web addresses and program callbacks (game_interpreter_services.cpp) ---
bool command_801(Game_Interpreter& interpreter, const Params& params);
bool command_802(Game_Interpreter& interpreter, const Params& params);

}  // namespace InterpreterCommands
