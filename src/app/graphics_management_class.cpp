// The party's class graphics: one walking sheet shared by the heroes, each hero's place showing
// the costume of its current class, kept in a render target that the map reads by the sheet's name.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "data/mc.h"
#include "data/texture_factory.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "render/sprite_character.h"

using platform::Color;
using platform::Rectangle;
using platform::RenderTarget2D;
using platform::Texture2D;

namespace {

// A character's place on the sheet: 3 steps by 4 directions of 32 x 32 cells; 4 x 2 places.
constexpr int32_t kCell = 32;
constexpr int32_t kPlaceWidth = Sprite_Character::kSheetSteps * kCell;
constexpr int32_t kPlaceHeight = Sprite_Character::kSheetDirections * kCell;
constexpr int32_t kPlacesPerRow = 4;
constexpr int32_t kSheetWidth = kPlacesPerRow * kPlaceWidth, kSheetHeight = 2 * kPlaceHeight;
// A costume frame is shrunk to this side and set this far into its cell.
constexpr int32_t kFrameSide = 20;
constexpr int32_t kInset = 6;

std::shared_ptr<RenderTarget2D> classes_graphics;
std::shared_ptr<RenderTarget2D> net_battle_graphics;

// Rows of the heroes' battler sheets, and the first row of heroes fought as foes.
constexpr int32_t kBattlerRows = 8;
constexpr int32_t kFoeRow = 4;
// Classes per hero: costume c belongs to a class of hero (c mod 100 - 1) / 10.
constexpr int32_t kClassesPerHero = 10;
constexpr int32_t kHeroes = 4;

// A picture of the battlers folder read anew (the caller disposes it); null when it is missing.
std::shared_ptr<Texture2D> LoadBattlerPicture(const std::string& name) {
  std::shared_ptr<Texture2D> picture = RPG::Cache::TryLoadTexture(std::string(RPG::Cache::kBattlersFolder) + "/" + name);
  return picture == RPG::Cache::blank_texture() ? nullptr : picture;
}

// A picture of the characters folder read anew from the files (the caller disposes it); null
// when it is missing.
std::shared_ptr<Texture2D> LoadCharacterPicture(const std::string& name) {
  std::shared_ptr<Texture2D> picture =
      RPG::Cache::TryLoadTexture(std::string(RPG::Cache::kCharactersFolder) + "/" + name);
  return picture == RPG::Cache::blank_texture() ? nullptr : picture;
}

// Runs `draw` into the target with the opaque blend, which writes colour and alpha as drawn;
// the device's target and blend state are put back afterwards.
void PaintOpaque(MySpriteBatch& batch, RenderTarget2D& target, const std::function<void()>& draw) {
  platform::GraphicsDevice& device = batch.Device();
  RenderTarget2D* previous = device.GetRenderTarget();
  const platform::BlendState blend = device.BlendStateValue();
  device.SetRenderTarget(&target);
  batch.Begin(platform::SpriteSortMode::Deferred, platform::BlendState::Opaque());
  draw();
  batch.End();
  device.SetRenderTarget(previous);
  device.SetBlendState(blend);
}

// Transparent over the rectangle.
void Erase(MySpriteBatch& batch, const Rectangle& area) {
  batch.Draw(&batch.Device().WhiteTexture(), area, Color::Transparent());
}

}  // namespace

void GraphicsManagement::MakeClassesGraphics(MySpriteBatch& batch) {
  if (!classes_graphics || classes_graphics->IsDisposed() || &classes_graphics->Device() != &batch.Device()) {
    const std::shared_ptr<Texture2D> sheet = LoadCharacterPicture(kClassesSheet);
    // Without the sheet the heroes' places still get drawn into an empty one.
    const int32_t width = sheet ? sheet->Width() : kSheetWidth;
    const int32_t height = sheet ? sheet->Height() : kSheetHeight;
    classes_graphics = RPG::TextureFactory::MakeRenderTarget(batch.Device(), width, height, kClassesSheet);
    PaintOpaque(batch, *classes_graphics, [&] {
      Erase(batch, classes_graphics->Bounds());
      batch.Draw(sheet.get(), platform::Vector2(0, 0), Color::White());
    });
    RPG::MC::Dispose(sheet);
  }
  RPG::Cache::set_drawn_character(kClassesSheet, classes_graphics);
}

void GraphicsManagement::CopyClassGraphics(MySpriteBatch& batch, int32_t costume_id, int32_t hero) {
  if (!classes_graphics || classes_graphics->IsDisposed()) return;
  const std::shared_ptr<Texture2D> picture = LoadCharacterPicture(kCostumePattern + std::to_string(costume_id));
  const int32_t left = hero % kPlacesPerRow * kPlaceWidth, top = hero / kPlacesPerRow * kPlaceHeight;
  PaintOpaque(batch, *classes_graphics, [&] {
    Erase(batch, Rectangle(left, top, kPlaceWidth, kPlaceHeight));
    if (!picture) return;
    const int32_t frame_width = picture->Width() / Sprite_Character::kSheetSteps;
    const int32_t frame_height = picture->Height() / Sprite_Character::kSheetDirections;
    for (int32_t row = 0; row < Sprite_Character::kSheetDirections; ++row) {
      for (int32_t column = 0; column < Sprite_Character::kSheetSteps; ++column) {
        const Rectangle source(column * frame_width, row * frame_height, frame_width, frame_height);
        const Rectangle destination(left + column * kCell + kInset, top + row * kCell + kInset, kFrameSide, kFrameSide);
        batch.Draw(picture.get(), destination, source, Color::White());
      }
    }
  });
  RPG::MC::Dispose(picture);
}

void GraphicsManagement::ResetClassesGraphics() {
  RPG::Cache::set_drawn_character(kClassesSheet, nullptr);
  RPG::MC::Dispose(classes_graphics);
  classes_graphics.reset();
}

void GraphicsManagement::CopyNetBattleClassGraphics(MySpriteBatch& batch, int32_t costume_id, int32_t slot) {
  if (slot < 0 || slot >= kBattlerRows - kFoeRow) return;
  if (!net_battle_graphics || net_battle_graphics->IsDisposed() || &net_battle_graphics->Device() != &batch.Device()) {
    const std::shared_ptr<Texture2D> sheet = LoadBattlerPicture(kNetBattleSheet);
    if (!sheet) return;
    net_battle_graphics = RPG::TextureFactory::MakeRenderTarget(batch.Device(), sheet->Width(), sheet->Height(),
                                                               kNetBattleSheet);
    PaintOpaque(batch, *net_battle_graphics, [&] {
      Erase(batch, net_battle_graphics->Bounds());
      batch.Draw(sheet.get(), platform::Vector2(0, 0), Color::White());
    });
    RPG::MC::Dispose(sheet);
  }
  RPG::Cache::set_drawn_battler(kNetBattleSheet, net_battle_graphics);
  const int32_t width = net_battle_graphics->Width(), row_height = net_battle_graphics->Height() / kBattlerRows;
  const Rectangle row(0, (kFoeRow + slot) * row_height, width, row_height);
  std::shared_ptr<Texture2D> picture = LoadBattlerPicture(kBattleCostumePattern + std::to_string(costume_id));
  Rectangle source = picture ? picture->Bounds() : Rectangle();
  if (!picture) {
    // No battle picture of its own: the costume's hero as the party sees it.
    picture = LoadBattlerPicture(kPartyBattlerSheet);
    const int32_t hero = std::clamp((costume_id % 100 - 1) / kClassesPerHero, 0, kHeroes - 1);
    if (picture) source = Rectangle(0, hero * (picture->Height() / kBattlerRows), picture->Width(),
                                    picture->Height() / kBattlerRows);
  }
  if (!picture) return;
  PaintOpaque(batch, *net_battle_graphics, [&] {
    Erase(batch, row);
    batch.Draw(picture.get(), row, source, Color::White());
  });
  RPG::MC::Dispose(picture);
}

void GraphicsManagement::ResetNetBattleGraphics() {
  RPG::Cache::set_drawn_battler(kNetBattleSheet, nullptr);
  RPG::MC::Dispose(net_battle_graphics);
  net_battle_graphics.reset();
}
