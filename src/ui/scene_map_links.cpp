/*
 * Registers the map scene's factory and gives the save code a scene layer that makes its map
 * scenes through the same registry entry.
 */
#include "ui/scene_map_links.h"

#include <memory>

#include "state/save_load_utilities.h"
#include "ui/save_scenes_ui.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"

void register_map_scene() {
  SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<Scene_Map>(); });
  LoadSaveUtilities::set_scenes(std::make_shared<SaveScenesUi>([] { return SceneRegistry::make(SceneRequest::Map); }));
}
