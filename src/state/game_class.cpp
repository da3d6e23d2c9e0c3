/*
 * Moves a character class between levels and keeps its skills, slots and auto-battle rules in step
 * with its experience. setup fills the experience table and builds the slots at level 1;
 * change_cExp then moves the level, and change_cLevel and reset_to_max_level only feed it a
 * threshold from that table. It settles the level first, then the slots, then the skills, because
 * each step reads what the one before has set. class_id must name a database class before
 * get_class is reached, or it throws.
 */
#include "state/game_class.h"

#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/class.h"
#include "data/usable_item.h"
#include "map/game_message.h"
#include "state/game_classes.h"
#include "util/ext_generic.h"

namespace {
// A vocabulary text with "{0}", "{1}", ... replaced by the parts in turn.
std::string Fill(std::string format, std::initializer_list<std::string> parts) {
  int32_t index = 0;
  for (const std::string& part : parts) format = Ext_Generic::MyReplace(format, "{" + std::to_string(index++) + "}", part);
  return format;
}
}  // namespace

Game_Class::Game_Class() = default;

Game_Class::Game_Class(int32_t id) { setup(id); }

void Game_Class::add_default_rule() {
  RPG::Enemy_Action rule;
  rule.target_condition = kDefaultRuleTargetCondition;
  auto_actions.push_back(rule);
}

void Game_Class::setup(int32_t id) {
  // Rules already present survive a second setup.
  if (auto_actions.empty()) add_default_rule();
  class_id = costume_id = id;
  weapon_id = armor1_id = armor2_id = armor3_id = armor4_id = 0;
  level = 1;
  make_cExp_list();
  exp = exp_list[1];
  setup_slots();
  // Emptied first, since new_learnings leaves out the skills already listed.
  learned_skills.clear();
  add_Skill(new_learnings(level));
  autoequip_skills();
}

void Game_Class::reset_to_max_level() {
  setup(class_id);
  change_cExp(exp_list[static_cast<size_t>(Game_Classes::max_level_of(class_id))], false);
}

const RPG::Class& Game_Class::get_class() const {
  if (class_id < 1 || static_cast<size_t>(class_id) > Globals::data_classes.size() ||
      !Globals::data_classes[static_cast<size_t>(class_id) - 1]) {
    throw std::out_of_range("class id " + std::to_string(class_id));
  }
  return *Globals::data_classes[static_cast<size_t>(class_id) - 1];
}

std::string Game_Class::get_cName() const { return get_class().name; }

void Game_Class::make_cExp_list() {
  // The entries at both ends stay 0: entry 1 stops the way down at level 1, entry 21 stops the way
  // up at level 20. Level 2 takes 125, level 3 takes 125 + 250 = 375, level 20 takes 23750.
  exp_list.fill(0);
  for (int32_t n = 2; n <= max_level; ++n) exp_list[static_cast<size_t>(n)] = exp_list[static_cast<size_t>(n) - 1] + 125 * (n - 1);
}

std::vector<int32_t> Game_Class::new_learnings(int32_t up_to) const {
  std::vector<int32_t> ids;
  for (const auto& learning : get_class().learnings) {
    const bool known = std::find(learned_skills.begin(), learned_skills.end(), learning.skill_id) != learned_skills.end();
    if (learning.level <= up_to && !known) ids.push_back(learning.skill_id);
  }
  return ids;
}

// Expects level to be lowered already. A forgotten skill also leaves the slots and takes along the
// auto-battle rules that use it.
void Game_Class::forget_above_level() {
  for (const auto& learning : get_class().learnings) {
    const int32_t skill = learning.skill_id;
    if (learning.level <= level || std::find(learned_skills.begin(), learned_skills.end(), skill) == learned_skills.end()) {
      continue;
    }
    std::erase(learned_skills, skill);
    std::erase_if(auto_actions, [skill](const RPG::Enemy_Action& rule) { return rule.skill_id == skill; });
    for (Game_Class_Slot* slot : get_all_slots()) {
      if (slot->skill_id == skill || !slot->is_open) slot->skill_id = -1;
    }
  }
}

bool Game_Class::change_cExp(int32_t value, bool show) {
  std::vector<std::string> messages;
  const int32_t before = level;
  exp = Ext_Generic::clamp(value, 0, exp_list[max_level]);
  // The second test ends the climb at level 20, where the next entry is 0. From level 1, 400
  // passes 125 and 375 but not 750, so the class reaches level 3 and queues two messages for each
  // level gained.
  while (exp >= exp_list[static_cast<size_t>(level) + 1] && exp_list[static_cast<size_t>(level) + 1] >= 1) {
    ++level;
    messages.push_back(Fill(Vocab::class_level_up, {get_cName(), std::to_string(level), std::to_string(color(class_id))}));
    messages.push_back(Vocab::class_level_up_2);
  }
  while (exp < exp_list[static_cast<size_t>(level)]) --level;
  // Comes before the skills are placed, so that autoequip_skills finds the newly opened slots.
  const std::vector<Game_Class_Slot::Type> opened = RefreshSlots();
  bool rose = false;
  if (level > before) {
    const std::vector<int32_t> learned = new_learnings(level);
    for (int32_t skill_id : learned) {
      const RPG::Skill& skill = *Globals::data_skills.at(static_cast<size_t>(skill_id) - 1);
      messages.push_back(Fill(Vocab::class_skill_learned, {skill.name, std::to_string(skill.icon_index)}));
    }
    add_Skill(learned);
    autoequip_skills();
    rose = true;
  } else if (level < before) {
    forget_above_level();
    autoequip_skills();
  }
  for (Game_Class_Slot::Type type : opened) {
    const std::string& name = Vocab::class_slot_types.at(static_cast<size_t>(type) - 1);
    messages.push_back(Fill(Vocab::class_new_slot, {name, std::to_string(color(class_id))}));
  }
  if (show) {
    for (const std::string& message : messages) Globals::game_message->add_texts(message);
  }
  return rose;
}

bool Game_Class::change_cLevel(int32_t value, bool show) {
  // Taking the threshold of the level drops any progress towards the next one: level 5 sets
  // exactly 1250.
  return change_cExp(exp_list[static_cast<size_t>(Ext_Generic::clamp(value, 1, max_level))], show);
}

int32_t Game_Class::color(int32_t id) {
  // Ids fall into groups of ten: 1 to 10 give 4, 25 gives 24 / 10 = 2 and so colour 2, and from 41
  // on the result is 0.
  switch ((id - 1) / 10) {
    case 0: return 4;
    case 1: return 6;
    case 2: return 2;
    case 3: return 3;
    default: return 0;
  }
}

std::vector<std::string> Game_Class::get_tags() const {
  auto it = Game_Classes::class_tags.find(class_id);
  return it == Game_Classes::class_tags.end() ? std::vector<std::string>{} : it->second;
}

bool Game_Class::has_tag(std::string_view tag) const {
  auto it = Game_Classes::class_tags.find(class_id);
  return it != Game_Classes::class_tags.end() && std::find(it->second.begin(), it->second.end(), tag) != it->second.end();
}

std::string Game_Class::ToString() const { return get_cName() + " - Game_Class"; }
