#pragma once
// What the arena tests share: a log that keeps the lines a battle or its emulation writes, and a
// public record passed through its stored form, as every record the arena fights is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/public_data.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/log.h"
#include "util/memory_stream.h"

namespace arena_test {

class LinesLog : public Common::Log {
 public:
  LinesLog(FileManager& storage, const std::string& name) : Common::Log(storage, name, false, false, false) {}
  void log(const std::string& text, Category) override { lines.push_back(text); }
  void transferDataToFile() override {}
  std::vector<std::string> lines;
};

// The record written and read back.
inline std::shared_ptr<PublicData> Stored(const PublicData& record) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  record.binary_write(writer);
  Common::MemoryStream bytes(stream.ToArray());
  Common::BinaryReader reader(bytes);
  auto stored = std::make_shared<PublicData>();
  stored->binary_read(reader);
  EXPECT_FALSE(stored->read_error);
  return stored;
}

}  // namespace arena_test
