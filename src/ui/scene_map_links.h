#pragma once
// Makes the map scene the one a loaded save or a new game enters. Called at start-up and by tests.
void register_map_scene();
