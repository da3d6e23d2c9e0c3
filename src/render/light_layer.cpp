// The light layer of a tile map: the light textures of its map, the light map built from them
// every update, and the pass that multiplies it over the drawn map.
#include <cmath>
#include <stdexcept>

#include "app/globals.h"
#include "app/graphic_states.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/mc.h"
#include "data/texture_factory.h"
#include "map/game_event.h"
#include "map/game_player.h"
#include "map/game_set.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "render/light_map_generator.h"
#include "render/sprite_character.h"
#include "render/tilemap.h"

using platform::Color;
using platform::RenderTarget2D;
using platform::Texture2D;
using platform::Vector2;

bool TileMap2D::light_textures_enabled = true;
std::shared_ptr<RenderTarget2D> TileMap2D::light_target;
// The light map is built at the screen size divided by this, and DrawLight enlarges it by the same
// factor, so both must use the same value.
int32_t TileMap2D::light_divisor = 4;
// The number of texture sets kept; set f has its lights drawn f pixels further right.
int32_t TileMap2D::light_frames = 1;

namespace {

constexpr const char* kLightTargetName = "light map";
constexpr int32_t kScale = TileMap2D::tile_width;
constexpr float kLightDepth = 0.95f;
constexpr float kPlayerLightRadius = 3;

const Autolight_Settings* Settings() { return Globals::autolight_settings.get(); }
Color Ambient() { return Settings() ? Settings()->ambient_color : Color::Black(); }

// A texture drawn anew in place of `old` replaces it; the old one goes unless it is the same.
void Replace(std::shared_ptr<Texture2D>& slot, std::shared_ptr<Texture2D> texture) {
  // A redrawn render target comes back as the same object, and disposing it here would destroy the
  // texture just drawn.
  if (slot != texture) RPG::MC::Dispose(slot);
  slot = std::move(texture);
}

// The centre of a character's cell in map pixels, from its real position.
Vector2 CellCentre(const Game_Character& character) {
  // Real positions count 256 to a cell: real_x 640 is 2.5 cells, and with the half cell added the
  // centre lies at 3 cells.
  return {(static_cast<float>(character.real_x) / 256 + 0.5f) * kScale,
          (static_cast<float>(character.real_y) / 256 + 0.5f) * kScale};
}

void SetLightTarget(RenderTarget2D* target) {
  if (Globals::graphics) Globals::graphics->SetRenderTarget(target);
}

}  // namespace

// The divisor and the frame count are reset even when the target is kept. A new target is made
// only when there is none or it has been disposed.
void TileMap2D::CreateLightTarget() {
  light_divisor = 4;
  light_frames = 1;
  if (!light_textures_enabled || !Globals::graphics_device || (light_target && !light_target->IsDisposed())) return;
  light_target = RPG::TextureFactory::MakeRenderTarget(*Globals::graphics_device, Globals::screen_width / light_divisor,
                                                       Globals::screen_height / light_divisor, kLightTargetName);
}

// The shared light_target stays alive for the next map. Dropping light_map makes DrawLight do
// nothing until CreateLightMapTex has built a new one.
void TileMap2D::DisposeLights() {
  for (LightSource& light : light_sources) light.Dispose();
  light_sources.clear();
  for (auto& frame : light_textures)
    for (const auto& texture : frame) RPG::MC::Dispose(texture);
  light_textures.clear();
  RPG::MC::Dispose(player_light_texture);
  player_light_texture.reset();
  light_map.reset();
}

// The obstacles have to be ready before any texture is drawn, since FillShadowVol reads them from
// the shared list. Old textures go first, so a failure further down leaves no lights of the former
// map.
void TileMap2D::CreateLightSubTextures(const std::vector<std::unique_ptr<Sprite_Character>>& sprites) {
  if (!light_textures_enabled) return;
  DisposeLights();
  GenerateObstacles(kScale);
  try {
    GenerateSources(sprites, kScale, light_sources);
  } catch (const std::invalid_argument&) {
    // A malformed definition: the map stays without lights.
    light_sources.clear();
    // light_textures is still empty at this point, and that is what makes the update and the
    // building of the light map return early.
    return;
  }
  light_textures.resize(static_cast<size_t>(light_frames));
  for (int32_t f = 0; f < light_frames; ++f) {
    std::vector<LightSource> copies = light_sources;
    for (LightSource& copy : copies) {
      // Only the copies move; light_sources keeps the true positions for later updates.
      copy.position = copy.position + Vector2(static_cast<float>(f), 0);
      copy.radius_variable = -1;
    }
    // The textures come back in the order of the lights, so light_textures[f][light.index] belongs
    // to that light.
    light_textures[f] = LightMapGenerator::FillShadowVol(copies, kScale, Ambient());
  }
}

// Redraws textures only where needed: for events on the move and for lights whose radius variable
// has changed. The others keep the textures made with the map.
void TileMap2D::UpdateLightSubTextures() {
  if (light_textures.empty()) return;
  const Game_Set& set = Game_Set::current();
  for (LightSource& light : light_sources) {
    const size_t i = static_cast<size_t>(light.index);
    // Null for a light whose character is not a map event; such a light never takes the moving
    // branch.
    const auto* event = dynamic_cast<const Game_Event*>(light.character);
    if (event && event->move_type != 0 && event->get_moving()) {
      // Adding the scroll turns screen pixels back into map pixels. Scroll counts 8 to a pixel, so
      // display_x 800 adds 100.
      light.position = Vector2(static_cast<float>(event->get_screen_x() + set.display_x / 8),
                               static_cast<float>(event->get_screen_y() + set.display_y / 8 - 16));
      // The old texture is drawn over when it is a render target. For a plain texture the cast
      // gives null and FillShadowVol makes its own target.
      auto target = std::dynamic_pointer_cast<RenderTarget2D>(light_textures[0][i]);
      const auto texture = LightMapGenerator::FillShadowVol(light, kScale, Ambient(), target);
      // All frames now share this one texture, without the shift between them.
      for (auto& frame : light_textures) Replace(frame[i], texture);
    }
    if (light.radius_variable >= 0 && light.get_changed()) {
      for (int32_t f = 0; f < light_frames; ++f) {
        LightSource moved = light;
        moved.position = moved.position + Vector2(static_cast<float>(f), 0);
        // The side of the texture depends on the radius, so the old target can't be reused as it
        // is for a moving light; a new one is made for each frame.
        RPG::MC::Dispose(light_textures[f][i]);
        light_textures[f][i] = LightMapGenerator::FillShadowVol(moved, kScale, Ambient());
      }
    }
  }
}

void TileMap2D::UpdateCharacterLightMapSubTexture(const Sprite_Character& sprite) {
  if (!sprite.character) return;
  const LightSource light(CellCentre(*sprite.character), kPlayerLightRadius, DecayMode::None,
                          Settings() ? Settings()->light_color : Color(), 0, Globals::game_player.get());
  // The same target is drawn over every update.
  auto target = std::dynamic_pointer_cast<RenderTarget2D>(player_light_texture);
  Replace(player_light_texture, LightMapGenerator::FillShadowVol(light, kScale, Ambient(), target));
}

// Adds up the light textures in the reduced target. It needs the textures of this update, so it
// comes last in UpdateLights.
void TileMap2D::CreateLightMapTex(const Sprite_Character* sprite) {
  // The screen was rebuilt since the last light map: its target is made again at the new size.
  if (!light_target || light_target->IsDisposed()) CreateLightTarget();
  if (!light_textures_enabled || light_textures.empty() || !light_target || light_target->IsDisposed()) return;
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return;
  light_view_x = view_x;
  light_view_y = view_y;
  SetLightTarget(light_target.get());
  // Clearing to the ambient colour sets the brightness of places no light reaches; the lights are
  // then added on top, so overlapping ones grow brighter.
  Globals::graphics_device->Clear(Ambient());
  // A batch that was already open is used as it stands and left open; only one begun here is ended
  // here.
  const bool begun = !batch->drawing();
  if (begun) batch->Begin(platform::SpriteSortMode::Deferred, GraphicStates::Add);
  const float d = static_cast<float>(light_divisor);
  // Keeps the index inside light_textures when fewer frames exist than light_frame asks for.
  const int32_t f = std::min(light_frame, light_frames - 1);
  const Vector2 offset(static_cast<float>(f), 0);
  const Vector2 view(static_cast<float>(view_x), static_cast<float>(view_y));
  const Game_Set& set = Game_Set::current();
  const float wm = static_cast<float>(set.get_width() * kScale) / d;
  const float hm = static_cast<float>(set.get_height() * kScale) / d;
  // On a map that loops both ways a light is drawn four times: in place, one map to the right, one
  // map down, and both at once. This covers a view that runs over the map's edge.
  const bool loop_x = set.get_loop_horizontal(), loop_y = set.get_loop_vertical();
  const auto draw = [&](const Texture2D* texture, Vector2 p) {
    if (!texture) return;
    // The single value fills both coordinates, which fits because light textures are square. It
    // makes p the centre of the light.
    const Vector2 origin(static_cast<float>(texture->Width()) / 2);
    batch->Draw(texture, p, std::nullopt, Color::White(), 0, origin, 1 / d, platform::SpriteEffects_None, kLightDepth);
  };
  for (const LightSource& light : light_sources) {
    const Texture2D* texture = light_textures[f][static_cast<size_t>(light.index)].get();
    // Map pixels to target pixels: with a divisor of 4, a light at x 400 and a view at x 200 give
    // 100 - 50 = 50, plus the frame's offset.
    const Vector2 p = light.position / d - view / d + offset;
    draw(texture, p);
    // Looping maps show the light again one map further on.
    if (loop_x && loop_y) draw(texture, p + Vector2(wm, hm));
    if (loop_x) draw(texture, p + Vector2(wm, 0));
    if (loop_y) draw(texture, p + Vector2(0, hm));
  }
  // The player's light is drawn once, with neither the frame offset nor copies for looping.
  if (sprite && sprite->character) draw(player_light_texture.get(), (CellCentre(*sprite->character) - view) / d);
  if (begun) batch->End();
  light_map = light_target;
  // The target has to be released before DrawLight can use it as a texture, and the additive
  // blending must not carry over into later drawing.
  SetLightTarget(nullptr);
  Globals::graphics_device->SetBlendState(platform::BlendState::AlphaBlend());
}

// Multiplying needs its own blend state, so the running batch is restarted for this one picture
// and then again with ordinary alpha blending for whatever follows.
void TileMap2D::DrawLight() {
  if (!light_textures_enabled || !light_map) return;
  Globals::SpriteBatchContinue(platform::SpriteSortMode::FrontToBack, GraphicStates::Multiply);
  // The scale undoes the divisor: a target 160 wide at divisor 4 covers 640 pixels. The picture is
  // moved sideways by the current screen shake.
  Globals::sprite_batch->Draw(light_map.get(), Vector2(static_cast<float>(ShakeOf(&Game_Set::current())), 0),
                              std::nullopt, Color::White(), 0, Vector2(), static_cast<float>(light_divisor),
                              platform::SpriteEffects_None, kLightDepth);
  Globals::SpriteBatchContinue(platform::SpriteSortMode::FrontToBack, platform::BlendState::AlphaBlend());
}

// The order matters: map lights first, then the player's texture, then the light map that reads
// both. Map lights are brought up to date even while the settings switch the light map off.
void TileMap2D::UpdateLights(const std::vector<std::unique_ptr<Sprite_Character>>& sprites) {
  UpdateLightSubTextures();
  const Autolight_Settings* settings = Settings();
  if (!settings || !settings->get_enabled()) return;
  const Sprite_Character* player = nullptr;
  if (settings->player_light)
    for (const auto& sprite : sprites)
      if (sprite->character && sprite->character == Globals::game_player.get()) player = sprite.get();
  // Without a player sprite the null pointer goes on to CreateLightMapTex, which then leaves the
  // player's light out.
  if (player) UpdateCharacterLightMapSubTexture(*player);
  CreateLightMapTex(player);
}
