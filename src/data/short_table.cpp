/*
 * Makes filled tile tables, stores and reloads their cells through helpers inherited from
 * BasicTable, and searches a box of cells with a predicate.
 */
#include "data/short_table.h"

#include "util/binary_reader.h"

namespace RPG {

ShortTable ShortTable::GenerateRandom(Random& generator, int32_t width, int32_t height) {
  ShortTable table;
  table.FillRandom(generator, width, height);
  return table;
}

ShortTable ShortTable::GenerateSerial(int32_t width, int32_t height) {
  ShortTable table;
  table.FillSerial(width, height);
  return table;
}

void ShortTable::binary_write(Common::BinaryWriter& writer) const { WriteCells(writer); }

void ShortTable::binary_read(Common::BinaryReader& reader) {
  ReadSizes(reader);
  // The cell count follows the sizes in the stream, so ReadSizes must run first.
  ReadCells(reader, reader.ReadInt32());
}

bool ShortTable::test(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1,
                      const std::function<bool(int32_t)>& predicate) const {
  // An empty range, such as x0 equal to x1, gives false without calling the predicate.
  for (int32_t x = x0; x < x1; ++x)
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t z = z0; z < z1; ++z)
        if (predicate(get(x, y, z))) return true;
  return false;
}

}  // namespace RPG
