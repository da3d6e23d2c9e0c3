// After the game has started, every hook through which a lower part of the game reaches a higher
// one is set, except those the code lists as waiting for owners that are not built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game1_fixture.h"
#include "app/globals.h"
#include "app/hooks.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "ui/scene_map.h"

namespace {

using HooksBoot = Game1Test;

TEST_F(HooksBoot, EveryHookIsSetOnceTheGameRunsExceptThoseAwaitingTheirOwners) {
  Boot("Desktop");
  // A stored language: the start-up goes straight on to the map.
  RPG::Preferences::get_instance()->language = 1;
  for (int step = 0; step < 900 && !dynamic_cast<Scene_Map*>(Globals::get_scene()); ++step) runner->Step(1);
  ASSERT_NE(dynamic_cast<Scene_Map*>(Globals::get_scene()), nullptr) << "the game reached the map";

  const std::vector<Hooks::Status> hooks = Hooks::statuses();
  const std::vector<std::string_view>& awaiting = Hooks::awaiting_owners();
  const auto listed = [&](const std::string& name) {
    return std::find(awaiting.begin(), awaiting.end(), name) != awaiting.end();
  };
  for (const Hooks::Status& hook : hooks) {
    if (listed(hook.name)) {
      EXPECT_FALSE(hook.set) << hook.name << " has its owner now: take it off the list";
    } else {
      EXPECT_TRUE(hook.set) << hook.name << " is not set";
    }
  }
  // Every name on the list names a hook.
  for (std::string_view name : awaiting) {
    const bool known = std::any_of(hooks.begin(), hooks.end(), [&](const Hooks::Status& h) { return h.name == name; });
    EXPECT_TRUE(known) << name << " is no hook";
  }
}

}  // namespace
