#pragma once
// A table from a text key to a row of texts, one per column (a language dictionary has one column
// per language), stored in binary form:
//   count, then per entry: key, column count n, n texts.
#include <string>
#include <vector>

#include "util/ibinarizable.h"
#include "util/ordered_map.h"

namespace Common {

class LocalDictionary : public OrderedMap<std::string, std::vector<std::string>>, public IBinarizable {
 public:
  LocalDictionary() = default;
  explicit LocalDictionary(BinaryReader& reader) { binary_read(reader); }

  void binary_write(BinaryWriter& writer) const override;
  // Adds the entries of the file form; a repeated key keeps its later row. A negative column count
  // or the end of the stream is a FormatError, with the entries read so far kept.
  void binary_read(BinaryReader& reader) override;

  // Sets `value` to the column's text read as a 32-bit integer. A missing key, a column past the
  // end of the row or a text that is not a number leaves `value` as it was.
  void TryGetInt(const std::string& key, int column, int& value) const;
};

}  // namespace Common
