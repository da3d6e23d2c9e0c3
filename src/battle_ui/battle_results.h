#pragma once
// What a won battle gave, kept for the results scene: the experience of each party position (still
// to be counted and gained), every dropped piece and the gold. The battle fills it, after applying
// the gains itself, before it calls the results scene; the scene empties it when it is left. Opened
// from the map it is normally empty. Game thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace RPG {
class BaseItem;
}

namespace KR {

struct BattleResults {
  // Party positions the arrays hold at the start; the results scene enlarges them to the party.
  static constexpr size_t kStartPositions = 4;

  // The one record the battle fills and the results scene reads.
  static BattleResults& shared();

  // Per party position, the experience the battle gave that is still to be counted (the scene
  // counts it down to 0).
  std::vector<float> remaining_experience = std::vector<float>(kStartPositions, 0.0f);
  // One entry per dropped piece; the same item may come several times.
  std::vector<const RPG::BaseItem*> dropped_items;
  int32_t gold_gained = 0;

  // Per party position, the experience the battle gave. It is the array the experience blocks of
  // the results screen read (ActorDrawing::battle_experience).
  static std::vector<int32_t>& experience_gained();
  // Both experience arrays from the gains of the party positions.
  void set_experience(const std::vector<int32_t>& gained);
  // Both arrays zeroed at their lengths, no drops, no gold.
  void Clear();

  // The kills of a won battle, by database enemy id: each raises the party's counter of that enemy
  // and counts as a kill of its name and of each of its tags (what side-quest kill objectives
  // read); then the side-quest completions are read again. Ids without a database enemy only
  // raise nothing.
  static void record_kills(const std::vector<int32_t>& enemy_ids);
};

}  // namespace KR
