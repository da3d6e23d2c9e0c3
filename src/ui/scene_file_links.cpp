/*
 * Ties scene requests to the functions that build the scenes, so a caller can open one through
 * SceneRegistry without knowing its class. Each factory makes a new scene when it runs.
 */
#include "ui/scene_file_links.h"

#include <memory>

#include "ui/scene_file.h"
#include "ui/scene_gameover.h"
#include "ui/scene_log.h"
#include "ui/scene_null.h"
#include "ui/scene_pre_loading.h"
#include "ui/scene_registry.h"

void register_core_scene_factories() {
  SceneRegistry::set_factory(SceneRequest::Save,
                             [] { return std::make_unique<Scene_File>(true, Scene_File::kSaveRequest); });
  SceneRegistry::set_factory(SceneRequest::GameOver, [] { return std::make_unique<Scene_Gameover>(); });
  SceneRegistry::set_factory(SceneRequest::Null, [] { return std::make_unique<Scene_Null>(); });
  // CallFromPause looks for these factories while the pause menu is being built, so they must be
  // registered before that or the entries get no action.
  SceneRegistry::set_factory(SceneRequest::PauseSave,
                             [] { return std::make_unique<Scene_File>(true, Scene_File::kPauseMenu); });
  SceneRegistry::set_factory(SceneRequest::PauseLoad,
                             [] { return std::make_unique<Scene_File>(false, Scene_File::kPauseMenu); });
  SceneRegistry::set_factory(SceneRequest::Log, [] { return std::make_unique<Scene_Log>(); });
  SceneRegistry::set_factory(SceneRequest::PreLoading, [] { return std::make_unique<Scene_Pre_Loading>(); });
}
