#include "ui/scene_file_links.h"

#include <memory>

#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_gameover.h"
#include "ui/scene_log.h"
#include "ui/scene_null.h"
#include "ui/scene_registry.h"

void register_core_scene_factories() {
  SceneRegistry::set_factory(SceneRequest::Save,
                             [] { return std::make_unique<Scene_File>(true, Scene_File::kSaveRequest); });
  SceneRegistry::set_factory(SceneRequest::GameOver, [] { return std::make_unique<Scene_Gameover>(); });
  SceneRegistry::set_factory(SceneRequest::Null, [] { return std::make_unique<Scene_Null>(); });
  Scene_Base::make_file_scene = [](bool saving) {
    return std::make_unique<Scene_File>(saving, Scene_File::kPauseMenu);
  };
  Scene_Base::make_log_scene = [] { return std::make_unique<Scene_Log>(); };
}
