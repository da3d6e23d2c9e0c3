// Reactions: at fixed moments of a battle every battler's passive skills are offered what happened
// (who acted, what was done, to whom, with which elements and tags); a matching reaction passes a
// chance test and is applied at once, filed as a forced skill, or intercepts the action.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_engine_rules.h"
#include "battle/battle_perk_hooks.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle/scene_battle_base.h"
#include "data/insights_pool.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/ext_enumerable.h"
#include "util/kept_lists.h"
#include "util/random.h"

namespace {

// The trigger text: tokens split at any of these characters.
constexpr std::string_view kTriggerSeparators = " ,;";
// The text after either prefix is read as a number. Tokens without one of these two prefixes are
// kept as words, to be compared with tags.
constexpr std::string_view kElementPrefix = "element:";
constexpr std::string_view kResourcePrefix = "resource:";
constexpr char kNegation = '!';
// Filed reactions go this far after the earliest entry, and as much again while a key is taken.
constexpr float kInterruptStep = 0.00001f;

// Elements and resources hold the numbers behind their prefixes. Words keep their spelling and any
// leading negation, and can include empty strings, so readers have to allow for those.
struct TriggerText {
  std::vector<int32_t> elements;
  std::vector<int32_t> resources;
  std::vector<std::string> words;
};

// Neighbouring separators leave an empty word between them: "element:3, fire" gives elements {3}
// and words {"", "fire"}. An empty text gives the single word "".
TriggerText parse_trigger(const std::string& text) {
  TriggerText parsed;
  size_t start = 0;
  // The bound includes the size itself so that the last token is taken too. At that point the
  // search finds nothing, end becomes the size, and start moves one past it, which ends the loop.
  while (start <= text.size()) {
    const size_t end = std::min(text.find_first_of(kTriggerSeparators, start), text.size());
    const std::string_view token(text.data() + start, end - start);
    const auto number = [&](std::string_view prefix, std::vector<int32_t>& into) {
      int32_t value = 0;
      const char* first = token.data() + prefix.size();
      // A prefix with no digits behind it, or a number too large for 32 bits, is dropped without
      // becoming a word. Reading stops at the first non-digit, so "element:3x" counts as 3.
      if (std::from_chars(first, token.data() + token.size(), value).ec == std::errc()) into.push_back(value);
    };
    if (token.starts_with(kElementPrefix)) {
      number(kElementPrefix, parsed.elements);
    } else if (token.starts_with(kResourcePrefix)) {
      number(kResourcePrefix, parsed.resources);
    } else {
      parsed.words.emplace_back(token);
    }
    start = end + 1;
  }
  return parsed;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Trigger entry `i`; a trigger array shorter than four entries never reacts (its special is 1).
int32_t trigger(const RPG::Skill& skill, size_t i) {
  // Special 1 has no case in check_trigger_0_special, so such a skill is turned away by the first
  // check. The guard also keeps the index below from running past a short array.
  if (skill.trigger.size() < 4) return i == 0 ? 1 : -1;
  return skill.trigger[i];
}

// Compares by identity: two battlers with equal figures are still different entries.
bool contains(const std::vector<Game_Battler*>& list, const Game_Battler* battler) {
  return std::find(list.begin(), list.end(), battler) != list.end();
}

// Null entries are passed over, so the test can take a reference. An empty list gives false.
template <class Test>
bool any(const std::vector<Game_Battler*>& list, Test test) {
  return std::any_of(list.begin(), list.end(), [&](const Game_Battler* b) { return b && test(*b); });
}

// A random battler of the list; null for an empty list.
Game_Battler* pick(Random& random, const std::vector<Game_Battler*>& from) {
  // With an empty list no number is drawn, so the rolls that follow are unaffected. Callers have
  // to expect the null.
  return from.empty() ? nullptr : from[static_cast<size_t>(random.Next(static_cast<int32_t>(from.size())))];
}

// The summons of a unit, in its order (none without a unit).
std::vector<Game_Battler*> summons_of(const Game_Unit* unit) {
  std::vector<Game_Battler*> list;
  if (unit)
    for (const auto& summon : unit->summons) list.push_back(summon.get());
  return list;
}

// The summons of one side followed by those of the other.
std::vector<Game_Battler*> every_summon(const Game_Unit* first, const Game_Unit* second) {
  std::vector<Game_Battler*> all = summons_of(first);
  const std::vector<Game_Battler*> rest = summons_of(second);
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// Whether `b` is a summon of `unit` (null: of no unit).
bool summon_of(const Game_Unit* unit, const Game_Battler& b) { return unit && unit->is_summon(&b); }

}  // namespace

// ---- The moment of a check ----

KeptLists<Game_Battler*>& Scene_BattleBase::target_lists() {
  // One pool per thread, shared by whoever needs a temporary battler list. A check running inside
  // another takes a list of its own from it instead of overwriting the outer one.
  static thread_local KeptLists<Game_Battler*> pool;
  return pool;
}

// Looks for the first battler with a reaction to offer and hands over to offer_reactions, which
// goes on from that index. The battlers before it have already been ruled out and are not asked
// twice.
void Scene_BattleBase::execute_action_triggered_effects(const std::vector<Game_Battler*>& targets_in,
                                                        int32_t context) {
  const auto missing = std::count(targets_in.begin(), targets_in.end(), nullptr);
  // Null targets are reported but do not stop the check: offer_reactions leaves them out of its
  // own copy.
  if (missing > 0) {
    InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(
        "reaction check " + std::to_string(context) + " without " + std::to_string(missing) + " of its targets")));
  }
  // Most checks find nobody who could react: they end here, before anything is set up for them.
  // Looking changes no battler of the battle.
  if (kept_passives_.size() < battlers.size()) kept_passives_.resize(battlers.size());
  for (size_t first = 0, count = battlers.size(); first < count; ++first) {
    if (const std::vector<const RPG::Skill*>* skills = offered_reactions(first)) {
      offer_reactions(targets_in, context, first, *skills);
      return;
    }
  }
}

// Null means this battler has nothing to offer now: it does not exist in the battle, has no
// passive skills, or is in a state that keeps it from acting. A returned list is never empty.
const std::vector<const RPG::Skill*>* Scene_BattleBase::offered_reactions(size_t index) {
  Game_Battler& battler = *battlers[index];
  if (!battler.get_exist()) return nullptr;
  // Only passive skills react: the others are not even listed. Most battlers have none, so the
  // states that could keep one from reacting are looked through only for those who have some.
  const std::vector<const RPG::Skill*>& skills = battler.passive_skills(kept_passives_[index]);
  return skills.empty() || !battler.get_inputable() ? nullptr : &skills;
}

// Works in two passes: first it notes every reaction that matches the moment as it stands, then
// carries them out in battler order. Noting first keeps effects of one reaction from adding new
// ones to this same check.
void Scene_BattleBase::offer_reactions(const std::vector<Game_Battler*>& targets_in, int32_t context, size_t first,
                                       const std::vector<const RPG::Skill*>& first_skills) {
  const auto kept = target_lists().take();
  std::vector<Game_Battler*>& targets = *kept;
  for (Game_Battler* target : targets_in) {
    // The checks further down read through the targets without testing for null, so nulls have to
    // be gone from this copy.
    if (target) targets.push_back(target);
  }
  Game_Battler* source = nullptr;
  const RPG::Skill* acting = nullptr;
  // In a death check the fallen battler is both source and only target, whoever struck the blow.
  // No acting skill is set then, so verbs that ask for a skill's cost and tags of that skill play
  // no part.
  if (context == kDied) {
    source = targets.empty() ? nullptr : targets.front();
  } else if (current_action) {
    source = current_action->battler;
    if (current_action->get_isSkill()) acting = skill_record(current_action->skill_id);
  }

  // A carried-out reaction can set off a check of its own: each check takes its own kept list.
  static thread_local KeptLists<ReactionInfo> noted_lists;
  const auto kept_noted = noted_lists.take();
  std::vector<ReactionInfo>& noted = *kept_noted;
  // The checks only look: nothing below reaches another check before the lists are done with.
  for (size_t i = first; i < battlers.size(); ++i) {
    // The first battler's skills were already gathered by the caller; the others are asked here.
    const std::vector<const RPG::Skill*>* skills = i == first ? &first_skills : offered_reactions(i);
    if (!skills) continue;
    for (const RPG::Skill* skill : *skills) {
      if (check_conditions(source, acting, targets, *battlers[i], *skill, context)) noted.push_back({battlers[i], skill});
    }
  }
  bool intercepted = false;
  for (const ReactionInfo& reaction : noted) {
    // Asked again because an earlier reaction of this loop may have changed what the conditions
    // read, such as the damage on a target or the current action. A reaction that no longer fits
    // is dropped.
    if (!check_conditions(source, acting, targets, *reaction.battler, *reaction.skill, context)) continue;
    if (reaction.skill->special_kind() == RPG::Skill::kInterceptKind) {
      // One intercept per check. The first that still matches takes the place before its chance is
      // rolled, and later ones are skipped.
      if (intercepted) continue;
      intercepted = true;
    } else {
      rules_->reaction_carried_out(source, *reaction.skill);
    }
    execute_interrupt_effect(source, targets, *reaction.battler, *reaction.skill);
  }
}

// ---- The five checks ----

bool Scene_BattleBase::check_conditions(Game_Battler* source, const RPG::Skill* acting,
                                        const std::vector<Game_Battler*>& targets, Game_Battler& reactor,
                                        const RPG::Skill& reaction, int32_t context) {
  // The cheap test of the moment comes first, so most skills leave here before units are compared
  // or trigger text is parsed.
  if (!reaction.get_isPassive() || !check_trigger_0_special(reaction, context)) return false;
  // These two moments have no actor, so subject, verb, object, elements and tags are not asked:
  // the special entry alone decides.
  if (context == kBattleStart || context == 3) return true;
  // Without a source nothing acted: no reaction to an actor can match.
  if (!source) return false;
  if (!check_trigger_1_subject(*source, reactor, reaction)) return false;
  if (!check_trigger_2_verb(source, acting, targets, reaction, context)) return false;
  if (!check_trigger_3_object(targets, reactor, reaction)) return false;
  if (!check_trigger_4_elements(reaction)) return false;
  // The tag words describe a single target. With no target or with several they are not consulted,
  // and the checks above decide alone.
  return targets.size() != 1 || check_trigger_4_tags(targets, acting, reaction);
}

// First trigger entry. Values -1 and 0 stand for the moments around actions and deaths, 2 for the
// start of the battle and 3 for context 3. Anything else, including the 1 given for short arrays,
// never reacts.
bool Scene_BattleBase::check_trigger_0_special(const RPG::Skill& reaction, int32_t context) const {
  switch (trigger(reaction, 0)) {
    case -1:
    case 0:
      return context == kBeforeHits || context == kAfterHit || context == kSummoned || context == kDied;
    case 2:
      return context == kBattleStart;
    case 3:
      return context == 3;
    default:
      return false;
  }
}

// Second trigger entry: who acted, seen from the reactor. Sides are compared as unit pointers, so
// 0 means a different unit and 3 the same one, reactor included. Values without a case, -1 among
// them, accept anyone.
bool Scene_BattleBase::check_trigger_1_subject(const Game_Battler& source, const Game_Battler& reactor,
                                               const RPG::Skill& reaction) const {
  const Game_Unit* own = reactor.get_friends_unit();
  switch (trigger(reaction, 1)) {
    case 0:
      return source.get_friends_unit() != own;
    case 1:
      return &source == &reactor;
    case 2:
      return source.get_friends_unit() == own && &source != &reactor;
    case 3:
      return source.get_friends_unit() == own;
    case 5:
      // Asks for a summoner and so holds for either side, while the next two cases look the source
      // up in the summon list of one particular unit.
      return source.get_summoner() != nullptr;
    case 6:
      return summon_of(reactor.get_opponents_unit(), source);
    case 7:
      return summon_of(own, source);
    case 8:
      return &source != &reactor;
    default:
      return true;
  }
}

// Third trigger entry: what was done. Each verb except -1 belongs to one moment, so the context is
// part of its test. An unlisted value matches nothing, unlike in the subject and object checks.
bool Scene_BattleBase::check_trigger_2_verb(const Game_Battler*, const RPG::Skill* acting,
                                            const std::vector<Game_Battler*>& targets, const RPG::Skill& reaction,
                                            int32_t context) const {
  const bool used = current_action && (current_action->get_isSkill() || current_action->get_isItem());
  switch (trigger(reaction, 2)) {
    case -1:
      return true;
    case 0:
      // Damage figures are signed: above zero the target lost hit points, below zero it was
      // healed. One target with the right sign is enough.
      return context == kAfterHit && any(targets, [](const Game_Battler& t) { return t.hp_damage > 0; });
    case 1:
      return context == kBeforeHits && !targets.empty();
    case 2:
      return context == kAfterHit && current_action && current_action->get_attack();
    case 3:
      return context == kAfterHit && any(targets, [](const Game_Battler& t) { return t.hp_damage < 0; });
    case 4:
      return context == kAfterHit && any(targets, [](const Game_Battler& t) { return t.mp_damage < 0; });
    case 6:
      // An item also counts as used, but the acting record is set for skills only, so items fail
      // here and in cases 9 and 10. A skill costing 10 mp without a resource item matches 6 and 9;
      // one costing 2 of resource 4 matches 9, and 10 if the text lists "resource:4".
      return context == kBeforeHits && used && acting && acting->resource_item_id == 0 && acting->mp_cost > 0;
    case 7:
      return context == kSummoned;
    case 8:
      return context == kDied;
    case 9:
      return context == kBeforeHits && used && acting && (acting->resource_cost > 0 || acting->mp_cost > 0);
    case 10: {
      // Settled before the text is parsed, so only skills that really spend a resource pay for the
      // parsing.
      if (context != kBeforeHits || !used || !acting || acting->resource_cost <= 0) return false;
      const std::vector<int32_t> kinds = parse_trigger(reaction.trigger_text()).resources;
      return std::find(kinds.begin(), kinds.end(), acting->resource_item_id) != kinds.end();
    }
    default:
      return false;
  }
}

// Fourth trigger entry, for the whole target list. Cases 0, 5, 6 and 7 are content with one
// fitting target, while 2, 3 and 8 put a demand on all of them.
bool Scene_BattleBase::check_trigger_3_object(const std::vector<Game_Battler*>& targets, const Game_Battler& reactor,
                                              const RPG::Skill& reaction) const {
  const Game_Unit* own = reactor.get_friends_unit();
  // This is the reaction's own nature, not that of the skill being used. It lets cases 5 and 7
  // pass where no target exists yet.
  const bool summon_skill = reaction.is_summon();
  switch (trigger(reaction, 3)) {
    case -1:
      return true;
    case 0:
      return any(targets, [&](const Game_Battler& t) { return t.get_friends_unit() != own; });
    case 1:
      return contains(targets, &reactor);
    case 2:
      // The test for an empty list is needed: all_of is true for no elements, and an action
      // without targets would otherwise count as aimed at allies.
      return !targets.empty() && std::all_of(targets.begin(), targets.end(), [&](const Game_Battler* t) {
               return t->get_friends_unit() == own && t != &reactor;
             });
    case 3:
      return !targets.empty() && std::all_of(targets.begin(), targets.end(),
                                             [&](const Game_Battler* t) { return t->get_friends_unit() == own; });
    case 5:
      return summon_skill || any(targets, [](const Game_Battler& t) { return t.get_summoner() != nullptr; });
    case 6:
      return any(targets, [&](const Game_Battler& t) { return summon_of(reactor.get_opponents_unit(), t); });
    case 7:
      return (summon_skill && targets.empty()) ||
             any(targets, [&](const Game_Battler& t) { return summon_of(own, t); });
    case 8:
      return !targets.empty() && !contains(targets, &reactor);
    default:
      return !targets.empty();
  }
}

// The same entry asked about one target, for intercept and retarget_result. The target may be null
// here: cases 5 and 7 then depend on the reaction being a summon, and 8 and the default accept it.
bool Scene_BattleBase::check_trigger_3_object(const Game_Battler* target, const Game_Battler& reactor,
                                              const RPG::Skill& reaction) const {
  const Game_Unit* own = reactor.get_friends_unit();
  const bool summon_skill = reaction.is_summon();
  switch (trigger(reaction, 3)) {
    case 0:
      return target && target->get_friends_unit() != own;
    case 1:
      return target == &reactor;
    case 2:
      return target && target->get_friends_unit() == own && target != &reactor;
    case 3:
      return target && target->get_friends_unit() == own;
    case 5:
      return target ? target->get_summoner() != nullptr : summon_skill;
    case 6:
      return target && summon_of(reactor.get_opponents_unit(), *target);
    case 7:
      return target ? summon_of(own, *target) : summon_skill;
    case 8:
      return target != &reactor;
    default:
      return true;
  }
}

// A text naming no element sets no condition. Otherwise one shared element is enough: "element:3
// element:5" matches an action with elements {5, 7}.
bool Scene_BattleBase::check_trigger_4_elements(const RPG::Skill& reaction) const {
  const std::vector<int32_t> listed = parse_trigger(reaction.trigger_text()).elements;
  if (listed.empty()) return true;
  if (!current_action) return false;
  // Read from the action under way, also in a death check, where the source is the fallen battler
  // and not the one who acts.
  std::vector<int32_t> elements = current_action->get_element_set();
  Game_Unit* side = current_action->battler ? current_action->battler->get_friends_unit() : nullptr;
  if (side && online_battle) elements = rules_->perk_element_set(*side, std::move(elements));
  return std::any_of(listed.begin(), listed.end(), [&](int32_t element) {
    return std::find(elements.begin(), elements.end(), element) != elements.end();
  });
}

// Compares the words with the tags of the target and of the acting skill taken together. The
// caller makes sure there is exactly one target, which the access to the front relies on.
bool Scene_BattleBase::check_trigger_4_tags(const std::vector<Game_Battler*>& targets, const RPG::Skill* acting,
                                            const RPG::Skill& reaction) const {
  const std::string& text = reaction.trigger_text();
  if (blank(text)) return true;
  const std::vector<std::string> words = parse_trigger(text).words;
  // A text made up of element or resource tokens alone leaves no words and so puts no condition on
  // tags.
  if (words.empty() || (words.size() == 1 && words.front().empty())) return true;
  std::vector<std::string> tags = targets.front()->get_tags();
  if (acting) tags.insert(tags.end(), acting->tags.begin(), acting->tags.end());
  // Words are compared in lower case on both sides, so a tag written with capitals still matches.
  for (std::string& tag : tags) tag = lower(tag);
  const auto has = [&](const std::string& word) { return std::find(tags.begin(), tags.end(), word) != tags.end(); };
  // The words are alternatives, and a negated one holds when its tag is missing. "fire !boss"
  // therefore matches anything tagged fire and also anything not tagged boss; it fails only for a
  // boss without fire.
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    if (!word.empty() && word.front() == kNegation) return !has(lower(word.substr(1)));
    return has(lower(word));
  });
}

// ---- Carrying a reaction out ----

void Scene_BattleBase::execute_interrupt_effect(Game_Battler* source, const std::vector<Game_Battler*>& targets,
                                                Game_Battler& reactor, const RPG::Skill& reaction) {
  const int32_t roll = random.Next(100);
  const int32_t kind = reaction.reaction_kind();
  // The reaction succeeds when the reactor's ski plus the roll reaches the other's ski plus this
  // margin. With a chance of 30 the margin is 70: at equal ski, rolls 70 to 99 succeed, 30 in 100.
  // If the reactor has 50 against 60, it takes a roll of 80, leaving 20 in 100.
  const int32_t margin = 100 - reaction.reaction_chance();
  if (kind == 1 || kind == 2) {
    Game_Battler* compared = kind == 1 ? source : (targets.empty() ? nullptr : targets.front());
    // With nobody to measure against the reaction cannot succeed.
    const int64_t needed = compared ? int64_t{compared->get_ski()} + margin : INT64_MAX;
    // The figures of the test, for the debug log only.
    const auto figures = [&] {
      return "#" + std::to_string(reactor.battle_index) + " " + reaction.name + " roll " + std::to_string(roll) +
             " ski " + std::to_string(reactor.get_ski()) + ": " + std::to_string(int64_t{reactor.get_ski()} + roll) +
             " against " + std::to_string(needed) + " of #" + std::to_string(compared ? compared->battle_index : -1);
    };
    // The sums are taken in 64 bits so that large ski values cannot overflow, and so that the
    // unreachable limit used for a missing opponent compares correctly.
    if (int64_t{reactor.get_ski()} + roll < needed) {
      if (debug_log) log_line("reaction fails " + figures());
      return;
    }
    if (kind == 1 && debug_log) log_line("reaction succeeds " + figures());
    Game_Unit* opponents = source ? source->get_opponents_unit() : nullptr;
    if (opponents && perks->skillFails(*opponents, reaction, reactor)) {
      if (battle_log) battle_log->AddLine(reaction.name + " is resisted");
      return;
    }
    if (kind == 2 && debug_log) log_line("reaction succeeds " + figures());
    if (kind == 1 && battle_log) {
      rules_->interrupt_succeeded(reactor, reaction);
      battle_log->AddLine(reactor.get_name() + " - reacts - " + reaction.name);
    }
  }

  // May hold nulls, where a random choice found nobody. Everything below has to test for them.
  std::vector<Game_Battler*> reached = reaction_targets(source, targets, reactor, reaction);
  if (kind == 3) {
    std::erase_if(reached, [&](const Game_Battler* b) {
      // Each entry gets a roll of its own, so a reaction on three battlers may reach only some of
      // them. Nulls are removed in the same pass.
      const int32_t own_roll = random.Next(100);
      return !b || int64_t{reactor.get_ski()} + own_roll < int64_t{margin} + b->get_ski();
    });
  }

  switch (reaction.special_kind()) {
    case RPG::Skill::kForcedKind: {
      // The forced skill is filed with one target, the first reached. Without it nothing is filed,
      // though the chance test has already been passed.
      if (reached.empty() || !reached.front()) return;
      auto entry = MakeBattleEvent(0.0f, reactor.battle_index, BattleEvent_Type::ForcedSkill,
                                                      reaction.id);
      // The entry refers to its target by battle index, not by pointer. Its turn is still 0 here;
      // file_interrupt gives it the real one.
      entry->token = reached.front()->battle_index;
      file_interrupt(entry);
      return;
    }
    case RPG::Skill::kInterceptKind:
      intercept(source, targets, reached, reactor, reaction);
      return;
    default:
      break;
  }
  if (reaction.is_summon()) {
    Game_Battler* summon = execute_action_skill_summon_effect(reactor, reaction);
    // The new summon takes the place of the targets chosen by scope, so display, hate and effect
    // all apply to it. If no summon came about, the list stays empty.
    reached.clear();
    if (summon) reached.push_back(summon);
  }
  display_triggered_default(reactor, reaction, reached, source, targets);
  ApplySkillHateEffect(reactor, reaction, reached);
  for (Game_Battler* battler : reached) {
    if (battler) battler->skill_effect_part2(reactor, reaction);
  }
}

// Gives the entry the first free key just behind the earliest one on the timeline, or behind the
// present moment if the timeline is empty, so it comes ahead of what is planned later.
void Scene_BattleBase::file_interrupt(const std::shared_ptr<Game_BattleEvent>& entry) {
  // Late in a battle a small step no longer changes a single-precision key: every step moves on
  // by at least the next key there is, and at most every entry of the timeline is stepped over.
  const auto step = [](float key) { return std::max(key + kInterruptStep, std::nextafter(key, INFINITY)); };
  // With the earliest entry at 2.5 the key is about 2.50001, or 2.50002 if that is taken. At 1000
  // neighbouring floats lie about 0.00006 apart, the small step is lost in rounding, and the next
  // float is used instead.
  float key = step(timeline.empty() ? now : timeline.at(0).first);
  for (size_t tries = 0; timeline.contains(key) && tries <= timeline.size(); ++tries) key = step(key);
  // The entry has to carry the same key it is filed under, since entries are later taken off by
  // the turn they report.
  entry->set_turn(key);
  battle_event_list_add(key, entry);
}

// Redirects the current action: each target the reaction's object entry fits is replaced, hits
// left with nobody are cancelled, and a return event is filed for the reactor. The list of reached
// battlers is taken by value because it is rearranged here.
void Scene_BattleBase::intercept(Game_Battler* source, const std::vector<Game_Battler*>& targets,
                                 std::vector<Game_Battler*> reached, Game_Battler& reactor,
                                 const RPG::Skill& reaction) {
  // The order becomes source, original targets, then those reached by the reaction.
  // retarget_result takes the first fitting entry for scopes 13 and 14, so this order decides who
  // is chosen.
  reached.insert(reached.begin(), source);
  reached.insert(reached.begin() + 1, targets.begin(), targets.end());
  if (reactor.action) reactor.action->clear();
  display_triggered_skill(reactor, reaction, reached);
  if (current_action) {
    // Replaced in place, with null where no new target is found. The positions must not shift yet,
    // because planned hits refer to targets by index.
    for (Game_Battler*& target : current_action->targets) {
      if (check_trigger_3_object(target, reactor, reaction))
        target = retarget_result(source, reached, reactor, reaction);
    }
    // Hits left without a target come off the timeline.
    const std::vector<Game_Battler*>& now_aimed = current_action->targets;
    for (const auto& planned : current_action->planned_events) {
      if (planned->type != BattleEvent_Type::SkillEffect) continue;
      // A hit whose number is a valid index belongs to that one target. Any other number stands
      // for the action as a whole, and such a hit is dropped only when no target is left. With
      // targets {A, null, C}, hit 1 goes while hits 0 and 2 stay.
      const int32_t hit = planned->param;
      const bool aimless =
          hit >= 0 && static_cast<size_t>(hit) < now_aimed.size()
              ? now_aimed[static_cast<size_t>(hit)] == nullptr
              : std::all_of(now_aimed.begin(), now_aimed.end(), [](const Game_Battler* t) { return t == nullptr; });
      // A planned event may no longer be on the timeline, so its key is looked up before removal.
      if (aimless && timeline.contains(planned->get_turno())) battle_event_list_remove(planned->get_turno());
    }
    // Only now, with the hits matched by position, can the gaps be closed.
    std::erase(current_action->targets, nullptr);
  }
  file_interrupt(MakeBattleEvent(0.0f, reactor.battle_index, BattleEvent_Type::InterruptReturn));
}

// ---- Whom a reaction reaches ----

std::vector<Game_Battler*> Scene_BattleBase::reaction_targets(Game_Battler* source,
                                                              const std::vector<Game_Battler*>& targets,
                                                              Game_Battler& reactor, const RPG::Skill& reaction) {
  Game_Unit* own = reactor.get_friends_unit();
  Game_Unit* opponents = reactor.get_opponents_unit();
  const std::vector<Game_Battler*> foes = opponents ? opponents->get_existing_members() : std::vector<Game_Battler*>{};
  const std::vector<Game_Battler*> friends = own ? own->get_existing_members() : std::vector<Game_Battler*>{};
  const std::vector<Game_Battler*> fallen = own ? own->get_dead_members() : std::vector<Game_Battler*>{};
  // Each draw is made from the full group, so the same foe can be chosen more than once. With no
  // foes the result is n nulls.
  const auto picks = [&](int n) {
    std::vector<Game_Battler*> chosen;
    for (int i = 0; i < n; ++i) chosen.push_back(pick(random, foes));
    return chosen;
  };
  switch (reaction.scope) {
    case 2:
      return foes;
    case 3:
    case 5:
      return picks(2);
    case 6:
      return picks(3);
    case 1:
    case 4:
      return picks(1);
    case 7:
      return {pick(random, friends)};
    case 8:
      return friends;
    case 9:
      return {pick(random, fallen)};
    case 10:
      return fallen;
    case 11:
      return {&reactor};
    case 12: {
      std::vector<Game_Battler*> others = friends;
      // The reactor is taken out before the draw. If it stands alone, the draw finds nobody and
      // gives null.
      std::erase(others, &reactor);
      return {pick(random, others)};
    }
    case 13:
      return {source};
    case 14:
      return targets;
    case 15:
      return {pick(random, every_summon(own, opponents))};
    case 16:
      return {pick(random, summons_of(opponents))};
    case 17:
      return summons_of(own);
    default:
      return {};
  }
}

// Finds one replacement for one target of an intercepted action, so scopes that reach a whole
// group come down to a random member of it. Null means nobody fits, and the hit aimed at that
// target is lost.
Game_Battler* Scene_BattleBase::retarget_result(Game_Battler*, const std::vector<Game_Battler*>& reached,
                                                Game_Battler& reactor, const RPG::Skill& reaction) {
  Game_Unit* own = reactor.get_friends_unit();
  Game_Unit* opponents = reactor.get_opponents_unit();
  const int32_t scope = reaction.scope;
  if (scope >= 1 && scope <= 6) return opponents ? pick(random, opponents->get_existing_members()) : nullptr;
  if (scope == 7 || scope == 8) return own ? pick(random, own->get_existing_members()) : nullptr;
  if (scope == 9 || scope == 10) return own ? pick(random, own->get_dead_members()) : nullptr;
  if (scope == 11) return &reactor;
  if (scope == 12) {
    if (!own) return nullptr;
    // Going through the shuffled members and taking the first who is not the reactor gives each of
    // the others the same chance.
    for (Game_Battler* b : Ext_Enumerable::shuffle(own->get_existing_members(), &random)) {
      if (b != &reactor) return b;
    }
    return nullptr;
  }
  if (scope == 13) {
    for (Game_Battler* b : reached) {
      // The source stands first in the list and, for a reaction to an actor, has already passed
      // this same test, so the action is normally turned back on its user.
      if (b && check_trigger_1_subject(*b, reactor, reaction)) return b;
    }
    return nullptr;
  }
  if (scope == 14) {
    for (Game_Battler* b : reached) {
      // The source is tested here as well, before the original targets, so it is chosen if the
      // object entry fits it.
      if (b && check_trigger_3_object(b, reactor, reaction)) return b;
    }
    return nullptr;
  }
  if (scope == 15) return pick(random, every_summon(own, opponents));
  if (scope == 16 || scope == 17) return pick(random, summons_of(own));
  return nullptr;
}
