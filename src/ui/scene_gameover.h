#pragma once
// The game-over screen: a turning emblem, a bobbing figure and a caption that fades in, over a
// fade from black. Each press of ACCEPT turns the emblem faster and flashes the screen white; the
// third brings the game back to the last save point and starts a new map scene with the common
// event of the return. Without a save point the return is refused. Game thread only.
#include <cstdint>
#include <memory>

#include "platform/math_types.h"
#include "render/sprite.h"
#include "ui/scene_base.h"

namespace platform {
class Texture2D;
}

class Scene_Gameover : public Scene_Base {
 public:
  // The two system pictures: the emblem, and the sheet with the figure and the caption.
  static constexpr const char* kEmblemPicture = "gameover_emblem";
  static constexpr const char* kFigurePicture = "gameover_figure";
  static constexpr const char* kOverlayName = "gameover_overlay";
  // Where the figure and the caption lie on their sheet.
  static constexpr platform::Rectangle kFigureCell{1, 0, 25, 48};
  static constexpr platform::Rectangle kCaptionCell{0, 48, 145, 12};
  static constexpr int32_t kFadeInSteps = 60;
  static constexpr float kStartProgress = 12;
  static constexpr float kProgressPerPress = 30;
  static constexpr float kContinueProgress = 102;
  // The save point: x, y, map id (0: none stored) and direction.
  static constexpr int32_t kSavePointXVariable = 56;
  static constexpr int32_t kSavePointYVariable = 57;
  static constexpr int32_t kSavePointMapVariable = 58;
  static constexpr int32_t kSavePointDirectionVariable = 59;
  // The common event that runs on the return to the save point.
  static constexpr int32_t kReturnCommonEvent = 145;
  // The state every member loses on the return.
  static constexpr int32_t kReturnRemovedState = 64;
  // The map whose cold calls for the winter clothes: actors in one walking sheet change to the other.
  static constexpr int32_t kWinterMapId = 17;
  static constexpr const char* kPlainGraphic = "hero";
  static constexpr const char* kWinterGraphic = "hero_winter";
  static constexpr const char* kNoSavePointFormat = "No save point to return to (map {0}).";

  Scene_Gameover();
  ~Scene_Gameover() override;

  void start() override;
  void post_start() override {}
  void Update() override;
  void post_draw() override;
  void returnScene() override { command_continue(); }
  void terminate() override;
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  void create_gameover_graphic();
  void dispose_gameover_graphic();
  // Brings back the last save point and enters its map; throws std::runtime_error, with nothing
  // changed, when no save point is stored.
  void command_continue();
  void confirm_player_location() const;

  Sprite rotating_sprite;
  Sprite bobbing_sprite;
  Sprite fading_sprite;
  std::shared_ptr<platform::Texture2D> overlay_texture;
  platform::Vector2 base_position{272, 208};
  float progress = kStartProgress;

 private:
  void draw_pictures();
  void draw_overlay();
  void draw_prompt();
};
