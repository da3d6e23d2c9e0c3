#pragma once
// The shape shared by the game's three-dimensional tables: sizes in x, y and z (layers) and the
// cells stored x fastest, so cell (x, y, z) is element x + y * xsize + z * xsize * ysize.
// Reading outside the table gives -1 and writing outside it does nothing.
#include <cstdint>
#include <vector>

class Random;
namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

namespace RPG {

template <class Cell>
class BasicTable {
 public:
  int32_t xsize() const { return xsize_; }
  int32_t ysize() const { return ysize_; }
  int32_t zsize() const { return zsize_; }
  const std::vector<Cell>& cells() const { return cells_; }

  int32_t get(int32_t x, int32_t y = 0, int32_t z = 0) const;
  void set(int32_t x, int32_t y, int32_t z, int32_t value);

 protected:
  BasicTable() = default;
  // Sizes with every cell 0 (no cells when a size is 0 or negative).
  BasicTable(int32_t xsize, int32_t ysize, int32_t zsize);

  // Sizes width, height, 3; cell (x, y, 0) is the generator's next value below 5888, drawn x outer
  // and y inner, so a seed always puts the same values in the same places.
  void FillRandom(Random& generator, int32_t width, int32_t height);
  // Sizes width, height, 3; cell (x, y, 0) is x + y * width.
  void FillSerial(int32_t width, int32_t height);

  // Writes the sizes, the cell count and every cell as int32.
  void WriteCells(Common::BinaryWriter& writer) const;
  void ReadSizes(Common::BinaryReader& reader);
  // Reads `count` cells as int32, each cut to the cell width.
  void ReadCells(Common::BinaryReader& reader, int64_t count);

  // Product of the sizes, without overflow.
  int64_t Volume() const;

  int32_t xsize_ = 0;
  int32_t ysize_ = 0;
  int32_t zsize_ = 0;
  std::vector<Cell> cells_;

 private:
  // The storage index of a cell, -1 outside the table.
  int64_t Index(int32_t x, int32_t y, int32_t z) const;
};

extern template class BasicTable<int32_t>;
extern template class BasicTable<int16_t>;

}  // namespace RPG
