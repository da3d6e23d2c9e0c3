/*
 * Measures and describes side-quest objectives. The type decides how an id is read: as a tag
 * position, a database id or a map id. Progress is not stored here; get_done looks it up in the
 * party on each call, while ToString draws names from the game data. Both go through the same
 * bounds-checked lookups, so an id without a record gives zero progress and a placeholder name.
 */
#include "state/sidequest_objective.h"

#include <memory>
#include <vector>

#include "app/globals.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/map_info.h"
#include "data/usable_item.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"
#include "util/ext_generic.h"
#include "util/ext_xna.h"
#include "util/local_dictionary.h"

namespace {

using Type = Sidequest_Objective::Objective_Type;

// The record of a database id (at id - 1), or null outside the table.
template <class Record>
const Record* record_of(const std::vector<std::unique_ptr<Record>>& table, int32_t id) {
  // Id 1 is the first entry; 0 and the factory's -1 give null before the cast to an unsigned
  // index. An empty place in the table also gives null.
  return id >= 1 && static_cast<size_t>(id) <= table.size() ? table[static_cast<size_t>(id) - 1].get() : nullptr;
}

// Tag ids are list positions counted from 0, so 0 is valid here, unlike in record_of.
const std::string* tag_of(int32_t index) {
  const auto& tags = Globals::enemy_tags;
  return index >= 0 && static_cast<size_t>(index) < tags.size() ? &tags[static_cast<size_t>(index)] : nullptr;
}

int32_t kills_of(const std::string& name) {
  // Kill counts are looked up by lower-cased name, for enemies and tags alike, so the case used in
  // the data does not matter.
  return Globals::game_party->party_unlocks->get_kills(Ext_Generic::ToLowerInvariant(name));
}

template <class Counts>
int32_t owned(const Counts& counts, int32_t id) {
  auto it = counts.find(id);
  // The party has no entry for a thing it never held, which counts as zero.
  return it == counts.end() ? 0 : it->second;
}

// A tag's name in the data texts, else the tag itself.
std::string tag_name(const std::string& tag) {
  const auto& texts = Globals::data_dictionary;
  if (texts) {
    auto it = texts->find(std::string(Sidequest_Objective::kTagTextPrefix) + tag);
    // A missing text or one without lines falls through to the tag, so an untranslated tag still
    // shows something.
    if (it != texts->end() && !it->second.empty()) return it->second[0];
  }
  return tag;
}

// The name shown for the objective's id; kUnknownName when the id has no record.
std::string name_of(Type type, int32_t id) {
  const std::string unknown = Sidequest_Objective::kUnknownName;
  switch (type) {
    case Type::KillTagged: {
      const std::string* tag = tag_of(id);
      return tag ? tag_name(*tag) : unknown;
    }
    case Type::KillEnemy: {
      const RPG::Enemy* enemy = record_of(Globals::data_enemies, id);
      return enemy ? enemy->display_name : unknown;
    }
    case Type::OwnItem: {
      const auto* item = record_of(Globals::data_items, id);
      return item ? item->name : unknown;
    }
    case Type::OwnWeapon: {
      const auto* weapon = record_of(Globals::data_weapons, id);
      return weapon ? weapon->name : unknown;
    }
    case Type::OwnArmor: {
      const auto* armor = record_of(Globals::data_armors, id);
      return armor ? armor->name : unknown;
    }
    case Type::VisitMap: {
      const auto& infos = Globals::data_mapinfos;
      // Map infos are indexed by the map id itself, without the shift by one of the other tables,
      // and a place may be empty.
      const bool known = id >= 0 && static_cast<size_t>(id) < infos.size() && infos[static_cast<size_t>(id)];
      return known ? infos[static_cast<size_t>(id)]->name : unknown;
    }
  }
  return unknown;
}

}  // namespace

// Needs Globals::game_party to be set. The result is not capped at the amount: 7 kills for an
// objective of 5 return 7. Owned counts can also fall again when things leave the party.
int32_t Sidequest_Objective::get_done() const {
  const Game_Party& party = *Globals::game_party;
  switch (type) {
    case Type::KillTagged: {
      const std::string* tag = tag_of(id);
      return tag ? kills_of(*tag) : 0;
    }
    case Type::KillEnemy: {
      const RPG::Enemy* enemy = record_of(Globals::data_enemies, id);
      return enemy ? kills_of(enemy->name) : 0;
    }
    case Type::OwnItem:
      return id < 0 ? 0 : owned(party.items, id);
    case Type::OwnWeapon:
      return id < 0 ? 0 : owned(party.weapons, id);
    case Type::OwnArmor:
      return id < 0 ? 0 : owned(party.armors, id);
    case Type::VisitMap:
      return party.party_unlocks->is_visited(id) ? 1 : 0;
  }
  // Reached only for a type value outside the enumerators, such as one cast from a number.
  return 0;
}

std::string Sidequest_Objective::ToString() const {
  const char* format = nullptr;
  switch (type) {
    case Type::KillTagged:
    case Type::KillEnemy:
      format = kKillFormat;
      break;
    case Type::OwnItem:
    case Type::OwnWeapon:
    case Type::OwnArmor:
      format = kOwnFormat;
      break;
    case Type::VisitMap:
      format = kVisitFormat;
      break;
  }
  if (!format) return {};
  // The amount goes in first, so a "{0}" inside a name would stay as it is. For 5, "Defeat {0}
  // {1}" becomes "Defeat 5 {1}" before the name is added; kVisitFormat has no amount to fill.
  const std::string text = Ext_Generic::MyReplace(format, "{0}", std::to_string(amount));
  return Ext_Generic::MyReplace(text, "{1}", Ext_Xna::pluralize(name_of(type, id), amount));
}
