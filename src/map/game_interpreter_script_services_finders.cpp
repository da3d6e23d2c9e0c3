// What script lines name by a text: events (a number, this event, or a lower-case event name),
// the sprites of those events, and particle and particle generator records (a number or a
// lower-case name).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map/game_interpreter.h"
#include "map/script_keywords.h"
#include "render/sprite_character.h"
#include "render/spriteset_map.h"
#include "state/game_temp.h"
#include "ui/scene_map.h"
#include "util/ext_generic.h"

namespace {

// Resolves the texts of script lines to live objects or database records. A number is tried first,
// so an event or record whose name is itself a number cannot be reached by that name. Sprite
// lookup builds on event lookup, and both record finders share find_record. An unknown id or
// record name throws a ContentError, while an event name that fits nothing gives an empty list.
std::shared_ptr<Game_Event> map_event(int32_t id) {
  const auto& events = Globals::game_map->events;
  const auto found = events.find(id);
  // A key that holds a null pointer counts as missing, so callers get a non-null event.
  if (found == events.end() || !found->second)
    throw Game_Interpreter::ContentError("the map has no event " + std::to_string(id));
  return found->second;
}

// The record a number (its id) or a lower-case name gives.
template <class Record>
const Record& find_record(const std::vector<std::unique_ptr<Record>>& table, const std::string& text,
                          const char* what) {
  int32_t id = 0;
  if (!Ext_Generic::TryParseInt(text, id)) {
    // Only the record's name is lowered, so `text` must already be lower case: "Fire" would never
    // match. Of equal names the first wins.
    const auto named = std::find_if(table.begin(), table.end(), [&](const auto& record) {
      return record && Ext_Generic::ToLowerInvariant(record->name) == text;
    });
    if (named == table.end()) throw Game_Interpreter::ContentError(std::string("no ") + what + " is named " + text);
    id = (*named)->id;
  }
  // Record n is expected in slot n - 1, also after a name search: id 3 reads slot 2. Testing id <
  // 1 first keeps 0 from wrapping round to a huge index.
  if (id < 1 || static_cast<size_t>(id) > table.size() || !table[static_cast<size_t>(id) - 1])
    throw Game_Interpreter::ContentError(std::string("no ") + what + " has id " + std::to_string(id));
  return *table[static_cast<size_t>(id) - 1];
}

}  // namespace

std::vector<std::shared_ptr<Game_Event>> Game_Interpreter::find_events_by_string(const std::string& text) const {
  int32_t id = 0;
  if (Ext_Generic::TryParseInt(text, id)) return {map_event(id)};
  if (text == ScriptKeywords::kThisEvent) return {map_event(event_id)};
  std::vector<std::shared_ptr<Game_Event>> found;
  for (const auto& [key, event] : Globals::game_set->events)
    if (event && Ext_Generic::ToLowerInvariant(event->name()) == text) found.push_back(event);
  return found;
}

std::vector<Sprite*> Game_Interpreter::find_sprite_events_by_string(const std::string& text) const {
  // Events are resolved before the battle and scene checks, so a missing event id throws even when
  // no sprite could be returned.
  const std::vector<std::shared_ptr<Game_Event>> events = find_events_by_string(text);
  if (Globals::game_temp && Globals::game_temp->get_in_battle()) {
    report("event sprites of the battle background are not available yet");
    return {};
  }
  // The cast gives null for any other scene, and the result is then empty, not an error.
  const auto* scene = dynamic_cast<const Scene_Map*>(Globals::get_scene());
  if (!scene || !scene->spriteset) return {};
  std::vector<Sprite*> sprites;
  // An event drawn without a character sprite has nothing to attach to.
  for (const auto& event : events)
    if (Sprite* sprite = scene->spriteset->get_sprite_for_event(event.get())) sprites.push_back(sprite);
  return sprites;
}

// The reference points into Globals::data_particles and holds only while that table keeps the
// record.
const RPG::Particle_Data& Game_Interpreter::find_particle_by_string(const std::string& text) {
  return find_record(Globals::data_particles, text, "particle");
}

const RPG::Particle_Generator_Data& Game_Interpreter::find_particle_gen_by_name(const std::string& text) {
  return find_record(Globals::data_particle_generators, text, "particle generator");
}
