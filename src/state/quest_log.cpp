/*
 * Holds a quest's reached steps in id order and converts quests to and from their binary record.
 * Add_Step sorts after each addition, whereas reading keeps the stored order until the next
 * Add_Step. Empty step slots survive a read and a write, so code that walks the steps must test
 * each one first.
 */
#include "state/quest_log.h"

#include <algorithm>

#include "util/binary_reader.h"
#include "util/binary_writer.h"

Quest_Step::Quest_Step(Common::BinaryReader& reader) { binary_read(reader); }

void Quest_Step::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(id);
  writer.WriteString(text);
}

void Quest_Step::binary_read(Common::BinaryReader& reader) {
  id = reader.ReadInt32();
  text = reader.ReadString();
}

Quest_Log::Quest_Log(std::string name_, Quest_Step first) : name(std::move(name_)) {
  steps.emplace_back(std::move(first));
}

void Quest_Log::Add_Step(Quest_Step step) {
  steps.emplace_back(std::move(step));
  // Adding id 3 to 1 and 4 gives 1, 3, 4. Duplicates are not rejected; a repeated id lands after
  // the earlier one because the sort is stable.
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
    // Two empty slots compare as equal, which the sort needs for a consistent order.
    if (!a || !b) return !a && b.has_value();
    return a->id < b->id;
  });
}

bool Quest_Log::containsStep(const Quest_Step& step) const {
  return std::any_of(steps.begin(), steps.end(), [&](const auto& s) { return s && s->id == step.id; });
}

void Quest_Log::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  writer.WriteInt32(static_cast<int32_t>(steps.size()));
  for (const auto& step : steps) {
    writer.WriteBoolean(step.has_value());
    if (step) step->binary_write(writer);
  }
  writer.WriteBoolean(isCompleted);
  writer.WriteBoolean(isStarted);
}

// Each presence flag is read after the step before it, so the flag after the last step is the
// completed flag.
void Quest_Log::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  const int32_t count = reader.ReadCount();
  steps.clear();
  // An unchecked count reserves nothing, so memory grows only with the steps actually read.
  if (reader.CountsAreChecked()) steps.reserve(static_cast<size_t>(count));
  // With a count of 0 the loop is skipped and this flag is already the completed flag.
  bool present = reader.ReadBoolean();
  for (int32_t i = 0; i < count; ++i) {
    if (present)
      steps.emplace_back(Quest_Step(reader));
    else
      steps.emplace_back();
    present = reader.ReadBoolean();
  }
  isCompleted = present;
  isStarted = reader.ReadBoolean();
}
