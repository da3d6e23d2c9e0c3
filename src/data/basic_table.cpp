/*
 * Holds the cells of a three-dimensional table in one flat vector. get and set both go through
 * Index, which checks the coordinates and the real cell count. Reading takes two steps, ReadSizes
 * and then ReadCells, with the count left to the caller.
 */
#include "data/basic_table.h"

#include <algorithm>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/random.h"
#include "util/stream.h"

namespace RPG {

namespace {

constexpr int32_t kRandomTileLimit = 5888;
constexpr int32_t kGeneratedLayers = 3;

}  // namespace

template <class Cell>
BasicTable<Cell>::BasicTable(int32_t xsize, int32_t ysize, int32_t zsize) : xsize_(xsize), ysize_(ysize), zsize_(zsize) {
  cells_.assign(static_cast<size_t>(std::max<int64_t>(Volume(), 0)), Cell(0));
}

template <class Cell>
int64_t BasicTable<Cell>::Volume() const {
  return int64_t(xsize_) * ysize_ * zsize_;
}

template <class Cell>
int64_t BasicTable<Cell>::Index(int32_t x, int32_t y, int32_t z) const {
  if (x < 0 || x >= xsize_ || y < 0 || y >= ysize_ || z < 0 || z >= zsize_) return -1;
  // In a table of 4 x 3 x 2, cell (1, 2, 1) is element 1 + 2 * 4 + 1 * 12 = 21.
  const int64_t index = x + int64_t(y) * xsize_ + int64_t(z) * xsize_ * ysize_;
  // A stored table may hold fewer cells than its sizes promise.
  return index < static_cast<int64_t>(cells_.size()) ? index : -1;
}

template <class Cell>
int32_t BasicTable<Cell>::get(int32_t x, int32_t y, int32_t z) const {
  const int64_t index = Index(x, y, z);
  // A cell may itself hold -1, so this result alone does not prove that the position is outside.
  return index < 0 ? -1 : cells_[static_cast<size_t>(index)];
}

template <class Cell>
void BasicTable<Cell>::set(int32_t x, int32_t y, int32_t z, int32_t value) {
  const int64_t index = Index(x, y, z);
  // The value is cut to the cell width: a 16-bit table keeps 65535 as -1.
  if (index >= 0) cells_[static_cast<size_t>(index)] = static_cast<Cell>(value);
}

// The old contents are replaced as a whole; layers 1 and 2 stay 0.
template <class Cell>
void BasicTable<Cell>::FillRandom(Random& generator, int32_t width, int32_t height) {
  *this = BasicTable(width, height, kGeneratedLayers);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) set(x, y, 0, generator.Next(kRandomTileLimit));
}

template <class Cell>
void BasicTable<Cell>::FillSerial(int32_t width, int32_t height) {
  *this = BasicTable(width, height, kGeneratedLayers);
  // Unsigned sums wrap round where signed ones would be undefined on overflow. With width 16, cell
  // (3, 2, 0) gets 3 + 2 * 16 = 35.
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) set(x, y, 0, static_cast<int32_t>(uint32_t(x) + uint32_t(y) * uint32_t(width)));
}

template <class Cell>
void BasicTable<Cell>::WriteCells(Common::BinaryWriter& writer) const {
  writer.WriteInt32(xsize_);
  writer.WriteInt32(ysize_);
  writer.WriteInt32(zsize_);
  // This is the number of cells really held, which can differ from the product of the sizes.
  writer.WriteInt32(static_cast<int32_t>(cells_.size()));
  for (Cell cell : cells_) writer.WriteInt32(cell);
}

template <class Cell>
void BasicTable<Cell>::ReadSizes(Common::BinaryReader& reader) {
  xsize_ = reader.ReadInt32();
  ysize_ = reader.ReadInt32();
  zsize_ = reader.ReadInt32();
  // Until ReadCells has run, get gives -1 everywhere, whatever the new sizes are.
  cells_.clear();
}

template <class Cell>
void BasicTable<Cell>::ReadCells(Common::BinaryReader& reader, int64_t count) {
  if (count < 0) throw Common::FormatError("negative table cell count");
  // Room is reserved only for cells the stream can still hold; a damaged count fails on reading.
  const int64_t left = reader.BaseStream().Remaining();
  // A cell takes four bytes in the stream: with 40 bytes left, room for at most 10 is reserved. A
  // negative remainder skips the reservation, and the vector grows as it reads.
  if (left >= 0) cells_.reserve(static_cast<size_t>(std::min(count, left / 4)));
  for (int64_t i = 0; i < count; ++i) cells_.push_back(static_cast<Cell>(reader.ReadInt32()));
}

// The member bodies are in this source file, so each cell type needs an instantiation here to
// match its extern declaration in the header.
template class BasicTable<int32_t>;
template class BasicTable<int16_t>;

}  // namespace RPG
