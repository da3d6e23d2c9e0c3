// The text conditions of the conditional branch (words in map/script_keywords.h).
#include <exception>
#include <string>

#include "app/globals.h"
#include "app/input_helper.h"
#include "map/game_event.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_script_dispatch.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/script_keywords.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"

namespace {

namespace K = ScriptKeywords;

// Item 6 stands for gold; an item without a maximum entry holds at most 999.
constexpr int32_t kGoldItem = 6;
constexpr int32_t kDefaultMaximum = 999;

// Full means that the count equals the maximum: with no maximum entry, 999 held gives true and 998
// gives false.
bool item_full(const std::string& condition) {
  const int32_t id = ScriptLines::strict_int(ScriptLines::matches(condition, ScriptLines::Pattern::kInteger, 1)[0]);
  const Game_Party& party = *Globals::game_party;
  const auto maximum = party.max_counts.find(id);
  if (id == kGoldItem) {
    // Gold has no default to fall back on, unlike the items below, so a missing entry is an error.
    if (maximum == party.max_counts.end()) throw Game_Interpreter::ContentError("gold has no maximum");
    return party.gold == maximum->second;
  }
  const auto count = party.items.find(id);
  // An item the party has no entry for counts as 0, which equals the maximum only where that is 0
  // too.
  return (count == party.items.end() ? 0 : count->second) ==
         (maximum == party.max_counts.end() ? kDefaultMaximum : maximum->second);
}

// An id without an entry and an entry without an event both throw, so callers get a usable
// reference.
const Game_Event& event_in(const Game_Set::EventMap& events, int32_t id) {
  const auto found = events.find(id);
  if (found == events.end() || !found->second)
    throw Game_Interpreter::ContentError("the map has no event " + std::to_string(id));
  return *found->second;
}

// Sharing a row or a column is enough; distance, facing and obstacles play no part.
bool same_line(const Game_Interpreter& interpreter) {
  const Game_Event& event = event_in(Globals::game_map->live_events, interpreter.event_id);
  const Game_Player& player = *Globals::game_player;
  return player.x == event.x || player.y == event.y;
}

// The player stands ahead of the event, in the direction it faces, with nothing that blocks the
// view between them.
bool sees_player(const Game_Interpreter& interpreter) {
  const Game_Map& map = *Globals::game_map;
  const Game_Event& event = event_in(map.events, interpreter.event_id);
  const Game_Player& player = *Globals::game_player;
  bool ahead = false;
  // Directions 2, 4, 6 and 8 are down, left, right and up, with y growing downwards. The
  // comparisons include the event's own tile, which the walk below then rules out.
  switch (event.direction) {
    case 2: ahead = player.x == event.x && player.y >= event.y; break;
    case 4: ahead = player.y == event.y && player.x <= event.x; break;
    case 6: ahead = player.y == event.y && player.x >= event.x; break;
    case 8: ahead = player.x == event.x && player.y <= event.y; break;
    default: break;
  }
  if (!ahead) return false;
  // Any other direction has already returned, so exactly one of dx and dy is non-zero and the walk
  // always advances. Facing 4 from (5,3) with the player at (2,3), dx is -1 and the tiles tried
  // are (4,3), (3,3) and (2,3).
  const int32_t dx = event.direction == 4 ? -1 : event.direction == 6 ? 1 : 0;
  const int32_t dy = event.direction == 8 ? -1 : event.direction == 2 ? 1 : 0;
  // A player on the event's own tile is never reached; the edge of the map ends the look.
  for (int32_t x = event.x + dx, y = event.y + dy; map.valid(x, y); x += dx, y += dy) {
    // The player is looked for before the tile's visibility, so a blocking tile hides what lies
    // behind it but not a player standing on it.
    if (x == player.x && y == player.y) return true;
    if (!map.visible(x, y)) return false;
  }
  return false;
}

// Without an input object no mode matches.
bool input_mode(int32_t mode) { return Globals::input && Globals::input->inputKind == mode; }

}  // namespace

bool Game_Interpreter::c_eval(const std::string& condition) {
  try {
    if (!condition.starts_with(K::kNot)) return c_eval2(condition);
    // Every leading '!' goes; the result is inverted once.
    const size_t rest = condition.find_first_not_of('!');
    // Text made only of '!' leaves nothing to cut at, and substr would throw on npos, so empty
    // text is evaluated instead.
    return !c_eval2(rest == std::string::npos ? std::string() : condition.substr(rest));
  } catch (const ContentError&) {
    // A ContentError keeps its own message; other standard exceptions are turned into one below,
    // with the condition's text added.
    throw;
  } catch (const std::exception& error) {
    throw ContentError("condition \"" + condition + "\": " + error.what());
  }
}

// The first four words match as prefixes, so text may follow them, as the item number does; the
// rest must match whole. Unknown text is false without a report, and therefore true when negated.
bool Game_Interpreter::c_eval2(const std::string& condition) {
  if (condition.starts_with(K::kItemFull)) return item_full(condition);
  if (condition.starts_with(K::kOnlineBattle)) {
    // Outside a battle the answer is false without asking Game_Troop.
    if (!Globals::game_temp || !Globals::game_temp->get_in_battle()) return false;
    return Game_Troop::get_is_online_battle();
  }
  if (condition.starts_with(K::kSameLine)) return same_line(*this);
  if (condition.starts_with(K::kSeesPlayer)) return sees_player(*this);
  if (condition == K::kTrue || condition == K::kAlways || condition == K::kYes) return true;
  if (condition == K::kInputMode2) return input_mode(2);
  if (condition == K::kInputMode1) return input_mode(1);
  if (condition == K::kInputTouch) return input_mode(InputHelper::kTouchInput);
  return false;
}
