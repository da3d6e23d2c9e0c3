// The player profile window: how the detailed reply fills it (field counts, unparsable fields,
// achievement flags and score, a flag text too long), what the public record's perks change in
// the drawing, and replies that arrive for a player the window no longer shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/public_data.h"
#include "ui_fixture.h"
#include "ui/window_detailed_social.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace window_detailed_social_test {

class DetailedSocialTest : public UiTest {
 protected:
  Window_DetailedSocial window{platform::Rectangle(0, 0, 544, 416)};

  static std::vector<uint8_t> RecordWithPerks(const std::vector<int32_t>& perks) {
    PublicData record;
    for (size_t i = 0; i < perks.size(); ++i) record.equipped_perks[i] = perks[i];
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    record.binary_write(writer);
    return stream.ToArray();
  }
};

TEST_F(DetailedSocialTest, ReplyFieldsAreReadByTheirCount) {
  struct Case {
    std::string reply;
    bool parsed;
    int32_t rank, device, tier, completion, kelvstones, score;
  };
  const std::vector<Case> cases = {
      // Nothing after the prefix: one empty field, nothing read, still a success.
      {"SUCCESS:", true, -1, -1, -1, 0, 0, 0},
      // Shorter than the prefix: the parse fails.
      {"SUCCESS", false, -1, -1, -1, 0, 0, 0},
      // One field is not enough for the rank; two read rank and device.
      {"SUCCESS:5", true, -1, -1, -1, 0, 0, 0},
      {"SUCCESS:5~2", true, 5, 2, -1, 0, 0, 0},
      // A field that is no number keeps the cleared value; blanks and signs are accepted.
      {"SUCCESS:x~ -1 ~3~7~42~9~0~12~4~none", true, -1, -1, 3, 42, 12, 0},
      {"SUCCESS:3~1~2~7~42~9~0~12~4~1010", true, 3, 1, 2, 42, 12, 1},
      {"SUCCESS:3~1~2~7~42~9~0~12~4~" + std::string(70, '1'), true, 3, 1, 2, 42, 12, 49},
      // A flag text longer than the 70 achievements fails after the fields before it.
      {"SUCCESS:3~1~2~7~42~9~0~12~4~" + std::string(71, '1'), false, 3, 1, 2, 42, 12, 0},
  };
  for (const Case& c : cases) {
    window.clear();
    EXPECT_EQ(window.rankSocialUSerData(c.reply), c.parsed) << c.reply;
    EXPECT_EQ(window.rank, c.rank) << c.reply;
    EXPECT_EQ(window.device_kind, c.device) << c.reply;
    EXPECT_EQ(window.ladder_tier, c.tier) << c.reply;
    EXPECT_EQ(window.completion, c.completion) << c.reply;
    EXPECT_EQ(window.kelvstones, c.kelvstones) << c.reply;
    EXPECT_EQ(window.achievement_score, c.score) << c.reply;
  }
  window.clear();
  window.rankSocialUSerData("SUCCESS:3~1~2~7~42~9~0~12~4~1010");
  EXPECT_TRUE(window.achievement_flags[0] && window.achievement_flags[2]);
  EXPECT_FALSE(window.achievement_flags[1] || window.achievement_flags[3]);
}

TEST_F(DetailedSocialTest, RefusedReplyShowsTheFailureWithoutLoading) {
  window.show_data("FAILURE:player");
  EXPECT_TRUE(window.load_error);
  EXPECT_FALSE(window.loaded);
}

TEST_F(DetailedSocialTest, PerksAndLadderChangeWhatIsDrawn) {
  window.costumes = {11, 12, 13, 14};
  EXPECT_EQ(window.battler_names()[0], "cls11");
  window.equipped_perks[3] = Window_DetailedSocial::kUniformPerk;
  EXPECT_EQ(window.battler_names(), (std::array<std::string, 4>{"cls110", "cls120", "cls130", "cls140"}));

  ASSERT_GE(Vocab::profile_ladder_tiers.size(), 5u);
  EXPECT_EQ(window.ladder_label(), Vocab::profile_ladder_tiers[1]);
  EXPECT_EQ(window.ladder_colour_index(), 0);  // white
  window.ladder_tier = 1;
  EXPECT_EQ(window.ladder_label(), Vocab::profile_ladder_tiers[2]);
  EXPECT_EQ(Window_DetailedSocial::kTierColours[size_t(window.ladder_colour_index())],
            Window_DetailedSocial::kTierColours[1]);  // gold

  window.kelvstones = -1;
  EXPECT_EQ(window.kelvstones_text(), Window_DetailedSocial::kPlaceholder);
  window.kelvstones = 0;
  EXPECT_EQ(window.kelvstones_text(), "0");
}

TEST_F(DetailedSocialTest, LateRepliesForAnotherPlayerAreDropped) {
  window.user_name = "Bram";
  window.on_detailed_reply("Aria", "SUCCESS:3~1");
  EXPECT_FALSE(window.loaded);
  EXPECT_EQ(window.rank, -1);
  window.on_public_record("Aria", RecordWithPerks({5, 6}));
  EXPECT_EQ(window.equipped_perks[0], 0);

  window.on_public_record("Bram", RecordWithPerks({5, 0, 7}));
  EXPECT_EQ(window.equipped_perks[0], 5);
  EXPECT_EQ(window.equipped_perks[2], 7);
  // Bytes that are no record leave the perks the reader's defaults.
  window.on_public_record("Bram", {1, 2, 3});
  EXPECT_EQ(window.equipped_perks[0], 0);
}

}  // namespace window_detailed_social_test
