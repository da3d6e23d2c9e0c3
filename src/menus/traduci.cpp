#include "menus/traduci.h"

#include <array>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/actor.h"
#include "data/enemy_action.h"
#include "data/usable_item.h"
#include "util/ext_generic.h"

namespace traduci {

// Condition kinds.
constexpr int32_t kNone = 0, kTurns = 1, kHp = 2, kMp = 3, kState = 4, kResource = 7, kStanding = 8, kFallen = 9,
                  kActor = 10, kLowestHp = 11, kHighestMp = 14;
// The rule editor's choices 0 to 11 (choice 7 is the user's turn range, replaced for targets).
constexpr std::array<int32_t, 12> kChoiceKinds = {kHp, kMp, kState, kResource, kStanding, kFallen,
                                                  kNone, kTurns, kLowestHp, 12, 13, kHighestMp};
// Entries of the title list: the user's turns, the target's actor, then lowest hp to highest mp.
constexpr size_t kTurnsTitle = 7, kActorTitle = 6, kLowestHpTitle = 8;

struct Side {
  int32_t kind, p1, p2;
};

Side SideOf(const RPG::Enemy_Action& action, bool target) {
  if (target) return {action.target_condition, action.int_c, action.int_d};
  return {action.condition_type, action.condition_param1, action.condition_param2};
}

const std::string& At(const std::vector<std::string>& list, size_t i) {
  static const std::string none;
  return i < list.size() ? list[i] : none;
}

// The database skill of an id, or null outside the table.
const RPG::Skill* SkillOf(int32_t id) {
  if (id < 1 || size_t(id) > Globals::data_skills.size()) return nullptr;
  return Globals::data_skills[size_t(id - 1)].get();
}

// Which of a count condition's three texts: 0 a skill aimed at opponents, 1 one aimed at allies,
// 2 the plain attack.
size_t Variant(const RPG::Enemy_Action& action) {
  const RPG::Skill* skill = action.kind == 1 ? SkillOf(action.skill_id) : nullptr;
  if (!skill) return 2;
  return skill->for_opponent() ? 0 : 1;
}

const std::string& CountTitle(int32_t kind, size_t variant) {
  static const std::array<const std::string*, 6> titles = {&Vocab::formula_text_5, &Vocab::formula_text_6,
                                                           &Vocab::formula_text_7, &Vocab::formula_text_8,
                                                           &Vocab::formula_text_9, &Vocab::formula_text_10};
  return *titles[(kind == kFallen ? 3 : 0) + variant];
}

std::string PercentRange(const std::string& label, const Side& side) {
  return label + std::to_string(side.p1) + Traduci::kPercentFrom + std::to_string(side.p2) + Traduci::kPercentTo;
}

// A label followed by a name, or the label alone.
std::string Labelled(const std::string& label, const std::string& name) {
  return name.empty() ? label : label + " " + name;
}

// Kinds 11 to 14 (lowest hp, lowest mp, highest hp, highest mp): the same title as text and as
// formula, on the target side only.
std::string ExtremeTitle(const Side& side, bool target) {
  return target ? At(Vocab::formula_shared_list, kLowestHpTitle + size_t(side.kind - kLowestHp))
                : Vocab::condition_text_1;
}

}  // namespace traduci

int32_t Traduci::Condition(int32_t choice, bool target) {
  if (choice < 0 || size_t(choice) >= traduci::kChoiceKinds.size()) return traduci::kNone;
  if (choice == 7 && target) return traduci::kActor;
  return traduci::kChoiceKinds[size_t(choice)];
}

std::string Traduci::Formula(const RPG::Enemy_Action& action, bool target) {
  using namespace traduci;
  const Side side = SideOf(action, target);
  switch (side.kind) {
    case kTurns:
      return target ? Vocab::condition_text_1 : At(Vocab::formula_shared_list, kTurnsTitle);
    case kHp:
      return Vocab::formula_text_1;
    case kMp:
      return Vocab::formula_text_2;
    case kState:
      return Vocab::formula_text_3;
    case kResource:
      return Vocab::formula_text_4;
    case kStanding:
    case kFallen:
      return CountTitle(side.kind, Variant(action));
    case kActor:
      return target ? At(Vocab::formula_shared_list, kActorTitle) : Vocab::condition_text_1;
    case 11:
    case 12:
    case 13:
    case 14:
      return ExtremeTitle(side, target);
    default:
      return Vocab::condition_text_1;
  }
}

std::string Traduci::Condizione(const RPG::Enemy_Action& action, bool target) {
  using namespace traduci;
  const Side side = SideOf(action, target);
  switch (side.kind) {
    case kTurns:
      if (target) return Vocab::condition_text_1;
      return Vocab::condition_text_2 + std::to_string(side.p1) + kRangeSeparator + std::to_string(side.p2);
    case kHp:
      return PercentRange(Vocab::hp_label, side);
    case kMp:
      return PercentRange(Vocab::mp_label, side);
    case kState:
      return Vocab::condition_label;
    case kResource: {
      // The resource of the entry's skill, whatever the entry's kind.
      if (action.skill_id < 1) return Vocab::resource_label;
      const RPG::Skill* skill = SkillOf(action.skill_id);
      return Labelled(Vocab::resource_label, Risorsa(skill ? skill->resource_item_id : 0));
    }
    case kStanding:
    case kFallen: {
      const size_t word = (side.kind == kFallen ? 3 : 0) + Variant(action);
      return Ext_Generic::Format(kCountPattern, {At(Vocab::condition_member_words, word), std::to_string(side.p1)});
    }
    case kActor: {
      if (!target) return Vocab::condition_text_1;
      const auto& actors = Globals::data_actors;
      const bool known = side.p1 >= 0 && size_t(side.p1) < actors.size() && actors[size_t(side.p1)];
      return Labelled(Vocab::condition_text_3, known ? actors[size_t(side.p1)]->name : std::string());
    }
    case 11:
    case 12:
    case 13:
    case 14:
      return ExtremeTitle(side, target);
    default:
      return Vocab::condition_text_1;
  }
}

std::string Traduci::Risorsa(int32_t resource) {
  const auto& names = Vocab::battle_resource_names;
  if (resource < 1 || resource > 6) return traduci::At(names, 0);
  return traduci::At(names, size_t(resource));
}

std::string Traduci::Bersaglio(const RPG::Skill& skill) {
  if (skill.scope < 0) return std::string();
  return traduci::At(Vocab::target_names, size_t(skill.scope));
}
