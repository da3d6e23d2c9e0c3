/*
 * Runs the class change menu as a tree: party members at the top, their classes below, and the
 * equip, costume and level-up entries inside each class. Nodes carry the actor or class they stand
 * for, and the actions find their targets by climbing from the chosen entry to its parents, so the
 * depth of the tree matters to them. After a class change or a level-up the member's rows are
 * rebuilt, because enabled entries depend on the current class and level. A separate part works
 * out the stats an actor would have in another class by switching the actor for a moment.
 */
#include "menus/scene_new_class.h"

#include <algorithm>
#include <memory>

#include "app/game_constants.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/class.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "menus/node_skill.h"
#include "online/achievement_provider_base.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_registry.h"

namespace scene_new_class {

// Two nulls are folded into one here: the node may hold a value of another type, such as the text
// of a locked row, or it may hold a class pointer that is itself null.
Game_Class* ClassOf(const ThreeNode* node) {
  const auto* cls = node ? node->value_as<Game_Class*>() : nullptr;
  return cls ? *cls : nullptr;
}

Game_Actor* ActorOf(const ThreeNode* node) {
  const auto* actor = node ? node->value_as<Game_Actor*>() : nullptr;
  return actor ? *actor : nullptr;
}

// Ids count from 1 while the list counts from 0, so id 1 is entry 0. Id 0, negative ids and ids
// past the end give null, and an empty slot does too.
const RPG::Class* Record(int32_t class_id) {
  if (class_id < 1 || size_t(class_id) > Globals::data_classes.size()) return nullptr;
  return Globals::data_classes[size_t(class_id - 1)].get();
}

const RPG::Skill* Skill(int32_t id) {
  if (id < 1 || size_t(id) > Globals::data_skills.size()) return nullptr;
  return Globals::data_skills[size_t(id - 1)].get();
}

const RPG::BaseItem* ItemRecord(int32_t id) {
  if (id < 1 || size_t(id) > Globals::data_items.size()) return nullptr;
  return Globals::data_items[size_t(id - 1)].get();
}

// The first selectable child of `parent` that passes `match`, or null.
template <class Match>
ThreeNode* FirstSelectable(ThreeNode& parent, Match match) {
  for (int32_t i = 0; i < parent.child_count(); ++i) {
    ThreeNode& child = parent.get_child(i);
    if (child.selectable && match(child)) return &child;
  }
  return nullptr;
}

}  // namespace scene_new_class

// --- Preview ---

ClassPreview::ClassPreview(Game_Actor& actor, int32_t class_id)
    : actor_(actor),
      class_id_(actor.class_id),
      hp_(actor.hp),
      mp_(actor.mp),
      max_hp_(actor.cached_maxhp),
      max_mp_(actor.cached_maxmp) {
  // The initialisers have already saved the class, points and cached maximums; this call changes
  // the actor, so nothing may be saved after it.
  actor.preview_class_change(class_id);
  // Keeps the actor's condition: one with 0 HP stays at 0, and one still standing keeps at least 1
  // even if the other class would leave less.
  actor.hp = hp_ == 0 ? 0 : std::max(1, actor.hp);
}

// The class goes back first, because switching can change the points and maximums. The saved
// numbers are written last so that they stand.
ClassPreview::~ClassPreview() {
  actor_.preview_class_change(class_id_);
  actor_.hp = hp_;
  actor_.mp = mp_;
  actor_.cached_maxhp = max_hp_;
  actor_.cached_maxmp = max_mp_;
}

// --- Scene ---

Scene_NewClass::Scene_NewClass() { build(); }

void Scene_NewClass::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::ClassChange, [] { return std::make_unique<Scene_NewClass>(); });
}

// Preferences are written before the game is saved. A failed save is reported here and does not
// leave the method as an exception, so closing the scene still completes.
void Scene_NewClass::terminate() {
  Scene_NewInterface::terminate();
  // Nothing to save to without the options of a device and account (a scene built by a test).
  if (!RPG::Preferences::get_instance()) return;
  RPG::Preferences::Save();
  // A full disk or a folder that may not be written: the player is told, as at the crystal, and
  // plays on with the save before.
  try {
    LoadSaveUtilities::save_safe();
  } catch (const std::exception& error) {
    LoadSaveUtilities::report_save_failure("the safe save failed", error);
  }
}

// Classes belong to heroes in equal blocks: ids 1 to kClassesPerHero give actor 1, and the next id
// gives actor 2. The 1 is taken off before dividing so that the last id of a block stays with its
// hero.
Game_Actor* Scene_NewClass::owner_of(const Game_Class& cls) {
  if (!Globals::game_actors || cls.class_id < 1) return nullptr;
  return Globals::game_actors->get_Item((cls.class_id - 1) / kClassesPerHero + 1);
}

void Scene_NewClass::add_spacer() {
  ThreeNode& spacer = addNodeToCurrent(std::any(), [](ThreeNode&, std::optional<platform::Point> point) {
    return point ? point->Y + kSpacerHeight : kSpacerHeight;
  });
  spacer.selectable = false;
}

// Climbs until the row sits directly under the root, so it works from any depth. The root itself,
// or a node that does not hang from it, gives null.
ThreeNode* Scene_NewClass::member_row_of(ThreeNode& node) const {
  ThreeNode* row = &node;
  while (row->parent && row->parent != root.get()) row = row->parent;
  return row->parent ? row : nullptr;
}

void Scene_NewClass::PopulateThreeStructure() {
  Scene_NewInterface::PopulateThreeStructure();
  if (!Globals::game_party) return;
  for (Game_Actor* member : Globals::game_party->get_actor_members()) {
    // The member's class rows are built (and rebuilt after a change) by its populate callback.
    ThreeNode& row = addNodeToCurrent(
        member, [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawActorStatus(n, p); });
    row.populate_callback = [this](ThreeNode& n) { populateActorClassThreeStructure(n); };
  }
}

// Adds the class rows to the current node, which has to be this member's row: the rows below read
// the actor from their parent.
void Scene_NewClass::populateActorClassThreeStructure(ThreeNode& member_row) {
  using namespace scene_new_class;
  Game_Actor* member = ActorOf(&member_row);
  if (!member || !Globals::game_classes || !Globals::game_party) return;
  const int32_t a = member->get_id();
  const DrawHandler compact = drawer(&Scene_NewInterface::h_drawClassCompact);
  if (a > kLastHero) {
    // A guest shows its class and nothing more.
    Game_Class* cls = Globals::game_classes->get_Item(member->get_class_id());
    const RPG::Class* record = cls ? Record(cls->class_id) : nullptr;
    if (record && !record->name.empty()) addNodeToCurrent(cls, compact);
    return;
  }
  // The party counts heroes from 0 here, while actor ids start at 1.
  const std::vector<Game_Class*> unlocked = Globals::game_party->get_unlocked_classes(a - 1);
  // Covers the hero's own block of ids; for hero 2 it runs from kClassesPerHero + 1 to 2 *
  // kClassesPerHero.
  for (int32_t c = kClassesPerHero * (a - 1) + 1; c <= kClassesPerHero * a; ++c) {
    Game_Class* cls = Globals::game_classes->get_Item(c);
    const RPG::Class* record = cls ? Record(c) : nullptr;
    if (!record || record->name.empty() || c % kClassesPerHero == kHiddenClassPosition) continue;
    // Compares pointers, so a class counts as unlocked only if the party returns the same object
    // as the class table.
    if (std::find(unlocked.begin(), unlocked.end(), cls) != unlocked.end()) {
      ThreeNode& row = addNodeToCurrent(cls, compact);
      row.populate_callback = [this](ThreeNode& n) { populate_class(n); };
    } else {
      // A locked class holds its place in the list with a fixed text, but carries no class value
      // and cannot be reached by the cursor.
      ThreeNode& row = addNodeToCurrent(Vocab::class_locked_text, drawer(&Scene_NewInterface::h_drawNodeName));
      row.enabled = row.selectable = false;
    }
  }
}

// Fills one class row with its details, its entries and the next skills. The rows that only show
// data are unselectable, so the cursor moves between the entries and skills. Without a class, its
// record or an actor on the parent row, nothing is added.
void Scene_NewClass::populate_class(ThreeNode& class_row) {
  using namespace scene_new_class;
  Game_Class* cls = ClassOf(&class_row);
  Game_Actor* actor = ActorOf(class_row.parent);
  const RPG::Class* record = cls ? Record(cls->class_id) : nullptr;
  if (!cls || !actor || !record) return;
  const int32_t level = cls->get_Level();
  const auto learnings = static_cast<int32_t>(record->learnings.size());
  const DrawHandler text = drawer(&Scene_NewInterface::h_drawNodeNameWithArrow);
  const auto bound = [this](int32_t (Scene_NewClass::*handler)(ThreeNode&, std::optional<platform::Point>)) {
    return DrawHandler(
        [this, handler](ThreeNode& n, std::optional<platform::Point> p) { return (this->*handler)(n, p); });
  };
  const auto unselectable = [](ThreeNode& row) { row.selectable = false; };

  unselectable(addNodeToCurrent(cls, bound(&Scene_NewClass::h_drawClassHpMp)));
  add_spacer();
  unselectable(addNodeToCurrent(cls, drawer(&Scene_NewInterface::h_drawClassTags)));
  unselectable(addNodeToCurrent(cls, drawer(&Scene_NewInterface::h_drawClassElementalWeaks)));
  add_spacer();
  // Exactly one of the first two entries is usable: the class being worn offers its costumes, and
  // any other class offers to be equipped. The stat comparison hangs below the first entry in both
  // cases.
  if (actor->get_class_id() == cls->class_id) {
    addNodeToCurrentAndBegin(Vocab::class_current_entry, text).enabled = false;
    unselectable(addNodeToCurrent(cls, bound(&Scene_NewClass::h_drawClassStatusChange)));
    setCurrentNodeToParent();
    addNodeToCurrentAndBegin(Vocab::class_costume_entry, text);
    populateClassCostumes(*cls);
    setCurrentNodeToParent();
  } else {
    addNodeToCurrentAndBegin(Vocab::class_equip_entry, text,
                             [this](ThreeNode& n, int32_t i) { equipActorClass(n, i); });
    unselectable(addNodeToCurrent(cls, bound(&Scene_NewClass::h_drawClassStatusChange)));
    setCurrentNodeToParent();
    addNodeToCurrent(Vocab::class_costume_entry, text).enabled = false;
  }
  ThreeNode& levelup = addNodeToCurrentAndBegin(Vocab::class_levelup_entry, text,
                                                [this](ThreeNode& n, int32_t i) { levelupClass(n, i); });
  // A level is also the number of skills already bought, so learnings[level] is the next one. With
  // 10 learnings, level 9 can still rise and level 10 cannot; the cost row is then left out.
  levelup.enabled = level < learnings;
  if (levelup.enabled) unselectable(addNodeToCurrent(cls, bound(&Scene_NewClass::h_drawClassCristal)));
  setCurrentNodeToParent();
  add_spacer();
  // Starts at the first skill not yet bought: at level 3 it shows entries 3, 4 and so on, up to
  // kNextSkillsShown or the end of the list. A missing skill record still uses up one of these
  // places.
  for (int32_t k = 0; k < kNextSkillsShown && level + k < learnings; ++k) {
    const RPG::Skill* skill = Skill(record->learnings[size_t(level + k)].skill_id);
    if (!skill) continue;
    ThreeNode& row = addNodeToCurrent(std::make_unique<Node_Skill>(skill, nullptr, Node_Skill::FullDescription));
    row.selectable = row.enabled = level != GameConstants::max_class_level;
  }
}

// Lists the looks for a class in two passes over the same unlocked costumes: first those made for
// this class, then those shared between heroes. The class's own look comes first, with its class
// id as the costume and no item.
void Scene_NewClass::populateClassCostumes(const Game_Class& cls) {
  using namespace scene_new_class;
  const int32_t position = (cls.class_id - 1) % kClassesPerHero + 1;
  const DrawHandler costume = [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawCostume(n, p); };
  const DrawHandler locked = [this](ThreeNode& n, std::optional<platform::Point> p) {
    return h_drawLockedCostume(n, p);
  };
  const ActionHandler wear = [this](ThreeNode& n, int32_t i) { changeCostume(n, i); };
  const auto add_costume = [&](const Game_Party::Costume& entry) {
    // The costume id travels as text beside the item id, and changeCostume turns it back into a
    // number.
    const CostumeValue value{std::to_string(entry.costume), entry.item_id};
    // A costume that is known but not owned is drawn as locked and gets no action, so confirming
    // it cannot put it on.
    if (entry.owned)
      addNodeToCurrent(value, costume, wear);
    else
      addNodeToCurrent(value, locked);
  };
  addNodeToCurrent(Vocab::costume_page_1, drawer(&Scene_NewInterface::h_drawNodeNameCentered)).selectable = false;
  addNodeToCurrent(CostumeValue{std::to_string(cls.class_id), 0}, costume, wear);
  const std::vector<Game_Party::Costume> costumes =
      Globals::game_party ? Globals::game_party->get_unlocked_costumes() : std::vector<Game_Party::Costume>{};
  const auto shared = [position](int32_t id) {
    return id % kCostumeModulo > kSharedCostumeFrom && id % kClassesPerHero == position;
  };
  bool any_shared = false;
  for (const Game_Party::Costume& entry : costumes) {
    // The first pass also notes whether a shared costume exists, so the heading is added only when
    // something will follow it.
    any_shared = any_shared || shared(entry.costume);
    // Costume ids repeat the class id every kCostumeModulo, so the remainder names the class they
    // are for.
    if (entry.costume % kCostumeModulo == cls.class_id) add_costume(entry);
  }
  if (!any_shared) return;
  addNodeToCurrent(Vocab::costume_shared_heading, drawer(&Scene_NewInterface::h_drawNodeNameCentered)).selectable =
      false;
  for (const Game_Party::Costume& entry : costumes) {
    if (shared(entry.costume)) add_costume(entry);
  }
}

// --- Actions ---

void Scene_NewClass::equipActorClass(ThreeNode& node, int32_t) {
  using namespace scene_new_class;
  // The entry's parent is the class row and the row above that is the member; moving the entry in
  // the tree would break this lookup.
  Game_Class* cls = ClassOf(node.parent);
  Game_Actor* actor = node.parent ? ActorOf(node.parent->parent) : nullptr;
  if (!cls || !actor) return;
  actor->set_class_id(cls->class_id);
  // Which entry is enabled depends on the class worn, so all of the member's rows are rebuilt and
  // not just this one.
  repopulate(node.parent->parent);
}

void Scene_NewClass::changeCostume(ThreeNode& node, int32_t) {
  using namespace scene_new_class;
  const auto* value = node.value_as<CostumeValue>();
  // Climbs three levels: from the costume to the costume entry, then the class row, then the
  // member.
  ThreeNode* member = node.parent && node.parent->parent ? node.parent->parent->parent : nullptr;
  Game_Actor* actor = ActorOf(member);
  if (!value || !actor) return;
  int32_t costume = 0;
  // The conversion throws on text that is no number or does not fit; the actor then keeps the
  // present costume.
  try {
    costume = std::stoi(value->first);
  } catch (const std::exception&) {
    return;
  }
  // The costume is stored on the class the actor wears now. That is the right one because costumes
  // are listed only under the current class. The graphics are refreshed afterwards so that they
  // pick up the new id.
  actor->get_game_class()->set_costume_id(costume);
  actor->RefreshActorGraphics();
}

// Buys one class level. All the checks come before the first change, so a refused purchase leaves
// both the class and the items as they were.
void Scene_NewClass::levelupClass(ThreeNode& node, int32_t) {
  using namespace scene_new_class;
  Game_Class* cls = ClassOf(node.parent);
  ThreeNode* member = member_row_of(node);
  if (!cls || !member || !Globals::game_party) return;
  RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  if (!node.enabled) {
    // Every level the class teaches has been bought.
    if (sound) sound->play_buzzer();
    return;
  }
  const int32_t level = cls->get_Level();
  if (level >= GameConstants::max_class_level) {
    Messages_Manager::ShowMessage(Vocab::class_max_level_message, 1, Messages_Manager::kAutoClose);
    return;
  }
  // The price is that of leaving the present level, so it is fetched before the level changes.
  // Without a price the method ends silently.
  const std::optional<std::vector<Game_Classes::Cost>> cost = Game_Classes::class_levelup_cost(cls->class_id, level);
  if (!cost) return;
  Game_Party& party = *Globals::game_party;
  // The whole list is checked before anything is taken, so the party cannot pay part of a price
  // and then fail on a later item.
  for (const auto& [item_id, amount] : *cost) {
    if (party.item_number(ItemRecord(item_id)) < amount) {
      if (sound) sound->play_buzzer();
      return;
    }
  }
  if (sound) sound->play_ME(kLevelUpMusic, 100, 100);
  cls->change_cLevel(level + 1, true);
  for (const auto& [item_id, amount] : *cost) party.gain_item(ItemRecord(item_id), -amount, false);
  AchievementProviderBase::checkUpgradeClass(*cost);
  // The rebuild replaces the class rows, so the callback holds on to the member row and the class
  // and not to the old entry. It looks up the new rows by class pointer and entry text.
  repopulate(member, [this, member, cls] {
    // Back on the raised class's level-up entry.
    ThreeNode* class_row = FirstSelectable(*member, [cls](const ThreeNode& row) { return ClassOf(&row) == cls; });
    if (!class_row) return;
    ThreeNode* entry = FirstSelectable(
        *class_row, [](const ThreeNode& row) { return row.text == Vocab::class_levelup_entry; });
    if (!entry) return;
    // The cursor is restored from the top down: the member points at the class, the class at the
    // entry, and the entry becomes the current node. If either row was not found, none of this is
    // touched.
    member->set_sub_menu_index(class_row->index_on_parent());
    class_row->set_sub_menu_index(entry->index_on_parent());
    current = entry;
  });
}

// --- Preview arithmetic ---

std::vector<int32_t> Scene_NewClass::generaArrayPassiveInc(const std::vector<std::vector<int32_t>>& old_states,
                                                          const std::vector<std::vector<int32_t>>& new_states) {
  // One sum for each of the eight stats: states of the new class add their amount and those of the
  // old class subtract it. If the new class gives 5 to a stat and the old one gave 3, the change
  // is 2.
  std::vector<int32_t> change(8, 0);
  const auto apply = [&change](const std::vector<std::vector<int32_t>>& lists, int32_t sign) {
    for (const std::vector<int32_t>& list : lists) {
      for (int32_t id : list) {
        // Unknown ids and empty slots are skipped, so they add nothing to the sums. A state found
        // in several lists counts once for each.
        if (id < 1 || size_t(id) > Globals::data_states.size() || !Globals::data_states[size_t(id - 1)]) continue;
        const RPG::State& state = *Globals::data_states[size_t(id - 1)];
        for (int32_t stat : state.param_list) {
          if (stat >= 0 && stat < 8) change[size_t(stat)] += sign * state.int_c;
        }
      }
    }
  };
  apply(new_states, 1);
  apply(old_states, -1);
  return change;
}

// Collects one list of states for each open slot whose skill passes the checks, in slot order. Two
// slots with the same states give two lists, so their effects add up later.
std::vector<std::vector<int32_t>> Scene_NewClass::passive_states(const Game_Class& cls) {
  // Scopes of a passive that always acts: the user, and all allies.
  constexpr int32_t kUser = 11, kAllAllies = 8;
  std::vector<std::vector<int32_t>> states;
  for (const Game_Class_Slot& slot : cls.passive_slots()) {
    if (!slot.is_open || slot.skill_id <= 0) continue;
    const RPG::Skill* skill = scene_new_class::Skill(slot.skill_id);
    if (!skill || skill->int_list_b.empty() || skill->int_list_b.front() != 1) continue;
    if (skill->scope != kUser && skill->scope != kAllAllies) continue;
    states.push_back(skill->state_set);
  }
  return states;
}

std::vector<int32_t> Scene_NewClass::preview_stats(Game_Actor& actor, int32_t class_id) {
  Game_Class* target = Globals::game_classes ? Globals::game_classes->get_Item(class_id) : nullptr;
  if (!target) return std::vector<int32_t>(8, 0);
  // Must come before the preview below: once that has switched the actor, get_game_class would no
  // longer give the class to compare with.
  const std::vector<int32_t> change =
      generaArrayPassiveInc(passive_states(*actor.get_game_class()), passive_states(*target));
  std::vector<int32_t> values(8, 0);
  // Needs a name to live until the method ends; a temporary would restore the actor at once and
  // the loop would read the old class. Its destructor also restores the actor if a read throws.
  const ClassPreview preview(actor, class_id);
  // The actor's own number is read as the new class and the change in passives is added: 120 with
  // a change of -5 gives 115.
  for (int32_t i = 0; i < 8; ++i) values[size_t(i)] = actor.parameter_value(i) + change[size_t(i)];
  return values;
}
