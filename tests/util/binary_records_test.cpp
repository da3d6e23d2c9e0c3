/*
 * Pins the byte layout of the binary reader and writer, and of the collection helpers built on
 * them. Most cases write values into a memory stream, compare the bytes with a hand-built
 * sequence, then read them back through a fresh stream. The data carries no type tags, so reads
 * must follow the order of the writes. Damaged input is checked too: a seekable stream lets a
 * reader compare a count with the bytes left, while a stream that cannot seek shows the shortage
 * only when it runs out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/binary_extensions.h"
#include "util/memory_stream.h"
#include "util/sdictionary.h"
#include "util/utf16.h"

using Common::BinaryReader;
using Common::BinaryWriter;
using Common::MemoryStream;
using Bytes = std::vector<uint8_t>;

namespace {

// A small record with two fields, for the record layouts.
struct Pair : IBinarizable {
  int32_t a = 0;
  bool b = false;
  Pair() = default;
  Pair(int32_t a_, bool b_) : a(a_), b(b_) {}
  // Takes five bytes, four for the number and one for the flag, and binary_read must take them in
  // the same order. The presence byte seen in record lists is not written here but by the list
  // writer.
  void binary_write(BinaryWriter& w) const override {
    w.WriteInt32(a);
    w.WriteBoolean(b);
  }
  void binary_read(BinaryReader& r) override {
    a = r.ReadInt32();
    b = r.ReadBoolean();
  }
};

// Runs the given writes on a new memory stream and returns its bytes. Nothing is flushed first, so
// each write must already have reached the stream.
template <class Write>
Bytes Written(Write write) {
  MemoryStream stream;
  BinaryWriter writer(stream);
  write(writer);
  return stream.ToArray();
}

// Lowest byte first, built by hand so that the expected bytes do not depend on the writer under
// test: -2 becomes FE FF FF FF.
Bytes Int32(int32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A stream that cannot seek, over fixed bytes.
class PipeStream : public Common::Stream {
 public:
  explicit PipeStream(Bytes bytes) : bytes_(std::move(bytes)) {}
  bool CanRead() const override { return true; }
  bool CanWrite() const override { return false; }
  bool CanSeek() const override { return false; }
  // Length and position throw instead of returning a made-up number, so a reader that asks for
  // them without checking CanSeek fails the test with an IOError.
  int64_t Length() const override { throw Common::IOError("cannot seek"); }
  int64_t Position() const override { throw Common::IOError("cannot seek"); }
  void SetPosition(int64_t) override { throw Common::IOError("cannot seek"); }
  size_t Read(void* buffer, size_t count) override {
    // Gives at most what is left, and 0 once the bytes are used up, which is how a reader learns
    // of the end.
    size_t n = std::min(count, bytes_.size() - at_);
    std::copy_n(bytes_.begin() + at_, n, static_cast<uint8_t*>(buffer));
    at_ += n;
    return n;
  }
  void Write(const void*, size_t) override { throw Common::IOError("read only"); }

 private:
  Bytes bytes_;
  size_t at_ = 0;
};

}  // namespace

TEST(BinaryPrimitives, LittleEndianFieldsRoundTrip) {
  Bytes bytes = Written([](BinaryWriter& w) {
    w.WriteInt32(-2);
    w.WriteInt64(0x0102030405060708);
    w.WriteSingle(1.5f);
    w.WriteDouble(-0.1);
    w.WriteBoolean(true);
  });
  // The first 12 bytes are the 4 of the int32 and the 8 of the int64, both lowest byte first. The
  // floating-point fields are checked only by size and by reading them back.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), Concat({Int32(-2), {8, 7, 6, 5, 4, 3, 2, 1}}));
  ASSERT_EQ(bytes.size(), 4u + 8 + 4 + 8 + 1);
  MemoryStream stream(bytes);
  BinaryReader r(stream);
  EXPECT_EQ(r.ReadInt32(), -2);
  EXPECT_EQ(r.ReadInt64(), 0x0102030405060708);
  EXPECT_EQ(r.ReadSingle(), 1.5f);
  EXPECT_EQ(r.ReadDouble(), -0.1);
  EXPECT_TRUE(r.ReadBoolean());
}

TEST(BinaryPrimitives, StringLengthPrefixes) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  // The length is stored in groups of 7 bits, lowest first, with the top bit set while more
  // follow. 300 is 2 * 128 + 44, so it gives 0x2C | 0x80 = 0xAC and then 0x02. 127 and 128 sit on
  // either side of the step from one byte to two.
  for (const Case& c : {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{200, {0xC8, 0x01}},
                        Case{300, {0xAC, 0x02}}}) {
    std::string text(c.length, 'x');
    Bytes bytes = Written([&](BinaryWriter& w) { w.WriteString(text); });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.length;
    MemoryStream stream(bytes);
    EXPECT_EQ(BinaryReader(stream).ReadString(), text);
  }
  // The prefix counts UTF-8 bytes: "é" is two bytes.
  EXPECT_EQ(Written([](BinaryWriter& w) { w.WriteString("\xC3\xA9"); }), (Bytes{0x02, 0xC3, 0xA9}));
}

TEST(BinaryPrimitives, CharacterIsOneUtf16UnitInUtf8) {
  struct Case {
    char16_t unit;
    Bytes bytes;
  };
  for (const Case& c : {Case{u'A', {0x41}}, Case{u'\u00E9', {0xC3, 0xA9}}, Case{u'\u20AC', {0xE2, 0x82, 0xAC}}}) {
    Bytes bytes = Written([&](BinaryWriter& w) { w.WriteChar(c.unit); });
    EXPECT_EQ(bytes, c.bytes);
    MemoryStream stream(bytes);
    EXPECT_EQ(BinaryReader(stream).ReadChar(), c.unit);
  }
  // A lone surrogate cannot be encoded: it is written as the replacement character.
  EXPECT_EQ(Written([](BinaryWriter& w) { w.WriteChar(0xD800); }), (Bytes{0xEF, 0xBF, 0xBD}));
}

TEST(BinaryPrimitives, CharactersAreCountedInUtf16Units) {
  EXPECT_EQ(Common::Utf16Length(""), 0u);
  EXPECT_EQ(Common::Utf16Length("a\xC3\xA9\xE2\x82\xAC"), 3u);  // a, e-acute, euro sign
  EXPECT_EQ(Common::Utf16Length("\xF0\x9F\x98\x80"), 2u);          // outside the basic plane: a pair
}

TEST(BinaryPrimitives, BadLengthPrefixesAreFormatErrors) {
  // A 32-bit length needs at most five groups of 7 bits, so a sixth byte is an error. In the
  // second case 28 one-bits and the four of 0x0F make 32 one-bits, which is -1 as a signed number.
  for (const Bytes& bytes : {Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six prefix bytes
                             Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F},        // -1
                             Bytes{0x05, 'a', 'b'}}) {                   // longer than the stream
    MemoryStream stream(bytes);
    BinaryReader reader(stream);
    EXPECT_THROW(reader.ReadString(), Common::FormatError);
  }
}

TEST(BinaryCollections, ListOfStringsKeepsAbsentEntries) {
  std::vector<std::optional<std::string>> list{"ab", std::nullopt, ""};
  Bytes bytes = Written([&](BinaryWriter& w) { BinaryExtensions::binary_write(list, w); });
  // Each entry starts with a presence byte: 1 is followed by the length and text, 0 stands alone.
  // That keeps the absent entry {0} apart from the empty string {1, 0}.
  EXPECT_EQ(bytes, Concat({Int32(3), {1, 2, 'a', 'b'}, {0}, {1, 0}}));
  MemoryStream stream(bytes);
  BinaryReader reader(stream);
  EXPECT_EQ(BinaryExtensions::ReadListString(reader), list);
}

TEST(BinaryCollections, ArraysAndListsOfPrimitives) {
  std::vector<int64_t> longs{-1, 1LL << 40};
  std::vector<std::string> texts{"a", ""};
  std::vector<float> floats{0.25f, -3.0f};
  std::vector<bool> flags{true, false, true};
  Bytes bytes = Written([&](BinaryWriter& w) {
    BinaryExtensions::binary_write(longs, w);
    BinaryExtensions::binary_write(texts, w);
    BinaryExtensions::binary_write(floats, w);
    BinaryExtensions::binary_write(flags, w);
  });
  // The string array carries no presence flags.
  EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 27), Concat({Int32(2), {1, 'a'}, {0}}));
  MemoryStream stream(bytes);
  BinaryReader reader(stream);
  // Read in the order written. The array and list readers are both used on vectors written by the
  // same helper, so they share one layout.
  EXPECT_EQ(BinaryExtensions::ReadArrayInt64(reader), longs);
  EXPECT_EQ(BinaryExtensions::ReadArrayString(reader), texts);
  EXPECT_EQ(BinaryExtensions::ReadListSingle(reader), floats);
  EXPECT_EQ(BinaryExtensions::ReadArrayBool(reader), flags);
}

TEST(BinaryCollections, DictionaryIsKeyListThenValueList) {
  SDictionary<int32_t, bool> flags;
  flags[5] = true;
  flags[7] = false;
  Bytes bytes = Written([&](BinaryWriter& w) { BinaryExtensions::binary_write(flags, w); });
  // Both lists carry their own count: 2, the keys 5 and 7, then 2 again and one byte for each
  // flag.
  EXPECT_EQ(bytes, Concat({Int32(2), Int32(5), Int32(7), Int32(2), {1, 0}}));
  MemoryStream stream(bytes);
  BinaryReader reader(stream);
  auto read = BinaryExtensions::ReadDictionaryInt32Bool(reader);
  EXPECT_EQ(read, flags);
}

TEST(BinaryCollections, DictionaryReadersPairKeysWithValues) {
  // Keys 1, 2, 1 with values 10, 20, 30, 40: the repeated key keeps the later value, the extra
  // value is ignored, and the first insertion's place is kept.
  Bytes bytes = Concat({Int32(3), Int32(1), Int32(2), Int32(1), Int32(4), Int32(10), Int32(20), Int32(30), Int32(40)});
  MemoryStream stream(bytes);
  BinaryReader reader(stream);
  auto read = BinaryExtensions::ReadDictionaryInt32Int32(reader);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.begin()->first, 1);
  EXPECT_EQ(read.at(1), 30);
  EXPECT_EQ(read.at(2), 20);

  // Strings in both directions, in list form.
  SDictionary<std::string, int32_t> by_name{{"one", 1}, {"two", 2}};
  SDictionary<int32_t, std::string> by_id{{1, "one"}};
  Bytes more = Written([&](BinaryWriter& w) {
    BinaryExtensions::binary_write(by_name, w);
    BinaryExtensions::binary_write(by_id, w);
  });
  // Two dictionaries share this stream, so the first reader must stop exactly after its last value
  // for the second to find its count.
  MemoryStream more_stream(more);
  BinaryReader more_reader(more_stream);
  EXPECT_EQ(BinaryExtensions::ReadDictionaryStringInt32(more_reader), by_name);
  EXPECT_EQ(BinaryExtensions::ReadDictionaryInt32String(more_reader), by_id);
}

TEST(BinaryCollections, RecordArrayWithEmptySlot) {
  std::vector<std::unique_ptr<Pair>> records;
  records.push_back(std::make_unique<Pair>(1, true));
  records.push_back(nullptr);
  records.push_back(std::make_unique<Pair>(-1, false));
  Bytes bytes = Written([&](BinaryWriter& w) { BinaryExtensions::binary_write(records, w); });
  // After the count, each slot is a presence byte and then the record's five bytes; the empty slot
  // is a single 0 and comes back as a null pointer.
  EXPECT_EQ(bytes, Concat({Int32(3), {1}, Int32(1), {1}, {0}, {1}, Int32(-1), {0}}));
  MemoryStream stream(bytes);
  BinaryReader reader(stream);
  auto read = BinaryExtensions::ReadRecordList<Pair>(reader);
  // Ends the test on a wrong size, since the lines below index three slots.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0]->a, 1);
  EXPECT_EQ(read[1], nullptr);
  EXPECT_EQ(read[2]->a, -1);
}

TEST(BinaryCollections, IsEofCountsOneRemainingByteAsTheEnd) {
  MemoryStream stream(Bytes(10));
  BinaryReader reader(stream);
  // Of ten bytes, position 8 still has two left and is not the end; position 9 has one left and
  // already counts as the end.
  for (int64_t position = 0; position <= 10; ++position) {
    stream.SetPosition(position);
    EXPECT_EQ(BinaryExtensions::IsEOF(reader), position >= 9) << position;
  }
  PipeStream pipe(Bytes(10));
  BinaryReader pipe_reader(pipe);
  // Without seeking the answer is true even though all ten bytes are unread, as the next read
  // shows. The result therefore cannot guide a loop over such a stream.
  EXPECT_TRUE(BinaryExtensions::IsEOF(pipe_reader));
  EXPECT_EQ(pipe_reader.ReadInt32(), 0);
}

// Damaged files: each raises the format error before anything is allocated (a count of
// 2^31-1 honoured by any reader would ask for gigabytes, which the sanitizers report).
TEST(BinaryCollections, DamagedCountsAreFormatErrorsBeforeAllocation) {
  using Reader = std::function<void(BinaryReader&)>;
  // Every reader here starts with an int32 count, so the same damaged files suit them all.
  const std::vector<std::pair<const char*, Reader>> readers{
      {"int32 array", [](BinaryReader& r) { BinaryExtensions::ReadArrayInt32(r); }},
      {"int64 array", [](BinaryReader& r) { BinaryExtensions::ReadArrayInt64(r); }},
      {"bool list", [](BinaryReader& r) { BinaryExtensions::ReadListBool(r); }},
      {"string array", [](BinaryReader& r) { BinaryExtensions::ReadArrayString(r); }},
      {"string list", [](BinaryReader& r) { BinaryExtensions::ReadListString(r); }},
      {"dictionary", [](BinaryReader& r) { BinaryExtensions::ReadDictionaryStringInt32(r); }},
      {"records", [](BinaryReader& r) { BinaryExtensions::ReadRecordList<Pair>(r); }},
      {"bytes", [](BinaryReader& r) { r.ReadBytes(r.ReadInt32()); }},
  };
  // In the last file a count of 3 is followed by two bytes, too few for three entries even at one
  // byte each, as with bools or presence flags.
  const std::vector<std::pair<const char*, Bytes>> files{
      {"negative count", Concat({Int32(-1), Bytes(16)})},
      {"count 2^31-1", Concat({Int32(INT32_MAX), Bytes(16)})},
      {"truncated", Concat({Int32(3), Bytes(2, 1)})},
  };
  for (const auto& [file_name, bytes] : files) {
    for (const auto& [reader_name, read] : readers) {
      // A new stream for each pair, because the previous reader has moved its position.
      MemoryStream stream(bytes);
      BinaryReader reader(stream);
      EXPECT_THROW(read(reader), Common::FormatError) << reader_name << ", " << file_name;
    }
  }
  // A value list shorter than its key list.
  MemoryStream stream(Concat({Int32(2), Int32(1), Int32(2), Int32(1), Int32(9)}));
  BinaryReader reader(stream);
  // Both counts fit the bytes present, so only the comparison of two keys with one value can
  // reject this.
  EXPECT_THROW(BinaryExtensions::ReadDictionaryInt32Int32(reader), Common::FormatError);
}

// The pipe cannot tell how much is left, so the count cannot be checked beforehand. The reader
// gets the 7, finds nothing more and raises the end-of-stream error. Reserving room for the whole
// count first would ask for about 8 GB.
TEST(BinaryCollections, HugeCountOnAStreamThatCannotSeekFailsAtTheEnd) {
  PipeStream pipe(Concat({Int32(INT32_MAX), Int32(7)}));
  BinaryReader reader(pipe);
  EXPECT_THROW(BinaryExtensions::ReadListInt32(reader), Common::EndOfStreamError);
}
