/*
 * Builds, stores and converts the 32-bit table, leaving the sizes and cell storage to its base
 * class.
 */
#include "data/table.h"

#include "data/short_table.h"
#include "util/binary_reader.h"

namespace RPG {

Table Table::GenerateRandom(Random& generator, int32_t width, int32_t height) {
  Table table;
  table.FillRandom(generator, width, height);
  return table;
}

Table Table::GenerateSerial(int32_t width, int32_t height) {
  Table table;
  table.FillSerial(width, height);
  return table;
}

void Table::binary_write(Common::BinaryWriter& writer) const { WriteCells(writer); }

void Table::binary_read(Common::BinaryReader& reader) {
  ReadSizes(reader);
  const int32_t first = reader.ReadInt32();
  // For sizes 2 x 3 x 1, a 6 here is the count and six cells follow; another value is itself cell
  // 0, with five more to read.
  if (first == Volume()) {
    ReadCells(reader, first);
    return;
  }
  // Without room for a cell, the value can be neither count nor cell.
  if (Volume() <= 0) throw Common::FormatError("table sizes do not match its cells");
  cells_.push_back(first);
  ReadCells(reader, Volume() - 1);
}

ShortTable Table::ToShortTable() const {
  ShortTable table(xsize_, ysize_, zsize_);
  for (int32_t z = 0; z < zsize_; ++z)
    for (int32_t y = 0; y < ysize_; ++y)
      for (int32_t x = 0; x < xsize_; ++x) table.set(x, y, z, get(x, y, z));
  return table;
}

std::string Table::ToString() const {
  std::string text = "Table[";
  // The comma follows each cell, so cells 1 and 2 give "Table[1,2,]".
  for (int32_t cell : cells_) text += std::to_string(cell) + ",";
  return text + "]";
}

}  // namespace RPG
