/*
 * Stores the fields shared by the item-like records in a fixed order and derives the short name
 * while reading, since that one is not in the stream.
 */
#include "data/base_item.h"

#include "data/extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/utf16.h"

namespace RPG {

std::string BaseItem::ToString() const {
  if (base_name.empty()) return "RPG::BaseItem";
  return base_name + " (" + name + ")";
}

void BaseItem::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(base_name);
  writer.WriteString(name);
  writer.WriteInt32(icon_index);
  writer.WriteString(description);
  writer.WriteString(text_b);
  writer.WriteInt32(int_a);
  writer.WriteInt32(priority);
  writer.WriteInt32(special_price);
  writer.WriteString(text_c);
}

void BaseItem::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  base_name = reader.ReadString();
  name = reader.ReadString();
  // Cleared first, because a record read into a second time would otherwise keep the old short
  // name. A name of 20 units gets none; one of 21 is shortened with a limit of 16. Assigning
  // `name` elsewhere does not update it.
  short_name.reset();
  if (Common::Utf16Length(name) > static_cast<size_t>(kShortNameThreshold)) {
    short_name = Extensions::LimitLength(name, kShortNameLength, true);
  }
  icon_index = reader.ReadInt32();
  description = reader.ReadString();
  text_b = reader.ReadString();
  int_a = reader.ReadInt32();
  priority = reader.ReadInt32();
  special_price = reader.ReadInt32();
  text_c = reader.ReadString();
}

}  // namespace RPG
