#pragma once
// Fills the battler links that the units own: a unit's side, opponent, members and passive-skill
// refresh, and the party as the unit of side 0. Called at start-up and by tests.
void register_world_state_links();
