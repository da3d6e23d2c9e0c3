#pragma once
// A three-dimensional table of 32-bit cells: per-level and per-element values of the database.
#include <string>

#include "data/basic_table.h"
#include "util/ibinarizable.h"

namespace RPG {

class ShortTable;

class Table : public BasicTable<int32_t>, public IBinarizable {
 public:
  Table() = default;
  explicit Table(int32_t x) : BasicTable(x, 1, 1) {}
  Table(int32_t x, int32_t y) : BasicTable(x, y, 1) {}
  Table(int32_t x, int32_t y, int32_t z) : BasicTable(x, y, z) {}
  explicit Table(Common::BinaryReader& reader) { binary_read(reader); }

  static Table GenerateRandom(Random& generator, int32_t width, int32_t height);
  static Table GenerateSerial(int32_t width, int32_t height);

  // Always the layout with the cell count.
  void binary_write(Common::BinaryWriter& writer) const override;
  // Also reads the older layout without the count: when the int32 after the sizes differs from the
  // product of the sizes, it is already the first cell.
  void binary_read(Common::BinaryReader& reader) override;

  // The same sizes, every cell cut to 16 bits.
  ShortTable ToShortTable() const;
  std::string ToString() const;
};

}  // namespace RPG
