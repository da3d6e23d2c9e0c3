#pragma once
// The arena set-ups the player keeps under a name: for each of the four heroes the class, costume,
// skills and auto-battle rules, plus the perks and the battle background. One of them may be the
// published one, which the player's public record carries. They travel with the save in their own
// section; the section gives the number of slots, and a damaged configuration costs only its own
// slot.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enemy_action.h"
#include "util/ibinarizable.h"

// One hero's part of a configuration (slot i is actor i + 1).
class ActorBattleConfig {
 public:
  // The active, then the passive, then the item skills, without copying them.
  class UsedSlots {
   public:
    explicit UsedSlots(const ActorBattleConfig& config) : config_(&config) {}
    // Calls `visit` with each skill id in order.
    template <class Visit>
    void for_each(Visit&& visit) const {
      for (const std::vector<int32_t>* list :
           {&config_->active_skills, &config_->passive_skills, &config_->item_skills}) {
        for (int32_t id : *list) visit(id);
      }
    }

   private:
    const ActorBattleConfig* config_;
  };

  UsedSlots get_all_used_slots() const { return UsedSlots(*this); }

  std::vector<int32_t> active_skills;
  std::vector<int32_t> passive_skills;
  std::vector<int32_t> item_skills;
  // An empty entry (written as a gap by older versions) is dropped when read.
  std::vector<std::optional<RPG::Enemy_Action>> auto_actions;
  int32_t costume_id = 0;
  int32_t class_id = 0;
};

class SingleBattleConfiguration {
 public:
  SingleBattleConfiguration();

  std::string name;
  bool is_public = false;
  int32_t battleback_id = 0;
  std::vector<int32_t> perks;
  std::array<std::unique_ptr<ActorBattleConfig>, 4> actors;

  // Forgets the skills and perks the game's database does not have (a damaged save, or content
  // that no longer holds them): a skill slot becomes empty, its rules go, a perk slot becomes 0.
  void drop_unknown_ids();
};

class Game_BattleConfigurations : public IBinarizable {
 public:
  static constexpr int32_t kDefaultConfigurations = 6;
  // The most slots a save may ask for, and the most perks, skills or rules one part may hold:
  // a larger count is damage.
  static constexpr int32_t kMaxConfigurations = 64;
  static constexpr int32_t kMaxListEntries = 1024;
  // What an empty slot is saved as: no name the arena offers can take this form. Saves carry it.
  static constexpr const char* empty_configuration_marker = "\x1b<empty configuration>";
  // The slots of the configurations made from now on; the save's section sets it.
  static int32_t max_configurations;

  Game_BattleConfigurations();

  // The slots in order (the section writes their number first).
  void binary_write(Common::BinaryWriter& writer) const override;
  // Reads `max_configurations` slots; one that does not read is left empty and the next one is
  // read from where it stopped. Never throws.
  void binary_read(Common::BinaryReader& reader) override;

  // The save section: the slot count, then the slots.
  void write_section(Common::BinaryWriter& writer) const;
  // Reads a section into a new instance that takes the hub's slot. A count the section cannot hold
  // (negative, above kMaxConfigurations or past its bytes) gives empty configurations of the
  // present slot count.
  static void read_section(Common::BinaryReader& reader);

  std::vector<std::unique_ptr<SingleBattleConfiguration>> configurations;
};
