#pragma once
// The ladder scene of the arena. What is here so far: the ladder it opens on, which script lines
// choose before they ask the map scene for the ladder.
#include <cstdint>

class Scene_Ladder {
 public:
  // The ladder selected when the scene opens; -1 for none. Game thread only.
  static inline int32_t start_selection = -1;
};
