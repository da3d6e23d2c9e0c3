#pragma once
// Everything drawn for one map: the tile map, the parallax background, a character sprite per
// event, vehicle, follower and the player, a sprite per event clone and the 20 picture sprites.
// The map scene makes one when it starts or after a transfer, the battle stage one for the
// battle-background map; both update it every frame and draw it into a batch they have opened,
// ordered by layer depth.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace platform {
class Texture2D;
}

class Game_Event;
class Game_Follower;
class Sprite;
class Sprite_Character;
class Sprite_EventClone;
class Sprite_Picture;
class Sprite_Wrapped;
class TileMap2D;

class Spriteset_Map {
 public:
  // Tile sheets are system pictures named prefix + sheet name + suffix; the suffix is the tile-set
  // number of the slot's variable when it is 1 or more, else the default suffix. Without a suffix
  // the E slot shows the fallback sheet.
  static constexpr const char* kSheetPrefix = "tiles_";
  static const std::array<const char*, 9> sheet_names;
  static constexpr const char* kDefaultSuffix = "";
  static constexpr const char* kFallbackSheet = "tiles_e";
  // Minimap pins on the overworld map: events named "map" + a map id, shown once that map was
  // visited, and "flag" + a switch id, shown while the switch is on.
  static constexpr const char* kVisitedMapPin = "map";
  static constexpr const char* kSwitchPin = "flag";
  // Game switch that hides the followers.
  static constexpr int32_t kHideFollowersSwitch = 2;
  static constexpr int32_t kPictureCount = 20;

  Spriteset_Map();
  ~Spriteset_Map();
  Spriteset_Map(const Spriteset_Map&) = delete;
  Spriteset_Map& operator=(const Spriteset_Map&) = delete;

  // The suffix and the name of the sheet of a slot for a tile-set number (0 or less: the default).
  static std::string SheetSuffix(int32_t number);
  static std::string SheetName(int32_t slot, int32_t number);

  void create_viewports();
  void create_tilemap();
  void create_parallax();
  // New lists of character and clone sprites; also called by the map when events were added.
  void create_characters();
  void create_pictures();
  // Brings the follower sprites in line with the party: a member who leaves on the map loses his
  // sprite before his follower is read again, one who joins is drawn at once. update() starts
  // with it.
  void sync_follower_sprites();

  void update();
  void pre_draw();
  // Without an offset, the current set's screen shake.
  void draw(std::optional<int32_t> offset_x = std::nullopt);
  // Tiles, characters, pictures (outside battle) and clones, without particles or lights.
  void DrawNoLight();
  void DrawParallax(bool skip);

  bool get_has_parallax() const { return !parallax_name.empty(); }
  std::shared_ptr<platform::Texture2D> get_bitmap(int32_t slot) const;
  // The first character sprite of the event, or null.
  Sprite_Character* get_sprite_for_event(const Game_Event* e) const;

  // Whether a sprite lies within the screen's margins and is worth drawing.
  static bool inView(const Sprite& sprite);
  static bool inView(const Sprite_EventClone& clone);

  void Dispose();
  void dispose_tilemap();
  void dispose_characters();
  void dispose_pictures();

  std::unique_ptr<TileMap2D> tilemap;
  std::string parallax_name;
  std::vector<std::unique_ptr<Sprite_EventClone>> clone_sprites;
  // Events, then vehicles, followers and the player, last.
  std::vector<std::unique_ptr<Sprite_Character>> character_sprites;
  std::unique_ptr<Sprite_Wrapped> parallax;
  std::vector<std::unique_ptr<Sprite_Picture>> picture_sprites;
  platform::Rectangle viewport;
  // The map's scroll in pixels.
  int32_t ox = 0;
  int32_t oy = 0;

 private:
  void PrepareBitmapTiles();
  void create_minimap_pins();
  // Whether this set draws the party's followers now: not in a battle's set, on the overworld or
  // while the hide switch is on.
  bool shows_followers() const;
  // Whether the sprites drawn are still those of the followers shown. Asked at every update, so it
  // compares in place and makes no list.
  bool followers_in_line() const;
  void update_tilemap();
  void update_parallax();
  void draw_characters(int32_t offset_x);
  void draw_clones(int32_t offset_x);
  void draw_pictures(int32_t offset_x);
  // The tiles and the minimap.
  void draw_tiles();

  // Whether this set draws followers at all (a map outside battle and not the overworld).
  bool followers_here = false;
  // The followers drawn and their sprites (held in character_sprites), in the party's order. The
  // followers are only compared, never read: one that left may be freed already.
  std::vector<const Game_Follower*> drawn_followers;
  std::vector<const Sprite_Character*> follower_sprites;
};
