#pragma once
// Runs one list of event commands with a program counter. The map has one (the main interpreter,
// which picks the next foreground event by itself); each parallel event page and parallel common
// event has its own; a called common event runs in a child one level deeper.
//
// Command handlers. Every event command code is handed to a free function
//   bool command_NNN(Game_Interpreter&, const InterpreterCommands::Params&)
// declared in map/game_interpreter_commands.h and defined in the source file of its family
// (game_interpreter_messages.cpp for messages and choices, game_interpreter_map.cpp for the map
// and characters, game_interpreter_screen.cpp for waits and screen effects, _pictures.cpp and
// _audio.cpp, game_interpreter_scenes.cpp for scene requests and battle results,
// game_interpreter_enemies.cpp for enemies and the battle in progress,
// game_interpreter_services.cpp for web addresses and callbacks; a new family gets a new
// game_interpreter_<family>.cpp). To add
// a handler: declare it in that header under its family, define it in the family's file, and add
// its one line {code, command_NNN} to the table in game_interpreter_dispatch.cpp. Nothing else
// changes. A handler returns true when its command is done (the next one runs in the same update)
// and false to stop until the next update; a code without a handler does nothing and returns true.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/ordered_map.h"

namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

namespace RPG {
class EventCommand;
}

class Game_Actor;
class Game_Battler;
class Game_Character;
class Game_Event;
class Game_Screen;
class Sprite;
namespace RPG {
class Particle_Data;
class Particle_Generator_Data;
class Skill;
}  // namespace RPG

class Game_Interpreter {
 public:
  using CommandList = std::vector<RPG::EventCommand>;

  // Common-event calls nest at most this deep.
  static constexpr int32_t kMaxDepth = 100;

  // A command whose parameters do not fit its layout. The command ends; play goes on.
  class ContentError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  Game_Interpreter() : Game_Interpreter(0, false) {}
  explicit Game_Interpreter(int32_t depth, bool main = false);
  // The saved record: depth, main flag, indent and branch results; nothing else runs yet.
  explicit Game_Interpreter(Common::BinaryReader& reader);
  ~Game_Interpreter();
  // Message callbacks hold a handle to this object, so it stays where it was made.
  Game_Interpreter(const Game_Interpreter&) = delete;
  Game_Interpreter& operator=(const Game_Interpreter&) = delete;

  // A depth above kMaxDepth is refused with std::length_error.
  void initialize(int32_t depth, bool main);
  void clear();
  // Starts `list` from its first command on behalf of event `event_id` (0 for common events).
  void setup(std::shared_ptr<const CommandList> list, int32_t event_id = 0);
  // A list owned elsewhere (the database's common events), which outlives the interpreter.
  static std::shared_ptr<const CommandList> borrowed_list(const CommandList& list);
  // The main interpreter drops a menu call made in the frame an event starts.
  void cancel_menu_call();
  bool running() const { return list != nullptr; }

  // Runs commands until one has to wait.
  void update();
  // The main interpreter's choice of the next foreground list: a reserved common event, else the
  // first started map event, else the first autorun common event whose switch is on.
  void setup_starting_event();

  // --- Dispatch and blocks ---
  bool execute_command();
  void command_end();
  // Moves `index` to the last command of the block opened at `indent`; always true.
  bool command_skip();

  // --- Helpers shared by the handlers ---
  // 0 this event, -1 the player, another id that map event; null when there is none.
  Game_Character* get_character(int32_t param) const;
  // The operand (a constant, or game variable `operand` when `operand_type` is not 0), negated
  // for operation 1.
  static int32_t operate_value(int32_t operation, int32_t operand_type, int32_t operand);
  // The screen that screen, picture and weather commands act on.
  static Game_Screen& get_screen();
  // Who a command's actor or battler parameter names; the lists are taken when called.
  // 0: every party member that is an actor, in party order; else the actor of that database id.
  static std::vector<Game_Actor*> iterate_actor_id(int32_t param);
  // -1: every party member that is an actor; else the member at that place when it is an actor.
  static std::vector<Game_Actor*> iterate_actor_index(int32_t param);
  // As iterate_actor_index over the troop's enemies (its summons are never named).
  static std::vector<Game_Battler*> iterate_enemy_index(int32_t param);
  // Nothing outside battle; kind 0 names enemies, any other kind actors.
  static std::vector<Game_Battler*> iterate_battler(int32_t kind, int32_t param);
  // Waits until the message shown by this interpreter has been closed.
  void set_message_waiting();
  // A handle that empties when this interpreter is destroyed; callbacks of the message window
  // hold it instead of the interpreter.
  std::weak_ptr<Game_Interpreter*> handle() const { return self_; }
  // Reports a content error with the interpreter's map and event; play goes on.
  void report(const std::string& message) const;

  // --- Script lines (event command 355; words in map/script_keywords.h) ---
  // Runs every marked line of a block in order, in this frame. A line with a content error is
  // reported with this event and its line; the lines after it do not run.
  bool eval(const std::string& block);
  // Runs one command text (marker and leading blanks already gone).
  void ParseScriptLine(const std::string& text);
  // Every integer of the text, in order.
  static std::vector<int32_t> parse_int_params(const std::string& text);
  // The text conditions of the conditional branch; c_eval handles the leading negation.
  bool c_eval(const std::string& condition);
  bool c_eval2(const std::string& condition);

  // --- Script services ---
  void random_item_all(bool reset, const std::string& text);
  void give_random_item();
  void ParseSkillShop(const std::vector<std::string>& lines);
  // A copy of the first skill of that name, or a placeholder skill when none has it.
  static RPG::Skill SkillByName(const std::string& name);
  static void ParseAutolight(const std::string& text);
  void Start_Quest(const std::string& line);
  void Add_Quest(const std::string& line);
  void End_Quest(const std::string& line);
  void Clear_Quest(const std::string& line);
  std::vector<std::shared_ptr<Game_Event>> find_events_by_string(const std::string& text) const;
  std::vector<Sprite*> find_sprite_events_by_string(const std::string& text) const;
  static const RPG::Particle_Data& find_particle_by_string(const std::string& text);
  static const RPG::Particle_Generator_Data& find_particle_gen_by_name(const std::string& text);
  void send_message(const std::string& line);

  void binary_write(Common::BinaryWriter& writer) const;

  // Parameterless actions that command 802 runs by index; empty unless the program registers some.
  static std::vector<std::function<void()>> custom_callbacks;

  // Outcome of the last branch, choice or battle opened at each indent.
  Common::OrderedMap<int32_t, int32_t> branch_results;
  std::shared_ptr<const CommandList> list;
  std::shared_ptr<Game_Character> route_wait_character;
  std::unique_ptr<Game_Interpreter> child;
  int32_t depth = 0;
  bool main = false;
  int32_t indent = 0;
  int32_t map_id = 0;
  int32_t starting_event_id = 0;
  int32_t event_id = 0;
  int32_t index = 0;
  bool message_waiting = false;
  int32_t wait_frames = 0;

 private:
  // The troop's forcing battler has not yet taken its forced action in the running battle.
  static bool forced_action_pending();

  std::shared_ptr<Game_Interpreter*> self_ = std::make_shared<Game_Interpreter*>(this);
};
