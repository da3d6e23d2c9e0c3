#pragma once
// The game-wide record of the database: the start of a new game, the starting party, the vehicles,
// the system music and sounds, and the terms.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/audio_file.h"
#include "data/short_table.h"
#include "util/ibinarizable.h"

namespace RPG {

// Where a vehicle stands at the start, how it looks and what plays aboard.
class System_Vehicle : public IBinarizable {
 public:
  System_Vehicle() = default;
  explicit System_Vehicle(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string character_name;
  int32_t character_index = 0;
  BGM bgm;
  int32_t start_map_id = 0;
  int32_t start_x = 0;
  int32_t start_y = 0;
};

class System_Terms : public IBinarizable {
 public:
  static constexpr size_t kCount = 33;

  System_Terms() = default;
  explicit System_Terms(Common::BinaryReader& reader) { binary_read(reader); }

  // The terms one after the other, term 0 first.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::array<std::string, kCount> terms;
};

class System : public IBinarizable {
 public:
  static constexpr size_t kSoundSlots = 20;

  System();
  explicit System(Common::BinaryReader& reader) : System() { binary_read(reader); }

  // Sounds without a reference are written as empty references (and read back as references).
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string text_a;
  int32_t int_a = 0;
  // Actor ids of a new game's party.
  std::vector<int32_t> party_members{1};
  std::vector<std::optional<std::string>> text_list_a;
  std::vector<std::optional<std::string>> text_list_b;
  std::vector<std::optional<std::string>> text_list_c;
  // Vehicle types 0, 1 and 2.
  System_Vehicle vehicle_1;
  System_Vehicle vehicle_2;
  System_Vehicle vehicle_3;
  BGM bgm_a;
  BGM bgm_b;
  // Played at the end of a battle; the saved system state replaces it.
  ME battle_end_me;
  ME gameover_me;
  std::vector<std::optional<SE>> sounds;
  int32_t int_b = 1;
  // Where a new game starts.
  int32_t start_map_id = 1;
  int32_t start_x = 0;
  int32_t start_y = 0;
  System_Terms terms;
  std::string text_b;
  int32_t int_c = 0;
  int32_t int_d = 1;

  // Not stored: filled by the loading scene after the database is read.
  std::vector<ShortTable> passages;
};

}  // namespace RPG
