#pragma once
// Registers the scenes of this folder where the rest of the game asks for them: the save and load
// screens, the game-over, null and log scenes, and the first scene of the start-up. Called at start-up
// and by tests.
void register_core_scene_factories();
