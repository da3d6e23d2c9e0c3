// The arena hub's perk page: the points summary, the party's eight perk slots and, under each slot,
// the perks the rank lists in nine categories. Equipping or removing a perk rebuilds the page and
// moves the cursor on.
#include <algorithm>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/scene_advanced_battle.h"
#include "battle/game_perks.h"
#include "data/perk.h"
#include "data/sound_manager.h"
#include "online/social_utilities.h"
#include "state/game_party.h"

namespace scene_advanced_battle_perks {

// The pointer leads into the party's own perks, so equipping through it takes effect at once. It
// is null while there is no party, and the callers that use it check for that.
Game_Perks* PartyPerks() { return Globals::game_party ? &Globals::game_party->get_perks() : nullptr; }

std::string PerkText(int32_t entry) {
  const std::vector<std::string>& texts = Vocab::perk_texts;
  return entry >= 0 && size_t(entry) < texts.size() ? texts[size_t(entry)] : std::string();
}

}  // namespace scene_advanced_battle_perks

// Rows of perks store a pointer as their value, so value_as yields a pointer to that pointer and
// both levels are resolved here. Null covers a missing row, an empty slot, and rows such as
// headings that hold a text.
const RPG::Perk* Scene_AdvancedBattle::PerkOf(const ThreeNode* row) {
  const auto* perk = row ? row->value_as<const RPG::Perk*>() : nullptr;
  return perk ? *perk : nullptr;
}

// The cost of the perk held in a slot, which is given to canEquipPerk as points that come back
// when that perk is replaced. An empty slot gives back 0.
int32_t Scene_AdvancedBattle::FreedBy(const ThreeNode* row) {
  const RPG::Perk* perk = PerkOf(row);
  return perk ? perk->cost : 0;
}

void Scene_AdvancedBattle::MainPerksListNodes() {
  ThreeNode& page = addNodeToCurrent(scene_advanced_battle_perks::PerkText(0),
                                     drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
  perks_page_node = &page;
  // Filling the page in a callback lets the equip and remove handlers rebuild it through
  // perks_page_node.
  page.populate_callback = [this](ThreeNode& n) { populatePerksNode(n); };
}

void Scene_AdvancedBattle::populatePerksNode(ThreeNode& node) {
  using namespace scene_advanced_battle_perks;
  perks_page_node = &node;
  Game_Perks* perks = PartyPerks();
  // Until the rank data has arrived there is nothing to build the lists from, so the page shows a
  // single row that can't be selected.
  if (!rank_data_loaded || !perks) {
    ThreeNode& row = addNodeToCurrent(PerkText(3), drawer(&Scene_NewInterface::h_drawNodeName));
    row.selectable = row.enabled = false;
    return;
  }
  // The summary takes place 0 on the page, so slot s is found at place s + 1. The handlers below
  // subtract or add this one; a further row placed before the slots would break them.
  addNodeToCurrent(perks, drawer(&Scene_NewInterface::h_drawPerksSlots)).selectable = false;
  for (int32_t s = 0; s < Game_Perks::slot_count; ++s) {
    const int32_t id = perks->equipped_perks[size_t(s)];
    // An empty slot passes null, and so does an id that find_perk doesn't know, so both appear as
    // empty.
    BattleConfig_AddPerkSlot(id > 0 ? Game_Perks::find_perk(id) : nullptr);
  }
}

void Scene_AdvancedBattle::BattleConfig_AddPerkSlot(const RPG::Perk* perk) {
  ThreeNode* row = nullptr;
  if (perk) {
    // The action of a filled slot is to remove its perk. The list for choosing another one is in
    // its children.
    row = &addNodeToCurrent(perk, drawer(&Scene_NewInterface::h_drawPerkName),
                            [this](ThreeNode& n, int32_t i) { disequipPerk(n, i); });
  } else {
    const std::vector<std::string>& texts = Vocab::battle_config_texts;
    row = &addNodeToCurrent(texts.size() > 16 ? texts[16] : std::string(),
                            drawer(&Scene_NewInterface::h_drawNodeNameCentered));
    row->enabled = false;
  }
  // Filled and empty slots both get the list of perks, so an empty one can be filled although its
  // own row is disabled.
  row->populate_callback = [this](ThreeNode& n) { on_populate_perk_node(n); };
  row->max_height = kPerkColumnHeight;
  row->children_below = true;
}

void Scene_AdvancedBattle::on_populate_perk_node(ThreeNode& slot_row) {
  if (Globals::data_perks.empty()) return;
  const std::vector<std::string>& names = Vocab::perk_node_list;
  // The loop stops at the shorter of the two lists, so each heading has a category and each
  // category shown has a heading.
  for (int32_t c = 0; c < int32_t(names.size()) && c < int32_t(perk_categories.size()); ++c) {
    addNodeToCurrent(names[size_t(c)], drawer(&Scene_NewInterface::h_drawNodeNameCentered)).enabled = false;
    for (const RPG::Perk* perk : createCategoryListPerks(c)) {
      repopulatePerkDescription(perk, slot_row);
      const RPG::Perk* held = PerkOf(&slot_row);
      // As soon as the held perk's row exists the selection is put on it. This has to follow the
      // adding of the row, because reposPerkDesc searches the children present at that moment.
      if (held && held->id == perk->id) reposPerkDesc(slot_row);
    }
  }
}

std::vector<const RPG::Perk*> Scene_AdvancedBattle::createCategoryListPerks(int32_t category) const {
  std::vector<const RPG::Perk*> list;
  if (category < 0 || size_t(category) >= perk_categories.size()) return list;
  const int32_t rank = SocialUtilities::get_Rank();
  for (int32_t id : perk_categories[size_t(category)]) {
    // The list depends on the player's rank: ids from rank + kPerkIdMargin upwards are left out.
    // This is about what is listed; whether a listed perk can be equipped is decided by
    // canEquipPerk.
    if (id >= rank + kPerkIdMargin) continue;
    if (const RPG::Perk* perk = Game_Perks::find_perk(id)) list.push_back(perk);
  }
  // Cheaper perks come first and equal costs are ordered by name, so B for 3, C for 1 and A for 3
  // become C, A, B. Perks equal in both keep their order from the category.
  std::stable_sort(list.begin(), list.end(), [](const RPG::Perk* a, const RPG::Perk* b) {
    if (a->cost != b->cost) return a->cost < b->cost;
    return a->name < b->name;
  });
  return list;
}

void Scene_AdvancedBattle::repopulatePerkDescription(const RPG::Perk* perk, ThreeNode& slot_row) {
  Game_Perks* perks = scene_advanced_battle_perks::PartyPerks();
  ThreeNode& row = addNodeToCurrentAndBegin(perk, drawer(&Scene_NewInterface::h_drawPerkName),
                                            [this](ThreeNode& n, int32_t i) { equipPerk(n, i); });
  row.max_height = kPerkColumnHeight;
  // A perk can be chosen when it isn't equipped in any slot and canEquipPerk accepts it for this
  // rank, with the cost of the slot's present perk counted as freed.
  row.enabled = perks && !perks->isPerkEquipped(perk->id) &&
                perks->canEquipPerk(perk->id, SocialUtilities::get_Rank(), FreedBy(&slot_row));
  row.on_left_handler = [this](ThreeNode& n, int32_t) {
    // Leaving the list puts its selection back on the equipped perk; the move goes on.
    if (n.parent) reposPerkDesc(*n.parent);
    return false;
  };
  addNodeToCurrent(perk, drawer(&Scene_NewInterface::h_drawPerkDescription)).selectable = false;
  // last_added is the description row just created. Copying the state has to happen before another
  // node is added, or it would reach the wrong row.
  last_added->enabled = row.enabled;
  setCurrentNodeToParent();
}

// Puts the slot's selection on the perk it holds. Headings have no perk and are passed over. If
// the slot is empty, or its perk isn't listed, the selection and the scrolling go back to the top.
void Scene_AdvancedBattle::reposPerkDesc(ThreeNode& slot_row) {
  if (const RPG::Perk* held = PerkOf(&slot_row)) {
    for (int32_t i = 0; i < slot_row.child_count(); ++i) {
      const RPG::Perk* perk = PerkOf(&slot_row.get_child(i));
      if (perk && perk->id == held->id) {
        slot_row.set_sub_menu_index(i);
        return;
      }
    }
  }
  slot_row.set_sub_menu_index(0);
  slot_row.scroll_top = 0;
}

void Scene_AdvancedBattle::equipPerk(ThreeNode& row, int32_t) {
  if (!row.enabled) return;
  Game_Perks* perks = scene_advanced_battle_perks::PartyPerks();
  const RPG::Perk* perk = PerkOf(&row);
  ThreeNode* slot_row = row.parent;
  // The row must sit two levels below the page, as a child of a slot row. Otherwise the place
  // computed below wouldn't be a perk slot.
  if (!perks || !perk || !slot_row || slot_row->parent != perks_page_node) return;
  // The test is made again with the values of this moment, and a refusal sounds the buzzer without
  // changing anything.
  if (!perks->canEquipPerk(perk->id, SocialUtilities::get_Rank(), FreedBy(slot_row))) {
    if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
    return;
  }
  // The summary is at place 0, so the row at place 3 belongs to slot 2.
  const int32_t slot = slot_row->index_on_parent() - 1;
  perks->equipPerk(perk->id, slot);
  // The cursor work is passed to repopulate, since it needs the rebuilt rows. The slot is captured
  // as a number because the old rows are replaced.
  repopulate(perks_page_node, [this, slot] {
    edited_perk_slot_ = slot;
    changeCursorPosAndEnableSwappingNodes(true);
  });
}

void Scene_AdvancedBattle::disequipPerk(ThreeNode& slot_row, int32_t) {
  Game_Perks* perks = scene_advanced_battle_perks::PartyPerks();
  if (!perks || slot_row.parent != perks_page_node) return;
  const int32_t slot = slot_row.index_on_parent() - 1;
  if (PerkOf(&slot_row)) perks->disequipPerk(slot);
  ThreeNode* page = perks_page_node;
  repopulate(page, [this, page] {
    changeCursorPosAndEnableSwappingNodes(false);
    const int32_t index = page->get_sub_menu_index();
    set_index(index);
    // The cursor is set on the rebuilt row at the page's own selection. If that place no longer
    // exists, current becomes null instead of pointing to an old row.
    current = index >= 0 && index < page->child_count() ? &page->get_child(index) : nullptr;
  });
}

// Refreshes the enabled state under every slot and resets each selection. After equipping, it also
// moves the cursor on to the first empty slot.
void Scene_AdvancedBattle::changeCursorPosAndEnableSwappingNodes(bool after_equip) {
  Game_Perks* perks = scene_advanced_battle_perks::PartyPerks();
  ThreeNode* page = perks_page_node;
  if (!perks || !page) return;
  const int32_t rank = SocialUtilities::get_Rank();
  for (int32_t i = 0; i < page->child_count(); ++i) {
    ThreeNode& child = page->get_child(i);
    // The freed cost differs from slot to slot, so the same perk can be enabled under one and
    // disabled under another: a slot holding a perk of cost 3 passes 3, an empty one passes 0.
    const int32_t freed = FreedBy(&child);
    for (int32_t j = 0; j < child.child_count(); ++j) {
      ThreeNode& grandchild = child.get_child(j);
      if (const RPG::Perk* perk = PerkOf(&grandchild)) {
        grandchild.enabled = perks->canEquipPerk(perk->id, rank, freed);
        for (auto& description : grandchild.children) description->enabled = grandchild.enabled;
      }
    }
    reposPerkDesc(child);
  }
  if (!after_equip) return;
  // Back in the page column, on the edited slot, then down to the first slot without a perk.
  const int32_t edited = edited_perk_slot_ + 1;
  if (edited < 1 || edited >= page->child_count()) return;
  page->set_sub_menu_index(edited);
  current = &page->get_child(edited);
  int32_t target = -1;
  // The search starts at 1, because the summary at place 0 holds no perk and would be taken for an
  // empty slot.
  for (int32_t i = 1; i < page->child_count(); ++i) {
    if (!PerkOf(&page->get_child(i))) {
      target = i;
      break;
    }
  }
  // With all slots filled the cursor stays on the edited one.
  if (target < 0) return;
  // The cursor walks there in single steps through the normal movement.
  while (page->get_sub_menu_index() != target) {
    const int32_t before = page->get_sub_menu_index();
    if (target > before)
      cursor_down(true);
    else
      cursor_up(true);
    // A step that changes nothing ends the walk; without this test the loop would run forever if
    // the cursor couldn't reach the target.
    if (page->get_sub_menu_index() == before) break;
  }
  set_index(page->get_sub_menu_index());
}
