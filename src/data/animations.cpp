/*
 * Keeps events and clips in two static maps keyed by name and turns a clip into the flat list of
 * events to play. init has to fill the maps before names can be resolved. Parse splits a text into
 * a clip name and bracketed numbers, then has GetList flatten the clip through the recursive
 * Expand. The results hold copies, so a later init does not disturb an animation already built.
 */
#include "data/animations.h"

#include <algorithm>
#include <regex>

#include "util/ext_generic.h"

namespace RPG {

std::map<std::string, AnimationEvent> Animations::events_;
std::map<std::string, BattleClip> Animations::clips_;

void Animations::init(const std::vector<std::unique_ptr<AnimationEvent>>& events,
                      const std::vector<std::unique_ptr<BattleClip>>& clips) {
  events_.clear();
  clips_.clear();
  for (const auto& event : events) {
    // Null slots are passed over.
    if (event) events_[event->name] = *event;
  }
  for (const auto& clip : clips) {
    if (clip) clips_[clip->name] = *clip;
  }
}

std::vector<AnimationEvent> Animations::GetList(const BattleClip& clip) {
  std::vector<const BattleClip*> expanding;
  std::vector<AnimationEvent> list;
  Expand(clip, expanding, list);
  return list;
}

void Animations::Expand(const BattleClip& clip, std::vector<const BattleClip*>& expanding,
                        std::vector<AnimationEvent>& list) {
  // A clip that is already being expanded further up would be expanded for ever.
  const auto same_name = [&clip](const BattleClip* outer) { return outer->name == clip.name; };
  if (std::ranges::any_of(expanding, same_name)) {
    throw AnimationError("battle clip '" + clip.name + "' contains itself");
  }
  // `expanding` is the chain from the outermost clip down to this one, not a list of all clips
  // seen. It is popped at the end, so a clip may occur twice side by side but not within itself.
  expanding.push_back(&clip);
  for (const auto& part : clip.parts) {
    if (!part || part->empty()) continue;
    if (const auto inner = clips_.find(*part); inner != clips_.end()) {
      Expand(inner->second, expanding, list);
    } else if (const auto event = events_.find(*part); event != events_.end()) {
      list.push_back(event->second);
    } else {
      throw AnimationError("battle clip part '" + *part + "' names no clip or event");
    }
  }
  expanding.pop_back();
}

AnimatiOne Animations::Parse(const std::string& text) {
  // Matches one bracket pair at the end of the text, with white space allowed after it:
  // "Slash[3;-1]" gives the name "Slash" and the group "3;-1".
  static const std::regex kSuffix(R"(\[([^\[\]]*)\]\s*$)");
  std::smatch match;
  const bool has_suffix = std::regex_search(text, match, kSuffix) && match.length(0) > 0;
  const std::string name = has_suffix ? text.substr(0, static_cast<size_t>(match.position(0))) : text;

  const auto clip = clips_.find(name);
  if (clip == clips_.end()) throw AnimationError("no battle clip named '" + name + "'");
  AnimatiOne animation(GetList(clip->second));

  if (has_suffix && match.length(1) > 0) {
    const std::string list = match.str(1);
    size_t start = 0;
    while (true) {
      // After the last separator find gives npos, which min turns into the list's size. For "3;-1"
      // the first round takes characters 0 to 1, the second 2 to 4, and the loop ends.
      const size_t end = std::min(list.find(';', start), list.size());
      int value = 0;
      if (!Ext_Generic::TryParseInt(std::string_view(list).substr(start, end - start), value)) {
        throw AnimationError("battle clip parameters '" + list + "' are not whole numbers");
      }
      animation.parameters.push_back(value);
      if (end == list.size()) break;
      start = end + 1;
    }
  }
  return animation;
}

}  // namespace RPG
