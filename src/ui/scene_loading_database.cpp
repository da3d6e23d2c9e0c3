// The database worker of the loading scene: every database array in its fixed order, then the
// look-ups built from them.
#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "app/game_constants.h"
#include "app/globals.h"
#include "app/paths.h"
#include "app/vocab.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/actor.h"
#include "data/animation.h"
#include "data/animation_event.h"
#include "data/animations.h"
#include "data/area.h"
#include "data/battle_clip.h"
#include "data/battle_graphics.h"
#include "data/cache.h"
#include "data/class.h"
#include "data/common_event.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/map_info.h"
#include "data/my_content_manager.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/perk.h"
#include "data/rpg_map.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/troop.h"
#include "data/usable_item.h"
#include "map/game_message.h"
#include "menus/text_cache.h"
#include "ui/scene_loading.h"
#include "util/ext_generic.h"
#include "online/network_scheduler.h"
#include "online/offline_scheduler.h"
#include "util/local_dictionary.h"

namespace {

// Reads one array of records by file name. The flag only picks the folder: the current
// vocabulary's data folder for translated arrays, the common folder for the rest. The records are
// owned pointers, and the code below allows for null ones.
template <class T>
std::vector<std::unique_ptr<T>> Content_Load_Data(const char* name, bool localised) {
  const std::string folder = localised ? Vocab::data_folder : Scene_Loading::kCommonFolder;
  return Globals::content->Load_BinaryA<T>(folder, name);
}

// The result is shared and const: replacing the global pointer leaves the old dictionary alive for
// whoever still holds it, and no holder can change it.
std::shared_ptr<const Common::LocalDictionary> Dictionary(const std::string& name) {
  return std::make_shared<const Common::LocalDictionary>(RPG::Cache::LoadDictionary(name));
}

// Files an item's lower-cased name and base name under {kind, id, icon}, so a lookup must lower
// its key the same way. try_emplace leaves an existing entry alone: when two items share a name,
// the first one added keeps it.
void add_to_itemNames(const RPG::BaseItem* item, int32_t kind) {
  if (!item || item->name.empty()) return;
  const std::array<int32_t, 3> value = {kind, item->id, item->icon_index};
  Globals::item_names.try_emplace(Ext_Generic::ToLowerInvariant(item->name), value);
  Globals::item_base_names.try_emplace(Ext_Generic::ToLowerInvariant(item->base_name), value);
}

}  // namespace

// The order here is a dependency chain: each derived step runs only after the arrays it reads are
// filled. An exception from any step leaves the function at once, with the later globals not yet
// set.
void Scene_Loading::load_database_thread() {
  using namespace Globals;
  encounter_map = RPG::Cache::Map(kEncounterMapId);
  data_actors = Content_Load_Data<RPG::Actor>(kActorsFile, true);
  data_armors = Content_Load_Data<RPG::Armor>(kArmorsFile, true);
  data_classes = Content_Load_Data<RPG::Class>(kClassesFile, true);
  data_enemies = Content_Load_Data<RPG::Enemy>(kEnemiesFile, true);
  data_items = Content_Load_Data<RPG::Item>(kItemsFile, true);
  data_skills = Content_Load_Data<RPG::Skill>(kSkillsFile, true);
  data_perks = Content_Load_Data<RPG::Perk>(kPerksFile, true);
  data_particles = Content_Load_Data<RPG::Particle_Data>(kParticlesFile, false);
  data_particle_generators = Content_Load_Data<RPG::Particle_Generator_Data>(kParticleGeneratorsFile, false);
  {
    // Both arrays live only until the end of this block. They are const, so init can read the
    // records but not take them over, and no pointer into them may be kept past the block.
    const auto clips = Content_Load_Data<RPG::BattleClip>(kBattleClipsFile, false);
    const auto events = Content_Load_Data<RPG::AnimationEvent>(kAnimationEventsFile, false);
    RPG::Animations::init(events, clips);
  }
  data_weapons = Content_Load_Data<RPG::Weapon>(kWeaponsFile, true);
  // Reads armors, weapons and items together, so it can't move above the weapons, the last of the
  // three to load.
  XNAPostProcessItems();
  data_troops = Content_Load_Data<RPG::Troop>(kTroopsFile, false);
  data_animations = Content_Load_Data<RPG::Animation>(kAnimationsFile, false);
  data_common_events = Content_Load_Data<RPG::CommonEvent>(kCommonEventsFile, false);
  data_areas = Content_Load_Data<RPG::Area>(kAreasFile, false);
  // Sorts by id. A null entry counts as the lowest possible id and so goes to the front, and the
  // stable sort keeps areas with equal ids in file order.
  std::stable_sort(data_areas.begin(), data_areas.end(), [](const auto& a, const auto& b) {
    return (a ? a->id : INT32_MIN) < (b ? b->id : INT32_MIN);
  });
  XNAParseAreasNames();
  for (auto& troop : data_troops)
    if (troop) troop->DigestParameters();
  for (auto& event : data_common_events)
    if (event) event->DigestParameters();
  data_states = Content_Load_Data<RPG::State>(kStatesFile, true);
  // Needs only the enemies, loaded well above.
  CollectEnemyTags();
  ReadHelpPages();
  // Two item dictionaries are kept side by side: one from the path that Paths picks at run time,
  // one from the fixed item_en path.
  item_dictionary = Dictionary(Paths::get_item());
  item_dictionary_base = Dictionary(Paths::item_en);
  data_dictionary = Dictionary(Paths::get_data());
  // The messages of the map events are keys of the data texts.
  Game_Message::set_event_texts(*data_dictionary, RPG::Cache::LoadDictionary(Paths::data_en));
  quest_dictionary = Dictionary(Paths::get_quests());
  // Counts the quest entries whose key has fewer than two underscores. Keys shaped like "5" or
  // "5_1" count, while "5_1_2" has two and is left out.
  main_quest_count = int32_t(std::count_if(quest_dictionary->begin(), quest_dictionary->end(), [](const auto& entry) {
    return std::count(entry.first.begin(), entry.first.end(), '_') < 2;
  }));
  data_secrets = Content_Load_Data<RPG::Secret>(kSecretsFile, false);
  data_mapinfos = Content_Load_Data<RPG::MapInfo>(kMapInfosFile, false);
  {
    // One dictionary feeds the constants and both schedulers, then is dropped at the end of the
    // block.
    const Common::LocalDictionary constants = RPG::Cache::LoadDictionary(GameConstants::kDictionaryName);
    GameConstants::Read(constants);
    // The schedulers are made when a game starts, after this: their tasks get the tuned periods.
    NetworkScheduler::ReadTuning(constants);
    OfflineScheduler::ReadTuning(constants);
  }
  ReadBattleGraphics();
  // Wrapped descriptions of the old texts must not outlive them.
  TextCache::Clear();
}

// Rebuilds both name look-ups with kind 2 for armors, 1 for weapons and 0 for items. Since the
// first entry wins, the order of the loops is a priority: a name shared by an armor and an item
// resolves to the armor.
void Scene_Loading::XNAPostProcessItems() {
  // Without the clearing, entries of an earlier load would win over the new ones, because adding
  // never overwrites.
  Globals::item_names.clear();
  Globals::item_base_names.clear();
  for (const auto& armor : Globals::data_armors) add_to_itemNames(armor.get(), 2);
  for (const auto& weapon : Globals::data_weapons) add_to_itemNames(weapon.get(), 1);
  for (const auto& item : Globals::data_items) add_to_itemNames(item.get(), 0);
}

// Sets each area's group from the number before the first underscore of its name: "12_forest"
// gives 12. With no underscore the whole name must be the number.
void Scene_Loading::XNAParseAreasNames() {
  for (auto& area : Globals::data_areas) {
    if (!area) continue;
    const std::string first = area->name.substr(0, area->name.find('_'));
    int32_t number = 0;
    const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), number);
    // from_chars stops at the first character that is not a digit, so "12a" parses as 12 with the
    // end short of the text; the last test rejects it. A number too large for int32_t sets the
    // error code.
    if (first.empty() || error != std::errc() || end != first.data() + first.size())
      throw std::runtime_error("area " + std::to_string(area->id) + " has no number in its name \"" + area->name +
                               "\"");
    area->group = number;
  }
}

void Scene_Loading::ReadHelpPages() { ReadHelpPages(RPG::Cache::LoadDictionary(Paths::get_HelpPages())); }

// Builds two parallel lists: the same index gives a page's title and its text. They are built
// locally and moved in at the end, so a page without columns throws before the current help is
// touched.
void Scene_Loading::ReadHelpPages(const Common::LocalDictionary& help) {
  std::vector<std::string> titles, pages;
  for (const auto& [key, columns] : help) {
    if (columns.empty()) throw std::runtime_error("help page " + key + " has no text");
    titles.push_back(columns.front());
    std::string page;
    // The page holds every column, the title included, with the separator only between columns:
    // three columns get two separators.
    for (size_t i = 0; i < columns.size(); ++i) page += (i ? kHelpSeparator : "") + columns[i];
    pages.push_back(std::move(page));
  }
  Globals::help_titles = std::move(titles);
  Globals::help_pages = std::move(pages);
}

// Gathers the distinct tags of all enemies in order of first appearance. Tags already in the
// global list are not added again, so running this twice makes no duplicates.
void Scene_Loading::CollectEnemyTags() {
  for (const auto& enemy : Globals::data_enemies) {
    if (!enemy) continue;
    for (const std::string& tag : enemy->tags)
      if (std::find(Globals::enemy_tags.begin(), Globals::enemy_tags.end(), tag) == Globals::enemy_tags.end())
        Globals::enemy_tags.push_back(tag);
  }
}

// Moves each record into the map under the key the battle sprite class derives from its name.
// Assignment replaces an existing entry, so here the last record with a given key wins, unlike the
// item names.
void Scene_Loading::ReadBattleGraphics() {
  auto records = Content_Load_Data<RPG::BattleGraphics>(kBattleGraphicsFile, false);
  for (auto& record : records) {
    if (!record) continue;
    // The key must be worked out before the move below, which leaves record null.
    const std::string key = Sprite_BattleCharacter::graphics_key(record->name);
    Globals::battle_graphics[key] = std::move(record);
  }
}
