/*
 * Records the player's progress once per checkpoint id. Checkpoint fills a new entry from the
 * global party, class, switch and variable tables through the Snapshot helpers, stores it in the
 * checkpoint map and then calls the upload hook. Times and versions are compared with the stored
 * checkpoint of the highest id, and battle counts with the sum over the stored ones, so both must
 * be read before the new entry goes in. Switch and variable ids gathered by ObserveSw and
 * ObserveVar are used up by the next new checkpoint.
 */
#include "state/game_analitics.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "app/application_utilities.h"
#include "app/game_constants.h"
#include "app/globals.h"
#include "data/class.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "state/party_stats.h"
#include "util/clock.h"

namespace {

using InfoCheckpoint = Game_Analitics::InfoCheckpoint;
using InfoClasse = InfoCheckpoint::InfoClasse;

// Key 6 of the party values is gold; keys kFirstKeyItem..kLastKeyItem are the key items.
constexpr int32_t kGoldKey = 6;
constexpr int32_t kFirstKeyItem = 221;
// Both ends are included, which makes 18 ids.
constexpr int32_t kLastKeyItem = 238;
// The keys of the party's maximum table that a checkpoint records.
constexpr int32_t kMaximaKeys[] = {0, 1, 2, 3, 4, 6};
constexpr int64_t kMillisecondsPerMinute = 60000;
constexpr int32_t kSecondsPerMinute = 60;

void AddOnce(std::vector<int32_t>& list, int32_t id) {
  // The list keeps the order in which ids were first seen.
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// A class of the snapshot: it must be in the class table and have a name in the database.
bool Listed(int32_t class_id) {
  if (!Globals::game_classes->get_Item(class_id)) return false;
  const std::string& name = Globals::data_classes[static_cast<size_t>(class_id) - 1]->name;
  // An empty name counts as blank too, since all_of holds when there are no characters. The
  // unsigned char parameter matters because isspace is undefined for negative values.
  return !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
}

// The class must have passed Listed: its table entry is dereferenced here without a check.
InfoClasse SnapshotClass(int32_t class_id, int32_t actor_id, const std::vector<int32_t>& unlocked) {
  const Game_Party& party = *Globals::game_party;
  const Game_Class& game_class = *Globals::game_classes->get_Item(class_id);
  InfoClasse info;
  info.class_id = class_id;
  info.in_use = Globals::game_actors->get_Item(actor_id)->get_class_id() == class_id;
  info.unlocked = std::find(unlocked.begin(), unlocked.end(), class_id) != unlocked.end();
  info.level = static_cast<float>(game_class.get_Level());
  info.equipment_tier = party.get_equip_tier(class_id);
  for (const Game_Class_Slot* slot : game_class.get_all_slots()) {
    if (slot->is_open && slot->skill_id > 0) info.equipped_skills.push_back(slot->skill_id);
  }
  info.known_skills = game_class.learned_skills;
  const std::vector<int32_t> item_skills = party.get__itemSkillsInventory();
  // Item skills are appended without looking for repeats, so an id that is also learned appears
  // twice. They belong to the party, so every class recorded gets the same ones.
  info.known_skills.insert(info.known_skills.end(), item_skills.begin(), item_skills.end());
  return info;
}

void SnapshotClasses(InfoCheckpoint& checkpoint) {
  const std::vector<int32_t> unlocked = Globals::game_party->get_unlocked_classes_ids();
  for (int32_t a = 0; a < Game_Party::kClassGroups; ++a) {
    for (int32_t j = 1; j <= Game_Party::kClassesPerGroup; ++j) {
      // Class ids run on from group to group, starting at 1: group 0 holds 1 to kClassesPerGroup
      // and belongs to actor 1, and the next id opens group 1 of actor 2.
      const int32_t class_id = Game_Party::kClassesPerGroup * a + j;
      if (Listed(class_id)) checkpoint.classes.insert_or_assign(class_id, SnapshotClass(class_id, a + 1, unlocked));
    }
  }
}

void SnapshotInventory(InfoCheckpoint& checkpoint) {
  const Game_Party& party = *Globals::game_party;
  checkpoint.party_values.insert_or_assign(kGoldKey, party.gold);
  for (int32_t id = kFirstKeyItem; id <= kLastKeyItem; ++id) {
    // Looking up with find keeps an item without an entry out of the snapshot, so it differs from
    // one recorded with a count of 0.
    if (auto it = party.items.find(id); it != party.items.end())
      checkpoint.party_values.insert_or_assign(id, it->second);
  }
  for (int32_t key : kMaximaKeys) {
    if (auto it = party.max_counts.find(key); it != party.max_counts.end()) {
      checkpoint.party_maxima.insert_or_assign(key, it->second);
    }
  }
}

void SnapshotTimes(InfoCheckpoint& checkpoint, const InfoCheckpoint& previous) {
  const Party_Stats& stats = *Globals::game_party->party_stats;
  // total_time is divided by 60 and the other three by 60000, and whole minutes are kept: 150000
  // milliseconds of battle give 2.
  checkpoint.play_time = stats.total_time() / kSecondsPerMinute;
  checkpoint.menu_time = static_cast<int32_t>(stats.get_time_spent_in_menus() / kMillisecondsPerMinute);
  checkpoint.battle_time = static_cast<int32_t>(stats.get_time_spent_in_battle() / kMillisecondsPerMinute);
  checkpoint.dialogue_time = static_cast<int32_t>(stats.get_time_spent_in_dialogues() / kMillisecondsPerMinute);
  // The deltas subtract minutes already cut to whole numbers. With an empty previous checkpoint
  // they equal the full times.
  checkpoint.play_time_delta = checkpoint.play_time - previous.play_time;
  checkpoint.menu_time_delta = checkpoint.menu_time - previous.menu_time;
  checkpoint.battle_time_delta = checkpoint.battle_time - previous.battle_time;
  checkpoint.dialogue_time_delta = checkpoint.dialogue_time - previous.dialogue_time;
}

void SnapshotBattles(InfoCheckpoint& checkpoint, const Game_Analitics::CheckpointSums& before) {
  const Party_Stats& stats = *Globals::game_party->party_stats;
  // With 30 battles in total and earlier checkpoints holding 12 and 10, this one gets 8. The floor
  // of 0 covers statistics lower than the recorded sum.
  checkpoint.battles_fought = std::max(stats.get_battles_fought() - before.battles_fought, 0);
  checkpoint.battles_won = std::max(stats.get_battles_won() - before.battles_won, 0);
  checkpoint.fought_not_won = checkpoint.battles_fought - checkpoint.battles_won;
  checkpoint.battles_fled = std::max(stats.get_battles_fled() - before.battles_fled, 0);
}

// Unix seconds of the system clock; the clock must have been read.
int32_t ClockUnixSeconds() {
  const Common::DateTimeOffset now = Common::Time::systemClock().now();
  if (now.utc == std::chrono::system_clock::time_point{}) throw std::logic_error("the clock has not been read yet");
  return static_cast<int32_t>(now.ToUnixTimeSeconds());
}

}  // namespace

std::function<void(const Game_Analitics&)> Game_Analitics::on_checkpoint;

void Game_Analitics::Checkpoint(int32_t id) {
  // This stands before the early return so that a repeated checkpoint still notes developer mode.
  // Once true, the flag is not cleared here when the switch goes off.
  developer_ = developer_ || Globals::game_switches->get_Item(kDeveloperSwitch);
  if (checkpoints_.contains(id)) return;
  const InfoCheckpoint previous = previous_checkpoint(id);
  const int32_t content_version = GameConstants::data_version;
  const int32_t game_version = ApplicationUtilities::kVersion;

  InfoCheckpoint checkpoint;
  checkpoint.id = id;
  SnapshotClasses(checkpoint);
  checkpoint.average_level = Globals::game_party->get_avg_level();
  checkpoint.secrets = Globals::game_variables->get_Item(Game_Party::kSecretsVariable);
  // The sums must be taken while the new checkpoint is still outside the map, or its own counts
  // would be subtracted too.
  SnapshotBattles(checkpoint, sommaCumulativaCkPrecedenti());
  SnapshotInventory(checkpoint);
  SnapshotTimes(checkpoint, previous);
  for (int32_t sw : observed_switches_) {
    if (Globals::game_switches->get_Item(sw)) checkpoint.switches_on.push_back(sw);
  }
  for (int32_t var : observed_variables_) {
    if (const int32_t value = Globals::game_variables->get_Item(var)) checkpoint.variables.insert_or_assign(var, value);
  }
  // Checkpoint 1 has nothing before it, so it names the current versions as the previous ones. A
  // later id with no stored checkpoint gets 0.
  checkpoint.previous_content_version = id == 1 ? content_version : previous.content_version;
  checkpoint.content_version = content_version;
  checkpoint.previous_game_version = id == 1 ? game_version : previous.game_version;
  checkpoint.game_version = game_version;
  // Reading the clock can throw. The observed lists are cleared and the entry stored only
  // afterwards, so on failure the lists are intact and the id can be tried again.
  checkpoint.time = ClockUnixSeconds();

  observed_switches_.clear();
  observed_variables_.clear();
  checkpoints_.insert_or_assign(id, std::move(checkpoint));
  // The hook runs last, so the table it receives already holds the new checkpoint.
  if (on_checkpoint) on_checkpoint(*this);
}

Game_Analitics::InfoCheckpoint Game_Analitics::previous_checkpoint(int32_t id) const {
  // The empty result has zero times and versions.
  if (id <= 1 || checkpoints_.empty()) return {};
  // The entry with the highest id is taken, whatever order they were inserted in: with 1, 2 and 4
  // stored, checkpoint 5 is compared with 4.
  const auto highest = std::max_element(checkpoints_.begin(), checkpoints_.end(),
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
  return highest->second;
}

void Game_Analitics::ObserveSw(int32_t id) { AddOnce(observed_switches_, id); }

void Game_Analitics::ObserveVar(int32_t id) { AddOnce(observed_variables_, id); }

Game_Analitics::CheckpointSums Game_Analitics::sommaCumulativaCkPrecedenti() const {
  CheckpointSums sums;
  for (const auto& [id, checkpoint] : checkpoints_) {
    // Each checkpoint holds only its own share of battles, so adding them gives the total up to
    // the last one.
    sums.battles_fought += checkpoint.battles_fought;
    sums.battles_fled += checkpoint.battles_fled;
    sums.battles_won += checkpoint.battles_won;
  }
  return sums;
}
