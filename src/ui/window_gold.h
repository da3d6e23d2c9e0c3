#pragma once
// The resource window at the top right: one row per resource a message asked for, then one per
// resource that game variables 318 to 320 watch.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/window_base.h"

class Window_Gold : public Window_Base {
 public:
  static constexpr int32_t kFirstWatchVariable = 318;
  static constexpr int32_t kWidth = 256;
  static constexpr int32_t kRowHeight = 28;
  // Numbers above this draw party member (n mod 1000) - 1 instead of a resource.
  static constexpr int32_t kActorRows = 1000;

  Window_Gold();

  void open() override;
  void close() override;
  void add(int32_t n);
  void Update() override;
  void Draw() override;
  // One row for resource n at y; returns the y of the next row.
  int32_t drawMode(int32_t y, int32_t n);

  std::array<int32_t, 3> watched{};
  std::vector<int32_t> requested;
  int32_t watched_count = 0;
  int32_t window_width = kWidth;
  // Updates until the requested rows go; -1 held open; 0 idle.
  int32_t hide_timer = 0;
};
