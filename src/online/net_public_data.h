#pragma once
// The player's public party record and the friends' records it last saw, as stored in the save
// header. The online services that refresh, publish and apply these records are not part of the
// game yet: until they are, the block is carried through loads and saves byte for byte, and a game
// that never had one writes the block of an empty record.
#include <cstdint>
#include <vector>

#include "util/ibinarizable.h"

class Net_PublicData : public IBinarizable {
 public:
  // The first integer of a public record in its current form.
  static constexpr int32_t kRecordVersion = 2760;
  // Set when the troop could not build an online opponent; cleared by the next successful set-up.
  static inline bool public_data_error = false;
  // A downloaded challenger waits to be fought; the troop's set-up clears it when it uses it.
  static inline bool pending_challenge = false;

  // The save-header block: the player's record, a reserved 0, the friend count and the friends'
  // named records.
  void binary_write(Common::BinaryWriter& writer) const override;
  // Reads the block as written by any version; a block that does not parse is a format error.
  void binary_read(Common::BinaryReader& reader) override;

  // The block as last read; empty for a game that never read one.
  const std::vector<uint8_t>& saved_block() const { return saved_block_; }

 private:
  std::vector<uint8_t> saved_block_;
};
