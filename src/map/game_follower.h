#pragma once
// A party member walking behind the player. The party owns the followers, feeds them the player's
// recent steps from its move list and saves them with its record.
#include <cstdint>

#include "map/game_character.h"

class Game_Follower : public Game_Character {
 public:
  // Shows no actor and walks through everything.
  Game_Follower();
  // Shows `actor_id` at once.
  explicit Game_Follower(int32_t actor_id);

  // Takes the shown actor's sheet graphic (none for actor -1) and resets the drawing settings.
  void setup();
  int32_t get_actor() const { return actor; }
  void set_actor(int32_t actor_id);

  // A follower sinks into bushes on the map whatever its priority.
  void update_bush_depth() override;
  // Drawn at the player's level.
  int32_t get_screen_z() const override;
  int32_t get_screen_y() const override;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // Id of the actor shown, -1 for none.
  int32_t actor = -1;
};
