/*
 * Turns request texts into scene kinds and kinds into new scenes. A constant table holds one row
 * per kind, and an array of the same length holds the factories, both indexed by the kind's
 * number. The map scene parses its pending text here and then calls make, which uses what
 * set_factory stored earlier. A kind with an empty factory slot yields null.
 */
#include "ui/scene_registry.h"

#include <array>
#include <string>
#include <utility>

#include "state/game_temp.h"
#include "ui/scene_base.h"
#include "ui/scene_loading.h"
#include "util/log.h"

namespace {

struct RequestName {
  SceneRequest kind;
  std::string_view text;
  // Named by a request text in next_scene.
  bool requested = true;
};

// Rows follow the declaration order of SceneRequest. A new kind needs its row at the same
// position, also when it is added at the end, because the number of rows sets the number of
// factory slots.
constexpr std::array kRequestNames{
    RequestName{SceneRequest::Menu, Game_Temp::kMenuSceneRequest},
    RequestName{SceneRequest::ClassChange, "classchange"},
    RequestName{SceneRequest::Shop, "shop"},
    RequestName{SceneRequest::SkillShop, "skillshop"},
    RequestName{SceneRequest::Save, "save"},
    RequestName{SceneRequest::Battle, "battle"},
    RequestName{SceneRequest::GameOver, Game_Temp::kGameOverSceneRequest},
    RequestName{SceneRequest::Null, "null"},
    RequestName{SceneRequest::Victory, "victory"},
    RequestName{SceneRequest::Messages, "messages"},
    RequestName{SceneRequest::Chat, "chat"},
    RequestName{SceneRequest::OpponentChoice, "selectopponent"},
    RequestName{SceneRequest::Arena, "arena"},
    RequestName{SceneRequest::Ladder, "ladder"},
    RequestName{SceneRequest::Benchmark, "benchmark"},
    RequestName{SceneRequest::Load, Scene_Loading::kLoadRequest},
    RequestName{SceneRequest::Developer, "developer"},
    RequestName{SceneRequest::Interface, "interface"},
    RequestName{SceneRequest::Map, "map scene", false},
    RequestName{SceneRequest::PauseSave, "pause menu save", false},
    RequestName{SceneRequest::PauseLoad, "pause menu load", false},
    RequestName{SceneRequest::Log, "log", false},
    RequestName{SceneRequest::PreLoading, "pre-loading", false},
    RequestName{SceneRequest::ContentDownload, "content download", false},
    RequestName{SceneRequest::OnlineVictory, "online victory", false},
    RequestName{SceneRequest::ChangeLog, "change log", false},
};

constexpr size_t kKindCount = kRequestNames.size();

// The table is indexed by kind.
constexpr bool InKindOrder() {
  for (size_t i = 0; i < kKindCount; ++i) {
    if (static_cast<size_t>(kRequestNames[i].kind) != i) return false;
  }
  return true;
}
// Shop, for example, has the value 2 and must be at index 2; two swapped rows stop the build
// instead of mixing up texts and factories.
static_assert(InKindOrder());

// Built on first use, so a factory can be registered even while other static objects are still
// being set up.
std::array<SceneRegistry::Factory, kKindCount>& Factories() {
  static std::array<SceneRegistry::Factory, kKindCount> factories;
  return factories;
}

// Not owned: whoever sets the log must keep it alive or set null before it goes.
Common::Log* registry_log = nullptr;

}  // namespace

namespace SceneRegistry {

std::string_view request_text(SceneRequest kind) { return kRequestNames[static_cast<size_t>(kind)].text; }

std::vector<SceneRequest> kinds() {
  std::vector<SceneRequest> all;
  for (const RequestName& name : kRequestNames) all.push_back(name.kind);
  return all;
}

std::optional<SceneRequest> parse(std::string_view text) {
  for (const RequestName& name : kRequestNames) {
    // The match is exact: "shop" gives Shop, while "map scene" gives none because its row is not
    // requested.
    if (name.requested && name.text == text) return name.kind;
  }
  return std::nullopt;
}

void set_factory(SceneRequest kind, Factory factory) { Factories()[static_cast<size_t>(kind)] = std::move(factory); }

bool has_factory(SceneRequest kind) { return static_cast<bool>(Factories()[static_cast<size_t>(kind)]); }

std::unique_ptr<Scene_Base> make(SceneRequest kind) {
  const Factory& factory = Factories()[static_cast<size_t>(kind)];
  // A null that the factory itself returns is passed on without a log line.
  if (factory) return factory();
  if (registry_log) registry_log->log("No scene for the request '" + std::string(request_text(kind)) + "'");
  return nullptr;
}

void clear() {
  for (Factory& factory : Factories()) factory = nullptr;
}

void set_log(Common::Log* log) { registry_log = log; }

}  // namespace SceneRegistry
