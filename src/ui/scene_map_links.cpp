#include "ui/scene_map_links.h"

#include <memory>

#include "state/save_load_utilities.h"
#include "ui/save_scenes_ui.h"
#include "ui/scene_map.h"

void register_map_scene() {
  LoadSaveUtilities::set_scenes(std::make_shared<SaveScenesUi>([] { return std::make_unique<Scene_Map>(); }));
}
