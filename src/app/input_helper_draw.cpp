// The on-screen controls of InputHelper: the sticks (or the layout-0 buttons), the long-hold ring,
// the corner buttons and the help picture, drawn over the presented game picture in back-buffer
// pixels inside the batch the game object has begun.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/game_options.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "ui/scene_base.h"

namespace {

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

// The help picture of an input kind and language: prefix, kind, separator, language code.
constexpr const char* kHelpPicturePrefix = "input_help_";
constexpr const char* kHelpPictureSeparator = "_";
constexpr const char* kSleepCaption = "Input paused";

constexpr int32_t kCellSize = 128;
constexpr float kButtonScale = 0.75f;
constexpr float kLeftKnobReach = 50.0f, kRightKnobReach = 48.0f;
constexpr float kDotRadius = 64.0f - 10.0f;
constexpr int32_t kDots = 8;
const Vector2 kDotOrigin(6, 5);
const Vector2 kLabelOffset(16, 12);
// Scene type of menus and every scene that is neither map, battle nor shop.
constexpr int32_t kMenuSceneType = 3;
// The right stick's icon turns only beyond this share of the dead zone.
constexpr float kIconDeadZoneShare = 0.8f;
// The right stick is drawn only above this alpha.
constexpr uint8_t kRightStickMinAlpha = 64;

// The offset v shortened to at most `reach`; zero stays zero.
Vector2 Reach(Vector2 v, float reach) {
  const float length = v.Length();
  return length > 0 ? v / length * std::min(length, reach) : Vector2();
}

int32_t SceneType() {
  Scene_Base* scene = Globals::get_scene();
  return scene ? scene->get_scene_type() : kMenuSceneType;
}

// The corner button's label inside the button drawn at `at` and scale s: a long label (or
// language) is drawn smaller, and it stands centred from top to bottom.
void DrawCornerLabel(const platform::Texture2D& button, Vector2 at, float s, Color colour) {
  const platform::SpriteFont* font = Globals::fonts[0].get();
  const Vector2 size = font->MeasureString(Vocab::corner_buttons_label);
  const float room_w = (float(button.Width()) - 2 * kLabelOffset.X) * s;
  const float room_h = float(button.Height()) * s;
  float text_scale = s;
  if (size.X > 0) text_scale = std::min(text_scale, room_w / size.X);
  if (size.Y > 0) text_scale = std::min(text_scale, room_h / size.Y);
  const Vector2 text_at(at.X + kLabelOffset.X * s, at.Y + (room_h - size.Y * text_scale) / 2);
  Globals::sprite_batch->DrawString(font, Vocab::corner_buttons_label, text_at, colour, 0, Vector2(), text_scale,
                                    platform::SpriteEffects_None, 0);
}

}  // namespace

std::string InputHelper::HelpPictureName(int32_t input_kind, const std::string& language) {
  return kHelpPicturePrefix + std::to_string(input_kind) + kHelpPictureSeparator + language;
}

void InputHelper::LoadContent() {
  cornerButtonTexture = RPG::Cache::System(kCornerButtonPicture);
  pauseIconTexture = RPG::Cache::System(kPauseIconPicture);
  pausedIconTexture = RPG::Cache::System(kPausedIconPicture);
  stickTexture = RPG::Cache::System(kStickSheetPicture);
  // A game without a menu button picture has no menu button.
  menuIconTexture = RPG::Cache::System(kMenuIconPicture);
  if (menuIconTexture == RPG::Cache::blank_texture()) menuIconTexture = nullptr;
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j)
      frameRects[size_t(i)][size_t(j)] = Rectangle(kCellSize * i, kCellSize * j, kCellSize, kCellSize);
  iconsLoaded = true;
  InitializeIcons();
}

void InputHelper::Draw() {
  // Input goes on while the interface is hidden; only the overlay goes.
  if (!Scene_Base::interface_visible || !iconsLoaded) return;
  DrawHelpOverlay();
  if (joypadDisabled) return;
  DrawLeftFinger();
  if (controlLayout() != 2) DrawTwoFingers();
}

void InputHelper::DrawHelpOverlay() {
  DrawHelpScreen();
  DrawOverlayCornerButtons();
  DrawMenuButton();
  if (inputPauseFrames < 0 && !Globals::fonts.empty())
    Globals::sprite_batch->DrawString(Globals::fonts[0].get(), kSleepCaption, Vector2(16, 16), Color::Red());
}

void InputHelper::DrawHelpScreen() {
  if (!helpMode) return;
  // A language without a help picture falls back to the default language's, loaded once.
  const std::string expected = HelpPictureName(inputKind, Vocab::data_language);
  if (!helpScreenTexture || help_name_ != expected) {
    help_name_ = expected;
    helpScreenTexture = RPG::Cache::System(expected);
    helpFallback = !helpScreenTexture || helpScreenTexture == RPG::Cache::blank_texture();
    if (helpFallback) helpScreenTexture = RPG::Cache::System(HelpPictureName(inputKind, Vocab::kDefaultLanguage));
  }
  if (!helpScreenTexture) return;
  helpRect = Globals::present_rect;
  const float w = float(helpScreenTexture->Width()), h = float(helpScreenTexture->Height());
  const float W = float(helpRect.Width), H = float(helpRect.Height);
  if (w / W > h / H) {
    const int32_t height = int32_t(h / (w / W));
    helpRect.Y += (helpRect.Height - height) / 2;
    helpRect.Height = height;
  } else {
    const int32_t width = int32_t(w / (h / H));
    helpRect.X += (helpRect.Width - width) / 2;
    helpRect.Width = width;
  }
  Globals::sprite_batch->Draw(helpScreenTexture.get(), helpRect, Color::White());
}

void InputHelper::DrawOverlayCornerButtons() {
  if (Globals::overscan || cornerColor.A == 0) return;
  const float s = inputScale();
  MySpriteBatch& batch = *Globals::sprite_batch;
  batch.Draw(cornerButtonTexture.get(), helpButtonPos, std::nullopt, cornerColor, 0, Vector2(), s,
             platform::SpriteEffects_None, 0);
  if (!Globals::fonts.empty() && Globals::fonts[0] && cornerButtonTexture)
    DrawCornerLabel(*cornerButtonTexture, helpButtonPos, s, cornerColor);
  Scene_Base* scene = Globals::get_scene();
  if (!scene || !scene->show_pause_button || (available_input_kinds & kTouchInput) == 0) return;
  const TexturePtr& icon = scene->get_paused() ? pausedIconTexture : pauseIconTexture;
  batch.Draw(icon.get(), pauseButtonPos, std::nullopt, cornerColor, 0, Vector2(), s, platform::SpriteEffects_None, 0);
}

// Unlike the corner buttons, which the game may fade out, the menu button is drawn with the
// controls' opacity: a player without keys must find it. Hidden with the rest of the overlay.
void InputHelper::DrawMenuButton() {
  if (helpMode || !menuButtonActive() || Game_Options::get_HiddenOverlay()) return;
  const auto a = static_cast<uint8_t>(std::clamp(touchAlpha(), 0, 255));
  Globals::sprite_batch->Draw(menuIconTexture.get(), menuButtonPos, std::nullopt, Color(a, a, a, a), 0, Vector2(),
                              inputScale(), platform::SpriteEffects_None, 0);
}

void InputHelper::DrawLeftFinger() {
  const Color colour = stickColor[0];
  if (colour.A == 0) return;
  const float s = inputScale();
  const Vector2 c = stickCenter[0];
  MySpriteBatch& batch = *Globals::sprite_batch;
  batch.Draw(stickTexture.get(), c, frameRects[1][0], colour, 0, stickOrigin, s, platform::SpriteEffects_None, 0);
  batch.Draw(stickTexture.get(), c + Reach(stickOffset[0], kLeftKnobReach) * s, frameRects[0][0], colour, 0,
             stickOrigin, s, platform::SpriteEffects_None, 0);
  if (controlLayout() != 2) return;
  // The long-hold ring: one dot per eighth of the hold, clockwise from below the centre.
  const int32_t dots = acceptFlash > 0 ? kDots : kDots * holdFrames[0] / holdThreshold;
  const Rectangle dot = acceptFlash >= 1 ? dotRects[0] : holdFrames[0] == holdThreshold ? dotRects[2] : dotRects[1];
  for (int32_t k = 0; k < dots; ++k) {
    const platform::Matrix turn = platform::Matrix::CreateRotationZ(float(k) * std::numbers::pi_v<float> / 4);
    const Vector2 at = c + platform::Transform(Vector2(0, 1), turn) * kDotRadius * s;
    batch.Draw(stickTexture.get(), at, dot, Color::White(), 0, kDotOrigin, s, platform::SpriteEffects_None, 0);
  }
}

void InputHelper::DrawTwoFingers() {
  const Color colour = stickColor[1];
  const float s = inputScale();
  const Vector2 c = stickCenter[1];
  const int32_t menu = SceneType() == kMenuSceneType ? 1 : 0;
  MySpriteBatch& batch = *Globals::sprite_batch;
  if (controlLayout() == 0) {
    batch.Draw(stickTexture.get(), c + Vector2(1, 0) * s * kButtonOffset, frameRects[size_t(menu)][2], colour, 0,
               stickOrigin, kButtonScale * s, platform::SpriteEffects_None, 0);
    batch.Draw(stickTexture.get(), c + Vector2(0, 1) * s * kButtonOffset, frameRects[3][3], colour, 0, stickOrigin,
               kButtonScale * s, platform::SpriteEffects_None, 0);
  }
  if (controlLayout() == 0 || colour.A <= kRightStickMinAlpha) {
    frameColumn = frameRow = 3;
    return;
  }
  const Vector2 d = stickDelta[1];
  if (d.Length() <= kIconDeadZoneShare * deadZone) {
    if (stickActive[1]) frameColumn = frameRow = 3;
  } else if (std::fabs(d.X) > std::fabs(d.Y)) {
    frameColumn = (d.X > 0 ? 2 : 0) + menu;
    frameRow = 2;
  } else {
    frameColumn = 1 + menu;
    frameRow = d.Y > 0 ? 1 : 3;
  }
  batch.Draw(stickTexture.get(), c, frameRects[3][1], colour, 0, stickOrigin, s, platform::SpriteEffects_None, 0);
  batch.Draw(stickTexture.get(), c, frameRects[size_t(frameColumn)][size_t(frameRow)], colour, 0, stickOrigin,
             kButtonScale * s, platform::SpriteEffects_None, 0);
  batch.Draw(stickTexture.get(), c + Reach(stickOffset[1], kRightKnobReach), frameRects[0][1], colour, 0, stickOrigin,
             s, platform::SpriteEffects_None, 0);
}
