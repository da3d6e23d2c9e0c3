/*
 * Reads and writes the list forms that need no template parameter, mostly by naming an instance of
 * detail::ReadList. Numbers and booleans have the same bytes as array or list, but strings differ:
 * ReadArrayString takes bare strings, while ReadListString expects a presence boolean before each,
 * so the reader must match the writer.
 */
#include "util/binary_extensions.h"

#include "util/stream.h"

namespace BinaryExtensions {

void binary_write(const std::vector<std::string>& items, BinaryWriter& writer) {
  writer.WriteInt32(static_cast<int32_t>(items.size()));
  for (const auto& item : items) writer.WriteString(item);
}

std::vector<int32_t> ReadArrayInt32(BinaryReader& reader) { return detail::ReadList<int32_t>(reader); }
std::vector<int64_t> ReadArrayInt64(BinaryReader& reader) { return detail::ReadList<int64_t>(reader); }
std::vector<bool> ReadArrayBool(BinaryReader& reader) { return detail::ReadList<bool>(reader); }
std::vector<int32_t> ReadListInt32(BinaryReader& reader) { return detail::ReadList<int32_t>(reader); }
std::vector<float> ReadListSingle(BinaryReader& reader) { return detail::ReadList<float>(reader); }
std::vector<bool> ReadListBool(BinaryReader& reader) { return detail::ReadList<bool>(reader); }

std::vector<std::optional<std::string>> ReadListString(BinaryReader& reader) {
  return detail::ReadList<std::optional<std::string>>(reader);
}

std::vector<std::string> ReadArrayString(BinaryReader& reader) {
  // Called without an item size, unlike ReadList, because a string's length varies.
  int32_t count = reader.ReadCount();
  std::vector<std::string> items;
  detail::Reserve(items, count, reader);
  for (int32_t i = 0; i < count; ++i) items.push_back(reader.ReadString());
  return items;
}

std::vector<std::string> ReadPresentStrings(BinaryReader& reader) {
  std::vector<std::string> texts;
  for (auto& item : ReadListString(reader)) {
    // Only an absent entry is refused; a present but empty string passes as a key.
    if (!item) throw Common::FormatError("absent dictionary key");
    texts.push_back(std::move(*item));
  }
  return texts;
}

bool IsEOF(BinaryReader& reader) {
  Common::Stream& stream = reader.BaseStream();
  if (!stream.CanSeek()) return true;
  // With a length of 10, position 8 still reads on and position 9 counts as the end.
  return stream.Position() >= stream.Length() - 1;
}

void MyCopyTo(Common::Stream& source, Common::Stream& target) { source.CopyTo(target); }

}  // namespace BinaryExtensions
