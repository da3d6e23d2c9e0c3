// The record escapes of the message text and the item notices: both read the database, the item
// dictionaries and the classes, and turn what they find into the window's control codes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <stdexcept>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/base_item.h"
#include "map/game_message.h"
#include "map/message_text.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"

namespace {

using MessageText::Digits;
using MessageText::ReplaceEach;
using MessageText::ToId;

// Item codes as players write them to each other: weapons, items and the rest (armours).
constexpr const char* kWeaponCode = "W-";
constexpr const char* kItemCode = "I-";
constexpr const char* kArmourCode = "A-";
// The kind words of the record escape, in kind order (1 item, 2 weapon, 3 armour, 4 skill).
constexpr std::array<const char*, 4> kKindWords = {"item", "weapon", "armor", "skill"};
// Rarity colours of equipment, by rarity 0 to 3; any other rarity is plain.
constexpr std::array<int32_t, 4> kRarityColours = {4, 6, 2, 3};
constexpr int32_t kPackedModulo = 400;

const std::regex kItemCodePattern(R"(\\k\[(\d+),(\d+)\])");
const std::regex kItemNamePattern(R"(\\it\[(\d+),(\d+)\])");
const std::regex kItemIconNamePattern(R"(\\IT\[(\d+),(\d+)\])");
const std::regex kRecordPattern(R"(\[(item|weapon|armor|skill) (\d+)( (\d+))?\])");

std::string IconCode(int32_t icon) { return std::string(1, Game_Message::kIconCode) + Digits(icon, 4); }

std::string ColourCode(int32_t colour) { return std::string(1, Game_Message::kColourCode) + Digits(colour, 2); }

// The record of a kind and id, or null when there is none.
const RPG::BaseItem* Record(int32_t kind, int32_t id) {
  if (kind < 1 || kind > 4) return nullptr;
  try {
    return Globals::data_baseitem(kind, id);
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

std::string MissingRecord(int32_t kind, int32_t id) { return std::to_string(kind) + ":" + std::to_string(id); }

const std::vector<std::string>* Lines(const std::shared_ptr<const Common::LocalDictionary>& table,
                                      const std::string& key) {
  if (!table) return nullptr;
  const auto found = table->find(key);
  return found == table->end() || found->second.empty() ? nullptr : &found->second;
}

// The class an equipment piece belongs to, in brackets; nothing for a class the table lacks.
std::string ClassNote(int32_t class_id) {
  if (!Globals::game_classes) return "";
  try {
    Game_Class* owner = Globals::game_classes->get_Item(class_id);
    return owner ? " (" + owner->get_cName() + ")" : "";
  } catch (const std::out_of_range&) {
    return "";
  }
}

}  // namespace

std::string Game_Message::ReplaceItemCodes(const std::string& source, size_t line_index) {
  std::string text = ReplaceEach(source, kItemCodePattern, [](const std::smatch& m) {
    const int32_t kind = ToId(m.str(1));
    return std::string(kind == 2 ? kWeaponCode : kind == 1 ? kItemCode : kArmourCode) + m.str(2);
  });
  text = ReplaceEach(text, kItemNamePattern, [](const std::smatch& m) {
    const int32_t kind = ToId(m.str(1)), id = ToId(m.str(2));
    const RPG::BaseItem* record = Record(kind, id);
    return record ? record->name : MissingRecord(kind, id);
  });
  text = ReplaceEach(text, kItemIconNamePattern, [](const std::smatch& m) {
    const int32_t kind = ToId(m.str(1)), id = ToId(m.str(2));
    const RPG::BaseItem* record = Record(kind, id);
    return record ? IconCode(record->icon_index) + record->name : MissingRecord(kind, id);
  });
  return ReplaceEach(text, kRecordPattern, [line_index](const std::smatch& m) {
    // The first line may open with a bracketed kind word as its own text.
    if (line_index == 0 && m.position(0) == 0) return m.str(0);
    const auto word = std::find(kKindWords.begin(), kKindWords.end(), m.str(1));
    const auto kind = int32_t(word - kKindWords.begin()) + 1;
    const int32_t id = ToId(m.str(2));
    const RPG::BaseItem* record = Record(kind, id);
    if (!record) return MissingRecord(kind, id);
    return m[4].matched && ToId(m.str(4)) != 0 ? record->description : record->name;
  });
}

void Game_Message::ReplaceItemFound(std::vector<std::string>& lines, size_t i) {
  const std::string& line = lines[i];
  if (std::none_of(std::begin(kItemNoticePrefixes), std::end(kItemNoticePrefixes),
                   [&line](const char* prefix) { return line.starts_with(prefix); }))
    return;
  const std::string key = line.substr(0, line.find(' '));
  const std::vector<std::string>* texts = Lines(Globals::item_dictionary, key);
  const std::vector<std::string>* reference = Lines(Globals::item_dictionary_base, key);
  const std::string item_key = Ext_Generic::ToLowerInvariant(reference ? reference->front() : key);
  const auto entry = Globals::item_base_names.find(item_key);
  if (entry == Globals::item_base_names.end()) return;
  const std::string item_text = texts ? texts->front() : key;
  const auto [kind_flag, packed, icon] = entry->second;
  position = 4;
  std::string shown = item_text;
  if (kind_flag > 0) {
    const int32_t p = packed % kPackedModulo;
    const int32_t rarity = p / 100;
    const int32_t colour = rarity >= 0 && rarity < int32_t(kRarityColours.size()) ? kRarityColours[size_t(rarity)] : 0;
    shown = ColourCode(colour) + item_text + ColourCode(0) + ClassNote(p / 10 + 1);
  }
  lines[i] = IconCode(icon) + shown + Vocab::item_found_2;
  lines.insert(lines.begin() + std::ptrdiff_t(i), Vocab::item_found_1);
}
