#pragma once
// The battlefield battles are fought in front of: a screen of grass under a scrolling sky, with
// trees, a banner that glows on its own and a lantern lit only for online battles.
#include <cstdint>
#include <string>

namespace samplegame {

inline constexpr int32_t kBattlefieldMap = 7;  // 17 x 13
// The battle map of terrain that has none of its own.
inline constexpr int32_t kFallbackBattleMap = 132;
// Arena battle backgrounds: the arena's own ground, and the mine floor the mine key unlocks.
inline constexpr int32_t kArenaBattleMap = 292;
inline constexpr int32_t kMineBattleMap = 288;
inline constexpr int32_t kBattlefieldBanner = 1;
inline constexpr int32_t kBattlefieldLantern = 2;

void WriteBattlefieldMap(const std::string& content_root);

}  // namespace samplegame
