#pragma once
// One timed step of a battler's staged movement on the battle screen: a move, a jump, a return,
// a weapon display, an animation, a shake, a flash...
#include <array>
#include <cstdint>
#include <string>

#include "platform/math_types.h"
#include "util/ibinarizable.h"

namespace RPG {

// What an event does on the battle stage; other values do nothing there.
enum class EventType : int32_t {
  Move = 0,
  ToggleFlag = 1,
  Return = 2,
  Mirror = 3,
  WeaponAttack = 4,
  WeaponDisplay = 5,
  WeaponThrow = 6,
  Animation = 7,
  Picture = 8,
  DealDamage = 9,
  Shake = 11,
  Jump = 12,
  // Waves of animations along a line or in rings, expanded into Animation events before a clip plays.
  ExplosionLine = 15,
  ExplosionRing = 16,
  StartEvade = 17,
  Trail = 18,
  RecordPosition = 19,
};

// The anchor an event's positions are measured from: the screen itself, the battler, one target,
// the middle of the battler's side, of the target's side, or of the whole field.
enum class RelativeTo : int32_t { Absolute = 0, Self = 1, Target = 2, OwnSide = 3, TargetSide = 4, Field = 5 };

class AnimationEvent : public IBinarizable {
 public:
  // The start and end offsets of a new event.
  static constexpr platform::Vector3 kDefaultOffset{0, 0, 0};

  AnimationEvent() = default;
  AnimationEvent(std::string text, float start_time, float end_time, EventType event_type, RelativeTo relative_from,
                 RelativeTo relative_to, platform::Vector3 from_offset, platform::Vector3 to_offset,
                 float start_angle, float end_angle, int32_t index, float float_c, int32_t position_slot,
                 std::array<int32_t, 2> pair);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // The registry key.
  std::string name;
  std::string text;
  EventType event_type = EventType::Move;
  // Seconds from the start of the clip.
  float start_time = 0;
  float end_time = 0;
  RelativeTo relative_from = RelativeTo::Absolute;
  RelativeTo relative_to = RelativeTo::Absolute;
  platform::Vector3 from_offset = kDefaultOffset;
  platform::Vector3 to_offset = kDefaultOffset;
  // Degrees.
  float start_angle = 0;
  float end_angle = 0;
  // By kind: an animation id (-1 the battler's weapon animation, -2 the action's animation), an
  // icon index (-999 the clip's picture number, other values below 1 the battler's weapon icon) or
  // a picture number (-3 the clip's first parameter).
  int32_t index = 0;
  // The trail: a negative value attaches a star trail of that many stars to a thrown or carried
  // sprite.
  float float_c = 1.0f;
  // The target of the Target and TargetSide anchors, counted from 1; the saved-position slot of
  // the Return and RecordPosition events, counted from 0 (slot 0, the home position, is the only
  // one).
  int32_t position_slot = 1;
  // Zoom in percent, horizontal and vertical; a weapon event with a negative second value takes
  // the previous weapon event's zoom.
  std::array<int32_t, 2> pair{150, 150};

  // Not stored: set when the event starts.
  bool started = false;
};

}  // namespace RPG
