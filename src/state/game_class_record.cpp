/*
 * Stores a class as a flat run of values and restores it in the same order, so both functions must
 * change together. The word after exp decides how the slots come back: -1 brings three slot lists,
 * a count from 0 up brings that many words to skip. Costume and auto-battle rules are not stored;
 * reading sets the costume to the class id and adds the default rule if there are no rules.
 */
#include "app/globals.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/ext_generic.h"

namespace {

// Written before the slot lists; a record without them has a count of discarded words here.
constexpr int32_t kSlotMarker = -1;

void WriteSlots(Common::BinaryWriter& writer, const std::vector<Game_Class_Slot>& slots) {
  writer.WriteInt32(static_cast<int32_t>(slots.size()));
  for (const Game_Class_Slot& slot : slots) slot.binary_write(writer);
}

std::vector<Game_Class_Slot> ReadSlots(Common::BinaryReader& reader) {
  const int32_t count = reader.ReadCount(10);
  std::vector<Game_Class_Slot> slots;
  for (int32_t i = 0; i < count; ++i) slots.emplace_back(reader);
  return slots;
}

}  // namespace

bool Game_Class::fractions_in_record() {
  // Writing and reading ask the same question, so the game version must be in place before either
  // runs.
  return Globals::game_variables && Globals::game_variables->get_game_version() >= kFractionsVersion;
}

void Game_Class::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t value : {class_id, weapon_id, armor1_id, armor2_id, armor3_id, armor4_id, level, exp, kSlotMarker}) {
    writer.WriteInt32(value);
  }
  WriteSlots(writer, active_slots());
  WriteSlots(writer, passive_slots());
  WriteSlots(writer, item_slots());
  writer.WriteInt32(static_cast<int32_t>(learned_skills.size()));
  for (int32_t id : learned_skills) writer.WriteInt32(id);
  if (fractions_in_record()) {
    writer.WriteSingle(hp_ratio);
    writer.WriteSingle(mp_ratio);
  }
}

void Game_Class::binary_read(Common::BinaryReader& reader) {
  // change_cLevel below needs the table, which is all zeros in a default-constructed class.
  make_cExp_list();
  class_id = costume_id = reader.ReadInt32();
  for (int32_t* field : {&weapon_id, &armor1_id, &armor2_id, &armor3_id, &armor4_id}) *field = reader.ReadInt32();
  // A damaged level would index past the experience table.
  level = Ext_Generic::clamp(reader.ReadInt32(), 1, max_level);
  exp = reader.ReadInt32();
  const int32_t words = reader.ReadInt32();
  if (words >= 0) {
    for (int32_t i = 0; i < words; ++i) reader.ReadInt32();
  } else {
    change_active_slots() = ReadSlots(reader);
    change_passive_slots() = ReadSlots(reader);
    change_item_slots() = ReadSlots(reader);
  }
  const int32_t learned = reader.ReadCount(4);
  learned_skills.clear();
  for (int32_t i = 0; i < learned; ++i) learned_skills.push_back(reader.ReadInt32());
  // Needs the level read above: missing slots are built here, and all are opened or closed to fit
  // it.
  setup_slots();
  if (fractions_in_record()) {
    hp_ratio = reader.ReadSingle();
    mp_ratio = reader.ReadSingle();
  }
  if (auto_actions.empty()) add_default_rule();
  const int32_t top = Game_Classes::max_level_of(class_id);
  // Lowers exp, slots and skills along with the level: for a stored level 15 and a maximum of 10,
  // exp becomes 5625.
  if (level > top) change_cLevel(top, false);
}
