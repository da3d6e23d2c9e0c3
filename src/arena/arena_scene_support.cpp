/*
 * Gives the arena scenes short calls into shared game state that may be absent: without a party
 * the kelvstone count is zero and a gain does nothing, and without a sound manager the sounds are
 * skipped.
 */
#include "arena/arena_scene_support.h"

#include "app/globals.h"
#include "app/vocab.h"
#include "data/usable_item.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "state/game_party.h"
#include "util/clock.h"

namespace ArenaScenes {

std::string Entry(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : ""; }

std::string WaitingText(int32_t frames) {
  // Frames 0 to 59 give text 0; frame 130 gives 130 / 60 = 2, and frame 180 starts again at 0.
  return Entry(Vocab::ladder_waiting_texts, static_cast<size_t>((frames / 60) % 3));
}

int32_t Kelvstones() {
  if (!Globals::game_party) return 0;
  const auto& items = Globals::game_party->items;
  const auto found = items.find(kKelvstoneItem);
  return found == items.end() ? 0 : found->second;
}

void GainKelvstones(int32_t n) {
  if (!Globals::game_party) return;
  const auto& table = Globals::data_items;
  // Item ids count from 1, so item 100 sits at index 99 and the table needs at least 100 entries.
  if (table.size() >= static_cast<size_t>(kKelvstoneItem) && table[kKelvstoneItem - 1]) {
    Globals::game_party->gain_item(table[kKelvstoneItem - 1].get(), n, false);
    return;
  }
  const int32_t now = Kelvstones() + n;
  // Without the item's data the count is written directly and held at zero or above: 3 owned and n
  // = -5 leaves 0.
  Globals::game_party->items[kKelvstoneItem] = now < 0 ? 0 : now;
}

std::string DisplayName() { return RPG::Preferences::get_displayname(); }

void PlayBuzzer() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
}
void PlayCancel() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_cancel();
}
void PlayDecision() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_decision();
}

int64_t NowUnixSeconds() { return Common::Time::networkClock().now().ToUnixTimeSeconds(); }

}  // namespace ArenaScenes
