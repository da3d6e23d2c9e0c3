/*
 * Picks the active page of a map event and turns it into character state and a list to run.
 * refresh() tests the pages through conditions_met() and hands a changed choice to setup(), which
 * copies the page's values and, for a parallel page, makes an interpreter that update() drives.
 * Other lists go through start(), which raises `starting`; the map's interpreter collects and
 * lowers that flag in setup_starting_event().
 */
#include "map/game_event.h"

#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "data/event.h"
#include "data/usable_item.h"
#include "map/game_follower.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

constexpr int32_t kTriggerEventTouch = 2;
constexpr int32_t kTriggerAutorun = 3;
// Parallel pages run their list in the event's own interpreter.
constexpr int32_t kTriggerParallel = 4;
// Priority of events at the characters' level.
constexpr int32_t kSameAsCharacters = 1;

Game_Interpreter& map_interpreter() { return *Globals::game_map->interpreter; }

}  // namespace

Game_Event::Game_Event() = default;

Game_Event::Game_Event(int32_t map_id_, std::shared_ptr<RPG::Event> event_) { initialize(map_id_, std::move(event_)); }

Game_Event::~Game_Event() = default;

void Game_Event::initialize(int32_t new_map_id, std::shared_ptr<RPG::Event> new_event) {
  Game_Character::initialize();
  self_switch_cache.fill(false);
  map_id = new_map_id;
  event = std::move(new_event);
  id = event->id;
  erased = false;
  starting = false;
  // An event with no matching page keeps this value: refresh() then finds null equal to the null
  // `page` and returns before setup() could set it.
  through = true;
  moveto(event->x, event->y);
  refresh();
}

const std::string& Game_Event::name() const {
  static const std::string kNone;
  return event ? event->name : kNone;
}

void Game_Event::refresh() {
  const RPG::Event_Page* new_page = nullptr;
  if (!erased) {
    // Runs from the last page back: when pages 1 and 2 of three hold and page 3 does not, page 2
    // is taken.
    for (auto it = event->pages.rbegin(); it != event->pages.rend(); ++it) {
      if (conditions_met(*it)) {
        new_page = &*it;
        break;
      }
    }
  }
  // The same page again leaves a running interpreter, a forced route and a raised `starting` as
  // they are, so repeated refreshes do not restart anything.
  if (new_page == page) return;
  starting = false;
  setup(new_page);
  check_event_trigger_auto();
}

bool Game_Event::conditions_met(const RPG::Event_Page& candidate) {
  const RPG::Event_Page_Condition& c = candidate.condition;
  if (c.switch1_valid && !Globals::game_switches->get_Item(c.switch1_id)) return false;
  if (c.switch2_valid && !Globals::game_switches->get_Item(c.switch2_id)) return false;
  if (c.variable_valid && Globals::game_variables->get_Item(c.variable_id) < c.variable_value) return false;
  if (c.self_switch_valid) {
    // C gives letter 2: entry 2 marks the lookup as done and entry 6 holds the value. A later
    // change of the self switch is seen here only once the mark is cleared.
    const int letter = c.self_switch_ch - u'A';
    if (letter < 0 || letter > 3) throw std::out_of_range("self switch letter of a page condition is not A to D");
    if (!self_switch_cache[letter]) {
      self_switch_cache[letter + 4] =
          Globals::game_self_switches->getData(SelfSwitchKey(map_id, event->id, c.self_switch_ch));
      self_switch_cache[letter] = true;
    }
    if (!self_switch_cache[letter + 4]) return false;
  }
  if (c.item_valid) {
    // Item ids start at 1 and sit one place lower in the table, so id 1 is entry 0 and the highest
    // valid id equals the table's size.
    if (c.item_id < 1 || static_cast<size_t>(c.item_id) > Globals::data_items.size()) {
      throw std::out_of_range("item of a page condition is not in the database");
    }
    const RPG::Item* item = Globals::data_items[static_cast<size_t>(c.item_id) - 1].get();
    if (Globals::game_party->item_number(item) < 1) return false;
  }
  if (c.actor_valid) {
    const std::vector<int32_t>& members = Globals::game_party->actors;
    if (std::find(members.begin(), members.end(), c.actor_id) == members.end()) return false;
  }
  return true;
}

void Game_Event::start() {
  if (!list || list->size() <= 1) return;
  starting = true;
  if (trigger < kTriggerAutorun) lock();
  // An idle interpreter chooses at once, and may take a reserved common event or an earlier
  // started event first; a busy one leaves `starting` raised until its list has ended.
  if (!map_interpreter().running()) map_interpreter().setup_starting_event();
}

void Game_Event::erase() {
  erased = true;
  refresh();
}

void Game_Event::check_event_trigger_auto() {
  if (trigger == kTriggerAutorun) start();
}

void Game_Event::update() {
  Game_Character::update();
  check_event_trigger_auto();
  if (!interpreter) return;
  const std::shared_ptr<Game_Interpreter> running = interpreter;
  // A list that has ended begins again in the same update, so a parallel page loops for as long as
  // it is active.
  if (!running->running()) running->setup(list, event->id);
  running->update();
}

bool Game_Event::check_event_trigger_touch(int32_t tx, int32_t ty) {
  if (map_interpreter().running()) return false;
  if (trigger != kTriggerEventTouch || get_jumping() || priority_type != kSameAsCharacters) return false;
  const auto stands_there = [&](const auto& character) { return character && character->pos(tx, ty); };
  const bool touching = stands_there(Globals::game_player) ||
                        (Globals::game_party && std::any_of(Globals::game_party->followers.begin(),
                                                            Globals::game_party->followers.end(), stands_there));
  // The result tells of the contact, not of a start: it is true even when start() turns down a
  // list holding just its end command.
  if (touching) start();
  return touching;
}

void Game_Event::setup(const RPG::Event_Page* new_page) {
  page = new_page;
  interpreter.reset();
  if (!page) {
    tile_id = 0;
    character_name.clear();
    character_index = 0;
    move_type = 0;
    through = true;
    trigger = 0;
    list.reset();
  } else {
    const RPG::Event_Page_Graphic& graphic = page->graphic;
    tile_id = graphic.tile_id;
    character_name = graphic.character_name;
    character_index = graphic.character_index;
    // Compared with the direction last taken from a page, not the current one: an event turned
    // from 2 to 4 stays at 4 if the new page also says 2, while a page saying 6 turns it.
    if (base_direction != graphic.direction) {
      direction = base_direction = graphic.direction;
      prelock_direction = 0;
    }
    if (base_pattern != graphic.pattern) pattern = base_pattern = graphic.pattern;
    move_type = page->move_type;
    move_speed = page->move_speed;
    move_frequency = page->move_frequency;
    move_route = default_move_route();
    move_route_index = 0;
    // This also frees an interpreter whose route_wait_character is this event, since it waits only
    // while the flag is set.
    move_route_forcing = false;
    walk_anime = page->walk_anime;
    step_anime = page->step_anime;
    direction_fix = page->direction_fix;
    through = page->through;
    priority_type = page->priority_type;
    trigger = page->trigger;
    // The list and the route stay owned by the event record; these share its lifetime.
    list = std::shared_ptr<const CommandList>(event, &page->list);
    if (trigger == kTriggerParallel) interpreter = std::make_shared<Game_Interpreter>(0, false);
  }
  update_bush_depth();
}

std::shared_ptr<const RPG::MoveRoute> Game_Event::default_move_route() const {
  if (!page) return nullptr;
  return std::shared_ptr<const RPG::MoveRoute>(event, &page->move_route);
}

void Game_Event::binary_write(Common::BinaryWriter& writer) const {
  Game_Character::binary_write(writer);
  writer.WriteInt32(trigger);
  static const CommandList kNoList;
  BinaryExtensions::binary_write(list ? *list : kNoList, writer);
  writer.WriteBoolean(starting);
  writer.WriteInt32(map_id);
  event->binary_write(writer);
  writer.WriteBoolean(erased);
  writer.WriteBoolean(interpreter != nullptr);
  if (interpreter) interpreter->binary_write(writer);
  BinaryExtensions::binary_write(std::vector<bool>(self_switch_cache.begin(), self_switch_cache.end()), writer);
  writer.WriteBoolean(added);
}

void Game_Event::binary_read(Common::BinaryReader& reader) {
  Game_Character::binary_read(reader);
  trigger = reader.ReadInt32();
  auto commands = std::make_shared<CommandList>(BinaryExtensions::ReadValueList<RPG::EventCommand>(reader));
  RPG::DigestParameters(*commands);
  list = std::move(commands);
  starting = reader.ReadBoolean();
  map_id = reader.ReadInt32();
  event = std::make_shared<RPG::Event>(reader);
  event->DigestParameters();
  // The old pointer led into the replaced record. With null here, the next refresh() that finds a
  // page runs setup() over the values just read.
  page = nullptr;
  erased = reader.ReadBoolean();
  interpreter.reset();
  if (reader.ReadBoolean()) interpreter = std::make_shared<Game_Interpreter>(reader);
  const std::vector<bool> cache = BinaryExtensions::ReadArrayBool(reader);
  self_switch_cache.fill(false);
  for (size_t i = 0; i < cache.size() && i < self_switch_cache.size(); ++i) self_switch_cache[i] = cache[i];
  added = reader.ReadBoolean();
}
