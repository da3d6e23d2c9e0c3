/*
 * Converts packed colours and opens packaged database files for reading. A file is copied in
 * chunks into a memory stream, which is rewound and handed to the returned reader.
 */
#include "data/xna_extensions.h"

#include <istream>

#include "platform/content_manager.h"
#include "platform/math_types.h"
#include "util/memory_stream.h"

namespace XnaExtensions {

namespace {

constexpr size_t kCopyChunk = 65536;

}  // namespace

platform::Color ReadColor(Common::BinaryReader& reader) { return platform::Color::FromPacked(reader.ReadUInt32()); }

void WriteColor(Common::BinaryWriter& writer, platform::Color colour) { writer.WriteUInt32(colour.PackedValue()); }

Common::BinaryReader OpenPackagedDatabase(const std::string& database_name) {
  const std::string path = database_name + kDatabaseSuffix;
  std::unique_ptr<std::istream> file = platform::TitleContainer::OpenStream(path);
  if (!file) throw Common::FileNotFoundError("database file not found: " + path);
  auto buffer = std::make_unique<Common::MemoryStream>(kDatabaseBufferCapacity);
  std::vector<char> chunk(kCopyChunk);
  // A short last read fails but still reports its bytes, hence the second test. A file of 150000
  // bytes arrives as 65536, 65536 and 18928; the next read yields 0 and ends the loop.
  while (file->read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file->gcount() > 0)
    buffer->Write(chunk.data(), static_cast<size_t>(file->gcount()));
  // Reaching the end also sets the fail state, so only the bad state counts as an error.
  if (file->bad()) throw Common::IOError("cannot read database file " + path);
  buffer->SetPosition(0);
  return Common::BinaryReader(std::move(buffer));
}

}  // namespace XnaExtensions
