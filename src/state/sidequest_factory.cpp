/*
 * Turns side-quest definition text into Game_Sidequest levels. Each level line is cut into an
 * objective part and a reward part, those into pieces and words, and the names are then resolved
 * against the enemy, tag and item data in Globals. That data must be filled before
 * create_sidequests runs, because ids are fixed at that moment. A missing word, a bad number or an
 * unknown kind throws Sidequest_Definition_Error, while an unknown name still yields an entry.
 */
#include "state/sidequest_factory.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/globals.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_sidequest.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"

namespace Sidequest_Factory {
namespace {

using Type = Sidequest_Objective::Objective_Type;
using RewardType = Sidequest_Reward::RewardType;

// Splits at any of the separators, dropping empty pieces.
std::vector<std::string> split_any(std::string_view text, std::initializer_list<std::string_view> separators) {
  // Starts with one empty piece so that text before the first separator has somewhere to go.
  // Separators must not be empty: a match of length zero would never advance the position. Quotes
  // mean nothing at this stage; words_of groups by them later.
  std::vector<std::string> pieces(1);
  for (size_t at = 0; at < text.size();) {
    auto hit = std::find_if(separators.begin(), separators.end(),
                            [&](std::string_view s) { return text.substr(at, s.size()) == s; });
    if (hit != separators.end()) {
      pieces.emplace_back();
      at += hit->size();
    } else {
      pieces.back() += text[at++];
    }
  }
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
  return pieces;
}

std::vector<std::string> words_of(std::string_view piece) {
  return Ext_Generic::SplitExt(piece, ' ', '"', Ext_Generic::RemoveEmptyEntries);
}

const std::string& word(const std::vector<std::string>& words, size_t at, std::string_view piece) {
  // The piece is passed along only so that the message can show which part of the definition is
  // short.
  if (at >= words.size()) throw Sidequest_Definition_Error("missing word in \"" + std::string(piece) + "\"");
  return words[at];
}

int32_t number(const std::vector<std::string>& words, size_t at, std::string_view piece) {
  int value = 0;
  const std::string& text = word(words, at, piece);
  if (!Ext_Generic::TryParseInt(text, value)) throw Sidequest_Definition_Error("\"" + text + "\" is not a number");
  return value;
}

// An enemy of the database by its lower-cased name, then an enemy tag; unknown names never count.
Sidequest_Objective kill_objective(const std::string& name, int32_t amount) {
  // Enemy names win over tags of the same name, and the first matching record is taken. The name
  // arrives already lower-cased from Create, so only the record's side is lowered here.
  for (const auto& enemy : Globals::data_enemies)
    if (enemy && Ext_Generic::ToLowerInvariant(enemy->name) == name) return {Type::KillEnemy, enemy->id, amount};
  const auto& tags = Globals::enemy_tags;
  auto tag = std::find(tags.begin(), tags.end(), name);
  // A tag has no id of its own; its position in the list serves as one, so the objective depends
  // on the order of enemy_tags.
  if (tag != tags.end()) return {Type::KillTagged, static_cast<int32_t>(tag - tags.begin()), amount};
  // No record or tag has the id -1, so progress stays at 0 and the text shows kUnknownName.
  return {Type::KillEnemy, -1, amount};
}

// {kind, id, icon} of a thing a definition names: by its key in the item texts ("item_2",
// "weapon_1", "armor_3"), by its name in the current language, or by its untranslated name, so a
// definition reads the same in every language.
std::optional<std::array<int32_t, 3>> find_item(const std::string& name) {
  static constexpr std::array<std::string_view, 3> kKeyPrefixes = {"item_", "weapon_", "armor_"};
  for (size_t kind = 0; kind < kKeyPrefixes.size(); ++kind) {
    const std::string_view prefix = kKeyPrefixes[kind];
    int id = 0;
    // Ids count from 1 and the tables from 0: "weapon_1" gives kind 1, id 1 and table index 0. A
    // key that does not parse, or whose id has no record, is not an error; it goes on to the name
    // search below.
    if (name.rfind(prefix, 0) != 0 || !Ext_Generic::TryParseInt(name.substr(prefix.size()), id) || id < 1) continue;
    const RPG::BaseItem* record = nullptr;
    const size_t at = static_cast<size_t>(id - 1);
    if (kind == 0 && at < Globals::data_items.size()) record = Globals::data_items[at].get();
    if (kind == 1 && at < Globals::data_weapons.size()) record = Globals::data_weapons[at].get();
    if (kind == 2 && at < Globals::data_armors.size()) record = Globals::data_armors[at].get();
    if (record) return std::array<int32_t, 3>{static_cast<int32_t>(kind), record->id, record->icon_index};
  }
  // The current language is searched first, so a translated name takes precedence over an equal
  // untranslated one.
  for (const auto* names : {&Globals::item_names, &Globals::item_base_names}) {
    auto entry = names->find(name);
    if (entry != names->end()) return entry->second;
  }
  return std::nullopt;
}

Sidequest_Objective own_objective(const std::string& name, int32_t amount) {
  const auto entry = find_item(name);
  // An unknown thing becomes the same never-counting objective that kill_objective makes for an
  // unknown enemy.
  if (!entry) return {Type::KillEnemy, -1, amount};
  static constexpr std::array<Type, 3> kByKind = {Type::OwnItem, Type::OwnWeapon, Type::OwnArmor};
  const int32_t kind = (*entry)[0];
  const Type type = kind >= 0 && kind < 3 ? kByKind[static_cast<size_t>(kind)] : Type::KillEnemy;
  return {type, (*entry)[1], amount};
}

std::vector<Sidequest_Objective> objectives_of(const std::string& part) {
  std::vector<Sidequest_Objective> objectives;
  std::string kind;
  // The kind is carried from piece to piece. In "kill 5 bat, 2 goblin" the second piece has the
  // words "2" and "goblin"; "kill" is put in front, so the number is at place 1 and the name at
  // place 2 in both.
  for (const std::string& piece : split_any(part, {kObjectiveSeparators[0], kObjectiveSeparators[1]})) {
    std::vector<std::string> words = words_of(piece);
    // A first piece without a kind word gets the empty kind and ends in the throw below. A piece
    // of blanks after a valid one holds just the inherited kind and throws for its missing word.
    if (words.empty() || (words[0] != kKillWord && words[0] != kOwnWord && words[0] != kVisitWord))
      words.insert(words.begin(), kind);
    kind = words[0];
    if (kind == kKillWord) {
      objectives.push_back(kill_objective(word(words, 2, piece), number(words, 1, piece)));
    } else if (kind == kOwnWord) {
      objectives.push_back(own_objective(word(words, 2, piece), number(words, 1, piece)));
    } else if (kind == kVisitWord) {
      objectives.emplace_back(Type::VisitMap, number(words, 1, piece), 1);
    } else {
      throw Sidequest_Definition_Error(kind + kUnknownKindSuffix);
    }
  }
  return objectives;
}

Sidequest_Reward reward_of(const std::string& name, int32_t amount) {
  // Gold words are tested before the item search, so an item called "coins" cannot be reached by
  // that name.
  if (std::find(std::begin(kGoldWords), std::end(kGoldWords), name) != std::end(kGoldWords))
    return {RewardType::Gold, 0, Sidequest_Reward::kGoldIcon, amount};
  const auto entry = find_item(name);
  if (!entry) return {RewardType::Gold, 0, 0, amount};
  static constexpr std::array<RewardType, 3> kByKind = {RewardType::Item, RewardType::Weapon, RewardType::Armor};
  const int32_t kind = (*entry)[0];
  const RewardType type = kind >= 0 && kind < 3 ? kByKind[static_cast<size_t>(kind)] : RewardType::Gold;
  return {type, (*entry)[1], (*entry)[2], amount};
}

std::vector<Sidequest_Reward> rewards_of(const std::string& part) {
  std::vector<Sidequest_Reward> rewards;
  // The second objective separator is not used here, so a ";" does not split rewards.
  for (const std::string& piece : split_any(part, {kObjectiveSeparators[0], kRewardSeparator})) {
    const std::vector<std::string> words = words_of(piece);
    // Rewards have no kind word, so everything sits one place earlier than in objectives: "100
    // gold" has its number at 0 and its name at 1.
    rewards.push_back(reward_of(word(words, 1, piece), number(words, 0, piece)));
  }
  return rewards;
}

}  // namespace

std::vector<std::shared_ptr<Game_Sidequest>> Create(const std::string& name, const std::vector<std::string>& lines) {
  std::vector<std::shared_ptr<Game_Sidequest>> levels;
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> parts = split_any(lines[k], {kLevelSeparators[0], kLevelSeparators[1]});
    // A line that does not split into exactly two non-empty parts is skipped without an error, and
    // the later levels move up one place.
    if (parts.size() != 2) continue;
    // Both parts are lower-cased before parsing so that kind words and names match in any case;
    // the quest name and description keep theirs.
    levels.push_back(std::make_shared<Game_Sidequest>(name, lines[0],
                                                      objectives_of(Ext_Generic::ToLowerInvariant(parts[0])),
                                                      rewards_of(Ext_Generic::ToLowerInvariant(parts[1]))));
  }
  return levels;
}

void create_sidequests(const Common::LocalDictionary& definitions) {
  auto& quests = Globals::game_sidequests;
  for (const auto& [name, lines] : definitions) {
    for (auto& level : Create(name, lines)) {
      // The search runs before the push, so a quest's first level finds nothing and is not chained
      // to itself. With two levels and an empty list, the first gets index 0 and the second is
      // chained to it and gets index 1. Existing entries are kept, so a second run would append to
      // them.
      auto first = std::find_if(quests.begin(), quests.end(), [&](const auto& quest) { return quest->name == name; });
      if (first != quests.end()) (*first)->Chain(*level);
      level->index = static_cast<int32_t>(quests.size());
      quests.push_back(std::move(level));
    }
  }
}

}  // namespace Sidequest_Factory
