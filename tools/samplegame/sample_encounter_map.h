#pragma once
// The map random encounters are fought on (id 18): the Greenway field's ground, so battles in the
// sample game stand on grass.
#include <cstdint>
#include <string>

namespace samplegame {

inline constexpr int32_t kEncounterMapId = 18;
inline constexpr int32_t kEncounterGroundMapId = 3;

// Run after the world data; throws std::filesystem::filesystem_error when the copy fails.
void WriteEncounterMap(const std::string& content_root);

}  // namespace samplegame
