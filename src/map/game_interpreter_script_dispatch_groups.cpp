// Script-line groups one and two: the automatic lights, this event's depth, gameplay checkpoints,
// observed switches and variables, and the tile replacement rules.
#include <algorithm>
#include <vector>

#include "app/globals.h"
#include "map/game_character.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_script_dispatch.h"
#include "map/script_keywords.h"
#include "online/social_utilities.h"
#include "render/tilemap.h"
#include "state/game_analitics.h"
#include "state/game_variables.h"

namespace ScriptLines {

namespace {

namespace K = ScriptKeywords;

// The story checkpoint's id.
constexpr int32_t kCheckpointVariable = 315;

void autolight(Game_Interpreter&, const std::string& text) {
  const std::string_view keyword = text.starts_with(K::kAutolight) ? K::kAutolight : K::kLighting;
  Game_Interpreter::ParseAutolight(after(text, keyword));
}

void depth(Game_Interpreter& interpreter, const std::string& text) {
  const int32_t z = strict_int(after(text, K::kDepthValue));
  Game_Character* character = interpreter.get_character(interpreter.event_id);
  if (!character) throw Game_Interpreter::ContentError("no character stands for this event");
  character->z_override = z;
}

// The analytics of the game in play; null (reported) while there are none.
Game_Analitics* analytics(const Game_Interpreter& interpreter) {
  if (!Globals::game_analitics) not_available(interpreter, "gameplay analytics");
  return Globals::game_analitics.get();
}

void checkpoint(Game_Interpreter& interpreter, const std::string&) {
  if (Game_Analitics* checkpoints = analytics(interpreter))
    checkpoints->Checkpoint(Globals::game_variables->get_Item(kCheckpointVariable));
}

void observe_switch(Game_Interpreter& interpreter, const std::string& text) {
  const int32_t id = ints(text, 1)[0];
  if (Game_Analitics* checkpoints = analytics(interpreter)) checkpoints->ObserveSw(id);
}

void observe_variable(Game_Interpreter& interpreter, const std::string& text) {
  const int32_t id = ints(text, 1)[0];
  if (Game_Analitics* checkpoints = analytics(interpreter)) checkpoints->ObserveVar(id);
}

// a b c: tiles b of sheet a show as c from the next tile map made. c = b drops the rule.
void tile(Game_Interpreter&, const std::string& text) {
  std::vector<int32_t> values = ints(text, 3);
  const int32_t sheet = values[0];
  const int32_t from = values[1];
  const int32_t to = values[2];
  std::vector<std::vector<int32_t>>& rules = TileMap2D::tile_replacements;
  Globals::force_map_reload = true;
  const auto same_tiles = [&](const std::vector<int32_t>& rule) {
    return rule.size() >= 3 && rule[0] == sheet && rule[1] == from;
  };
  if (from == to) {
    std::erase_if(rules, same_tiles);
    return;
  }
  const auto rule = std::find_if(rules.begin(), rules.end(), same_tiles);
  if (rule != rules.end())
    (*rule)[2] = to;
  else
    rules.push_back(std::move(values));
}

constexpr Row kGroupOne[] = {
    {K::kAutolight, autolight},
    {K::kLighting, autolight},
    {K::kDepth, depth},
};

constexpr Row kGroupTwo[] = {
    {K::kCheckpoint, checkpoint},
    {K::kObserveSwitch, observe_switch},
    {K::kObserveVariable, observe_variable},
    {K::kTile, tile},
};

}  // namespace

std::span<const Row> group_one() { return kGroupOne; }
std::span<const Row> group_two() { return kGroupTwo; }

}  // namespace ScriptLines
