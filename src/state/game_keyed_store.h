#pragma once
// The common base of the scripted stores (switches, variables, self switches, string variables):
// values by key, where a key that is not stored reads as the store's default.
//
// Record: the key list, then the value list, in the store's enumeration order. Writing first drops
// from the live store every entry that holds its type's default (false, 0); texts are all kept.
// Dropping changes no value a getter returns, but it does forget that an id was ever set, which the
// operations that test an id's presence notice.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "util/ibinarizable.h"
#include "util/sdictionary.h"

template <class K, class V>
class Game_KeyedStore : public IBinarizable {
 public:
  // Ids above this are never stored.
  static constexpr int32_t kMaxId = 5000;

  bool contains(const K& key) const { return data_.contains(key); }
  const SDictionary<K, V>& entries() const { return data_; }

  // Drops the entries that hold the value type's default; texts are all kept.
  void Compact() const;

  // Compacts the live store, then writes it.
  void binary_write(Common::BinaryWriter& writer) const override;
  // Replaces every entry with those of the record.
  void binary_read(Common::BinaryReader& reader) override;

 protected:
  V value_or(const K& key, V fallback) const {
    auto it = data_.find(key);
    return it == data_.end() ? std::move(fallback) : it->second;
  }
  void store(const K& key, V value) { data_.insert_or_assign(key, std::move(value)); }
  // An id above kMaxId is the caller's fault: nothing is stored and std::out_of_range reports it.
  void store_below_ceiling(int32_t id, V value)
    requires std::is_same_v<K, int32_t>;

  // Mutable because writing a record compacts the live store.
  mutable SDictionary<K, V> data_;
};
