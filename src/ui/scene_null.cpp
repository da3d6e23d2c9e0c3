#include "ui/scene_null.h"

#include <stdexcept>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "state/save_load_utilities.h"

void Scene_Null::Update() {
  if (Globals::input && Globals::input->click(Command::BACK) && LoadSaveUtilities::make_map_scene) {
    Globals::clear_stack();
    Globals::scene_stack_push(LoadSaveUtilities::make_map_scene());
  }
  Scene_Base::Update();
}

void Scene_Null::returnScene() { throw std::logic_error("the null scene has no way back"); }
