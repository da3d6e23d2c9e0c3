/*
 * Resets a battler, answers which unit it stands in and which skills it has, rates it against a
 * level, steps its gauges and builds debug text. Questions about units go through
 * get_friends_unit, so the own side and the opponents both follow from `side`. The skill lists
 * build on collect_skills, and a subclass that overrides it changes the passive lists made here
 * too. Update moves the shown gauge values toward hp and mp and never writes hp or mp.
 */
#include "battle/game_battler.h"

#include <algorithm>
#include <map>

#include "battle/battle_records.h"
#include "battle/battle_rules.h"
#include "battle/game_battle_action.h"
#include "battle/token.h"
#include "data/usable_item.h"
#include "state/game_unit.h"

int32_t Game_Battler::damage_variance = 20;
int32_t Game_Battler::summon_hate = 0;
int32_t Game_Battler::summon_hate_extra = 0;
int32_t Game_Battler::hate_per_state_token_bad = 0;
int32_t Game_Battler::hate_per_state_token_good = 0;

Game_Battler::Game_Battler() { initialize(); }

// Defined here because the unique_ptr member needs the complete Game_BattleAction to delete it,
// and the header only declares that class.
Game_Battler::~Game_Battler() = default;

// Does not itself reset side, friends_unit, rules, sprite or the shown gauge values, so these
// carry over a second run.
void Game_Battler::initialize() {
  graphic_name.clear();
  graphic_param = 0;
  hp = 0;
  mp = 0;
  // A subclass's set-up runs this a second time, right after the constructor did: the action made
  // then is set back to a fresh one in its place rather than made again.
  if (action) {
    *action = Game_BattleAction(this);
  } else {
    action = std::make_unique<Game_BattleAction>(this);
  }
  state_ids.clear();
  hidden = false;
  immortal = false;
  // From the constructor this reaches the base version; a later initialize reaches the subclass's.
  clear_extra_values();
  clear_sprite_effects();
  clear_action_results();
  state_tokens.clear();
}

// Separate from initialize, which does not itself empty skills_id.
void Game_Battler::setup() { skills_id.clear(); }

BattleProvider& Game_Battler::provider() const { return battle_provider_of(rules); }

BattleListener& Game_Battler::listener() const { return battle_listener_of(rules); }

bool Game_Battler::in_battle() const { return provider().in_battle(); }

// ---- Identity and side ----

Game_Unit* Game_Battler::get_friends_unit() const {
  switch (side) {
    case 0:
    case 1:
      return provider().unit_of_side(side);
    case 4:
      return friends_unit;
    default:
      return nullptr;
  }
}

// Side 4 is what makes get_friends_unit return the stored pointer, so the two fields must change
// together.
void Game_Battler::set_friends_unit(Game_Unit* unit) {
  side = 4;
  friends_unit = unit;
}

Game_Unit* Game_Battler::get_opponents_unit() const {
  Game_Unit* unit = get_friends_unit();
  return unit ? unit->get_opponent() : nullptr;
}

// The result is in the unit's own numbering and can't be compared with the field `side`: a troop
// battler has side 1 but gets 2 here.
int32_t Game_Battler::get_side() const {
  Game_Unit* unit = get_friends_unit();
  return unit ? static_cast<int32_t>(unit->get_side()) : -1;
}

// ---- Other queries ----

std::vector<const RPG::Skill*> Game_Battler::get_skills() const {
  std::vector<const RPG::Skill*> skills;
  collect_skills(skills);
  return skills;
}

void Game_Battler::collect_skills(std::vector<const RPG::Skill*>& out) const {
  out.clear();
  // Only addresses of the records are stored, so a list is good only as long as the records stay
  // in place.
  for (int32_t id : get_skills_id()) out.push_back(&BattleRecords::skill(id));
}

void Game_Battler::collect_passive_skills(std::vector<const RPG::Skill*>& out) const {
  collect_skills(out);
  std::erase_if(out, [](const RPG::Skill* skill) { return !skill->get_isPassive(); });
}

const std::vector<const RPG::Skill*>& Game_Battler::passive_skills(KeptPassiveSkills& kept) const {
  // The base class has no mark of skill changes, so it resets the mark and lists afresh; the next
  // call with the same `kept` overwrites the returned list.
  kept.mark = 0;
  collect_passive_skills(kept.skills);
  return kept.skills;
}

bool Game_Battler::has_tag(std::string_view tag) const {
  const std::vector<std::string> tags = get_tags();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The codes don't rise with the difference: 5 covers the band above 10 up to 15 percent, 4
// everything beyond. An elite of level 20 counts as 20 * 1.2 + 5 = 29; against an average of 20
// that is 45 percent, so 4. With both tags the boss step works on the elite result.
int32_t Game_Battler::calcChallengeLevel(float average_level) const {
  float level = static_cast<float>(get_level());
  if (has_tag(kEliteTag)) level = level * 1.2f + 5.0f;
  if (has_tag(kBossTag)) level = level * 1.1f + 3.0f;
  const float difference = (level - average_level) / average_level * 100.0f;
  if (difference > 15.0f) return 4;
  if (difference > 10.0f) return 5;
  if (difference > 3.0f) return 3;
  if (difference > -5.0f) return 2;
  return 1;
}

void Game_Battler::clear_sprite_effects() {
  sprite_effect = 0;
  effect_flag_1 = acting = effect_flag_3 = collapse = false;
}

namespace {

// A previewed change kept within what the value can lose or gain.
int32_t clamp_change(int32_t change, int32_t value, int32_t maximum) {
  if (change <= 0) return std::max(change, -value);
  // Subtracted in 64 bits so that extreme values can't overflow. With 80 of 100, a change of +50
  // becomes +20; in the branch above, -90 becomes -80.
  return static_cast<int32_t>(std::min<int64_t>(change, int64_t{maximum} - value));
}

// A gauge value moved toward its target by at most `step`; -1 jumps straight to it.
void move_gauge(int32_t& shown, int32_t target, int32_t step) {
  if (shown == target) return;
  if (shown == -1) {
    shown = target;
  } else if (shown < target) {
    // The min stops the gauge on its target: from 90 toward 100 with step 15 it shows 100, not
    // 105.
    shown = static_cast<int32_t>(std::min<int64_t>(target, int64_t{shown} + step));
  } else {
    shown = static_cast<int32_t>(std::max<int64_t>(target, int64_t{shown} - step));
  }
}

}  // namespace

void Game_Battler::fix_changes() {
  planned_mp_change = clamp_change(planned_mp_change, mp, get_maxmp());
  planned_hp_change = clamp_change(planned_hp_change, hp, get_maxhp());
}

void Game_Battler::Update() {
  if (sprite) update_StatesParticles();
  // A step of at least 1 keeps gauges with a maximum below 42 moving, where the division gives 0.
  // A maximum of 420 moves 10 per call, so a full sweep takes 42 calls.
  move_gauge(shown_hp, hp, std::max(1, get_maxhp() / 42));
  move_gauge(shown_mp, mp, std::max(1, get_maxmp() / 62));
}

// ---- Debug texts ----

namespace {
constexpr const char* kSeparator = ", ";

std::string join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : kSeparator) + part;
  return text;
}
}  // namespace

std::string Game_Battler::get_tagstring() const { return join(get_tags()); }

std::string Game_Battler::get_statestring() const {
  // Sorted by state id, so the text doesn't depend on the order in which the states were gained.
  std::map<int32_t, const TokenList*> by_id;
  for (const auto& [id, tokens] : state_tokens) by_id[id] = &tokens;
  std::vector<std::string> parts;
  for (const auto& [id, tokens] : by_id) {
    std::vector<std::string> token_texts;
    for (const auto& token : *tokens) token_texts.push_back(token->ToString());
    parts.push_back(std::to_string(id) + ": [" + join(token_texts) + "]");
  }
  return join(parts);
}

std::string Game_Battler::ToString() const {
  std::string text = "hp " + std::to_string(hp) + "/" + std::to_string(get_maxhp()) + " mp " + std::to_string(mp) +
                     "/" + std::to_string(get_maxmp()) + " #" + std::to_string(battle_index) + " stats";
  for (int32_t stat = 0; stat < kStatCount; ++stat) text += " " + std::to_string(GetChar(stat));
  return text + " states {" + get_statestring() + "} tags {" + get_tagstring() + "}";
}
