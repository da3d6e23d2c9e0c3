#include "samplegame/sample_battle_map.h"

#include "data/rpg_map.h"
#include "map/game_battle.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_world_data.h"

namespace samplegame {

namespace {

constexpr int32_t kGrass = 1536;
constexpr int32_t kPath = 1544;
constexpr int32_t kTree = 16;
constexpr int32_t kWidth = 17, kHeight = 13;

RPG::Map Battlefield(int32_t ground = kGrass, bool trees = true) {
  RPG::Map map(kWidth, kHeight);
  map.DigestParameters();
  for (int32_t x = 0; x < kWidth; ++x)
    for (int32_t y = 0; y < kHeight; ++y) map.data.set(x, y, 0, y == 7 ? kPath : ground);
  for (int32_t x = 0; trees && x < kWidth; x += 3) map.data.set(x, 1, 1, kTree);
  map.parallax_name = "sky";
  map.parallax_loop_x = true;
  map.parallax_sx = 1;
  // Scenery that is never live on the map still glows in battle: the battle map moves every event.
  RPG::Event banner = MakeEvent(kBattlefieldBanner, "Banner", 4, 3, "crystal", {});
  banner.needs_update = false;
  banner.pages[0].step_anime = true;
  map.events.add(banner.id, std::move(banner));
  map.events.add(kBattlefieldLantern,
                 MakeEvent(kBattlefieldLantern, Game_Battle::kOnlineEventName, 12, 3, "lantern", {}));
  return map;
}

}  // namespace

void WriteBattlefieldMap(const std::string& content_root) {
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kBattlefieldMap), Battlefield());
  // Battles on ground that names no battle map of its own are fought here too.
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kFallbackBattleMap), Battlefield());
  // The arena's backgrounds: a bare ground of trodden path, and the mine's floor.
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kArenaBattleMap), Battlefield(kPath, false));
  RPG::Map mine = Battlefield(kPath, false);
  mine.parallax_name.clear();
  WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kMineBattleMap), mine);
}

}  // namespace samplegame
