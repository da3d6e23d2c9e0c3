// Tokens as they are made, and the battler's save record with its tokens.
#include <set>

#include "battler_fixture.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

// Serialises a record through its own binary_write into memory, so that tests can compare records
// byte for byte and overwrite single bytes at known offsets.
std::vector<uint8_t> Write(const IBinarizable& record) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  record.binary_write(writer);
  return stream.ToArray();
}

// Reads into an object that already exists. The stream ends with the given bytes, so a record
// claiming more than it holds runs into the end.
void Read(IBinarizable& record, const std::vector<uint8_t>& bytes) {
  Common::MemoryStream stream(bytes);
  Common::BinaryReader reader(stream);
  record.binary_read(reader);
}

TEST_F(BattlerTest, TokensTakeTheirTimeFromTheStateOrTheCastersLevel) {
  State(2).duration = 45;
  State(3).duration = 60;
  State(3).battler_duration = true;
  TestBattler caster;
  caster.level = 50;  // s = 100: half the time, f(100) = 60
  struct Case {
    int32_t state;
    int32_t power;
    const Game_Battler* caster;
    float duration;
    float interval;
    int32_t tick;
  };
  // State 3's full time is 60 / 10 = 6, halved to 3 by the caster of level 50. Its expected
  // durations carry an extra 0.01, which state 2's 4.5 does not. The interval is a sixth of the
  // duration.
  const Case cases[] = {
      {2, 3, &caster, 4.5f, 0, 0},            // not scaled: the caster does not matter
      {3, 2, &caster, 3.01f, 3.01f / 6, 60},  // 2 * 60 * 3 / 6
      {3, 3, nullptr, 6.01f, 6.01f / 6, 15},  // no caster: 5 per power
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Token token(c.state, c.power, c.caster);
    EXPECT_EQ(token.duration, c.duration);
    EXPECT_EQ(token.interval, c.interval);
    EXPECT_EQ(token.tick_amount, c.tick);
    EXPECT_EQ(token.power, c.power);
  }
  caster.level = -50;  // tick (7 * -15 * 3) / 6 = -52.5, truncated toward zero
  // Rounding down would give -53, so a negative tick amount tells truncation from flooring.
  EXPECT_EQ(Token(3, 7, &caster).tick_amount, -52);
}

TEST(TokenLimits, RestAndSingleStatesHoldOneEveryOtherTen) {
  EXPECT_EQ(Token::token_limit.size(), 66u);
  EXPECT_EQ(Token::token_limit[0], 0);
  for (int32_t id = 1; id < 66; ++id)
    EXPECT_EQ(Token::token_limit[static_cast<size_t>(id)], id == 25 || id >= 64 ? 1 : 10) << id;
  // State 66 lies just past the 66 entries and gets the ordinary limit of ten: 10 - 9 held leaves
  // room for 1 of the 5 asked for.
  EXPECT_EQ(Game_Battler::apply_token_limit(66, 9, 5), 1);
  EXPECT_EQ(Game_Battler::apply_token_limit(64, 3, 0), -2) << "a state above its limit gives a negative room";
}

TEST_F(BattlerTest, TokenRecordRoundTripsAndAReadTokenGetsAFreshId) {
  Token token(2, 4, nullptr);
  token.tick_amount = -9;
  token.interval = 0.25f;
  token.from_passive = true;
  const std::vector<uint8_t> bytes = Write(token);
  // The offsets computed in the battler record tests below rely on this size, so a change to the
  // token's format must be carried over to them.
  EXPECT_EQ(bytes.size(), 21u);
  Token copy;
  Read(copy, bytes);
  // Equal bytes together with the differing ids checked below show that the id is not part of the
  // record.
  EXPECT_EQ(Write(copy), bytes);
  EXPECT_EQ(copy.ToString(), token.ToString());
  EXPECT_NE(copy.id, token.id);
  Token again;
  Read(again, bytes);
  EXPECT_NE(again.id, copy.id);
}

TEST_F(BattlerTest, BattlerRecordRoundTripsAndDropsEmptyTokenLists) {
  auto battler = TestBattler::Living();
  battler->battle_index = 3;
  battler->set_index(2);
  battler->set_hp(41);
  battler->set_mp(7);
  battler->mig_plus = -4;
  battler->agi_plus = 12;
  battler->skills_id = {5, 9};
  battler->side = 1;
  battler->apply_state_add(6, 2, nullptr);
  battler->apply_state_add(6, 3, nullptr);
  battler->add_state_token_passive(8, 1, nullptr)->from_passive = true;
  // State 7 gets an entry without tokens. It is written as a bare -1, while the 7 in state_ids is
  // stored separately and survives the reading.
  battler->state_tokens.insert_or_assign(7, Game_Battler::TokenList{});
  battler->state_ids.push_back(7);

  const std::vector<uint8_t> bytes = Write(*battler);
  TestBattler read;
  Read(read, bytes);
  EXPECT_EQ(read.battle_index, 3);
  EXPECT_EQ(read.get_index(), 2);
  EXPECT_EQ(read.hp, 41);
  EXPECT_EQ(read.mp, 7);
  EXPECT_EQ(read.mig_plus, -4);
  EXPECT_EQ(read.agi_plus, 12);
  EXPECT_EQ(read.skills_id, (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(read.state_ids, (std::vector<int32_t>{6, 8, 7}));
  EXPECT_EQ(read.side, 1);
  EXPECT_EQ(Powers(read, 6), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(read.state_tokens.at(8).front()->from_passive);
  EXPECT_FALSE(read.state_tokens.contains(7)) << "the -1 entry reads back as no entry";

  // Written again, the record differs only by the dropped entry: one entry fewer, no -1. The
  // entries follow the count: state 6 (id, count, two tokens), state 8 (one token), then -1.
  std::vector<uint8_t> expected = bytes;
  // Counted back from the end: 4 bytes for the -1, 29 for state 8, 50 for state 6 and 4 for the
  // count itself, 87 in all. This holds as long as the token entries close the record.
  const size_t count_at = bytes.size() - 4 - (8 + 21) - (8 + 2 * 21) - 4;
  // The count is little-endian, so changing its first byte turns 3 into 2.
  expected[count_at] = 2;
  expected.resize(expected.size() - 4);
  EXPECT_EQ(Write(read), expected);

  // Every token read back has an id no other token has.
  std::set<int32_t> ids;
  for (const Game_Battler* entry : {static_cast<Game_Battler*>(battler.get()), static_cast<Game_Battler*>(&read)}) {
    for (const auto& [id, tokens] : entry->state_tokens) {
      // Insertion fails on a duplicate, within one battler as well as between the written battler
      // and the one read from it.
      for (const auto& token : tokens) EXPECT_TRUE(ids.insert(token->id).second);
    }
  }
}

TEST_F(BattlerTest, BattlerRecordRefusesATokenCountPastTheEnd) {
  auto battler = TestBattler::Living();
  battler->apply_state_add(6, 2, nullptr);
  std::vector<uint8_t> bytes = Write(*battler);
  // The count stands directly before the single 21-byte token. Nine tokens would need 189 bytes.
  bytes[bytes.size() - 21 - 4] = 9;  // nine tokens claimed, one present
  TestBattler read;
  EXPECT_THROW(Read(read, bytes), Common::FormatError);
}

}  // namespace
