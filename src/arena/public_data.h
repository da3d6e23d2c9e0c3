#pragma once
// A player's public party record: what other players may see of a save and fight. It travels as
// one binary record (uploaded, downloaded, kept in the save header, embedded in battle
// recordings). Another player's record is outside input: reading it never fails towards the
// caller (the failure is kept), every count is checked against the bytes left and the record's own
// limits before anything is allocated, and its actors are brought within the game's limits as
// they are read.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/enemy_action.h"
#include "online/net_message.h"
#include "util/ibinarizable.h"

class Game_Actor;

class PublicData : public IBinarizable {
 public:
  static constexpr int32_t kRecordVersion = 2760;
  // A first integer at or above this is a version, below it the message count of the older form.
  static constexpr int32_t kVersionThreshold = 1000;
  static constexpr int32_t kPerkKeyBase = 15500;
  static constexpr int32_t kOrderKeyBase = 15600;
  static constexpr int32_t kActorCount = 4;
  static constexpr int32_t kPerkSlots = 8;
  static constexpr int32_t kResourceKinds = 11;
  // Every resource maximum of a record in the older form.
  static constexpr int32_t kOldFormResourceMax = 100;
  static constexpr std::array<int32_t, 4> kDefaultOrder = {1, 2, 3, 4};
  // The highest quality digit an equipment id may carry.
  static int32_t max_item_quality;

  // Limits of a record as the game writes it, with room to spare: a count beyond one is damage.
  // Map messages: the older form, whose first integer is their count, cannot hold more.
  static constexpr int32_t kMaxMessages = kVersionThreshold - 1;
  // Key and value pairs: the shared variables, the perk slots and the battle order.
  static constexpr int32_t kMaxPairs = 256;
  // Level-up bonuses of one actor (the game keeps eight).
  static constexpr int32_t kMaxStatBonuses = 32;
  // Auto-battle rules of one actor.
  static constexpr int32_t kMaxAutoActions = 256;
  // Resource maxima (the game keeps eleven).
  static constexpr int32_t kMaxResourceKinds = 64;

  class PublicActorData : public IBinarizable {
   public:
    PublicActorData() = default;
    // The actor as the party has it: class, level, equipment, costume, bonuses, and the class's
    // auto-battle rules for the skills its slots hold, plus a plain rule for every slotted skill
    // that has none.
    explicit PublicActorData(const Game_Actor& actor);
    // Whether the place holds one of the owner's heroes; a game of fewer than four heroes
    // publishes an empty place (actor id 0) for each one it lacks.
    bool names_hero() const { return actor_id >= 1; }

    void binary_write(Common::BinaryWriter& writer) const override;
    // Reads the fields, derives the class from the costume, then validates.
    void binary_read(Common::BinaryReader& reader) override;
    // Marks a record beyond the game's limits invalid, then brings level, bonuses and equipment
    // within them.
    void validate();
    // The id to keep for an equipment id: 0 for none, -1 for an item of another class or of a
    // quality the game does not have. The first equipment fixes the class when nothing did.
    int32_t validate_equip(int32_t id);

    std::string class_name;
    std::vector<int32_t> stat_bonus;
    std::vector<RPG::Enemy_Action> auto_actions;
    int32_t actor_id = 0;
    int32_t level = 0;
    int32_t weapon_id = 0;
    std::array<int32_t, 4> armor_ids{};
    int32_t costume_id = 0;
    bool invalid = false;
    // -1 until known.
    int32_t class_id = -1;
  };

  void binary_write(Common::BinaryWriter& writer) const override;
  // Never throws: a failure is kept in `read_error` with the fields read before it.
  void binary_read(Common::BinaryReader& reader) override;
  // The two shared-value flags.
  void setup();
  bool get_cheater() const;
  // Empties the perk slots that `rank` does not allow: perks not unlocked yet, and, charging the
  // slots in order, those the rank's points no longer cover. Sets `perks_invalid` when it empties
  // one.
  void ValidatePerks();
  // Some slot holds a database perk with an effect of the type.
  bool equipped_perks_has_effect(int32_t type) const;

  std::vector<Net_Message> messages;
  std::vector<std::pair<int32_t, int32_t>> shared_variables;
  std::vector<PublicActorData> actors;
  std::array<int32_t, kPerkSlots> equipped_perks{};
  std::vector<int32_t> resource_max = std::vector<int32_t>(kResourceKinds, 0);
  std::vector<int32_t> party_order = {kDefaultOrder.begin(), kDefaultOrder.end()};
  std::optional<std::string> read_error;
  bool has_primary_shared_values = false;
  bool has_secondary_shared_values = false;
  int32_t battleback_id = 0;
  // The owner's arena rank; not part of the record, 0 until the arena knows it.
  int32_t rank = 0;
  bool perks_invalid = false;

 private:
  void read_body(Common::BinaryReader& reader);
};
