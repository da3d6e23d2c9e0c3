/*
 * Compares one update's input and moves it to and from the binary recording. binary_write and
 * binary_read must handle the same fields in the same order, because the stream holds no field
 * names or tags. Touch states are stored as positions in kStoredStates, so reordering that table
 * would change the meaning of existing recordings.
 */
#include "app/recorded_input.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/io_errors.h"

namespace {

using platform::TouchLocation;
using platform::TouchLocationState;

// The stored numbers of the touch states.
constexpr TouchLocationState kStoredStates[] = {TouchLocationState::Invalid, TouchLocationState::Moved,
                                                TouchLocationState::Pressed, TouchLocationState::Released};

// Searches the table for the state's position: Pressed gives 2. A state not in the table is stored
// as 0, Invalid.
int32_t StoredState(TouchLocationState state) {
  for (int32_t i = 0; i < 4; ++i)
    if (kStoredStates[i] == state) return i;
  return 0;
}

bool SameTouch(const TouchLocation& a, const TouchLocation& b) {
  return a.Id == b.Id && a.Position == b.Position && a.State == b.State;
}

}  // namespace

bool InputHelper::Recorded_Input::Equals(const Recorded_Input& other) const {
  if (keys != other.keys || intValue != other.intValue || floatValues != other.floatValues) return false;
  // Sizes must match before the loop, which uses one index for both lists. Touches in a different
  // order count as different.
  if (touches.size() != other.touches.size()) return false;
  for (size_t i = 0; i < touches.size(); ++i)
    if (!SameTouch(touches[i], other.touches[i])) return false;
  return true;
}

void InputHelper::Recorded_Input::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<int32_t>(keys.size()));
  for (int32_t key : keys) writer.WriteInt32(key);
  writer.WriteInt32(intValue);
  writer.WriteInt64(longValue);
  writer.WriteInt32(static_cast<int32_t>(floatValues.size()));
  for (float v : floatValues) writer.WriteSingle(v);
  writer.WriteInt32(static_cast<int32_t>(touches.size()));
  for (const TouchLocation& t : touches) {
    writer.WriteInt32(t.Id);
    writer.WriteSingle(t.Position.X);
    writer.WriteSingle(t.Position.Y);
    writer.WriteInt32(StoredState(t.State));
  }
}

void InputHelper::Recorded_Input::binary_read(Common::BinaryReader& reader) {
  keys.assign(size_t(reader.ReadCount(4)), 0);
  for (int32_t& key : keys) key = reader.ReadInt32();
  intValue = reader.ReadInt32();
  longValue = reader.ReadInt64();
  floatValues.assign(size_t(reader.ReadCount(4)), 0.0f);
  for (float& v : floatValues) v = reader.ReadSingle();
  // The 16 matches a stored touch: four fields of 4 bytes each. Assigning replaces touches left
  // from an earlier read.
  touches.assign(size_t(reader.ReadCount(16)), TouchLocation());
  for (TouchLocation& t : touches) {
    t.Id = reader.ReadInt32();
    t.Position.X = reader.ReadSingle();
    t.Position.Y = reader.ReadSingle();
    const int32_t state = reader.ReadInt32();
    // Checked before the number is used as an index into the four-entry table.
    if (state < 0 || state > 3) throw Common::FormatError("recorded touch with an unknown state");
    t.State = kStoredStates[state];
  }
}
