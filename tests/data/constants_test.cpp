// The constants file: feature bits, endpoints and the file round trip.
#include "settings_fixture.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using RPG::Constants;

class ConstantsTest : public SettingsTest {};

TEST_F(ConstantsTest, fields_survive_a_save_and_load) {
  Constants::reset();
  Constants::feature_2 = true;
  Constants::feature_16 = true;
  Constants::IsLowMemory = true;
  Constants::flag_b = false;
  Constants::int_a = 77;
  Constants::endpoint_index = 1;
  Constants::endpoints = {"http://127.0.0.1:9000/", "http://localhost:9001/"};
  ASSERT_TRUE(Constants::Save());
  // Save rebuilds the bits from the separate booleans, so the 15 that reset leaves in
  // feature_flags does not reach the file.
  EXPECT_EQ(Constants::feature_flags, RPG::Feature2 | RPG::Feature16);

  // The values in memory are wiped, so what is checked below can only come from the file.
  Constants::Reinitialise();
  Constants::reset();
  ASSERT_TRUE(Constants::Load());
  EXPECT_EQ(Constants::feature_flags, RPG::Feature2 | RPG::Feature16);
  EXPECT_TRUE(Constants::feature_2 && Constants::feature_16);
  EXPECT_FALSE(Constants::feature_1 || Constants::feature_4 || Constants::feature_8);
  EXPECT_TRUE(Constants::get_IsLowMemory());
  EXPECT_FALSE(Constants::flag_b);
  EXPECT_EQ(Constants::int_a, 77);
  EXPECT_EQ(Constants::get_current_endpoint(), "http://localhost:9001/");
  // Were this left true, later toggles would no longer write the file.
  EXPECT_FALSE(Constants::saving);
}

TEST_F(ConstantsTest, first_value_is_truncated_to_eight_bits) {
  Common::MemoryStream memory;
  Common::BinaryWriter writer(memory);
  // The file is written by hand in its own order: flags, two booleans, a number, the endpoint
  // index and a last zero. 0x1FF needs nine bits; cutting it to eight leaves 0xFF, which still
  // includes all five features.
  writer.WriteInt32(0x1FF);
  writer.WriteBoolean(true);
  writer.WriteBoolean(false);
  writer.WriteInt32(0);
  writer.WriteInt32(0);
  writer.WriteInt32(0);
  put(Constants::kFileName, memory.ToArray());
  ASSERT_TRUE(Constants::Load());
  EXPECT_EQ(Constants::feature_flags, 0xFF);
  EXPECT_TRUE(Constants::feature_1 && Constants::feature_2 && Constants::feature_4 && Constants::feature_8 &&
              Constants::feature_16);
}

TEST_F(ConstantsTest, toggling_off_clears_the_bits_above_the_five) {
  Constants::saving = true;  // keep the toggle from writing
  Constants::feature_flags = 0xFF;
  Constants::ToggleFeature(RPG::Feature4, false);
  // The value is put together anew from the five features: 0xFF loses its top three bits and
  // becomes 0x1F, and without Feature4 that is 0x1B.
  EXPECT_EQ(Constants::feature_flags, 0x1B);
  Constants::ToggleFeature(RPG::Feature4, true);
  EXPECT_EQ(Constants::feature_flags, 0x1F);
  EXPECT_FALSE(saves().FileExists(Constants::kFileName));

  Constants::saving = false;
  Constants::ToggleFeature(RPG::Feature8, true);
  EXPECT_TRUE(saves().FileExists(Constants::kFileName)) << "a toggle outside a save saves";
}

TEST_F(ConstantsTest, save_with_every_feature_off_writes_zero) {
  Constants::reset();
  ASSERT_TRUE(Constants::Save());
  const auto file = bytes(Constants::kFileName);
  ASSERT_GE(file.size(), 4u);
  // Joining the four bytes with "or" shows that the whole number is zero, whatever the byte order.
  EXPECT_EQ(file[0] | file[1] | file[2] | file[3], 0);
}

TEST_F(ConstantsTest, endpoint_index_outside_the_list_gives_the_default) {
  Constants::endpoints = {"http://127.0.0.1:1/", "http://127.0.0.1:2/"};
  // Valid indexes are 0 and 1, so these lie just below, just past and far past the list.
  for (int32_t index : {-1, 2, 1000}) {
    Constants::endpoint_index = index;
    EXPECT_EQ(Constants::get_current_endpoint(), Constants::kLocalEndpoint) << index;
  }
  Constants::endpoint_index = 0;
  EXPECT_EQ(Constants::get_current_endpoint(), "http://127.0.0.1:1/");
}

// Garbage in the constants file (an endpoint index no content channel exists for, or bytes that do
// not read at all) must not stop every start: the values stay as they were, and the game says so.
TEST_F(ConstantsTest, a_damaged_file_keeps_the_values_there_were_and_is_told) {
  Constants::endpoints = {"http://127.0.0.1:1/"};
  ASSERT_TRUE(Constants::Save());
  const auto good = bytes(Constants::kFileName);
  std::vector<uint8_t> wrong_endpoint = good;
  wrong_endpoint[4 + 1 + 1 + 4] = 0x77;  // after the flags, two booleans and a number: the endpoint index
  // Three kinds of damage: an index beyond the single endpoint, every byte 0xFF, and a file cut
  // off after the two booleans.
  for (const auto& damaged : {wrong_endpoint, std::vector<uint8_t>(good.size(), 0xFF),
                              std::vector<uint8_t>(good.begin(), good.begin() + 6)}) {
    Constants::Reinitialise();
    Constants::reset();
    put(Constants::kFileName, damaged);
    EXPECT_FALSE(Constants::Load());
    EXPECT_TRUE(Constants::load_damaged);
    EXPECT_EQ(Constants::endpoint_index, 0);
    // Fields read before the damage is noticed must not stick: the file names one endpoint, yet
    // the list stays empty and the flags stay at 15, as reset left them.
    EXPECT_TRUE(Constants::endpoints.empty());
    EXPECT_EQ(Constants::feature_flags, 15);
    EXPECT_EQ(Constants::get_current_endpoint(), Constants::kLocalEndpoint);
  }
  saves().DeleteFile(Constants::kFileName);
  // Load returns false for a missing file as well, so load_damaged is what separates the two
  // cases. It was true after the loop, which means Load has to clear it.
  EXPECT_FALSE(Constants::Load());
  EXPECT_FALSE(Constants::load_damaged) << "a first start has no file yet";
}

TEST_F(ConstantsTest, missing_file_keeps_the_reset_values) {
  Constants::reset();
  EXPECT_FALSE(Constants::Load());
  // Reset gives the four lowest bits, not zero, and a failed load leaves them alone.
  EXPECT_EQ(Constants::feature_flags, 15);
  EXPECT_TRUE(Constants::flag_b);
  EXPECT_EQ(Constants::int_d, 7);
}

}  // namespace
