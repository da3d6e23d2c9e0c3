#pragma once
// The world's answers to the battler rules. The party is the unit of side 0 and the troop the unit
// of side 1; a battle runs while the temporary state says so; the troop tells whether the battle
// is online, and the units answer from their own perks. The party's discovery record hears
// the states its actors meet. Registered as the game's battle rules at start-up and by tests.
#include <cstdint>

#include "battle/unit_perks.h"

// The enemy side, which its owner registers: the current troop, whether its battle is online,
// and a troop set up from the database for an encounter (null when it cannot be).
class TroopSource {
 public:
  virtual ~TroopSource() = default;
  virtual Game_Unit* troop() = 0;
  virtual bool is_online_battle() const = 0;
  virtual Game_Unit* setup_troop(int32_t troop_id) = 0;
};

// The game's troop as the enemy side: an encounter sets it up from the database, escapable.
class World_TroopSource final : public TroopSource {
 public:
  Game_Unit* troop() override;
  bool is_online_battle() const override;
  // Null without a troop or for a troop id without a record.
  Game_Unit* setup_troop(int32_t troop_id) override;
};

class World_BattleProvider final : public UnitPerksProvider {
 public:
  // Until its owner registers it there is no troop and no online battle.
  TroopSource* troops = nullptr;

  Game_Unit* unit_of_side(int32_t side) override;
  bool in_battle() const override;
  bool is_online_battle() const override;
  bool escape_allowed() const override;
};

// The party's discovery record: a state met by an actor raises its counter.
class Party_RecordsListener final : public BattleListener {
 public:
  void state_met(int32_t state_id) override;
};

// The game's temporary state: a common event a skill calls is reserved to run.
class World_TempListener final : public BattleListener {
 public:
  void common_event_called(int32_t common_event_id) override;
};

World_BattleProvider& world_battle_provider();
// Makes the world's provider and the game's listeners (with the party's records) the game's
// battle rules.
void register_world_battle_rules();
// Makes the game's troop the world's enemy side (at start-up, after the battle rules).
void register_world_troop();
