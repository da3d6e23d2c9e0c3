#pragma once
// An encounter: its enemies with their positions, and its battle-event pages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/event_command.h"
#include "util/ibinarizable.h"

namespace RPG {

// One enemy of the troop.
class Member : public IBinarizable {
 public:
  Member() = default;
  explicit Member(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t enemy_id = 1;
  // Screen position.
  int32_t x = 0;
  int32_t y = 0;
  // Not in the battle until revealed.
  bool hidden = false;
  // Cannot die; a forced death does nothing.
  bool immortal = false;
};

// When a battle-event page runs. A page with none of the five switches on never runs.
class Page_Condition : public IBinarizable {
 public:
  Page_Condition() = default;
  explicit Page_Condition(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // Holds only at the end of a turn.
  bool turn_ending = false;
  bool turn_valid = false;
  bool enemy_valid = false;
  bool actor_valid = false;
  bool switch_valid = false;
  // Turn number and period.
  int32_t turn_a = 0;
  int32_t turn_b = 0;
  // The troop member whose HP percent must be at most `enemy_hp`.
  int32_t enemy_index = 0;
  int32_t enemy_hp = 50;
  // The actor whose HP percent must be at most `actor_hp`.
  int32_t actor_id = 1;
  int32_t actor_hp = 50;
  int32_t switch_id = 1;
};

class Page : public IBinarizable {
 public:
  Page() = default;
  explicit Page(Common::BinaryReader& reader) { binary_read(reader); }

  // Builds the parameter arrays of every command.
  void DigestParameters();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  Page_Condition condition;
  // 0 or 1: once run, the page is marked and does not run again until the mark is cleared.
  int32_t span = 0;
  std::vector<EventCommand> list;
};

class Troop : public IBinarizable {
 public:
  Troop() = default;
  explicit Troop(Common::BinaryReader& reader) { binary_read(reader); }

  // An array written as a count followed by the records without presence flags.
  static std::vector<std::shared_ptr<Troop>> LoadArray(Common::BinaryReader& reader);

  // Digests the commands of every page; the loading scene calls it once per troop.
  void DigestParameters();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  std::vector<Member> members;
  std::vector<Page> pages = std::vector<Page>(1);
};

}  // namespace RPG
