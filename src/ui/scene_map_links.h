#pragma once
// Makes the map scene the one a loaded save, a new game and the end of the null and game-over
// scenes enter, and hands the save code its scene layer. Called at start-up and by tests.
void register_map_scene();
