#pragma once
// A game log on a temporary storage that the procedure engine writes to, and helpers that build
// steps which report at once or record that they ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/application_utilities.h"
#include "harness/headless.h"
#include "online/game_icon_log.h"
#include "online/procedure.h"
#include "util/file_manager_storage_folder.h"

class ProcedureLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage = std::make_shared<FileManager_StorageFolder>(folder.path(), true);
    log = std::make_shared<Game_IconLog>(storage, Game_IconLog::kFileName, true);
    Procedure::set_log(log);
  }
  void TearDown() override {
    Procedure::JoinThreads();
    ApplicationUtilities::Reset();
    Procedure::set_log(nullptr);
  }

  // The log's lines so far, oldest first.
  std::vector<std::string> Lines() {
    log->Flush();
    std::vector<std::string> lines = log->readDataFromFile();
    std::reverse(lines.begin(), lines.end());
    return lines;
  }
  // The index of the first line from `from` on that holds the text, or -1.
  int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (size_t i = size_t(from); i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return int(i);
    return -1;
  }
  // The icon a step shows on the game log, or 0.
  int32_t IconOf(const Procedure& procedure, const std::string& step) const {
    const int32_t step_id = procedure.getNode(step)->id;
    for (const auto& n : log->notifications_snapshot())
      if (n.owner_id == procedure.id && n.step_id == step_id) return n.icon;
    return 0;
  }

  // A step that appends its name to `ran` and reports `ok` at once.
  static ProcedureMethod Step(std::vector<std::string>& ran, std::string name, bool ok = true) {
    return [&ran, name, ok](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
      ran.push_back(name);
      done(ok, data);
    };
  }

  harness::TempDir folder;
  std::shared_ptr<FileManager> storage;
  std::shared_ptr<Game_IconLog> log;
};
