/*
 * Looks its database record up by id on every query instead of keeping a pointer. The
 * constructor's refresh() decides whether an interpreter exists, and update() then drives that
 * interpreter, or does nothing without one.
 */
#include "map/game_common_event.h"

#include "app/globals.h"
#include "data/common_event.h"
#include "map/game_interpreter.h"
#include "state/game_switches.h"

Game_CommonEvent::Game_CommonEvent(int32_t id) : common_event_id(id) { refresh(); }

Game_CommonEvent::~Game_CommonEvent() = default;

// The common-event table keeps slot 0 empty, so the id is the index; an empty slot is no event.
const RPG::CommonEvent* Game_CommonEvent::find(int32_t id) {
  const auto& table = Globals::data_common_events;
  if (id < 0 || static_cast<size_t>(id) >= table.size()) return nullptr;
  return table[static_cast<size_t>(id)].get();
}

int32_t Game_CommonEvent::get_trigger() const { return record() ? record()->trigger : 0; }

int32_t Game_CommonEvent::get_switch_id() const { return record() ? record()->switch_id : 0; }

const std::vector<RPG::EventCommand>& Game_CommonEvent::get_list() const {
  static const std::vector<RPG::EventCommand> kNoList;
  return record() ? record()->list : kNoList;
}

void Game_CommonEvent::refresh() {
  // With the switch off nothing happens, even to an interpreter made earlier; with it on, a new
  // interpreter replaces the old one and the list starts over.
  if (get_trigger() == kParallel && Globals::game_switches->get_Item(get_switch_id()))
    interpreter = std::make_unique<Game_Interpreter>(0, false);
}

void Game_CommonEvent::update() {
  if (!interpreter) return;
  if (!interpreter->running()) interpreter->setup(Game_Interpreter::borrowed_list(get_list()), 0);
  interpreter->update();
}
