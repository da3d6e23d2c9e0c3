#pragma once
// Hands the save code its scene layer, whose map scene (the one a loaded save or a new game enters)
// is Scene_Map. Called at start-up and by tests.
void register_map_scene();
