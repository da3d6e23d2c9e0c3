#include "app/scene_pre_loading.h"

#include "app/content_damage.h"
#include "data/content_error.h"

#include "app/globals.h"
#include "app/scene_language.h"
#include "app/scene_loading.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/game_services.h"
#include "data/preferences.h"

std::function<std::unique_ptr<Scene_Base>()> Scene_Pre_Loading::make_content_download_scene;
std::function<void()> Scene_Pre_Loading::on_slot_changed;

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
  if (make_content_download_scene) {
    auto download = make_content_download_scene();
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
    if (on_slot_changed) on_slot_changed();
    if (make_content_download_scene) Globals::get_scene()->start();
  } else {
    auto language = std::make_unique<Scene_Language>(true);
    Globals::scene_stack_push(std::move(language));
  }
}
