#include "ui/scene_map_links.h"

#include <memory>

#include "state/save_load_utilities.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"

void register_map_scene() {
  SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<Scene_Map>(); });
  LoadSaveUtilities::make_map_scene = [] { return std::make_unique<Scene_Map>(); };
}
