#pragma once
// Frame counting, the screen fade-out and fade-in with a completion action, the global wait that
// suspends scene steps, a timed block, and the render target currently set on the device.
// One instance, Globals::graphics; advanced once per frame step.
#include <cstdint>
#include <functional>

class MySpriteBatch;
namespace platform {
class GraphicsDevice;
class RenderTarget2D;
}  // namespace platform

class GraphicsManagement {
 public:
  // The party's class graphics: a walking sheet of the characters folder, copied once into a
  // render target that the map's sprites read under the same name. Hero h (0..3) stands at
  // character index h, each of its 32 x 32 cells holding one frame of the costume of the hero's
  // class, shrunk to 20 x 20.
  static constexpr const char* kClassesSheet = "party_classes";
  // The walking picture of a costume (3 steps by 4 directions), by the costume id.
  static constexpr const char* kCostumePattern = "costume_";

  // Without a device, SetRenderTarget only remembers the target.
  explicit GraphicsManagement(platform::GraphicsDevice* device);

  // Run once when a fade ends, then cleared. Set by the callers of fadeout and fadein.
  std::function<void()> on_fade_done;
  platform::RenderTarget2D* current_target = nullptr;
  int32_t frame_count = 0;
  int32_t frame_rate = 60;
  bool fading_in = false;
  bool fading_out = false;
  int32_t fade_counter = 1;
  int32_t fade_length = 1;
  // Decremented every update; may go negative.
  int32_t wait_counter = 0;
  // wait_counter was above 0 after the last update.
  bool waiting = false;
  int32_t block_count = 0;
  int32_t block_length = 1;
  bool blocked = false;

  // The fade level 0..255 that scenes draw.
  int32_t fadeAmount() const;
  // False while waiting, fading or blocked.
  bool can_pause() const;
  void fadeout(int32_t steps);
  void fadein(int32_t steps);
  void wait(int32_t steps);
  void Update();
  // Sets the device's render target only when it changes; null is the back buffer.
  void SetRenderTarget(platform::RenderTarget2D* target);

  // Makes the class-graphics render target from the shipped sheet, once for the life of the
  // process, and hands it to the resource cache. Not while the batch is drawing.
  void MakeClassesGraphics(MySpriteBatch& batch);
  // Draws the costume's frames into the hero's place of the class graphics (nothing before they
  // are made); a missing costume picture leaves the place empty. Not while the batch is drawing.
  void CopyClassGraphics(MySpriteBatch& batch, int32_t costume_id, int32_t hero);
  // Drops the class graphics (with their device, and in tests).
  static void ResetClassesGraphics();

  // An online opponent's heroes: the battlers' sheet of heroes fought as foes (8 rows of 4 cells;
  // hero slot s stands in row s + 4), copied once into a render target that `Cache::Battler`
  // serves under the sheet's name.
  static constexpr const char* kNetBattleSheet = "hero_battler";
  // The battle picture of a costume (one row of cells), by the costume id.
  static constexpr const char* kBattleCostumePattern = "battle_costume_";
  // The party's battlers' sheet, whose row h shows hero h.
  static constexpr const char* kPartyBattlerSheet = "party_classes";
  // Draws the costume into the slot's row of the opponent's sheet: its battle picture, or when
  // there is none the party battler of the hero whose class wears it. Not while the batch draws.
  void CopyNetBattleClassGraphics(MySpriteBatch& batch, int32_t costume_id, int32_t slot);
  static void ResetNetBattleGraphics();

 private:
  void EndFade();

  platform::GraphicsDevice* device_;
};
