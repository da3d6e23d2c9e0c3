#pragma once
// The records that open a slot file: the header that previews a slot without loading it, and the
// group of four state records that follows it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/audio_file.h"
#include "util/ibinarizable.h"

class Game_Message;
class Game_Switches;
class Game_System;
class Game_Variables;
class Net_PublicData;

class SaveDataBase : public IBinarizable {
 public:
  SaveDataBase();
  ~SaveDataBase() override;
  SaveDataBase(SaveDataBase&&) noexcept;
  SaveDataBase& operator=(SaveDataBase&&) noexcept;

  // Writes `public_record`, or an empty block when there is none.
  void binary_write(Common::BinaryWriter& writer) const override;
  // Reads the public block into a new record held here; installing it is the caller's choice.
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<std::string> member_classes;
  std::vector<int32_t> zeros;
  std::vector<int32_t> member_levels;
  // Local time as 100-ns ticks since 1 January 0001.
  int64_t save_time = 0;
  int64_t play_time = 0;
  std::optional<RPG::BGS> bgs;
  std::optional<RPG::BGM> bgm;
  int32_t chapter = 1;
  std::shared_ptr<Net_PublicData> public_record;
};

// Variables, system, message and switches, in that order.
class SaveDataGame : public IBinarizable {
 public:
  // The four records of the live state.
  static SaveDataGame live();

  void binary_write(Common::BinaryWriter& writer) const override;
  // Makes a new instance of each record.
  void binary_read(Common::BinaryReader& reader) override;

  std::shared_ptr<Game_Variables> variables;
  std::shared_ptr<Game_System> system;
  std::shared_ptr<Game_Message> message;
  std::shared_ptr<Game_Switches> switches;
};
