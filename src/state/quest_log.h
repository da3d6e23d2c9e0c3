#pragma once
// The story quests of the journal: a quest is a name, the steps reached so far (kept sorted by
// their number) and two flags, started and completed.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/ibinarizable.h"

class Quest_Step : public IBinarizable {
 public:
  Quest_Step() = default;
  Quest_Step(int32_t id_, std::string text_) : text(std::move(text_)), id(id_) {}
  explicit Quest_Step(Common::BinaryReader& reader);

  // Id, then text.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // The key of the step's text in the journal's text table.
  std::string text;
  // The step number; orders the steps.
  int32_t id = 0;
};

class Quest_Log : public IBinarizable {
 public:
  static constexpr const char* kDefaultName = "quest";

  Quest_Log() = default;
  Quest_Log(std::string name, Quest_Step first);

  // Appends the step and sorts the steps by id (absent entries of an old record first).
  void Add_Step(Quest_Step step);
  // Whether a step with the same id was reached; texts are not compared.
  bool containsStep(const Quest_Step& step) const;

  bool get_isCompleted() const { return isCompleted; }
  void set_isCompleted(bool value) { isCompleted = value; }
  bool get_isStarted() const { return isStarted; }
  void set_isStarted(bool value) { isStarted = value; }

  // The name, the step count, each step behind a presence flag, then the two flags. On reading
  // an absent step stays an empty slot and the stored order is kept.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string name = kDefaultName;
  // Empty slots come only from records that held them.
  std::vector<std::optional<Quest_Step>> steps;
  bool isCompleted = false;
  bool isStarted = false;
};
