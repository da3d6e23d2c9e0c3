#pragma once
// The sample game's world and item data: the maps of the story (the town, its inn, shop and arena
// hall, the field and the mine) with their tile layers and events, the map list, common events,
// items, skills, weapons, armours and perks.
#include <cstdint>
#include <string>

namespace samplegame {

// Database files under kDataFolder (sample_database.h).
inline constexpr const char* kMapInfosFile = "MapInfos";
inline constexpr const char* kCommonEventsFile = "CommonEvents";
inline constexpr const char* kItemsFile = "Items";
inline constexpr const char* kSkillsFile = "Skills";
inline constexpr const char* kWeaponsFile = "Weapons";
inline constexpr const char* kArmorsFile = "Armors";
inline constexpr const char* kPerksFile = "Perks";

// Map files live in the maps folder, in a sub-folder per hundred ids: map 1 is "maps/0/Map001".
inline constexpr const char* kMapsFolder = "maps";
std::string MapDatabaseName(int32_t map_id);
// The story's maps: the town, the inn, the field, the mine, the shop and the arena hall (the ids
// between are the terrain rules' and the battlefield's).
inline constexpr int32_t kSampleMapCount = 6;
inline constexpr int32_t kSampleMapIds[kSampleMapCount] = {1, 2, 3, 4, 8, 9};

// Writes every file above; throws Common::IOError when a file cannot be written.
void WriteSampleWorldData(const std::string& content_root);

}  // namespace samplegame
