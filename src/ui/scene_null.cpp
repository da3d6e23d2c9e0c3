#include "ui/scene_null.h"

#include <stdexcept>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"

void Scene_Null::Update() {
  SaveScenes* scenes = LoadSaveUtilities::scenes();
  if (Globals::input && Globals::input->click(Command::BACK) && scenes) scenes->enter_map();
  Scene_Base::Update();
}

void Scene_Null::returnScene() { throw std::logic_error("the null scene has no way back"); }
