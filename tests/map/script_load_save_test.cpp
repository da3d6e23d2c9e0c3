// A script line loads a numbered save of the save screen, at the start of the next frame step.
#include <memory>
#include <string>

#include "../state/save_fixture.h"
#include "data/file_tools.h"
#include "data/insights_pool.h"
#include "interpreter_fixture.h"
#include "map/game_interpreter.h"
#include "map/script_keywords.h"
#include "ui/save_scenes_ui.h"
#include "ui/scene_base.h"
#include "ui/scene_file.h"

namespace {

using interpreter_test::Cmd;
using interpreter_test::List;

// Counts the map scenes made.
class PlainMapScene : public Scene_Base {
 public:
  PlainMapScene() { ++made; }
  static inline int made = 0;
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 1; }
};

class ScriptLoadSaveTest : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    InsightsPool::Reset();
    PlainMapScene::made = 0;
    LoadSaveUtilities::set_scenes(std::make_shared<SaveScenesUi>([] { return std::make_unique<PlainMapScene>(); }));
    // The frame step keeps the test's save folder.
    RPG::FileTools::set_init_blocker(true);
  }
  void TearDown() override {
    RPG::FileTools::set_init_blocker(false);
    Globals::clear_stack();
    LoadSaveUtilities::set_scenes(nullptr);
    InsightsPool::Reset();
    SaveGameTest::TearDown();
  }

  // Runs the line on the map's interpreter, under a scene standing for the map scene, then one frame
  // step.
  static void RunLineThenStep(const std::string& arguments) {
    Globals::scene_stack_push(std::make_unique<PlainMapScene>());
    Game_Interpreter& interpreter = *Globals::game_map->interpreter;
    const std::string line =
        std::string(ScriptKeywords::kMarker) + std::string(ScriptKeywords::kLoadSave) + arguments;
    Globals::game_temp->set_next_scene({});
    interpreter.setup(List({Cmd(355, 0, {line})}), 0);
    interpreter.update();
    Globals::Update();
  }
};

TEST_F(ScriptLoadSaveTest, LoadsTheSaveOfItsNumberAndEntersItsMap) {
  Globals::game_variables->set_Item(10, 3);
  LoadSaveUtilities::save(Scene_File::make_filename(2));  // file 3 of the save screen
  Globals::game_variables->set_Item(10, 99);

  RunLineThenStep(" 3");
  EXPECT_EQ(Globals::game_variables->get_Item(10), 3);
  // The loaded game enters its map in a new map scene.
  EXPECT_EQ(PlainMapScene::made, 2);
  EXPECT_FALSE(InsightsPool::GetMessage());
}

TEST_F(ScriptLoadSaveTest, AMissingSaveLeavesTheGameAsItWas) {
  Globals::game_variables->set_Item(10, 99);
  RunLineThenStep(" 4");
  EXPECT_EQ(Globals::game_variables->get_Item(10), 99);
  EXPECT_EQ(PlainMapScene::made, 1);
}

}  // namespace
