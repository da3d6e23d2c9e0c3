/*
 * Stores a clip as its name followed by its list of parts; both binary methods rely on that order
 * and must change together.
 */
#include "data/battle_clip.h"

#include "util/binary_extensions.h"

namespace RPG {

std::string BattleClip::ToString() const { return name.empty() ? "RPG::BattleClip" : name; }

void BattleClip::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  BinaryExtensions::binary_write(parts, writer);
}

void BattleClip::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  parts = BinaryExtensions::ReadListString(reader);
}

}  // namespace RPG
