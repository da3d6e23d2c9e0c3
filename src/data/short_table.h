#pragma once
// A three-dimensional table of 16-bit cells: the tile layers of a map.
#include <functional>

#include "data/basic_table.h"
#include "util/ibinarizable.h"

namespace RPG {

class ShortTable : public BasicTable<int16_t>, public IBinarizable {
 public:
  ShortTable() = default;
  explicit ShortTable(int32_t x) : BasicTable(x, 1, 1) {}
  ShortTable(int32_t x, int32_t y) : BasicTable(x, y, 1) {}
  ShortTable(int32_t x, int32_t y, int32_t z) : BasicTable(x, y, z) {}
  explicit ShortTable(Common::BinaryReader& reader) { binary_read(reader); }

  static ShortTable GenerateRandom(Random& generator, int32_t width, int32_t height);
  static ShortTable GenerateSerial(int32_t width, int32_t height);

  // Cells are stored as int32: sign-extended on writing, cut to 16 bits on reading. There is no
  // older layout: exactly the stored count of cells is read.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // Whether the predicate holds for a cell of x0 <= x < x1, y0 <= y < y1, z0 <= z < z1, visited x
  // outermost, then y, then z; stops at the first hit.
  bool test(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1,
            const std::function<bool(int32_t)>& predicate) const;
};

}  // namespace RPG
