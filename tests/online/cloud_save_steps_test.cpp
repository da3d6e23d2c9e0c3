// The cloud-save steps that need no server: the URL-safe digest text, the parsing of the save-time
// reply and the record of an upload without its slot and digest.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "online/md5.h"
#include "online/proc_factory.h"
#include "online/procedure_data.h"
#include "online/wire_protocol.h"
#include "state/save_load_utilities.h"

namespace CloudSaveStepsTest {

// The two flags are separate so that a step which never calls back can be told from one that
// reports failure.
struct Reported {
  bool called = false;
  bool ok = false;
};

// The callback writes to a local by reference, so this works only for steps that call back before
// they return. A later call would write to a variable that no longer exists.
Reported RunStep(void (*step)(const std::shared_ptr<ProcedureData>&, ProcedureNodeCallback),
                 const std::shared_ptr<ProcedureData>& data) {
  Reported reported;
  step(data, [&reported](bool ok, const std::shared_ptr<ProcedureData>&) {
    reported.called = true;
    reported.ok = ok;
  });
  return reported;
}

}  // namespace CloudSaveStepsTest

using namespace CloudSaveStepsTest;

TEST(CloudSaveDigest, TheUrlSafeFormReplacesTheBase64SymbolsAndCountsThePadding) {
  // The 16 digest bytes make 22 Base64 symbols and "==". The "/" becomes "_" and the two padding
  // signs become the digit 2, giving 23 characters.
  EXPECT_EQ(LoadSaveUtilities::UrlEncode64(MD5().ComputeHash(std::string_view("abc"))), "kAFQmDzST7DWlj99KOF_cg2");
  const struct {
    std::vector<uint8_t> bytes;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{0xfb, 0xff}, "-_81"},            // "+/8=": both symbols, one '='
      {{0xfb, 0xff, 0xbf}, "-_-_"},      // no padding, no count
      {{0x00}, "AA2"},                   // "AA=="
  };
  for (const auto& c : cases) EXPECT_EQ(LoadSaveUtilities::UrlEncode64(c.bytes), c.text);
}

TEST(CloudSaveTimeReply, OnlyTheWholePrefixWithATimeAndADigestOrAloneSucceeds) {
  // The prefix is taken from the wire constant, so the cases follow it if the protocol text
  // changes. In the table, "X" right after it checks that the prefix ends as a whole word, and
  // 99999999999 exceeds the 32-bit limit of 2147483647.
  const std::string prefix(Wire::kSaveTimePrefix);
  const struct {
    std::string reply;
    bool ok;
    std::optional<int32_t> time;
    std::optional<std::string> digest;
  } cases[] = {
      {prefix + " 1700000000 kAFQmDzST7DWlj99KOF_cg2", true, 1700000000, "kAFQmDzST7DWlj99KOF_cg2"},
      // The server holds no copy of the slot.
      {prefix, true, std::nullopt, std::nullopt},
      // The old form without the prefix is a failure, not "no copy".
      {"1700000000 kAFQmDzST7DWlj99KOF_cg2", false, std::nullopt, std::nullopt},
      {std::string(Wire::kSuccess), false, std::nullopt, std::nullopt},
      {prefix + "X 1 d", false, std::nullopt, std::nullopt},
      {prefix + " 1700000000", false, std::nullopt, std::nullopt},
      {prefix + " soon d", false, std::nullopt, std::nullopt},
      {prefix + " 99999999999 d", false, std::nullopt, std::nullopt},
      {prefix + " 1 d extra", false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    auto data = std::make_shared<ProcedureData>();
    // The step takes its input from the shared data, so the reply is put there as if a request had
    // just stored it.
    data->set(ProcedureData::kReplyText, c.reply);
    const Reported reported = RunStep(&ProcFactory::Save_GetLastTime_Old, data);
    EXPECT_TRUE(reported.called);
    EXPECT_EQ(reported.ok, c.ok);
    // A missing key reads as nullopt, so these two checks also show that a rejected reply leaves
    // nothing half parsed: a time without a digest must not store the time.
    EXPECT_EQ(data->get<int32_t>(ProcFactory::kCloudSaveTime), c.time);
    EXPECT_EQ(data->get<std::string>(ProcFactory::kCloudSaveDigest), c.digest);
  }
}

TEST(CloudSaveTimeReply, AnUploadWithoutSlotOrDigestCannotRecordItsTime) {
  // Each pass supplies just one of the two keys, so both are shown to be required. The step must
  // still call back, with false, or the caller would wait for an answer.
  for (const char* present : {ProcFactory::kCloudSaveSlot, ProcFactory::kCloudSaveDigest}) {
    auto data = std::make_shared<ProcedureData>();
    data->set(present, std::string("0"));
    const Reported reported = RunStep(&ProcFactory::Update_Savetime, data);
    EXPECT_TRUE(reported.called);
    EXPECT_FALSE(reported.ok) << "only " << present;
  }
}

TEST(CloudSaveTimeReply, ATimeBecomesTheCloudCopyOnlyWhenPositive) {
  auto data = std::make_shared<ProcedureData>();
  // The same data object is filled in stages: no time at all, then a time of 0, then a positive
  // one. The first two both mean there is no cloud copy.
  EXPECT_FALSE(LoadSaveUtilities::translateSaveTime(true, data).is_url_encoded_md5);
  data->set(ProcFactory::kCloudSaveTime, int32_t{0});
  EXPECT_FALSE(LoadSaveUtilities::translateSaveTime(true, data).is_url_encoded_md5);
  data->set(ProcFactory::kCloudSaveTime, int32_t{1700000000});
  data->set(ProcFactory::kCloudSaveDigest, std::string("d"));
  const auto cloud = LoadSaveUtilities::translateSaveTime(true, data);
  EXPECT_TRUE(cloud.is_url_encoded_md5);
  // The digest is passed on as received, still in its URL-safe form, which is what the flag above
  // tells whoever compares it.
  EXPECT_EQ(cloud.md5, "d");
  EXPECT_EQ(cloud.date.ToUnixTimeSeconds(), 1700000000);
}
