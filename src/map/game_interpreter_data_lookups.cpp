// What the parameters of the branch and data commands name: database records,
// actors, troop members, self-switch letters, and the event timer in seconds.
#include <stdexcept>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "battle/battle_rules.h"
#include "data/actor.h"
#include "data/base_item.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_system.h"
#include "state/game_unit.h"

namespace InterpreterCommands {

// Turns the raw numbers and texts of command parameters into the records, battlers and letters the
// handlers work on. Bad input is met in two ways: item_record and letter_param throw a
// ContentError, while actor_in_slot and troop_member return null, which callers must test for. The
// timer and refresh helpers work on shared Globals state instead.
const RPG::BaseItem& item_record(RecordKind kind, int32_t id) {
  const RPG::BaseItem* record = nullptr;
  try {
    record = Globals::data_baseitem(kind, id);
  } catch (const std::out_of_range&) {
    // An id outside the table: reported below, as an empty entry is.
  }
  if (!record)
    throw Game_Interpreter::ContentError("no database record of kind " + std::to_string(kind) + " has id " +
                                         std::to_string(id));
  return *record;
}

Game_Actor* actor_in_slot(int32_t id) {
  const auto& actors = Globals::data_actors;
  // Ids count from 1 but the table from 0, so id 1 reads entry 0; the range tests must come before
  // that lookup.
  if (id < 1 || id >= Game_Actors::kSlotCount || static_cast<size_t>(id) > actors.size() ||
      !actors[static_cast<size_t>(id) - 1])
    return nullptr;
  return Globals::game_actors->get_Item(id);
}

Game_Battler* troop_member(int32_t position) {
  Game_Unit* troop = battle_provider(nullptr).unit_of_side(1);
  if (!troop || position < 0) return nullptr;
  const std::vector<Game_Battler*> members = troop->members();
  // Positions count from 0 and include summons, so a summon's position gives null, not the next
  // member.
  if (static_cast<size_t>(position) >= members.size()) return nullptr;
  Game_Battler* member = members[static_cast<size_t>(position)];
  return member && !troop->is_summon(member) ? member : nullptr;
}

char16_t letter_param(const Params& params, size_t index) {
  const std::string& text = string_param(params, index);
  if (text.empty()) throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " names no letter");
  // Going through unsigned char stops bytes from 0x80 up turning negative where char is signed.
  const auto byte = [&](size_t i) { return static_cast<char16_t>(static_cast<unsigned char>(text[i])); };
  const char16_t lead = byte(0);
  // Letters are plain characters; a longer UTF-8 sequence gives its first
  // UTF-16 unit.
  if (lead < 0x80) return lead;
  // For example, bytes C3 89 give (3 << 6) | 9 = 0xC9.
  if (lead < 0xE0 && text.size() >= 2) return static_cast<char16_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F));
  if (lead < 0xF0 && text.size() >= 3)
    return static_cast<char16_t>(((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
  throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " names no letter");
}

int32_t frame_rate() { return Globals::graphics ? Globals::graphics->frame_rate : 60; }

// Whole division drops the rest: at 60 frames a second, 119 frames read as 1.
int32_t timer_seconds() { return Globals::game_system->timer / frame_rate(); }

void request_map_refresh() {
  if (Globals::game_map) Globals::game_map->need_refresh = true;
}

}  // namespace InterpreterCommands
