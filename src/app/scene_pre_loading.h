#pragma once
// The first scene of the process. While the intro plays it finishes loading the content the
// start-up screens need; once that is done and the intro's first phase is over it leaves and sets
// up the rest of the start-up in one step, from the bottom: the database loading scene, the
// content-download scene and, on a first run without a chosen language, the language choice.
// They then run from the top down, each leaving when done.
#include <functional>
#include <memory>

#include "app/scene_startup_base.h"

class Scene_Pre_Loading : public Scene_StartupBase {
 public:
  // The content-download scene comes with the online services; until one is registered the
  // start-up goes on without it.
  static std::function<std::unique_ptr<Scene_Base>()> make_content_download_scene;
  // The save code's reaction to a change of save slot; run when the stored language is applied.
  static std::function<void()> on_slot_changed;

  void Update() override;
  void post_draw() override { Scene_StartupBase::post_draw(); }
  void DrawBackTex() override {}
  bool get_canTransitionToNextScene() override { return phase_a_reached; }

 private:
  void hand_over();
};
