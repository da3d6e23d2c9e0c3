#pragma once
// The game-side helpers of the binary record conventions: self-switch keys and arrays of records.
#include <vector>

#include "state/self_switch_key.h"
#include "util/binary_extensions.h"

template <typename K, typename V>
class SDictionary;

namespace Ext_Binary {

// Count; per key a presence boolean and, when true, the key. An absent key reads as (0, 0, 0).
std::vector<SelfSwitchKey> ReadListSWK(Common::BinaryReader& reader);
// A ReadListSWK key list, then a ReadListBool value list.
SDictionary<SelfSwitchKey, bool> ReadDictionarySWKBool(Common::BinaryReader& reader);

// Count, then per item a presence boolean and, when true, the record. Records held by value
// (frames, keys) are always present.
template <class T>
  requires BinaryExtensions::BinaryRecord<T> || BinaryExtensions::RecordPointer<T>
void Write(Common::BinaryWriter& writer, const std::vector<T>& records) {
  BinaryExtensions::binary_write(records, writer);
}

}  // namespace Ext_Binary
