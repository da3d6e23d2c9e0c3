// Script services for the party's goods: the random item the party does not own yet, handing it
// over, and the skill shop's list.
#include <regex>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/usable_item.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_interpreter_script_services.h"
#include "map/script_keywords.h"
#include "online/achievement_provider_base.h"
#include "online/social_utilities.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "ui/scene_registry.h"
#include "util/ext_enumerable.h"
#include "util/ext_generic.h"

namespace {

namespace Keywords = ScriptKeywords;

// Set when the draw found every listed item owned already.
constexpr int32_t kNothingLeftSwitch = 13;
// The item id drawn; 0 for none.
constexpr int32_t kDrawnItemVariable = 180;
// The outcome of online work started by a script; 0 is success.
constexpr int32_t kOnlineResultVariable = 308;

// Items that count toward the two collector achievements (bounds included).
struct AchievementRange {
  int32_t first;
  int32_t last;
  int32_t achievement;
};
constexpr AchievementRange kCollectorRanges[] = {{342, 378, 14}, {442, 538, 14}, {410, 437, 15}};

// Goods kind of a skill in the shop list.
constexpr int32_t kSkillGoods = 3;
// The stand-in for a skill name the database does not know.
constexpr int32_t kUnknownSkillId = 522;
constexpr int32_t kUnknownSkillIcon = 44;

// The lines of the block as one text, a separator between lines unless one side already has it.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.ends_with(Keywords::kShopJoin) && !line.starts_with(Keywords::kShopJoin)) text += Keywords::kShopJoin;
    text += line;
  }
  return text;
}

// The name in the marked tokens from `index` on; `index` ends on the token that closes it.
std::string marked_name(const std::vector<std::string>& tokens, size_t& index) {
  std::string name = tokens[index];
  while (!name.ends_with(Keywords::kShopClose)) {
    if (++index == tokens.size()) throw Game_Interpreter::ContentError("skill shop name without its closing mark: " + name);
    name += Keywords::kShopJoin;
    name += tokens[index];
  }
  const size_t first = name.find_first_not_of('[');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(']') + 1 - first);
}

std::vector<int32_t> shop_skill_ids(const std::string& name) {
  if (name != Keywords::kShopAllSkills) return {Game_Interpreter::SkillByName(name).id};
  std::vector<int32_t> ids;
  for (const auto& skill : Globals::data_skills)
    if (skill && !skill->isEmptySkill()) ids.push_back(skill->id);
  return ids;
}

}  // namespace

void Game_Interpreter::random_item_all(bool reset, const std::string& text) {
  const Game_Party& party = *Globals::game_party;
  static const std::regex integer{std::string(Keywords::kIntegerPattern)};
  std::vector<int32_t> candidates;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), integer); it != std::sregex_iterator(); ++it) {
    int32_t id = 0;
    if (!Ext_Generic::TryParseInt(it->str(), id)) continue;
    const auto owned = party.items.find(id);
    if (owned == party.items.end() || owned->second < 1) candidates.push_back(id);
  }
  Globals::game_switches->set_Item(kNothingLeftSwitch, candidates.empty());
  Game_Variables& variables = *Globals::game_variables;
  if (reset || candidates.empty()) {
    variables.set_Item(kDrawnItemVariable, 0);
    return;
  }
  const int32_t id = Ext_Enumerable::random(candidates, Globals::random.get());
  // The draw is kept only while online; offline play leaves the last one in place.
  if (!SocialUtilities::connesso) return;
  variables.set_Item(kDrawnItemVariable, id);
  variables.set_Item(kOnlineResultVariable, 0);
}

void Game_Interpreter::give_random_item() {
  const int32_t id = Globals::game_variables->get_Item(kDrawnItemVariable);
  if (id < 1) return;
  const RPG::BaseItem& item = InterpreterCommands::item_record(InterpreterCommands::kItemRecord, id);
  Globals::game_party->gain_item(&item, 1, false);
  for (const AchievementRange& range : kCollectorRanges) {
    if (id >= range.first && id <= range.last) AchievementProviderBase::set_steps(range.achievement, 1, false);
  }
}

void Game_Interpreter::ParseSkillShop(const std::vector<std::string>& lines) {
  const std::vector<std::string> tokens = ScriptServices::split(join_lines(lines), ' ');
  std::vector<std::pair<int32_t, int32_t>> goods;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].starts_with(Keywords::kShopOpen)) continue;
    for (int32_t id : shop_skill_ids(marked_name(tokens, i))) goods.emplace_back(kSkillGoods, id);
  }
  Game_Temp& temp = *Globals::game_temp;
  temp.set_next_scene(std::string(SceneRegistry::request_text(SceneRequest::SkillShop)));
  temp.shop_goods = std::move(goods);
  temp.shop_purchase_only = true;
}

RPG::Skill Game_Interpreter::SkillByName(const std::string& name) {
  for (const auto& skill : Globals::data_skills)
    if (skill && skill->name == name) return skill->Clone();
  RPG::Skill unknown(std::string(Keywords::kUnknownSkillName), kUnknownSkillIcon);
  unknown.id = kUnknownSkillId;
  unknown.description = Keywords::kUnknownSkillText;
  return unknown;
}
