/*
 * Stores and loads the game-wide record, with the vehicles, audio records and terms nested inside
 * it as plain field sequences. Each read method mirrors its write method field for field, so both
 * have to change together. passages takes no part in either.
 */
#include "data/system.h"

#include "util/binary_extensions.h"

namespace RPG {

void System_Vehicle::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(character_name);
  writer.WriteInt32(character_index);
  bgm.binary_write(writer);
  for (int32_t value : {start_map_id, start_x, start_y}) writer.WriteInt32(value);
}

void System_Vehicle::binary_read(Common::BinaryReader& reader) {
  character_name = reader.ReadString();
  character_index = reader.ReadInt32();
  bgm.binary_read(reader);
  for (int32_t* value : {&start_map_id, &start_x, &start_y}) *value = reader.ReadInt32();
}

// No count is written, so kCount is part of the format: another value would shift the fields that
// follow the terms.
void System_Terms::binary_write(Common::BinaryWriter& writer) const {
  for (const std::string& term : terms) writer.WriteString(term);
}

void System_Terms::binary_read(Common::BinaryReader& reader) {
  for (std::string& term : terms) term = reader.ReadString();
}

// A fresh record has 20 sound slots without a reference, and each text list starts with an absent
// entry 0 and an empty string as entry 1.
System::System() : sounds(kSoundSlots) {
  for (auto* list : {&text_list_a, &text_list_b, &text_list_c}) *list = {std::nullopt, std::string()};
}

void System::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(text_a);
  writer.WriteInt32(int_a);
  BinaryExtensions::binary_write(party_members, writer);
  for (const auto* list : {&text_list_a, &text_list_b, &text_list_c}) BinaryExtensions::binary_write(*list, writer);
  for (const System_Vehicle* vehicle : {&vehicle_1, &vehicle_2, &vehicle_3}) vehicle->binary_write(writer);
  bgm_a.binary_write(writer);
  bgm_b.binary_write(writer);
  battle_end_me.binary_write(writer);
  gameover_me.binary_write(writer);
  writer.WriteInt32(static_cast<int32_t>(sounds.size()));
  for (const std::optional<SE>& sound : sounds) {
    if (sound) {
      sound->binary_write(writer);
    } else {
      // An empty slot still takes a record, which keeps the count true and the later sounds at
      // their indexes.
      AudioFile::WriteEmpty(writer);
    }
  }
  writer.WriteInt32(int_b);
  for (int32_t value : {start_map_id, start_x, start_y}) writer.WriteInt32(value);
  terms.binary_write(writer);
  writer.WriteString(text_b);
  writer.WriteInt32(int_c);
  writer.WriteInt32(int_d);
}

void System::binary_read(Common::BinaryReader& reader) {
  text_a = reader.ReadString();
  int_a = reader.ReadInt32();
  party_members = BinaryExtensions::ReadListInt32(reader);
  for (auto* list : {&text_list_a, &text_list_b, &text_list_c}) *list = BinaryExtensions::ReadListString(reader);
  for (System_Vehicle* vehicle : {&vehicle_1, &vehicle_2, &vehicle_3}) vehicle->binary_read(reader);
  bgm_a.binary_read(reader);
  bgm_b.binary_read(reader);
  battle_end_me.binary_read(reader);
  gameover_me.binary_read(reader);
  // The stored count decides the size, so the list may end up with more or fewer than kSoundSlots
  // entries.
  const int32_t count = reader.ReadCount();
  // Drops the slots made by the constructor; otherwise the sounds read would land behind them,
  // from index 20 on.
  sounds.clear();
  for (int32_t i = 0; i < count; ++i) sounds.emplace_back(SE(reader));
  int_b = reader.ReadInt32();
  for (int32_t* value : {&start_map_id, &start_x, &start_y}) *value = reader.ReadInt32();
  terms.binary_read(reader);
  text_b = reader.ReadString();
  int_c = reader.ReadInt32();
  int_d = reader.ReadInt32();
}

}  // namespace RPG
