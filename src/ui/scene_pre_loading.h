#pragma once
// The first scene of the process. While the intro plays it finishes loading the content the
// start-up screens need; once that is done and the intro's first phase is over it leaves and sets
// up the rest of the start-up in one step, from the bottom: the database loading scene, the
// content-download scene and, on a first run without a chosen language, the language choice.
// They then run from the top down, each leaving when done. The content-download scene comes from
// the scene registry; while none is registered the start-up goes on without it. When the stored
// language is applied, the save code hears of the slot as after a change of slot.

#include "ui/scene_startup_base.h"

class Scene_Pre_Loading : public Scene_StartupBase {
 public:
  void Update() override;
  void post_draw() override { Scene_StartupBase::post_draw(); }
  void DrawBackTex() override {}
  bool get_canTransitionToNextScene() override { return phase_a_reached; }

 private:
  void hand_over();
};
