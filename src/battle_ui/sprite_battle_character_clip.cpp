// The battler sprite as choreographer: an action clip's events prepared (times re-based, evasions
// filed before the damage, explosion waves expanded, weapon values inherited) and run one update at
// a time against the action's targets.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle_ui/battle_screen_helper.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/animation.h"
#include "data/animations.h"
#include "data/cache.h"
#include "data/equip.h"
#include "map/game_battle.h"
#include "render/moving_sprite.h"
#include "render/star_trail_generator.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_unit.h"
#include "ui/window_base.h"

using platform::Vector2;
using platform::Vector3;
using RPG::EventType;
using RPG::RelativeTo;

namespace battler_clip {

constexpr float kFramesPerSecond = 60.0f;
// A weapon swing ends this many seconds before its event, so the icon rests for two frames.
constexpr float kSwingRest = 2.0f / kFramesPerSecond;
// Weapon icons sit this far from the battler's feet.
constexpr float kWeaponShiftX = 8.0f;
constexpr float kWeaponShiftY = 16.0f;
// The weapon's origin lies this many pixels in from the lower corner of its 24-pixel icon: at (4,
// 20) for a mirrored battler and at (20, 20) otherwise.
constexpr int32_t kWeaponOriginInset = 4;
// Explosion lines run in two rows this far above and below the wave's path.
constexpr float kLineRowOffset = 39.0f;
// A line with a duration has one more step than this, since both ends count: five steps of two
// rows, ten animations in all.
constexpr int32_t kLineSteps = 4;
// A ring of radius r holds int(r x 6.28 / 200) + 1 animations.
constexpr float kRingCircumference = 6.28f;
constexpr float kRingSpacing = 200.0f;
// A thrown sprite turns the other way round for a mirrored thrower.
constexpr float kHalfTurn = 180.0f;
// Without a weapon, an animation of the battler's weapon is animation 1.
constexpr int32_t kBareHandedAnimation = 1;

bool IsWeaponEvent(EventType type) {
  return type == EventType::WeaponAttack || type == EventType::WeaponDisplay || type == EventType::WeaponThrow;
}

// Null entries are left out of both the sum and the count. A list with no sprite gives the zero
// vector, so an anchor on an empty side adds nothing to an offset.
Vector3 Mean(const std::vector<Sprite_BattleCharacter*>& sprites) {
  Vector3 sum;
  int32_t count = 0;
  for (const Sprite_BattleCharacter* sprite : sprites) {
    if (!sprite) continue;
    sum = sum + Vector3(float(sprite->x), float(sprite->y), float(sprite->z));
    ++count;
  }
  return count == 0 ? Vector3() : sum / float(count);
}

std::vector<Sprite_BattleCharacter*> SideSprites(const Game_Battler* battler) {
  const Game_Unit* unit = battler ? battler->get_unit() : nullptr;
  return unit ? unit->sprite_members() : std::vector<Sprite_BattleCharacter*>{};
}

// A database animation by id; null for ids outside the database.
const RPG::Animation* AnimationById(int32_t id) {
  // Ids count from 1, so id 1 is entry 0 of the list. Testing for ids below 1 first keeps a
  // negative id from turning into a huge unsigned number.
  if (id < 1 || size_t(id) > Globals::data_animations.size()) return nullptr;
  return Globals::data_animations[size_t(id - 1)].get();
}

// Gives null outside a battle and for a number beyond the picture list, so callers have to test
// the result before using it.
Game_Picture* BattlePicture(int32_t number) {
  Game_Battle* battle = Globals::game_battle.get();
  if (!battle || !battle->screen || number < 0) return nullptr;
  auto& pictures = battle->screen->pictures;
  if (size_t(number) >= pictures.size()) return nullptr;
  return pictures[size_t(number)].get();
}

// Whole pixels of `value`, truncated toward zero; the rest stays in `rest`.
int32_t Whole(float value, float& rest) {
  // Truncation works alike in both directions: -1.75 gives -1 and leaves -0.75, which the caller
  // adds to its next step so that no distance is lost.
  const float whole = std::trunc(value);
  rest = value - whole;
  return int32_t(whole);
}

}  // namespace battler_clip

void Sprite_BattleCharacter::start_animation(const RPG::AnimatiOne& clip,
                                             const std::vector<Sprite_BattleCharacter*>& targets,
                                             int32_t animation_id) {
  // Has to be stored before the clip is prepared, because events with index -2 take their length
  // from this animation while the clip is being set up.
  action_animation_id_ = animation_id;
  start_animation(clip, targets);
}

void Sprite_BattleCharacter::start_animation(const RPG::AnimatiOne& clip,
                                             const std::vector<Sprite_BattleCharacter*>& targets) {
  // The frame count doubles as the mark of a running clip: the first step raises it to 1 and the
  // end of the clip sets it back to 0.
  if (frame_count_ != 0) return;
  if (!clip.parameters.empty()) picture_number_ = clip.parameters.front();
  // These are plain pointers that this sprite does not own, and later events read them again, so
  // the targets must outlive the clip.
  if (!targets.empty()) targets_ = targets;
  flag_ = false;
  animating_ = true;
  moving_event_ = -1;
  events_ = clip.events;
  run_states_.assign(events_.size(), kPending);
  absolute_start_.assign(events_.size(), false);
  total_end_ = 0;
  // Preparing can append events, so the size is read afresh on each pass and the appended ones are
  // prepared too. The loop still ends, because what gets appended is a StartEvade or an Animation,
  // and neither appends anything further.
  for (size_t i = 0; i < events_.size(); ++i) prepare_event(i);
  // The first step is taken at once, at 1/60 of a second, so events that start at time 0 have
  // already begun when this call returns.
  follow_events();
}

void Sprite_BattleCharacter::start_animation(const RPG::Animation* queued, bool mirror, int32_t delay) {
  // Countdown and start are kept in two lists that share their indexes, so both must grow and
  // shrink together. A delay of 0 starts on the next countdown pass, a delay of 30 on the 31st.
  delayed_countdowns_.push_back(delay);
  delayed_starts_.push_back([this, queued, mirror] { Sprite_Base::start_animation(queued, mirror); });
}

void Sprite_BattleCharacter::clear_delayed_starts() {
  delayed_countdowns_.clear();
  delayed_starts_.clear();
}

void Sprite_BattleCharacter::recPosition(int32_t slot) {
  if (slot < 0 || size_t(slot) >= saved_positions_.size()) return;
  saved_positions_[size_t(slot)] = position3();
}

// ---- Preparing ----

void Sprite_BattleCharacter::append_event(RPG::AnimationEvent event) {
  // The events, their run states and their absolute marks share one index, so all three lists grow
  // here together. Growing the event list can move its contents, which leaves references to
  // earlier events invalid.
  events_.push_back(std::move(event));
  run_states_.push_back(kPending);
  // Times of events made while preparing are already measured from the clip's start.
  absolute_start_.push_back(true);
}

void Sprite_BattleCharacter::prepare_event(size_t i) {
  run_states_[i] = kPending;
  RPG::AnimationEvent& event = events_[i];
  // A start time of zero or less is an offset from the end of the event before, which is already
  // final because events are prepared in order. If that one ends at 0.5, an event from -0.1 to 0.3
  // keeps its length of 0.4 and runs from 0.4 to 0.8. The first event has none before it and keeps
  // its times.
  if (event.start_time <= 0 && i >= 1 && !absolute_start_[i]) {
    const float duration = event.end_time - event.start_time;
    event.start_time = events_[i - 1].end_time + event.start_time;
    event.end_time = event.start_time + duration;
  }
  switch (event.event_type) {
    case EventType::DealDamage: {
      // The target starts to evade a moment before the blow; a blow that early in the clip has its
      // evasion at the clip's start, never after the blow.
      RPG::AnimationEvent evade("", std::max(0.0f, event.start_time - kEvadeLead), 0, EventType::StartEvade,
                                RelativeTo::Self, RelativeTo::Self, {}, {}, 0, 0, 0, 1.0f, 0, {100, 100});
      evade.name = kEvadeEventName;
      // The evasion goes to the end of the list although it is due earlier; events are started by
      // their time, not by their place. The reference `event` must not be used after this call, as
      // the list may have moved.
      append_event(std::move(evade));
      break;
    }
    case EventType::Animation:
      fix_animation_length(events_[i]);
      break;
    case EventType::ExplosionLine:
    case EventType::ExplosionRing:
      // The wave is handed over as a copy because the expansion appends to the list it came from.
      // The wave event itself stays in the list, does nothing when it starts, and still counts
      // toward the clip's length.
      expand_explosion(RPG::AnimationEvent(events_[i]));
      break;
    case EventType::WeaponAttack:
    case EventType::WeaponDisplay:
    case EventType::WeaponThrow:
      inherit_weapon_values(i);
      break;
    default:
      break;
  }
  // Read through the index again, since the appends above may have moved the event. It comes after
  // the switch so that an animation counts with its corrected end time.
  total_end_ = std::max(total_end_, events_[i].end_time);
}

void Sprite_BattleCharacter::fix_animation_length(RPG::AnimationEvent& event) const {
  int32_t id = event.index;
  if (id == -1) {
    const RPG::Weapon* weapon = battler_ && battler_->get_isActor() ? battler_->get_weapon() : nullptr;
    id = weapon ? weapon->animation_id : battler_clip::kBareHandedAnimation;
  } else if (id == -2) {
    // Index -2 stands for the action's own animation, whose id was stored when the clip was
    // started.
    id = action_animation_id_;
  }
  const RPG::Animation* played = battler_clip::AnimationById(id);
  // The end time written in the clip is replaced by the animation's real length: with a frame_max
  // of 10 it lasts 43 updates, about 0.72 seconds. An unknown id leaves a single update.
  const int32_t frames = played ? 4 * played->frame_max + 3 : 1;
  event.end_time = event.start_time + float(frames) / battler_clip::kFramesPerSecond;
}

void Sprite_BattleCharacter::inherit_weapon_values(size_t i) {
  RPG::AnimationEvent& event = events_[i];
  const RPG::AnimationEvent* previous = nullptr;
  // Looks backward for the nearest weapon event. That one has already taken over its own missing
  // values, so values pass down a whole chain of swings. The test comes before the decrement, so
  // the unsigned index stops at 0 without wrapping.
  for (size_t j = i; j-- > 0;) {
    if (battler_clip::IsWeaponEvent(events_[j].event_type)) {
      previous = &events_[j];
      break;
    }
  }
  if (previous) {
    // Not-a-number marks a value the clip left out. Only X is tested, yet the whole offset is
    // taken over. Start values come from where the earlier weapon ended, so a second swing
    // continues from the first without a jump.
    if (std::isnan(event.from_offset.X)) event.from_offset = previous->to_offset;
    if (std::isnan(event.start_angle)) event.start_angle = previous->end_angle;
    if (std::isnan(event.to_offset.X)) event.to_offset = previous->to_offset;
    if (std::isnan(event.end_angle)) event.end_angle = previous->end_angle;
    if (event.pair[1] < 0) event.pair = previous->pair;
  }
  // With no scale of its own and none to inherit, the icon is shown at 100 by 100.
  if (event.pair[1] < 0) event.pair = {100, 100};
}

void Sprite_BattleCharacter::expand_explosion(const RPG::AnimationEvent& wave) {
  Vector3 from = wave.from_offset, to = wave.to_offset;
  // The first target alone decides the direction. The X offsets are turned before the centre is
  // added, so only the wave is reversed and not its place on the stage.
  if (!targets_.empty() && targets_.front() && targets_.front()->get_mirror()) {
    from.X = -from.X;
    to.X = -to.X;
  }
  const Vector3 centre = battler_clip::Mean(targets_);
  from = from + centre;
  to = to + centre;
  const float duration = wave.end_time - wave.start_time;
  if (duration < 0) return;
  // Speed is taken from the X distance alone; the Y of the wave's end plays no part in where the
  // animations go.
  const float speed = duration > 0 ? (to.X - from.X) / duration : 0.0f;
  // Each copy keeps the wave's animation, scale and name, but is anchored absolutely because its
  // point already includes the targets' centre. That anchor makes it play on an invisible carrier.
  // The end time given here is replaced by the animation's real length when the copy is prepared.
  auto add = [&](Vector3 point, float start, float end) {
    RPG::AnimationEvent copy(wave);
    copy.event_type = EventType::Animation;
    copy.relative_from = copy.relative_to = RelativeTo::Absolute;
    copy.from_offset = copy.to_offset = point;
    copy.start_time = start;
    copy.end_time = end;
    append_event(std::move(copy));
  };
  // A wave without duration is only its first step.
  const int32_t last_step = duration > 0 ? battler_clip::kLineSteps : 0;
  // The wave's ends were turned round for mirrored targets already: a line sweeps from its start to
  // its end whichever side casts it, and a ring's radius is a distance, whichever way it was given.
  if (wave.event_type == EventType::ExplosionLine) {
    for (int32_t step = 0; step <= last_step; ++step) {
      // With a duration of 1 second and 200 pixels to cross, step 2 has t = 0.5: its two
      // animations stand 100 pixels along, one in each row, and start half a second after the
      // wave.
      const float t = duration * float(step) / float(battler_clip::kLineSteps);
      for (float row : {-battler_clip::kLineRowOffset, battler_clip::kLineRowOffset})
        add(from + Vector3(speed * t, row, 0), wave.start_time + t, wave.start_time + 2 * t);
    }
    return;
  }
  // A ring wave has two stages: a single animation at the centre, where the radius is 0, then a
  // full ring at the end of the duration.
  for (float t : {0.0f, duration}) {
    const float radius = std::abs(speed) * t;
    // A radius of 200 gives int(6.28) + 1 = 7 animations, spread evenly round the circle. The
    // added 1 keeps the centre stage from being empty.
    const int32_t count = int32_t(radius * battler_clip::kRingCircumference / battler_clip::kRingSpacing) + 1;
    for (int32_t j = 0; j < count; ++j) {
      const double a = 2 * std::numbers::pi * j / count;
      // Each animation of the ring starts one update after its neighbour, so the ring opens round
      // the circle instead of all at once.
      const float delay = float(j) / battler_clip::kFramesPerSecond;
      add(from + Vector3(radius * float(std::cos(a)), radius * float(std::sin(a)), 0), wave.start_time + t + delay,
          wave.start_time + 2 * t + delay);
    }
    // Without a duration both stages fall on time 0, and the centre animation would be filed
    // twice.
    if (duration == 0) break;
  }
}

// ---- Running ----

void Sprite_BattleCharacter::follow_events() {
  ++frame_count_;
  // Worked out from the frame count instead of being added up, so rounding errors do not build up
  // over a long clip.
  elapsed_ = float(frame_count_) / battler_clip::kFramesPerSecond;
  // Positions are whole pixels, so the fraction is carried over. At 100 pixels a second a step is
  // 1.67: the first update moves 1 pixel, the second 2. This runs before the events, so a move
  // that starts below takes its first step on the next update.
  const Vector3 sum = velocity_ / battler_clip::kFramesPerSecond + remainder_;
  x += battler_clip::Whole(sum.X, remainder_.X);
  y += battler_clip::Whole(sum.Y, remainder_.Y);
  z += battler_clip::Whole(sum.Z, remainder_.Z);
  // Whole degrees read back rounded, so that a still battler never drifts by a degree.
  set_angle(Moving_Sprite::WholeDegrees(angle) + int32_t(angular_velocity_ / battler_clip::kFramesPerSecond));
  // An event gets at most one change of state in a pass, so even one without length is started in
  // one pass and ended no earlier than the next, unless the clip itself ends in between.
  for (size_t i = 0; i < events_.size(); ++i) {
    if (run_states_[i] == kRunning && events_[i].end_time < elapsed_)
      end_event(i);
    else if (run_states_[i] == kPending && events_[i].start_time < elapsed_)
      start_event(i);
  }
  // The clip ends once its last end has passed; events due by then have all started, so a blow at
  // the very end of a clip is still dealt.
  if (total_end_ < elapsed_) end_animation();
}

void Sprite_BattleCharacter::end_animation() {
  animating_ = false;
  // Sets the sprite free for the next clip, which is refused while this count is not 0.
  frame_count_ = 0;
  trail_on_ = false;
  // Events still running are closed in the normal way, so a move lands on its end point, a
  // mirrored battler turns back and a picture begins to fade.
  for (size_t i = 0; i < events_.size(); ++i)
    if (run_states_[i] == kRunning) end_event(i);
  std::fill(run_states_.begin(), run_states_.end(), kPending);
  // Removes what the ended events did not take away themselves, such as a second sprite with the
  // same label.
  for (auto& carried : carried_) carried->dispose();
  carried_.clear();
}

Vector3 Sprite_BattleCharacter::position3() const { return Vector3(float(x), float(y), float(z)); }

Vector3 Sprite_BattleCharacter::anchored(Vector3 v, RelativeTo anchor, int32_t target_index) const {
  // Target numbers count from 1. A number outside the list, or an empty place in it, leaves the
  // offset as it is, with nothing added.
  const bool valid_target = target_index >= 1 && size_t(target_index) <= targets_.size() &&
                            targets_[size_t(target_index - 1)] != nullptr;
  switch (anchor) {
    case RelativeTo::Self:
      return v + position3();
    case RelativeTo::Target:
      return valid_target ? v + targets_[size_t(target_index - 1)]->position3() : v;
    case RelativeTo::OwnSide:
      return v + battler_clip::Mean(battler_clip::SideSprites(battler_));
    case RelativeTo::TargetSide:
      return valid_target
                 ? v + battler_clip::Mean(battler_clip::SideSprites(targets_[size_t(target_index - 1)]->battler_))
                 : v;
    // The middle is taken over all battlers together, not halfway between the two sides, so the
    // larger side pulls it over: three at X 100 and one at X 300 give 150.
    case RelativeTo::Field: {
      std::vector<Sprite_BattleCharacter*> field = battler_clip::SideSprites(battler_);
      const Game_Unit* other = battler_ ? battler_->get_opponents_unit() : nullptr;
      if (other) {
        const auto opponents = other->sprite_members();
        field.insert(field.end(), opponents.begin(), opponents.end());
      }
      return v + battler_clip::Mean(field);
    }
    case RelativeTo::Absolute:
    default:
      return v;
  }
}

void Sprite_BattleCharacter::place_battler(Vector3 from, Vector3 to, const RPG::AnimationEvent& event) {
  const float duration = event.end_time - event.start_time;
  // Kept so that the end of the event can set the battler exactly here, whatever the whole-pixel
  // steps added up to.
  move_end_ = to;
  if (duration <= 0) {
    // A move without duration is a step straight to its end.
    from = to;
    velocity_ = Vector3();
    angular_velocity_ = 0;
  } else {
    // In pixels a second: 120 pixels in half a second give 240, which is 4 pixels an update.
    velocity_ = (to - from) / duration;
    angular_velocity_ = (event.end_angle - event.start_angle) / duration;
  }
  // The battler is put on the start point at once, even if it stood somewhere else; callers have
  // already turned both points into stage positions.
  x = int32_t(from.X);
  y = int32_t(from.Y);
  z = int32_t(from.Z);
  // The battler stands on a whole pixel again: fractions left from an earlier move no longer count.
  remainder_ = Vector3();
  set_angle(int32_t(event.start_angle));
}

int32_t Sprite_BattleCharacter::weapon_icon(int32_t index, int32_t least) const {
  // Weapons in the hand pass a least of 1 and thrown ones 0, so index 0 means the battler's own
  // weapon in the hand but icon 0 in flight. Index -999 shows the icon whose number is the current
  // picture number.
  if (index >= least) return index;
  if (index == -999) return picture_number_;
  const RPG::Weapon* weapon = battler_ ? battler_->get_weapon() : nullptr;
  return weapon ? weapon->icon_index : index;
}

void Sprite_BattleCharacter::set_icon_cell(Moving_Sprite& sprite, int32_t icon) const {
  sprite.bitmap = RPG::Cache::System(Window_Base::kIconSheetName);
  // A weapon event of a battler without a weapon has no icon to show.
  if (icon < 0) sprite.visible = false;
  // Icon 35 is column 3 of row 2, at (72, 48). Icon 1030 is cell 6 of the second block, which
  // begins 384 pixels to the right, so it lies at (528, 0).
  const int32_t block = icon >= kSecondIconBlock ? kIconsPerRow * kIconSide : 0;
  const int32_t cell = icon >= kSecondIconBlock ? icon - kSecondIconBlock : icon;
  sprite.src_rect = platform::Rectangle(block + kIconSide * (cell % kIconsPerRow), kIconSide * (cell / kIconsPerRow),
                                        kIconSide, kIconSide);
}

// The list owns the new sprite; the returned pointer stays good while the list grows, but only
// until the event or the clip ends. The sprite is labelled with the event's name, by which it is
// found again at the end.
Moving_Sprite* Sprite_BattleCharacter::make_carried(const RPG::AnimationEvent& event, Vector3 at, float angle_degrees) {
  auto carried = std::make_unique<Moving_Sprite>(event.name, at, angle_degrees, event.start_time);
  carried->initialize(viewport);
  carried->set_zoom_x(float(event.pair[0]));
  carried->set_zoom_y(float(event.pair[1]));
  carried_.push_back(std::move(carried));
  return carried_.back().get();
}

void Sprite_BattleCharacter::add_star_trail(Moving_Sprite& carried, const RPG::AnimationEvent& event) {
  // A negative float_c asks for a star trail and its size is passed on as a whole number, so -12
  // gives 12. Zero and above add no trail.
  if (event.float_c < 0) carried.trail = std::make_unique<StarTrailGenerator>(&carried, float(-int32_t(event.float_c)));
}

void Sprite_BattleCharacter::start_weapon(const RPG::AnimationEvent& event) {
  // Weapon offsets and angles are written for a mirrored battler, and this sign turns them round
  // for the other direction. With an X offset of 0 the icon sits at -8 when mirrored and at 8 when
  // not.
  const float side = get_mirror() ? 1.0f : -1.0f;
  const Vector3 from = event.from_offset, to = event.to_offset;
  Moving_Sprite* weapon =
      make_carried(event, Vector3(side * (from.X - battler_clip::kWeaponShiftX), from.Y - battler_clip::kWeaponShiftY,
                                  from.Z),
                   side * event.start_angle);
  weapon->set_mirror(!get_mirror());
  set_icon_cell(*weapon, weapon_icon(event.index, 1));
  const float inset = float(battler_clip::kWeaponOriginInset);
  const float height = float(kIconSide) - inset;
  weapon->origin = get_mirror() ? Vector2(inset, height) : Vector2(float(kIconSide) - inset, height);
  // The position above is an offset from the battler, not a place on the stage, so the weapon has
  // to be attached to it and follows when the battler moves.
  weapon->set_parent(this);
  weapon->set_posType(Moving_Sprite::Attached);
  if (event.event_type != EventType::WeaponAttack) return;
  // An event of 0.5 seconds swings for about 0.467. One of two updates or less leaves no time to
  // divide by, so its icon just stays at its starting point.
  const float swing = event.end_time - event.start_time - battler_clip::kSwingRest;
  if (swing <= 0) return;
  weapon->velocity = (to - from) / swing;
  // The shift from the feet is the same at both ends and drops out of the difference, but X and
  // the rotation still need the sign for the battler's direction.
  weapon->velocity.X *= side;
  weapon->rotation_speed = side * (event.end_angle - event.start_angle) / swing;
}

void Sprite_BattleCharacter::start_flight(const RPG::AnimationEvent& event, bool carrier) {
  Vector3 from = event.from_offset, to = event.to_offset;
  const RelativeTo from_anchor = event.relative_from, to_anchor = event.relative_to;
  // A thrown weapon whose two ends share such an anchor keeps its plain offsets and is attached to
  // this sprite further down. Otherwise both ends are turned into stage positions.
  const bool relative = !carrier && from_anchor == to_anchor &&
                        (from_anchor == RelativeTo::Self || from_anchor == RelativeTo::Target);
  if (!relative) {
    // An animation carrier anchored on the target flies from or to the middle of all targets.
    auto resolve = [&](Vector3 v, RelativeTo anchor) {
      if (carrier && anchor == RelativeTo::Target) return v + battler_clip::Mean(targets_);
      return anchored(v, anchor, event.position_slot);
    };
    // Both ends are fixed at the moment of launch; a target that moves afterwards does not bend
    // the path.
    from = resolve(from, from_anchor);
    to = resolve(to, to_anchor);
  }
  const float angle_degrees = get_mirror() ? battler_clip::kHalfTurn - event.start_angle : event.start_angle;
  Moving_Sprite* sprite = make_carried(event, from, angle_degrees);
  sprite->set_parent(this);
  if (carrier) {
    sprite->z = z + 1;
    // A carrier is given icon 0 below like any other flight, so it is hidden to leave only its
    // animation to be seen.
    sprite->visible = false;
  }
  const float duration = event.end_time - event.start_time;
  if (duration > 0) {
    sprite->velocity = (to - from) / duration;
    sprite->rotation_speed = (event.end_angle - event.start_angle) / duration;
  }
  set_icon_cell(*sprite, carrier ? 0 : weapon_icon(event.index, 0));
  sprite->origin = Vector2(float(kIconSide) / 2, float(kIconSide) / 2);
  add_star_trail(*sprite, event);
  if (relative) sprite->set_posType(Moving_Sprite::Attached);
  // The caller has already looked up the same id and stopped if there was none, so a real
  // animation is started here.
  if (carrier) sprite->Sprite_Base::start_animation(battler_clip::AnimationById(animation_id_of(event.index)), false);
}

int32_t Sprite_BattleCharacter::animation_id_of(int32_t index) const {
  return index == -2 ? action_animation_id_ : index;
}

void Sprite_BattleCharacter::start_cell_animation(const RPG::AnimationEvent& event) {
  const RPG::Animation* played = battler_clip::AnimationById(animation_id_of(event.index));
  if (!played) return;
  // A whole-screen animation is kept out of this branch, so it plays once on a carrier instead of
  // once for each target.
  if (event.relative_from == RelativeTo::Target && played->position != RPG::Animation::WholeScreen) {
    // The delay follows the place in the list: the third target starts 60 updates, one second,
    // after the first. An empty place still leaves its gap. The animation waits in the target's
    // own queue and can outlast this clip.
    for (size_t k = 0; k < targets_.size(); ++k)
      if (targets_[k]) targets_[k]->start_animation(played, targets_[k]->get_mirror(), kTargetStagger * int32_t(k));
  } else if (event.relative_from == RelativeTo::Self) {
    Sprite_Base::start_animation(played, get_mirror());
  } else {
    start_flight(event, true);
  }
}

void Sprite_BattleCharacter::show_picture(const RPG::AnimationEvent& event) const {
  // Index -3 stands for the picture number set by the stage or by the clip's first parameter.
  const int32_t number = event.index == -3 ? picture_number_ : event.index;
  Game_Picture* picture = battler_clip::BattlePicture(number);
  if (!picture) return;
  // Placed from the middle of the virtual screen the battle is drawn on.
  picture->show(kPicturePrefix + std::to_string(number), 0, picture_base_.X + Globals::screen_width / 2,
                picture_base_.Y + Globals::screen_height / 2, 100, 100, 0, 0);
  picture->tone_duration = 0;
  picture->rotate_speed = 0;
  picture->fade_out = false;
  picture->fade_in = true;
}

void Sprite_BattleCharacter::fade_picture(const RPG::AnimationEvent& event) const {
  Game_Picture* picture = battler_clip::BattlePicture(event.index == -3 ? picture_number_ : event.index);
  if (!picture) return;
  // Called when the Picture event ends; both flags are changed so that a fade-in that is still
  // running gives way to the fade-out.
  picture->fade_in = false;
  picture->fade_out = true;
}

void Sprite_BattleCharacter::open_jump(size_t i) {
  jump_start_ = Vector2(float(x), float(y));
  // Searches for the Jump event that closes this one; if there is none, the rest of the clip
  // counts as the jump.
  size_t closing = i + 1;
  while (closing < events_.size() && events_[closing].event_type != EventType::Jump) ++closing;
  jump_end_ = Vector2();
  // Goes backward from the closing Jump, so the last Move before it gives the landing point. The
  // search may pass the opening Jump, which covers a move that began before the take-off.
  for (size_t j = closing; j-- > 0;) {
    const RPG::AnimationEvent& move = events_[j];
    if (move.event_type != EventType::Move) continue;
    Vector3 landing = move.to_offset;
    if (get_mirror()) landing.X = -landing.X;
    landing = anchored(landing, move.relative_to, move.position_slot);
    jump_end_ = Vector2(landing.X, landing.Y);
    break;
  }
}

void Sprite_BattleCharacter::start_event(size_t i) {
  run_states_[i] = kRunning;
  const RPG::AnimationEvent& event = events_[i];
  switch (event.event_type) {
    case EventType::Move: {
      Vector3 from = event.from_offset, to = event.to_offset;
      // Move offsets are written for the right-hand unit; for other battlers 40 becomes -40. This
      // comes before anchoring, so only the offset is reversed and not the stage position added to
      // it.
      if (!battler_ || !battler_->get_isRightUnit()) {
        from.X = -from.X;
        to.X = -to.X;
      }
      place_battler(anchored(from, event.relative_from, event.position_slot),
                    anchored(to, event.relative_to, event.position_slot), event);
      moving_event_ = int32_t(i);
      break;
    }
    case EventType::Return:
      // Only the home slot exists; other slots are the content's mistake.
      if (event.position_slot >= 0 && size_t(event.position_slot) < saved_positions_.size()) {
        place_battler(position3(), saved_positions_[size_t(event.position_slot)], event);
        moving_event_ = int32_t(i);
      }
      break;
    case EventType::ToggleFlag:
      flag_ = !flag_;
      break;
    case EventType::Mirror:
      // The same turn is made again when the event ends, so the battler faces the other way just
      // for the event's duration.
      set_mirror(!get_mirror());
      break;
    case EventType::WeaponAttack:
    case EventType::WeaponDisplay:
      start_weapon(event);
      break;
    case EventType::WeaponThrow:
      start_flight(event, false);
      break;
    case EventType::Animation:
      start_cell_animation(event);
      break;
    case EventType::Picture:
      show_picture(event);
      break;
    case EventType::DealDamage:
      for (const auto& callback : deal_damage_callbacks)
        if (callback) callback(battler_);
      break;
    case EventType::Shake:
      // The first two values of the shake travel in the start offset. The duration is turned into
      // updates, so 0.5 seconds become 30.
      BattleScreenHelper::start_shake(int32_t(event.from_offset.X), int32_t(event.from_offset.Y),
                                      int32_t((event.end_time - event.start_time) * battler_clip::kFramesPerSecond));
      break;
    case EventType::Jump:
      // Jump events work in pairs: the first takes off and the next one lands. In between, the
      // shadow follows the line from take-off to landing.
      jumping_ = !jumping_;
      if (jumping_) open_jump(i);
      break;
    case EventType::StartEvade:
      if (start_evade_callback) start_evade_callback(battler_);
      break;
    case EventType::Trail:
      trail_on_ = !trail_on_;
      if (trail_on_) {
        // Positions from an earlier trail are dropped, or the new trail would begin with
        // after-images at places the battler has long left.
        trail_positions_.clear();
        trail_angles_.clear();
      }
      break;
    case EventType::RecordPosition:
      recPosition(event.position_slot);
      break;
    default:
      break;
  }
}

void Sprite_BattleCharacter::end_event(size_t i) {
  run_states_[i] = kEnded;
  const RPG::AnimationEvent& event = events_[i];
  switch (event.event_type) {
    case EventType::Move:
    case EventType::Return:
      velocity_ = Vector3();
      angular_velocity_ = 0;
      // A move ends on its end: its last frame's step may have gone a pixel past it, and a battler
      // that hops at every turn would otherwise creep away from its place over a battle.
      if (moving_event_ == int32_t(i)) {
        x = int32_t(move_end_.X);
        y = int32_t(move_end_.Y);
        z = int32_t(move_end_.Z);
        remainder_ = Vector3();
        moving_event_ = -1;
      }
      break;
    case EventType::Mirror:
      set_mirror(!get_mirror());
      break;
    case EventType::WeaponAttack:
    case EventType::WeaponDisplay:
    case EventType::WeaponThrow:
    case EventType::Animation: {
      // New sprites go to the end of the list, so among equal labels the one that started first is
      // removed. An animation played directly on a battler adds no carried sprite, and then there
      // may be nothing to find.
      auto found = std::find_if(carried_.begin(), carried_.end(),
                                [&](const auto& carried) { return carried->label == event.name; });
      if (found == carried_.end()) break;
      (*found)->dispose();
      carried_.erase(found);
      break;
    }
    case EventType::Picture:
      fade_picture(event);
      break;
    default:
      break;
  }
}

// ---- Every update ----

void Sprite_BattleCharacter::update_delayed_starts() {
  for (size_t i = 0; i < delayed_countdowns_.size(); ++i) {
    if (--delayed_countdowns_[i] >= 0) continue;
    // The start is taken out and both entries are erased before it is called, so the two lists
    // already match again if the call touches the queue.
    auto start = std::move(delayed_starts_[i]);
    delayed_countdowns_.erase(delayed_countdowns_.begin() + std::ptrdiff_t(i));
    delayed_starts_.erase(delayed_starts_.begin() + std::ptrdiff_t(i));
    start();
    // The entry that moved into this place is counted down on the next update.
  }
}

void Sprite_BattleCharacter::update_shadow_point() {
  shadow_point_ = Vector2(float(x) + BattleScreenHelper::get_shake(), float(y));
  if (!jumping_) return;
  // A jump straight up leaves its shadow on the ground it took off from.
  if (jump_start_.X == jump_end_.X) {
    // While the battler rises and falls its own Y changes, so the ground height has to come from
    // the take-off point.
    shadow_point_.Y = jump_start_.Y;
    return;
  }
  // The share of the way covered in X gives the height of the ground: on a jump from (100, 200) to
  // (200, 240), a battler at X 150 is halfway and its shadow lies at Y 220.
  const float along = (shadow_point_.X - jump_start_.X) / (jump_end_.X - jump_start_.X);
  shadow_point_.Y = jump_start_.Y + along * (jump_end_.Y - jump_start_.Y);
}

void Sprite_BattleCharacter::update_carried() {
  // Carried sprites receive the time since the clip began, the same clock as the start time they
  // were made with, not the length of one update.
  for (const auto& carried : carried_) carried->update(elapsed_);
}
