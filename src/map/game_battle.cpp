/*
 * Sets up and runs the map behind a battle. Both setup calls share the same steps before and after
 * the record arrives; they differ only in whether it is loaded by id or handed in. Events are then
 * built from the record, and each update chooses their pages again before moving them. During
 * event placement the global set may be switched to this map for a moment.
 */
#include "map/game_battle.h"

#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "data/insights_pool.h"
#include "data/rpg_map.h"
#include "map/game_event.h"
#include "map/game_event_clone.h"
#include "map/game_map.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_troop.h"

namespace {

// Makes the battle map the set characters live on while its events are placed, so they are
// placed on its size even before the battle flag is set; the previous set comes back after.
class BattleSetScope {
 public:
  explicit BattleSetScope(const Game_Battle& battle) : previous_(Globals::game_set) {
    // A battle map that is not the global one leaves the current set alone.
    if (Globals::game_battle.get() == &battle) Globals::game_set = Globals::game_battle;
  }
  // The destructor also runs when placing an event throws, so the previous set returns then too.
  ~BattleSetScope() { Globals::game_set = std::move(previous_); }
  BattleSetScope(const BattleSetScope&) = delete;
  BattleSetScope& operator=(const BattleSetScope&) = delete;

 private:
  std::shared_ptr<Game_Set> previous_;
};

}  // namespace

Game_Battle::Game_Battle() { initialize(); }

// Defined here because the header only declares RPG::Map, and destroying the map pointer needs the
// full type.
Game_Battle::~Game_Battle() = default;

void Game_Battle::initialize() {
  screen = std::make_unique<Game_Screen>();
  display_x = display_y = 0;
}

void Game_Battle::setup(int32_t id) {
  begin_setup(id);
  Globals::LoadMap(id, map);
  finish_setup();
}

void Game_Battle::setup(int32_t id, std::unique_ptr<RPG::Map> record) {
  // Checked first, so a null record leaves the current map and its id as they were.
  if (!record) throw std::invalid_argument("battle map " + std::to_string(id) + " was set up without a record");
  begin_setup(id);
  map = std::move(record);
  finish_setup();
}

void Game_Battle::begin_setup(int32_t id) {
  map_id = id;
  if (id == 0) {
    // The problem is only recorded, not thrown; the set-up carries on with id 0.
    InsightsPool::AddMessage(
        std::make_exception_ptr(std::runtime_error("a battle was set up in front of battle map id 0")));
  }
  // A picture shown on the map when the battle starts does not stay over the battle.
  if (Globals::game_map) {
    const auto& pictures = Globals::game_map->screen->pictures;
    if (!pictures.empty() && pictures[0]) pictures[0]->erase();
  }
  map.reset();
}

void Game_Battle::finish_setup() {
  setup_passages();
  {
    // The inner block ends the switch before the scroll and parallax steps run.
    BattleSetScope scope(*this);
    setup_events();
  }
  setup_scroll();
  setup_parallax();
}

void Game_Battle::setup_events() {
  events.clear();
  live_events.clear();
  frozen_events.clear();
  event_clones.clear();
  for (const auto& [id, record] : map->events) setup_event(record, false);
  const bool online = Game_Troop::get_is_online_battle();
  for (const auto& [id, event] : events) {
    if (event->name() != kOnlineEventName) continue;
    if (online) {
      event->battleUpdate();
    } else {
      event->erase();
    }
  }
  // Clones come last, once the loop above has gone through all the records.
  for (const auto& [id, clone] : event_clones) clone->refresh(*this);
}

void Game_Battle::setup_event(const RPG::Event& record, bool added) {
  const std::shared_ptr<Game_Event> event = make_event(record, added);
  if (event && frozen_events.contains(record.id)) event->battleUpdate();
}

void Game_Battle::setup_scroll() {
  // Half the difference between map and screen: a map 4 tiles wider gives 2 * kTile, one 2 tiles
  // narrower gives -kTile.
  margin_x = ((get_width() - Globals::screen_width / kTilePixels) * kTile) / 2;
  margin_y = ((get_height() - Globals::screen_height / kTilePixels) * kTile) / 2;
}

void Game_Battle::refresh() {
  if (map_id <= 0) return;
  for (const auto& [id, event] : events) event->refresh();
}

void Game_Battle::update() {
  refresh();
  update_events();
  update_parallax();
  screen->update();
}

void Game_Battle::update_events() {
  for (const auto& [id, event] : events) event->battleUpdate();
}

// The reference points into the current record, so it must not be kept across another set-up.
const RPG::ShortTable& Game_Battle::get_data() const {
  if (!map) throw std::logic_error("the battle map's tiles were asked for before a set-up");
  return map->data;
}
