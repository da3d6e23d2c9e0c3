#pragma once
// The registry of the battle stage's animation events and clips, and the flattened event lists
// that battle sprites play.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/animation_event.h"
#include "data/battle_clip.h"

namespace RPG {

// Clip data that cannot be played: an unknown name, a part naming nothing, a clip within itself.
class AnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Settings of one played clip; none yet.
class AnimationSetting {};

// One played clip: copies of its events in order, and the parameters given with its name.
class AnimatiOne {
 public:
  explicit AnimatiOne(std::vector<AnimationEvent> events_) : events(std::move(events_)) {}

  // Empty when the name came without parameters.
  std::vector<int32_t> parameters;
  std::vector<AnimationEvent> events;
  AnimationSetting setting;
};

class Animations {
 public:
  // Rebuilds both maps from the loaded slots; a later entry replaces an earlier one of the same name.
  static void init(const std::vector<std::unique_ptr<AnimationEvent>>& events,
                   const std::vector<std::unique_ptr<BattleClip>>& clips);

  // The clip's events in order, the parts that name clips expanded in place; a part is looked up
  // among the clips first. Fails on a part that names nothing and on a clip within itself.
  static std::vector<AnimationEvent> GetList(const BattleClip& clip);

  // A clip name, optionally followed by parameters in brackets: "Slash[3;-1]".
  static AnimatiOne Parse(const std::string& text);

  static const std::map<std::string, AnimationEvent>& events() { return events_; }
  static const std::map<std::string, BattleClip>& clips() { return clips_; }

 private:
  static void Expand(const BattleClip& clip, std::vector<const BattleClip*>& expanding,
                     std::vector<AnimationEvent>& list);

  static std::map<std::string, AnimationEvent> events_;
  static std::map<std::string, BattleClip> clips_;
};

}  // namespace RPG
