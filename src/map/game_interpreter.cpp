/*
 * Steps through a command list and decides, update by update, whether it may go on. setup() clears
 * earlier waits and results and sets the list; update() first works through the waits in a fixed
 * order (child, message, route, frames, forced action, scene request) and then runs commands until
 * one returns false. The main interpreter, once out of a list, fetches the next with
 * setup_starting_event(), while the others stay idle until setup() is called again. command_end()
 * drops the list, which is what running() tests.
 */
#include "map/game_interpreter.h"

#include "app/globals.h"
#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "data/common_event.h"
#include "data/event_command.h"
#include "data/insights_pool.h"
#include "map/game_character.h"
#include "map/game_common_event.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

std::vector<std::function<void()>> Game_Interpreter::custom_callbacks;

Game_Interpreter::Game_Interpreter(int32_t depth_, bool main_) { initialize(depth_, main_); }

Game_Interpreter::Game_Interpreter(Common::BinaryReader& reader) {
  depth = reader.ReadInt32();
  main = reader.ReadBoolean();
  indent = reader.ReadInt32();
  branch_results = BinaryExtensions::ReadDictionaryInt32Int32<Common::OrderedMap<int32_t, int32_t>>(reader);
}

Game_Interpreter::~Game_Interpreter() = default;

void Game_Interpreter::initialize(int32_t new_depth, bool new_main) {
  if (new_depth > kMaxDepth) throw std::length_error("common events are called too deep");
  depth = new_depth;
  main = new_main;
  clear();
}

void Game_Interpreter::clear() {
  map_id = starting_event_id = event_id = 0;
  list.reset();
  index = 0;
  message_waiting = false;
  route_wait_character.reset();
  wait_frames = 0;
  child.reset();
  branch_results.clear();
}

void Game_Interpreter::setup(std::shared_ptr<const CommandList> new_list, int32_t new_event_id) {
  clear();
  map_id = Globals::game_map ? Globals::game_map->map_id : 0;
  starting_event_id = event_id = new_event_id;
  list = std::move(new_list);
  index = 0;
  cancel_menu_call();
}

std::shared_ptr<const Game_Interpreter::CommandList> Game_Interpreter::borrowed_list(const CommandList& list) {
  // The empty owner makes a pointer that is not null, so running() holds, but that counts no
  // references and frees nothing.
  return std::shared_ptr<const CommandList>(std::shared_ptr<void>(), &list);
}

void Game_Interpreter::cancel_menu_call() {
  Game_Temp* temp = Globals::game_temp.get();
  if (!main || !temp || !temp->menu_calling || temp->get_next_scene() != Game_Temp::kMenuSceneRequest) return;
  temp->set_next_scene({});
  temp->menu_calling = false;
}

void Game_Interpreter::update() {
  for (;;) {
    // After a map change the same id could name another event, so the link is cut; command_end()
    // then unlocks nothing.
    if (Globals::game_map && Globals::game_map->map_id != map_id) event_id = 0;
    if (child) {
      child->update();
      if (child->running()) return;
      child.reset();
    }
    if (message_waiting) return;
    if (route_wait_character) {
      if (route_wait_character->move_route_forcing) return;
      route_wait_character.reset();
    }
    if (wait_frames > 0) {
      // A wait of 2 blocks two updates, and the third can run the next command.
      --wait_frames;
      return;
    }
    if (forced_action_pending()) return;
    if (Globals::game_temp && !Globals::game_temp->get_next_scene().empty()) return;
    if (!list) {
      if (main) setup_starting_event();
      if (!list) return;
    }
    // A false result skips the step below, so unless the handler moved `index` itself, the same
    // command comes up again next time.
    if (!execute_command()) return;
    ++index;
  }
}

bool Game_Interpreter::forced_action_pending() {
  Game_Troop* troop = Globals::game_troop.get();
  if (!troop || !troop->forcing_battler) return false;
  // The battle takes the forced action and then drops the battler; a battle that ended, or a
  // battler whose action is no longer the forced one, leaves nothing to wait for.
  const bool in_battle = Globals::game_temp && Globals::game_temp->get_in_battle();
  const Game_Battler* battler = troop->forcing_battler;
  if (in_battle && battler->action && battler->action->forcing) return true;
  troop->forcing_battler = nullptr;
  return false;
}

void Game_Interpreter::setup_starting_event() {
  Game_Map& map = *Globals::game_map;
  if (map.need_refresh) map.refresh();
  Game_Temp* temp = Globals::game_temp.get();
  if (temp && temp->reserved_common_event >= 1) {
    const int32_t id = temp->reserved_common_event;
    // Cleared before the lookup, so an id without a record is reported once instead of on every
    // update.
    temp->reserved_common_event = 0;
    if (const RPG::CommonEvent* event = Game_CommonEvent::find(id)) {
      setup(borrowed_list(event->list), 0);
      return;
    }
    report("the reserved common event " + std::to_string(id) + " does not exist");
  }
  for (const auto& [id, event] : map.events) {
    if (!event) {
      report("the map holds no event under id " + std::to_string(id));
      continue;
    }
    if (event->starting) {
      // Just the first started event is taken: with 3 and 7 both started and 3 first in the map's
      // order, 7 keeps its flag for a later call.
      event->clear_starting();
      setup(event->list, event->id);
      return;
    }
  }
  for (const auto& event : Globals::data_common_events) {
    // While its switch stays on, an autorun common event is chosen again after each run unless
    // something above comes first; a later one in the table waits behind it.
    if (event && event->trigger == Game_CommonEvent::kAutorun && Globals::game_switches->get_Item(event->switch_id)) {
      setup(borrowed_list(event->list), 0);
      return;
    }
  }
}

void Game_Interpreter::command_end() {
  list.reset();
  // The lock taken in Game_Event::start() is released here; common events run under id 0 and have
  // none.
  if (!main || event_id <= 0 || !Globals::game_map) return;
  auto it = Globals::game_map->events.find(event_id);
  if (it != Globals::game_map->events.end() && it->second) it->second->unlock();
}

// Stops on the last deeper command because update() adds one afterwards: with indents 0, 1, 1, 0
// and `index` 0 it ends at 2, and the next command is 3.
bool Game_Interpreter::command_skip() {
  const CommandList& commands = *list;
  // A block always ends before the end of its list; a list that breaks that rule stops at its end.
  while (static_cast<size_t>(index) + 1 < commands.size() && commands[static_cast<size_t>(index) + 1].indent > indent)
    ++index;
  return true;
}

Game_Character* Game_Interpreter::get_character(int32_t param) const {
  if (param == -1) return Globals::game_player.get();
  if (!Globals::game_map) return nullptr;
  const Game_Map::EventMap& events = Globals::game_map->events;
  auto it = events.find(param == 0 ? event_id : param);
  return it == events.end() ? nullptr : it->second.get();
}

int32_t Game_Interpreter::operate_value(int32_t operation, int32_t operand_type, int32_t operand) {
  const int32_t value = operand_type == 0 ? operand : Globals::game_variables->get_Item(operand);
  // Negated as unsigned to avoid signed overflow: 5 becomes -5, and the lowest int32_t value stays
  // itself.
  return operation == 1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

void Game_Interpreter::report(const std::string& message) const {
  InsightsPool::AddMessage(std::make_exception_ptr(ContentError(
      message + " (map " + std::to_string(map_id) + ", event " + std::to_string(event_id) + ")")));
}

// The list and index are not saved, so an interpreter just read is not running; for a parallel
// page, Game_Event::update() then starts the list from its first command.
void Game_Interpreter::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(depth);
  writer.WriteBoolean(main);
  writer.WriteInt32(indent);
  BinaryExtensions::binary_write(branch_results, writer);
}
