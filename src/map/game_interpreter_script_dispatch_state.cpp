// Script-line rows of group three that change the party, the actors and classes, the map and the
// interpreters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_script_dispatch.h"
#include "map/game_map.h"
#include "map/script_keywords.h"
#include "online/net_public_data.h"
#include "platform/math_types.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "ui/scene_registry.h"

namespace ScriptLines {

namespace {

namespace K = ScriptKeywords;

// The variables of the smallest-marker row, the variables it writes, and the bound below which a
// marker counts.
constexpr std::array<int32_t, 5> kMarkerVariables = {102, 103, 104, 114, 115};
constexpr int32_t kMarkerPositionVariable = 20;
constexpr int32_t kMarkerValueVariable = 80;
constexpr int32_t kMarkerBound = 50;
// The actor groups whose unlocked classes are refilled.
constexpr int32_t kActorGroups = 4;

Game_Party& party() { return *Globals::game_party; }

Game_Actor& actor(int32_t id) { return *Globals::game_actors->get_Item(id); }

// "item limit a b": the maximum count of item a changes by b.
void item_limit(Game_Interpreter&, const std::string& text) {
  const std::vector<std::string> values = matches(after(text, K::kItemLimit), Pattern::kPair, 2);
  party().change_max_item(strict_int(values[0]), strict_int(values[1]));
}

void level_results(Game_Interpreter&, const std::string& text) {
  actor(ints(text, 1)[0]).clear_levelup();
  request_scene(SceneRequest::Victory);
}

// Corners in tiles, both inclusive.
void camera_bounds(Game_Interpreter&, const std::string& text) {
  const std::vector<int32_t> v = ints(after(text, K::kCameraBounds), 4);
  Globals::game_map->set_camera_bounds(platform::Rectangle(v[0], v[1], v[2] - v[0] + 1, v[3] - v[1] + 1));
}

// Both this interpreter and the map's stop where they are; the event is not unlocked.
void stop_events(Game_Interpreter& interpreter, const std::string&) {
  interpreter.list = nullptr;
  Globals::game_map->interpreter->list = nullptr;
}

void remember_position(Game_Interpreter& interpreter, const std::string&) {
  Globals::game_map->save_temp_pos(interpreter.event_id);
}

void give_drawn_item(Game_Interpreter& interpreter, const std::string&) { interpreter.give_random_item(); }

void spend_level_up(Game_Interpreter&, const std::string& text) {
  const std::vector<int32_t> v = Game_Interpreter::parse_int_params(after(text, K::kSpendLevelUp));
  if (v.size() < 2) throw Game_Interpreter::ContentError("a level-up choice needs an actor and a choice");
  actor(v[0]).consume_levelup(v[1] - 1, true);
}

void refill_classes(Game_Interpreter&, const std::string&) {
  for (int32_t group = 0; group < kActorGroups; ++group) {
    for (Game_Class* unlocked : party().get_unlocked_classes(group)) {
      unlocked->hp_ratio = 1.0f;
      unlocked->mp_ratio = 1.0f;
    }
  }
}

// "store item limit a b": variable b = the maximum count of item a. Variables past the last id
// store nothing.
void store_item_limit(Game_Interpreter&, const std::string& text) {
  const std::vector<int32_t> v = ints(text, 2);
  const auto limit = party().max_counts.find(v[0]);
  if (limit == party().max_counts.end())
    throw Game_Interpreter::ContentError("item " + std::to_string(v[0]) + " has no maximum count");
  if (v[1] > Game_Variables::kMaxId) return;
  Globals::game_variables->set_Item(v[1], limit->second);
}

void class_level(Game_Interpreter&, const std::string& text) {
  const std::vector<int32_t> v = Game_Interpreter::parse_int_params(after(text, K::kClassLevel));
  if (v.size() < 2) throw Game_Interpreter::ContentError("a class level needs a class and a level");
  Game_Class* changed = Globals::game_classes->get_Item(v[0]);
  if (!changed) throw Game_Interpreter::ContentError("the database has no class " + std::to_string(v[0]));
  changed->change_cLevel(v[1], false);
}

void class_change(Game_Interpreter&, const std::string&) { request_scene(SceneRequest::ClassChange); }

void publish_record(Game_Interpreter&, const std::string&) { Net_PublicData::instance().commit(); }

void save_point_copies(Game_Interpreter&, const std::string&) {
  Globals::game_strings->store_save_point();
  Globals::game_switches->store_save_point();
  Globals::game_variables->store_save_point();
}

void temp_leader(Game_Interpreter&, const std::string& text) {
  const std::vector<int32_t> v = ints(text, 2);
  party().set_temp_leader(v[0], v[1]);
}

void restore_leader(Game_Interpreter&, const std::string&) { party().restore_leader(); }

// Variable 20 = the position (1..5) of the smallest marker that is set and below 50 (the first of
// equal ones), variable 80 = its value; 0 and the largest integer when none is.
void smallest_marker(Game_Interpreter&, const std::string&) {
  Game_Variables& variables = *Globals::game_variables;
  int32_t position = 0;
  int32_t smallest = INT32_MAX;
  for (size_t i = 0; i < kMarkerVariables.size(); ++i) {
    const int32_t value = variables.get_Item(kMarkerVariables[i]);
    if (value != 0 && value < kMarkerBound && value < smallest) {
      position = static_cast<int32_t>(i) + 1;
      smallest = value;
    }
  }
  variables.set_Item(kMarkerPositionVariable, position);
  variables.set_Item(kMarkerValueVariable, smallest);
}

constexpr Row kStateRows[] = {
    {K::kItemLimit, item_limit},
    {K::kLevelResults, level_results},
    {K::kCameraBounds, camera_bounds},
    {K::kStopEvents, stop_events},
    {K::kRememberPosition, remember_position},
    {K::kGiveDrawnItem, give_drawn_item},
    {K::kSpendLevelUp, spend_level_up},
    {K::kRefillClasses, refill_classes},
    {K::kStoreItemLimit, store_item_limit},
    {K::kClassLevel, class_level},
    {K::kClassChange, class_change},
    {K::kPublishRecord, publish_record},
    {K::kSavePointCopies, save_point_copies},
    {K::kTempLeader, temp_leader},
    {K::kRestoreLeader, restore_leader},
    {K::kSmallestMarker, smallest_marker},
};

}  // namespace

std::span<const Row> state_rows() { return kStateRows; }

}  // namespace ScriptLines
