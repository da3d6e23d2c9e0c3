#pragma once
// The key of one self switch: an event's switch letter on a map.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "util/ibinarizable.h"

class SelfSwitchKey : public IBinarizable {
 public:
  SelfSwitchKey() = default;
  SelfSwitchKey(int32_t map_id_, int32_t event_id_, char16_t letter_)
      : map_id(map_id_), event_id(event_id_), letter(letter_) {}
  // Reads the key written by binary_write.
  explicit SelfSwitchKey(Common::BinaryReader& reader);

  // The map id and the event id as 32-bit integers, then the letter as one UTF-8 character.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  friend bool operator==(const SelfSwitchKey& a, const SelfSwitchKey& b) {
    return a.map_id == b.map_id && a.event_id == b.event_id && a.letter == b.letter;
  }

  int32_t map_id = 0;
  int32_t event_id = 0;
  char16_t letter = 0;
};

template <>
struct std::hash<SelfSwitchKey> {
  size_t operator()(const SelfSwitchKey& key) const noexcept {
    uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(key.map_id)) << 32) ^
                      (static_cast<uint64_t>(static_cast<uint32_t>(key.event_id)) << 16) ^ key.letter;
    return std::hash<uint64_t>()(packed);
  }
};
