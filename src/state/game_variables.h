#pragma once
// The global variables: 32-bit integers by id, set by the game content. An id that is not stored
// reads as 0. Several ids have fixed meanings, with named accessors below.
#include <cstdint>

#include "state/game_keyed_store.h"

class Game_Variables : public Game_KeyedStore<int32_t, int32_t> {
 public:
  // The number of tile-map indexes of a map (the last one is the passage table index).
  static constexpr int32_t kTilemapIndexes = 9;

  int32_t get_Item(int32_t id) const { return value_or(id, 0); }
  // Variable `id` of the running game (Globals::game_variables); 0 while there is none.
  static int32_t current(int32_t id);
  // An id above kMaxId stores nothing and throws std::out_of_range.
  void set_Item(int32_t id, int32_t value) {
    store_below_ceiling(id, value);
    if (id == kEpisodeId) episode_number = value;
  }
  // Replaces every entry with those of the record.
  void binary_read(Common::BinaryReader& reader) override;

  // Variable 1: the actor id of the party leader.
  void set_party_leader(int32_t actor_id);
  int32_t get_battleback_id() const { return get_Item(2); }
  int32_t get_expected_level_for_battles() const { return get_Item(3); }
  void set_expected_level_for_battles(int32_t value) { set_Item(3, value); }
  int32_t get_total_secrets() const { return get_Item(7); }
  int32_t get_episode_number() const { return episode_number; }
  // The game version the state was saved with.
  int32_t get_game_version() const { return get_Item(18); }
  void set_game_version(int32_t value) { set_Item(18, value); }
  void set_difficulty(int32_t value) { set_Item(19, value); }
  // Tile-map index n (0 to 8): in battle the battle one (81 + n) when it is set, else 41 + n.
  int32_t get_tilemap_index(int32_t n) const;
  int32_t get_passages_index() const { return get_Item(49); }
  void set_passages_index(int32_t value) { set_Item(49, value); }
  // Actor id of an extra follower; 0 for none.
  int32_t get_extra_follower() const { return get_Item(54); }
  void set_extra_follower(int32_t value) { set_Item(54, value); }
  int32_t get_save_x() const { return get_Item(56); }
  void set_save_x(int32_t value) { set_Item(56, value); }
  int32_t get_save_y() const { return get_Item(57); }
  void set_save_y(int32_t value) { set_Item(57, value); }
  int32_t get_save_map_id() const { return get_Item(58); }
  void set_save_map_id(int32_t value) { set_Item(58, value); }
  int32_t get_save_dir() const { return get_Item(59); }
  void set_save_dir(int32_t value) { set_Item(59, value); }
  void set_party_leader_class(int32_t class_id) { set_Item(60, class_id); }

  // The save point: the map and the player's place and direction (56-59), the passage table index
  // (1020), the tile-map indexes (1000-1008) and the battle ones (1010-1018), the map screen's tone
  // (1030-1033) and the vehicles' map ids and places (1034-1042). Needs Globals::game_map and
  // Globals::game_player.
  void store_save_point();
  // Puts back the indexes, the tone and the vehicles that have a map id; the place is the caller's.
  // A save point never stored restores zeros.
  void restore_save_point();
  // Saves up to version 2486 kept the tile-map copies at 1041-1049 and 1051-1059.
  void fix_save_point_data_pre_2486();

  // An online battle replaces the tile-map indexes: they are kept at 1101-1109 (battle) and
  // 1111-1119 (map), the passage table index at 1120.
  void set_friend_battle();
  // Puts them back when the online battle ends (the tile-map indexes only when they were kept).
  void set_normal_battle();

 private:
  static constexpr int32_t kEpisodeId = 10;

  // For each tile-map index k in turn: to_a + k = from_a + k, then to_b + k = from_b + k.
  void copy_tilemaps(int32_t from_a, int32_t to_a, int32_t from_b, int32_t to_b);

  // Variable 10, kept beside the store: every statistic counted in a battle asks for it. Only
  // set_Item and binary_read write the store (compacting drops zeros, which read as 0 anyway).
  int32_t episode_number = 0;
};
