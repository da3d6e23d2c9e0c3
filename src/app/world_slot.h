#pragma once
// The hub's view of the current world: `world()` and the slot accessors (`Globals::game_party`
// and the others), which read and write the slot of whatever world is current, so code written
// against the hub keeps working while the world behind it is swapped.
#include <memory>
#include <type_traits>
#include <utility>

#include "state/game_world.h"

namespace Globals {

namespace detail {
// The current world; made empty on first use after start-up or a reset.
extern std::unique_ptr<Game_World> current_world;
Game_World& MakeWorld();
struct WorldSlotTag {};
}  // namespace detail

// The current world.
inline Game_World& world() { return detail::current_world ? *detail::current_world : detail::MakeWorld(); }
// Makes `next` (never null) the current world and hands back the previous one.
std::unique_ptr<Game_World> swap_world(std::unique_ptr<Game_World> next);

// One slot of the current world, used like the slot itself.
template <class T, T Game_World::*Member>
class WorldSlot : public detail::WorldSlotTag {
 public:
  T& slot() const { return world().*Member; }
  operator T&() const { return slot(); }

  template <class U>
  const WorldSlot& operator=(U&& value) const {
    if constexpr (std::is_base_of_v<detail::WorldSlotTag, std::decay_t<U>>) {
      slot() = value.slot();
    } else {
      slot() = std::forward<U>(value);
    }
    return *this;
  }

  // Pointer slots.
  auto operator->() const { return slot().get(); }
  auto& operator*() const { return *slot(); }
  auto get() const { return slot().get(); }
  void reset() const { slot().reset(); }
  explicit operator bool() const { return static_cast<bool>(slot()); }

  // List slots.
  auto begin() const { return slot().begin(); }
  auto end() const { return slot().end(); }
  auto size() const { return slot().size(); }
  bool empty() const { return slot().empty(); }
  void clear() const { slot().clear(); }
  template <class U>
  void push_back(U&& value) const {
    slot().push_back(std::forward<U>(value));
  }
  auto& operator[](size_t index) const { return slot()[index]; }
};

}  // namespace Globals
