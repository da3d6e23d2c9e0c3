#pragma once
// Registers the save and load screen, the game-over, null and log scenes where the rest of the
// game asks for them: the map's scene requests and the pause menu's developer entries. Called at
// start-up and by tests.
void register_core_scene_factories();
