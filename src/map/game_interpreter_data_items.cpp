// Gold, items, weapons and armours: the party gains (or, for negative amounts,
// loses) them, and what it gains is counted in its statistics.
#include "app/globals.h"
#include "battle/wrap32.h"
#include "data/base_item.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "online/achievement_provider_base.h"
#include "state/game_party.h"
#include "state/party_stats.h"

namespace InterpreterCommands {

namespace {

// Item 1 changed by this operand counts toward this achievement.
constexpr int32_t kCountedItem = 1;
constexpr int32_t kCountedOperand = 111;
constexpr int32_t kCountedAchievement = 36;

// Gains `value` of the record; a gain counts toward the items obtained. With no party (a map
// shown before a game has one) there is no one to gain it.
void gain(const RPG::BaseItem& record, int32_t value, bool include_equip) {
  if (!Globals::game_party) return;
  Game_Party& party = *Globals::game_party;
  party.gain_item(&record, value, include_equip);
  if (value > 0) party.party_stats->set_items_obtained(Wrap32::add(party.party_stats->get_items_obtained(), value));
}

// Weapon or armour [0] by operation [1] of operand [2], [3]; with [4], copies
// the inventory lacks are taken off the classes that wear them.
bool gain_equipment(RecordKind kind, const Params& params) {
  const RPG::BaseItem& record = item_record(kind, int_param(params, 0));
  const int32_t value =
      Game_Interpreter::operate_value(int_param(params, 1), int_param(params, 2), int_param(params, 3));
  gain(record, value, bool_param(params, 4));
  return true;
}

}  // namespace

bool command_125(Game_Interpreter&, const Params& params) {
  if (!Globals::game_party) return true;
  Globals::game_party->gain_gold(
      Game_Interpreter::operate_value(int_param(params, 0), int_param(params, 1), int_param(params, 2)));
  return true;
}

bool command_126(Game_Interpreter&, const Params& params) {
  const RPG::BaseItem& record = item_record(kItemRecord, int_param(params, 0));
  const int32_t value =
      Game_Interpreter::operate_value(int_param(params, 1), int_param(params, 2), int_param(params, 3));
  if (int_param(params, 0) == kCountedItem && int_param(params, 3) == kCountedOperand) {
    AchievementProviderBase::set_steps_KR(kCountedAchievement, value);
  }
  gain(record, value, false);
  request_map_refresh();
  return true;
}

bool command_127(Game_Interpreter&, const Params& params) { return gain_equipment(kWeaponRecord, params); }
bool command_128(Game_Interpreter&, const Params& params) { return gain_equipment(kArmorRecord, params); }

}  // namespace InterpreterCommands
