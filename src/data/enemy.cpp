/*
 * Converts enemies and their drops to and from the file form, and copies enemies in memory with
 * the same effect on the level. The format has no level field, so the level travels as a prefixed
 * entry at the end of the tag list and is taken out again on reading. The methods that write and
 * read must keep the same field order, because the records carry no field names.
 */
#include "data/enemy.h"

#include <charconv>
#include <string_view>

#include "data/record_lists.h"
#include "util/binary_extensions.h"
#include "util/ext_generic.h"

namespace RPG {

namespace {

// The whole text as a float, white space around it allowed; 0 when it is not a number.
float ParseLevel(std::string_view text) {
  // Trims spaces and tabs by hand and drops a leading plus, since from_chars accepts neither. " +7
  // " gives 7, while "7x" gives 0 because the number must reach the end of the text.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  if (text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void Enemy_DropItem::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t value : {kind, item_id, quantity, chance, rolls}) writer.WriteInt32(value);
}

void Enemy_DropItem::binary_read(Common::BinaryReader& reader) {
  // Goes through pointers so that the loop fills the members themselves; the order must match the
  // list in binary_write.
  for (int32_t* value : {&kind, &item_id, &quantity, &chance, &rolls}) *value = reader.ReadInt32();
}

std::unique_ptr<Enemy> Enemy::binary_clone() const {
  // Every summon is a clone: a plain copy, brought to what the file form keeps, spares the stream.
  auto copy = std::make_unique<Enemy>(*this);
  const std::string_view prefix = kLevelTagPrefix;
  // Reading would take such a tag as a level and not keep it in tags, so the copy must not keep it
  // either.
  std::erase_if(copy->tags, [&](const std::string& tag) { return tag.starts_with(prefix); });
  // Matches a trip through the file, where 12.7 is written as 12.
  copy->level = static_cast<float>(level_int());
  return copy;
}

int32_t Enemy::level_int() const { return Ext_Generic::truncate_to_int(level); }

void Enemy::write_tags(Common::BinaryWriter& writer) const {
  // Counts the level tag appended after the loop. Being last, it also overrides any tag in the
  // list that has the same prefix.
  writer.WriteInt32(static_cast<int32_t>(tags.size()) + 1);
  for (const std::string& tag : tags) writer.WriteString(tag);
  writer.WriteString(kLevelTagPrefix + std::to_string(level_int()));
}

void Enemy::read_tags(Common::BinaryReader& reader) {
  const std::string_view prefix = kLevelTagPrefix;
  const int32_t count = reader.ReadCount();
  tags.clear();
  for (int32_t i = 0; i < count; ++i) {
    std::string tag = reader.ReadString();
    // A level tag is consumed here and never reaches tags, so writing the enemy again does not
    // pile up copies. If several occur, the last one wins; if none does, level keeps its earlier
    // value.
    if (tag.starts_with(prefix)) {
      level = ParseLevel(std::string_view(tag).substr(prefix.size()));
    } else {
      tags.push_back(std::move(tag));
    }
  }
}

void Enemy::binary_write(Common::BinaryWriter& writer) const {
  // An id past the plain ids would read back as a version marker: such an id goes behind the
  // marker, as the reader expects it, with an unused word after it.
  if (id > kLastPlainId) {
    // Id 999 is written as one word, while id 1000 becomes the three words 1000, 1000, 0.
    writer.WriteInt32(kVersionMarker);
    writer.WriteInt32(id);
    writer.WriteInt32(0);
  } else {
    writer.WriteInt32(id);
  }
  writer.WriteString(name);
  writer.WriteString(display_name);
  writer.WriteString(battler_name);
  for (int32_t stat : stats) writer.WriteInt32(stat);
  RecordLists::Write(writer, drop_items);
  writer.WriteBoolean(no_initial_mp);
  writer.WriteBoolean(flag_b);
  writer.WriteBoolean(flag_c);
  element_ranks.binary_write(writer);
  BinaryExtensions::binary_write(state_resist, writer);
  RecordLists::Write(writer, actions);
  writer.WriteString(text_d);
  writer.WriteInt32(weapon_id);
  writer.WriteBoolean(hidden_hp);
  writer.WriteInt32(int_b);
  write_tags(writer);
}

void Enemy::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  // Any first word above 999 counts as a marker, whatever its value; the real id follows, and the
  // word after it is read only to keep the stream aligned.
  if (id > kLastPlainId) {
    id = reader.ReadInt32();
    reader.ReadInt32();
  }
  name = reader.ReadString();
  display_name = reader.ReadString();
  battler_name = reader.ReadString();
  for (int32_t& stat : stats) stat = reader.ReadInt32();
  drop_items = RecordLists::Read<Enemy_DropItem>(reader);
  no_initial_mp = reader.ReadBoolean();
  flag_b = reader.ReadBoolean();
  flag_c = reader.ReadBoolean();
  element_ranks.binary_read(reader);
  state_resist = BinaryExtensions::ReadListInt32(reader);
  actions = RecordLists::Read<Enemy_Action>(reader);
  text_d = reader.ReadString();
  weapon_id = reader.ReadInt32();
  hidden_hp = reader.ReadBoolean();
  int_b = reader.ReadInt32();
  read_tags(reader);
}

}  // namespace RPG
