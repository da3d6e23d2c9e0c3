/*
 * Holds the settings as static state and moves them between memory and one storage file. Each
 * feature exists twice: as a bit in feature_flags, which is the form stored, and as a boolean.
 * update_constants copies the bits to the booleans after a good load, and Save copies the booleans
 * to the bits before it writes. ConstantsRecord lets the storage handle the static fields as one
 * object. The fields int_b to int_f and default_endpoint are not part of the file.
 */
#include "data/constants.h"

#include "data/file_tools.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager.h"
#include "util/io_errors.h"
#include "util/ibinarizable.h"

namespace RPG {

uint8_t Constants::feature_flags = kAllFeatures;
bool Constants::feature_1 = false;
bool Constants::feature_2 = false;
bool Constants::feature_4 = false;
bool Constants::feature_8 = false;
bool Constants::feature_16 = false;
bool Constants::flag_b = true;
bool Constants::IsLowMemory = false;
int32_t Constants::int_a = 0;
int32_t Constants::endpoint_index = 0;
std::vector<std::string> Constants::endpoints;
std::string Constants::default_endpoint = kLocalEndpoint;
bool Constants::saving = false;
int32_t Constants::int_b = 0;
int32_t Constants::int_c = 0;
int32_t Constants::int_d = 7;
int32_t Constants::int_e = 0;
int32_t Constants::int_f = 0;
bool Constants::load_damaged = false;

namespace {

// The static record as one object the storage can read and write whole.
class ConstantsRecord : public IBinarizable {
 public:
  void binary_write(Common::BinaryWriter& writer) const override { Constants::binary_write(writer); }
  void binary_read(Common::BinaryReader& reader) override { Constants::binary_read(reader); }
};

// The five booleans in the order they are copied into the bits.
struct FeatureSwitch {
  Features bit;
  bool* value;
};
// Holds addresses, not values, so the same table serves to clear, load and save the booleans.
const FeatureSwitch kSwitches[] = {{Feature2, &Constants::feature_2},
                                   {Feature1, &Constants::feature_1},
                                   {Feature4, &Constants::feature_4},
                                   {Feature8, &Constants::feature_8},
                                   {Feature16, &Constants::feature_16}};

}  // namespace

void Constants::reset() {
  // The bits add up to 15, which leaves Feature16 off. The feature booleans keep their values
  // until update_constants runs.
  feature_flags = Feature1 | Feature2 | Feature4 | Feature8;
  flag_b = true;
  IsLowMemory = false;
  int_a = 0;
  int_b = 0;
  int_c = 0;
}

void Constants::Reinitialise() {
  feature_flags = kAllFeatures;
  for (const FeatureSwitch& feature : kSwitches) *feature.value = false;
  flag_b = true;
  IsLowMemory = false;
  int_a = 0;
  endpoint_index = 0;
  endpoints.clear();
  default_endpoint = kLocalEndpoint;
  saving = false;
  int_b = int_c = 0;
  int_d = 7;
  int_e = int_f = 0;
}

bool Constants::Load() {
  load_damaged = false;
  if (!FileTools::Saves->FileExists(kFileName)) return false;
  // A damaged file must not leave half of its values behind: what stood before comes back whole.
  const uint8_t flags = feature_flags;
  const bool b = flag_b, low_memory = IsLowMemory;
  const int32_t a = int_a, index = endpoint_index;
  const std::vector<std::string> known = endpoints;
  try {
    ConstantsRecord record;
    FileTools::Saves->readFromFile(kFileName, record);
    // The read has already overwritten the static fields by now, so an index outside 0 to 2 must
    // lead to the restoring branch below.
    if (endpoint_index < 0 || endpoint_index >= kEndpointCount) {
      throw Common::FormatError("endpoint " + std::to_string(endpoint_index) + " out of range");
    }
  } catch (const Common::IOError&) {
    // The feature booleans need no restoring: they are touched only by update_constants, which
    // runs after a good read.
    feature_flags = flags;
    flag_b = b;
    IsLowMemory = low_memory;
    int_a = a;
    endpoint_index = index;
    endpoints = known;
    load_damaged = true;
    return false;
  }
  update_constants();
  return true;
}

void Constants::update_constants() {
  for (const FeatureSwitch& feature : kSwitches) *feature.value = (feature_flags & feature.bit) != 0;
}

void Constants::ToggleFeature(uint8_t feature, bool on) {
  // Clearing masks with feature ^ 31. For Feature2 the mask is 29, so flags of 63 become 29: bit 2
  // goes, and so does bit 32.
  if (on)
    feature_flags = static_cast<uint8_t>(feature_flags | feature);
  else
    feature_flags = static_cast<uint8_t>(feature_flags & (feature ^ kAllFeatures));
  if (!saving) Save();
}

bool Constants::Save() {
  // Must be set before the loop: ToggleFeature calls Save while this is false, and the two would
  // call each other without end.
  saving = true;
  for (const FeatureSwitch& feature : kSwitches) ToggleFeature(feature.bit, *feature.value);
  bool written = true;
  try {
    FileTools::Saves->writeToFile(kFileName, ConstantsRecord());
  } catch (const Common::IOError&) {
    written = false;
  }
  saving = false;
  return written;
}

void Constants::binary_write(Common::BinaryWriter& writer) {
  writer.WriteInt32(feature_flags);
  writer.WriteBoolean(flag_b);
  writer.WriteBoolean(IsLowMemory);
  writer.WriteInt32(int_a);
  writer.WriteInt32(endpoint_index);
  BinaryExtensions::binary_write(endpoints, writer);
}

void Constants::binary_read(Common::BinaryReader& reader) {
  // Keeps the low eight bits of the stored integer, so 287 is read as 31.
  feature_flags = static_cast<uint8_t>(reader.ReadInt32() & 0xFF);
  flag_b = reader.ReadBoolean();
  IsLowMemory = reader.ReadBoolean();
  int_a = reader.ReadInt32();
  endpoint_index = reader.ReadInt32();
  endpoints = BinaryExtensions::ReadArrayString(reader);
}

const std::string& Constants::get_current_endpoint() {
  // An index that Load accepts can still lie past the list, such as 2 with one endpoint; it then
  // gets the default, as with an empty list.
  if (endpoint_index >= 0 && static_cast<size_t>(endpoint_index) < endpoints.size())
    return endpoints[static_cast<size_t>(endpoint_index)];
  return default_endpoint;
}

}  // namespace RPG
