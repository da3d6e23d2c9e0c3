#pragma once
// The turn-order bar across the top of the battle screen: a small portrait of every battler placed
// along a time axis at its coming turn (the troop's standing above the axis, everybody else's
// hanging below it), the acting battler's own sprite at the head of the strip, and an info box that
// shows the battle log's lines one at a time. The stage owns it, updates it every frame with the
// battle clock and draws it over the stage.
//
// Portraits are drawn once into a shared 256 x 256 atlas (the bar's skin at the top, then 30 x 35
// cells eight to a row from y = 128) and copied from it afterwards.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_timeline.h"
#include "battle/game_battle_event.h"
#include "platform/math_types.h"

class Game_Battler;
namespace platform {
class RenderTarget2D;
class Texture2D;
}  // namespace platform

class Sprite_ActionQueue {
 public:
  // The turn entries the bar shows: the battle scene's preview list, sorted by time.
  using PreviewList = BattleTimeline;

  // The bar's skin, a system picture.
  static constexpr const char* kSkinName = "turn_bar";
  // Pieces of the skin: the strip's left end, tile and right end, then the info box's left end,
  // tile and right end.
  static constexpr std::array<platform::Rectangle, 6> kPieces{
      {{83, 37, 40, 41}, {1, 1, 36, 30}, {1, 37, 80, 46}, {1, 84, 42, 31}, {44, 84, 16, 31}, {61, 84, 42, 31}}};
  // Portrait frames: plain, a targeted battler's and the acting battler's.
  static constexpr std::array<platform::Rectangle, 3> kFrames{{{38, 1, 30, 35}, {68, 0, 30, 35}, {97, 0, 30, 35}}};
  // The border drawn across a shortened portrait (the top rows of a cell, the same size).
  static constexpr platform::Rectangle kMarker{0, 0, 30, 4};

  // The atlas.
  static constexpr int32_t kAtlasSize = 256;
  static constexpr int32_t kCellWidth = 30;
  static constexpr int32_t kCellHeight = 35;
  static constexpr int32_t kCellsPerRow = kAtlasSize / kCellWidth;
  static constexpr int32_t kFirstCellRow = 128;
  // Rows of a portrait hanging over the open info box: at least this many stay.
  static constexpr int32_t kShortestPortrait = 14;

  // Layout on the 544-pixel-wide battle screen.
  static constexpr int32_t kWidth = 544;
  static constexpr float kStripPixels = 410.0f;
  static constexpr int32_t kHeadX = 470;
  static constexpr int32_t kPastHeadX = 520;
  static constexpr int32_t kAxisY = 33;
  // The info box opens under the portraits hanging below the axis, so it hides none of them.
  static constexpr int32_t kBoxY = 76;
  static constexpr int32_t kClosedBoxWidth = 128;
  static constexpr int32_t kBoxStep = 10;

  Sprite_ActionQueue();

  // The lists the bar reads from now on; both must outlive the bar or the next set.
  void set(const PreviewList& preview, const std::vector<Game_Battler*>& battlers);

  // Makes a new portrait atlas; every portrait is drawn into it again at the next update.
  void creaTarget();
  // Draws into the atlas every battler above last_added (the first time also clearing the atlas and
  // copying the skin into it). Nothing without a device or while the sprite batch is drawing.
  void AddBattlersToTarget(const std::vector<Game_Battler*>& battlers);
  // One portrait cell: the plain frame and the battler's face, mirrored for the party's side.
  void AddBattlerToTarget(const Game_Battler& battler);
  // Battle indices changed: every portrait is drawn again at the next update.
  void on_battler_removed() { last_added = -1; }

  // Once a frame, with the battle clock.
  void Update(float now_time);
  void update_info_window();
  // Inside the stage's sprite batch; leaves the batch open (front to back).
  void Draw();

  // The corner of battler `index`'s atlas cell, and the whole cell.
  static platform::Point findPointInRt(int32_t index);
  static platform::Rectangle findPosInRt(int32_t index);
  // The shared atlas; null before the first bar or after ReleaseAtlas.
  static platform::RenderTarget2D* atlas() { return atlas_.get(); }
  // Drops the atlas (with its device, and in tests).
  static void ReleaseAtlas() { atlas_.reset(); }

  // --- State ---
  float now = 0;
  float view_start = 0;
  float span_target = 5.0f;
  float span = 5.0f;
  float scale = 32.0f;
  int32_t last_added = -2;
  float pulse = 0;
  bool visible = true;
  // Set by the battle scene while a player's actor chooses a command (cleared once the action is
  // done); the info box clears it when it closes, which it does as soon as no line is left.
  bool command_selection = false;
  float info_open = 0;
  bool info_idle = true;
  float info_text_scale = 0;
  int32_t info_hold = 0;
  int32_t info_hold_frames = 48;
  float info_scale_step = 1.0f / 6.0f;
  float open_time = 0.3f;
  float close_time = 0.3f;

  const std::optional<std::string>& get_info_line() const { return info_line_; }
  bool get_opening() const { return opening_; }
  bool get_closing() const { return closing_; }
  platform::Point get_screen_offset() const { return offset_; }
  // Pixels from the left covered by the open info box: (first, last), both excluded.
  platform::Point get_covered() const { return covered_; }
  int32_t get_box_width() const { return box_width_; }
  int32_t get_box_target_width() const { return box_target_width_; }
  // Rows shown of each hanging portrait being shortened, by battle index.
  const std::map<int32_t, int32_t>& get_lifts() const { return lifts_; }

 private:
  void draw_turn_back();
  void draw_turn_path(int32_t base_x, float t, Game_Battler& battler, BattleEvent_Type type, int32_t count);
  // `step` moves the battler's lift by a row toward where it should be (once a draw).
  void DrawFromRenderTarget(const Game_Battler& battler, float x, float y, float depth, platform::Color colour,
                            bool covered, bool step);
  void DrawFrame(int32_t frame, bool turned, float x, float y, float depth, platform::Color colour);
  void DrawPiece(const platform::Texture2D& skin, int32_t piece, platform::Vector2 at, int32_t columns, int32_t sink,
                 float depth);
  float frame_rate() const;

  static std::shared_ptr<platform::RenderTarget2D> atlas_;

  const PreviewList* preview_ = nullptr;
  const std::vector<Game_Battler*>* battlers_ = nullptr;
  platform::Point offset_;
  std::optional<std::string> info_line_;
  bool opening_ = false;
  bool closing_ = false;
  std::map<int32_t, int32_t> lifts_;
  // Battle indices whose lift moved in the current draw.
  std::vector<int32_t> lifted_;
  platform::Point covered_{0, 0};
  int32_t box_width_ = 0;
  int32_t box_target_width_ = 0;
};
