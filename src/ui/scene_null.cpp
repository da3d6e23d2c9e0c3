/*
 * Replaces the whole scene stack with a new map scene on BACK, and throws when asked to return.
 */
#include "ui/scene_null.h"

#include <stdexcept>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "ui/scene_registry.h"

void Scene_Null::Update() {
  // The factory is checked first, since clearing the stack without one would leave no scene to
  // run.
  if (Globals::input && Globals::input->click(Command::BACK) && SceneRegistry::has_factory(SceneRequest::Map)) {
    Globals::clear_stack();
    Globals::scene_stack_push(SceneRegistry::make(SceneRequest::Map));
  }
  Scene_Base::Update();
}

void Scene_Null::returnScene() { throw std::logic_error("the null scene has no way back"); }
