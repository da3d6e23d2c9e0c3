#pragma once
// The block of versioned sections that ends a slot file. Save data added by later game versions
// lives here, each section tagged with the version that added it and carrying its byte length, so
// a reader skips what it does not know without losing its place. Unknown sections of plausible
// versions (2000 to 3000) are kept as raw bytes and written back on the next save.
//
// Section: Int32 version, Int32 body length, the body. The block runs to the end of the stream.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "util/ibinarizable.h"
#include "util/ordered_map.h"

class Game_patches : public IBinarizable {
 public:
  static constexpr std::array<int32_t, 9> kKnownVersions = {2190, 2197, 2198, 2330, 2420, 2424, 2480, 2507, 2590};
  // Versions outside [kPlausibleFirst, kPlausibleFirst + kPlausibleRange] end the block.
  static constexpr int32_t kPlausibleFirst = 2000;
  static constexpr uint32_t kPlausibleRange = 1000;

  Game_patches();
  void init();

  // The known sections in table order, then the kept unknown ones.
  void binary_write(Common::BinaryWriter& writer) const override;
  // Reads sections up to the end of the stream, then runs the after-load actions of the last one.
  void binary_read(Common::BinaryReader& reader) override;

  // Walks the section framing up to the end of the stream without reading any body: throws when a
  // section runs past the end of the file (a file cut short). Installs nothing; gives the versions
  // of the sections found.
  static std::set<int32_t> check_framing(Common::BinaryReader& reader);
  // Whether a save of that game version (variable 18) holds every section it must have: a save cut
  // exactly between two sections loses the later ones without any framing fault.
  static bool complete_for(int32_t game_version, const std::set<int32_t>& versions);
  // The versions of the sections the last binary_read read.
  const std::set<int32_t>& versions_read() const { return versions_read_; }

  void version_specific_reading(int32_t version, Common::BinaryReader& reader, int32_t length);
  void write_specific(int32_t version, Common::BinaryWriter& writer) const;
  // The auto-battle rule lists of the class table (section 2198).
  static void ReadActionsFromReader(Common::BinaryReader& reader);
  static void WriteActionsOnWriter(Common::BinaryWriter& writer);

  const std::array<int32_t, 9>& known_versions() const { return known_versions_; }
  const Common::OrderedMap<int32_t, std::vector<uint8_t>>& unknown_sections() const { return unknown_sections_; }
  // The version of the last section header read; 0 before any.
  int32_t last_version() const { return last_version_; }

 private:
  std::array<int32_t, 9> known_versions_{};
  Common::OrderedMap<int32_t, std::vector<uint8_t>> unknown_sections_;
  std::set<int32_t> versions_read_;
  int32_t last_version_ = 0;
};
