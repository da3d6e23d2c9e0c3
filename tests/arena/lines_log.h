#pragma once
// A log that keeps the lines a battle or its emulation writes, in order, and writes no file.
#include <string>
#include <vector>

#include "util/log.h"

namespace arena_test {

class LinesLog : public Common::Log {
 public:
  LinesLog(FileManager& storage, const std::string& name) : Common::Log(storage, name, false, false, false) {}
  void log(const std::string& text, Category) override { lines.push_back(text); }
  void transferDataToFile() override {}
  std::vector<std::string> lines;
};

}  // namespace arena_test
