/*
 * Saves and loads keyed stores and guards the id ceiling for those with integer keys. The template
 * bodies live here, so other sources can link only against the four instantiations at the end;
 * another key and value pair needs its own ReadEntries overload and instantiation.
 */
#include "state/game_keyed_store.h"

#include <stdexcept>
#include <string>

#include "state/ext_binary.h"
#include "state/self_switch_key.h"
#include "util/binary_extensions.h"
#include "util/ext_enumerable.h"

namespace {

// An empty marker that selects the ReadEntries overload, since functions cannot be overloaded on
// their return type alone.
template <class K, class V>
using Tag = std::type_identity<SDictionary<K, V>>;

SDictionary<int32_t, bool> ReadEntries(Common::BinaryReader& reader, Tag<int32_t, bool>) {
  return BinaryExtensions::ReadDictionaryInt32Bool(reader);
}
SDictionary<int32_t, int32_t> ReadEntries(Common::BinaryReader& reader, Tag<int32_t, int32_t>) {
  return BinaryExtensions::ReadDictionaryInt32Int32(reader);
}
SDictionary<int32_t, std::string> ReadEntries(Common::BinaryReader& reader, Tag<int32_t, std::string>) {
  return BinaryExtensions::ReadDictionaryInt32String(reader);
}
SDictionary<SelfSwitchKey, bool> ReadEntries(Common::BinaryReader& reader, Tag<SelfSwitchKey, bool>) {
  return Ext_Binary::ReadDictionarySWKBool(reader);
}

}  // namespace

template <class K, class V>
void Game_KeyedStore<K, V>::Compact() const {
  if constexpr (!std::is_same_v<V, std::string>) Ext_Enumerable::Compact(data_);
}

template <class K, class V>
void Game_KeyedStore<K, V>::binary_write(Common::BinaryWriter& writer) const {
  Compact();
  BinaryExtensions::binary_write(data_, writer);
}

template <class K, class V>
void Game_KeyedStore<K, V>::binary_read(Common::BinaryReader& reader) {
  // The record is read in full before the assignment, so a reader that throws leaves the old
  // entries in place.
  data_ = ReadEntries(reader, Tag<K, V>{});
}

template <class K, class V>
void Game_KeyedStore<K, V>::store_below_ceiling(int32_t id, V value)
  requires std::is_same_v<K, int32_t>
{
  // Only the upper end is checked: 5000 is stored, 5001 throws, and zero or a negative id passes
  // through.
  if (id > kMaxId) throw std::out_of_range("store id above " + std::to_string(kMaxId) + ": " + std::to_string(id));
  store(id, std::move(value));
}

template class Game_KeyedStore<int32_t, bool>;
template class Game_KeyedStore<int32_t, int32_t>;
template class Game_KeyedStore<int32_t, std::string>;
// The constraint on store_below_ceiling leaves that method out of this instantiation, whose key is
// not an integer.
template class Game_KeyedStore<SelfSwitchKey, bool>;
