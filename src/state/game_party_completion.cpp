// Progress as others see it: the heroes' classes and costumes packed into one number for the
// public party record, the share of the game completed, and the repair of quests from old saves.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "app/paths.h"
#include "data/cache.h"
#include "online/game_achievements.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/game_variables.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"
#include "util/local_dictionary.h"

namespace {

constexpr int32_t kPreviewHeroes = 4;
constexpr int32_t kCostumeStep = 100;
// The secrets hidden in the game, counted by game variable 7.
constexpr int32_t kTotalSecrets = 138;
// Old saves kept step texts that no longer exist; each step gets this one instead.
constexpr const char* kRepairedStepText = "...";

// A share, 0 when there is nothing to share in.
float Ratio(int32_t done, int32_t total) {
  return total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
}

}  // namespace

int32_t Game_Party::get_packed_class_preview() {
  uint32_t packed = 0;
  for (int32_t i = 0; i < kPreviewHeroes; ++i) {
    // A hero the database lacks keeps its byte at 0 (its first class, no costume).
    const Game_Actor* hero_or_null = nullptr;
    try {
      hero_or_null = Globals::game_actors->get_Item(i + 1);
    } catch (const std::out_of_range&) {
    }
    if (!hero_or_null) continue;
    const Game_Actor& hero = *hero_or_null;
    const Game_Class& game_class = *hero.get_game_class();
    // Each part keeps to its half of the byte, so one hero never spills into the next.
    const uint32_t place = static_cast<uint32_t>(hero.get_class_id() - 1 - kClassesPerGroup * i) & 15u;
    const uint32_t costume = static_cast<uint32_t>(game_class.costume_id / kCostumeStep) & 15u;
    packed |= (place * 16u + costume) << (8 * i);
  }
  return static_cast<int32_t>(packed);
}

std::array<int32_t, 4> Game_Party::costumes_from_packed_class_preview(int32_t packed) {
  std::array<int32_t, 4> codes{};
  for (int32_t i = 0; i < kPreviewHeroes; ++i) {
    const int32_t byte = static_cast<int32_t>((static_cast<uint32_t>(packed) >> (8 * i)) & 0xFFu);
    codes[static_cast<size_t>(i)] = kClassesPerGroup * i + (byte >> 4) + 1 + (byte & 15) * kCostumeStep;
  }
  return codes;
}

float Game_Party::CalcCompletion() {
  int32_t completed_sidequests = 0;
  for (const auto& quest : Globals::game_sidequests) completed_sidequests += quest->completed ? 1 : 0;
  int32_t completed_quests = 0;
  if (Globals::game_party) {
    for (const auto& log : Globals::game_party->quest_logs) completed_quests += log && log->get_isCompleted() ? 1 : 0;
  }
  const Game_Achievements* achievements = Globals::game_achievements.get();
  const float r1 = Ratio(completed_sidequests, static_cast<int32_t>(Globals::game_sidequests.size()));
  const float r2 = Ratio(completed_quests, Globals::main_quest_count);
  const float r3 = achievements ? Ratio(achievements->get_CompletedCount(), achievements->get_Count()) : 0.0f;
  const float r4 = Ratio(Game_Variables::current(kSecretsVariable), kTotalSecrets);
  return (r1 + r2 + r3 + r4) * 0.25f;
}

void Game_Party::fix_quests() {
  if (Game_Variables::current(kGameVersionVariable) < kQuestRenameVersion) {
    // Without the renames the old names stay; the step texts are still repaired.
    Common::LocalDictionary renames;
    try {
      renames = RPG::Cache::LoadDictionary(Paths::kQuestRenames);
    } catch (const std::exception&) {
    }
    for (const auto& log : quest_logs) {
      if (!log) continue;
      for (const auto& [new_name, old_names] : renames) {
        if (!old_names.empty() && log->name == old_names.front()) log->name = new_name;
      }
      for (auto& step : log->steps) {
        if (step) step->text = kRepairedStepText;
      }
    }
  }
  for (const auto& quest : Globals::game_sidequests) {
    if (party_unlocks->get_quest_level(quest->name) >= quest->level) quest->completed = true;
  }
}
