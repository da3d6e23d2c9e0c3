#pragma once
// Script lines run as the sample game runs them: a 355 command with one 655 continuation per
// further line, on the interpreter world (sample database, party and town), as the town's chest
// event unless a test says otherwise. The process-wide state script lines write starts empty.
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "interpreter_data_fixture.h"
#include "map/script_keywords.h"
#include "render/tilemap.h"
#include "state/game_temp.h"
#include "ui/scene_registry.h"

namespace interpreter_test {

inline constexpr int32_t kScriptEvent = 7;  // the town's chest

// A marked line: the marker, then the command text.
inline std::string Line(std::string_view keyword, std::string_view arguments = "") {
  return std::string(ScriptKeywords::kMarker) + std::string(keyword) + std::string(arguments);
}

// The 355 command of the first text and a 655 command for each further one.
inline std::vector<RPG::EventCommand> Script(const std::vector<std::string>& texts) {
  std::vector<RPG::EventCommand> commands;
  for (size_t i = 0; i < texts.size(); ++i) commands.push_back(Cmd(i == 0 ? 355 : 655, 0, {texts[i]}));
  return commands;
}

class ScriptTest : public InterpreterWorldTest {
 protected:
  void SetUp() override {
    InterpreterWorldTest::SetUp();
    ForgetScriptState();
  }
  void TearDown() override {
    ForgetScriptState();
    InterpreterWorldTest::TearDown();
  }

  static void ForgetScriptState() {
    TileMap2D::tile_replacements.clear();
    Globals::force_map_reload = false;
  }

  // Runs the block as the script event, then counter 0, which shows whether the list went on.
  void RunScript(const std::vector<std::string>& lines, int32_t event_id = kScriptEvent) {
    std::vector<RPG::EventCommand> commands = Script(lines);
    commands.push_back(Count(0));
    Run(std::move(commands), event_id);
  }

  Counters counters;

  static std::string Request() { return Globals::game_temp->get_next_scene(); }
  static std::string RequestOf(SceneRequest kind) { return std::string(SceneRegistry::request_text(kind)); }
};

}  // namespace interpreter_test
