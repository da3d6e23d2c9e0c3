// The four resource items and gold that battles spend, their maxima around a battle, and the
// short texts queued for the map when something is learned or equipped.
#include <algorithm>
#include <array>
#include <string>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "data/usable_item.h"
#include "map/game_map.h"
#include "online/social_utilities.h"
#include "state/game_party.h"
#include "util/random.h"

namespace {

// The resource ids that have a maximum of their own around a battle: items 1..4 and gold.
constexpr std::array<int32_t, 5> kBattleResources = {1, 2, 3, 4, Game_Party::kGoldItemId};
constexpr int32_t kResourceItems = 4;
// What perks that steal or recycle resources add to every resource's maximum.
constexpr int32_t kWidening = 200;
constexpr int32_t kSmallestBattleMax = 100;
// Resource maxima while the perks act, so that nothing they give is cut.
constexpr int32_t kUnclampedMax = 10000;

constexpr const char* kSkillItemCue = "learn";
constexpr const char* kEquipCue = "equip";
constexpr int32_t kEquipCues = 3;

void QueueOnMap(const std::string& cue, const std::string& text) {
  if (!Globals::game_map) return;
  Globals::game_map->add_texts_after_interpreter(Game_Map::kSoundTextPrefix + cue);
  Globals::game_map->add_texts_after_interpreter(text);
}

}  // namespace

void Game_Party::change_resource(int32_t index, int32_t amount, bool show) {
  if (index == kGoldItemId) {
    gain_gold(amount);
  } else {
    gain_item(Globals::data_items.at(static_cast<size_t>(index)).get(), amount, false);
  }
  Game_Unit::change_resource(index, amount, show);
}

int32_t Game_Party::resource_count(int32_t id) const {
  if (id == kGoldItemId) return gold;
  auto it = items.find(id);
  return it == items.end() ? 0 : it->second;
}

int32_t Game_Party::resource_max(int32_t id) const {
  auto it = max_counts.find(id);
  return it == max_counts.end() ? kDefaultItemMax : it->second;
}

void Game_Party::preActivatePerks_step1() {
  for (int32_t k = 0; k < kResourceItems; ++k) {
    online_saved_resources[k] = resource_count(k + 1);
    auto it = max_counts.find(k + 1);
    online_saved_resources[kResourceItems + 1 + k] = it == max_counts.end() ? 0 : it->second;
  }
  online_saved_resources[kResourceItems] = gold;
  online_saved_resources[2 * kResourceItems + 1] = get_max_gold();
  get_perks().checkPreActivationPerks_step1(SocialUtilities::get_Rank());
}

void Game_Party::activatePerks() {
  for (int32_t id : kBattleResources) max_counts[id] = kUnclampedMax;
  Game_Perks& perks = get_perks();
  perks.activateAll();
  const bool widened = perks.ShouldIncreaseMaxResources();
  for (int32_t id : kBattleResources) {
    const int32_t amount = resource_count(id) + (widened ? kWidening : 0);
    max_counts[id] = std::max(amount, kSmallestBattleMax);
  }
}

void Game_Party::restore_online_resources() {
  for (int32_t k = 0; k < kResourceItems; ++k) {
    items[k + 1] = online_saved_resources[k];
    const int32_t saved_max = online_saved_resources[kResourceItems + 1 + k];
    if (saved_max < 1) {
      max_counts.erase(k + 1);
    } else {
      max_counts[k + 1] = saved_max;
    }
  }
  gold = online_saved_resources[kResourceItems];
  max_counts[kGoldItemId] = online_saved_resources[2 * kResourceItems + 1];
}

void Game_Party::addSkillItemText(const std::string& text) { QueueOnMap(kSkillItemCue, text); }

void Game_Party::addEquipText(const std::string& text) {
  const int32_t r = Globals::presentation_random ? Globals::presentation_random->Next(kEquipCues) : 0;
  QueueOnMap(r > 0 ? kEquipCue + std::to_string(r + 1) : std::string(kEquipCue), text);
}
