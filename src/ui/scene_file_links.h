#pragma once
// Registers the save and load screen, the game-over, null and log scenes where the rest of the
// game asks for them: the map's scene requests, the pause menu's developer entries and the save
// code's rule for when saving is allowed. Called at start-up and by tests.
void register_core_scene_factories();
