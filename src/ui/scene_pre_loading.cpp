#include "ui/scene_pre_loading.h"

#include "app/content_damage.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/content_error.h"
#include "data/game_services.h"
#include "data/preferences.h"
#include "state/save_load_utilities.h"
#include "ui/scene_language.h"
#include "ui/scene_loading.h"
#include "ui/scene_registry.h"

void Scene_Pre_Loading::Update() {
  Scene_StartupBase::Update();
  if (!Globals::content_loaded) {
    Globals::LoadContentSoft(1, RPG::GameServices());
    return;
  }
  if (!get_canTransitionToNextScene()) return;
  hand_over();
}

// Everything below runs in one update; this scene is destroyed by the first pop, so nothing after
// it may touch the scene's own members.
void Scene_Pre_Loading::hand_over() {
  Globals::scene_stack_pop_last();
  Globals::scene_stack_push(std::make_unique<Scene_Loading>());
  const bool download_shown = SceneRegistry::has_factory(SceneRequest::ContentDownload);
  if (download_shown) {
    auto download = SceneRegistry::make(SceneRequest::ContentDownload);
    download->start();
    Globals::scene_stack_push(std::move(download));
  }
  const RPG::AccountPreferences* preferences = RPG::Preferences::get_instance();
  if (preferences && preferences->language != 0) {
    Vocab::set_lang(RPG::Preferences::get_active_language_string());
    try {
      RPG::ContentError::Reading("the vocabulary", [] { Vocab::Load(false); });
    } catch (const RPG::ContentError& error) {
      // The texts the game was built with stay; a later load tries the file again.
      ContentDamage::Report(error);
    }
    if (LoadSaveUtilities::on_slot_changed) LoadSaveUtilities::on_slot_changed();
    if (download_shown) Globals::get_scene()->start();
  } else {
    auto language = std::make_unique<Scene_Language>(true);
    Globals::scene_stack_push(std::move(language));
  }
}
