#pragma once
// Whether anything of an earlier frame stays on screen: the game's target is painted magenta, one
// frame is drawn over it, and the magenta pixels left in the presented frame are counted. A scene
// that leaves some shows trails of whatever moved or changed under it.
#include "app/globals.h"
#include "harness/headless.h"
#include "platform/graphics_device.h"
#include "app/graphics_management.h"

inline int EarlierFramePixels(harness::GameRunner& runner) {
  if (Globals::render_target) Globals::graphics->SetRenderTarget(Globals::render_target.get());
  Globals::graphics_device->Clear(platform::Color(255, 0, 255, 255));
  Globals::graphics->SetRenderTarget(nullptr);
  runner.Step(1);
  const platform::Rectangle& at = Globals::present_rect;
  const float scale = float(at.Width) / float(Globals::screen_width);
  int poisoned = 0;
  for (int y = 0; y < Globals::screen_height; y += 2)
    for (int x = 0; x < Globals::screen_width; x += 2) {
      const platform::Color c = runner.PixelAt(at.X + int(float(x) * scale), at.Y + int(float(y) * scale));
      poisoned += c.R > 220 && c.B > 220 && c.G < 40;
    }
  return poisoned;
}
