#pragma once
// One side of an emulated arena battle, built from a public party record: a super enemy per public
// actor in the record's party order, the record's perks, and resource counters of its own. The
// emulator builds both sides this way, the recording player's (side 0) and the opponent's (side 2);
// each writes its actors into its own four reserved enemy records (234.. and 230..).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena/public_data.h"
#include "state/game_unit.h"

class Game_Enemy;
class Game_SuperEnemy;

class Game_EmulationTroop : public Game_Unit {
 public:
  static constexpr int32_t kOpponentEnemyBase = 230;
  static constexpr int32_t kOwnEnemyBase = 234;
  static constexpr int32_t kResourceSlots = 11;

  // Throws std::invalid_argument for a record without four actors or with an order outside 1..4.
  Game_EmulationTroop(Side side, std::shared_ptr<PublicData> record);
  ~Game_EmulationTroop() override;

  Side get_side() const override { return side_; }
  Game_Battler* member(int32_t index) const override;
  int32_t member_count() const override;
  std::vector<Game_Battler*> members() const override;
  // Every enemy that is not hidden is down and not immortal; summons are not counted.
  bool get_all_dead() const override;
  int32_t get_max_level() const override;
  void Update() override;
  void equipPerks() override;
  void preActivatePerks_step1() override;
  void activatePerks() override;
  // Works on entry index + 1, like the live troop.
  void change_resource(int32_t index, int32_t amount, bool show) override;
  int32_t resource_count(int32_t id) const override;
  int32_t resource_max(int32_t id) const override;
  // Everyone at full hp and no mp, as an arena battle starts.
  void start_challenge();

  // The enemy record of public actor i: class name and level, weapon, element ranks and tags of
  // the class, and the actor's auto-battle rules as its actions.
  static void set_enemy_data_to_publicactor_data(int32_t enemy_id, const PublicData::PublicActorData& actor);

  std::vector<std::shared_ptr<Game_Enemy>> enemies;
  std::shared_ptr<PublicData> public_data;
  std::array<int32_t, kResourceSlots> resource_counts{};
  std::array<int32_t, kResourceSlots> resource_maxima{};

 private:
  std::vector<std::shared_ptr<Game_Enemy>> assegnaOnlineBattle();
  std::shared_ptr<Game_SuperEnemy> onlineActorToEnemy(int32_t i);

  Side side_ = kTroopSide;
};
