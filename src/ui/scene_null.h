#pragma once
// An empty scene the game can be parked in: it shows only what every scene draws, and BACK leaves
// it for a fresh map scene. Game thread only.
#include <cstdint>

#include "ui/scene_base.h"

class Scene_Null : public Scene_Base {
 public:
  void Update() override;
  // Nothing goes back from here: fails with std::logic_error.
  void returnScene() override;
  int32_t get_screen_type() override { return 0; }
  int32_t get_scene_type() override { return 3; }
};
