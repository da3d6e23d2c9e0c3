/*
 * Runs the game-over screen and the return to the save point. Update turns the emblem and adds to
 * progress on each press; progress also sets the turning speed, the caption's opacity and the
 * length of the flash. Once it reaches kContinueProgress, returnScene is called, and a refusal
 * appears as a message. command_continue restores the saved state, rebuilds the map around it and
 * heals the party. Drawing goes from the pictures through the prompt to a full-screen overlay.
 */
#include "ui/scene_gameover.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>

#include "app/command.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "battle/game_battler.h"
#include "data/audio_file.h"
#include "data/cache.h"
#include "data/sound_manager.h"
#include "data/texture_factory.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "render/particle_engine.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_strings.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "ui/scene_registry.h"
#include "util/ext_generic.h"
#include "util/ext_xna.h"

using platform::Color;
using platform::Vector2;

namespace {

constexpr float kPictureDepth = 0.9f;
constexpr float kEmblemScale = 2.5f;
constexpr float kCaptionDrop = 64;
constexpr float kBobHeight = 4;
// The prompt line under the caption, within the screen's width.
constexpr float kPromptY = 360;
constexpr float kPromptWidth = 520;

// Null without a map, so callers have to test the result.
Game_Screen* Screen() { return Globals::game_map ? Globals::game_map->screen.get() : nullptr; }

bool Drawable(const Sprite& sprite) { return MySpriteBatch::checkTexture(sprite.bitmap.get()); }

Vector2 Size(const Sprite& sprite) { return Vector2(float(sprite.get_width()), float(sprite.get_height())); }

// The graphic an actor wears on the map it returns to.
void DressForMap(Game_Actor& actor, int32_t map_id) {
  // Only these two graphics are exchanged, in either direction depending on the map; an actor
  // wearing any other keeps it.
  if (actor.character_name == Scene_Gameover::kPlainGraphic && map_id == Scene_Gameover::kWinterMapId)
    actor.character_name = Scene_Gameover::kWinterGraphic;
  else if (actor.character_name == Scene_Gameover::kWinterGraphic && map_id != Scene_Gameover::kWinterMapId)
    actor.character_name = Scene_Gameover::kPlainGraphic;
}

}  // namespace

Scene_Gameover::Scene_Gameover() {
  // Without a graphics device there is no overlay texture, and draw_overlay then draws nothing.
  if (Globals::graphics_device)
    overlay_texture = RPG::TextureFactory::MakeTexture(*Globals::graphics_device, 1, 1, kOverlayName);
  if (GraphicsManagement* graphics = Globals::graphics.get()) graphics->fadein(kFadeInSteps);
  start();
}

Scene_Gameover::~Scene_Gameover() = default;

void Scene_Gameover::start() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) {
    sound->stop_BGS();
    sound->stop_BGM();
  }
  create_gameover_graphic();
}

void Scene_Gameover::create_gameover_graphic() {
  rotating_sprite.bitmap = RPG::Cache::System(kEmblemPicture);
  bobbing_sprite.bitmap = RPG::Cache::System(kFigurePicture);
  bobbing_sprite.src_rect = kFigureCell;
  // Figure and caption are two cells of one picture and share its bitmap. It is requested from the
  // cache once, so dispose_gameover_graphic also releases it once, after both sprites are
  // disposed.
  fading_sprite.bitmap = bobbing_sprite.bitmap;
  fading_sprite.src_rect = kCaptionCell;
  // The x of 272 is the middle of the 544 pixels in which draw_prompt centres its text.
  base_position = Vector2(272, 208);
}

void Scene_Gameover::dispose_gameover_graphic() {
  rotating_sprite.dispose();
  RPG::Cache::ReleaseSystem(kEmblemPicture);
  bobbing_sprite.dispose();
  fading_sprite.dispose();
  RPG::Cache::ReleaseSystem(kFigurePicture);
}

void Scene_Gameover::terminate() {
  dispose_gameover_graphic();
  Scene_Base::terminate();
}

void Scene_Gameover::Update() {
  // The turn per update in radians, growing with progress: at 12 it is 0.5 degrees, and every 30
  // more add one degree, so 42 gives 1.5.
  const double turn = ((double(progress) - 12) / 30 + 0.5) / 180 * std::numbers::pi;
  // Kept within one full turn so that the float does not lose precision as the angle adds up.
  rotating_sprite.angle = static_cast<float>(std::fmod(double(rotating_sprite.angle) + turn, 2 * std::numbers::pi));
  bobbing_sprite.x = static_cast<int32_t>(base_position.X);
  // The figure bobs four times per turn of the emblem, up to 4 pixels either way, so y stays
  // between 204 and 212. Four is a whole number, so the motion does not jump when the angle wraps.
  bobbing_sprite.y = static_cast<int32_t>(double(base_position.Y) +
                                          std::sin(-4 * double(rotating_sprite.angle)) * double(kBobHeight));
  Game_Screen* screen = Screen();
  if (screen) screen->update();
  // The confirm key, the cancel key and a tap all go on: the screen asks for nothing else.
  if (!Globals::input) return;
  const bool accept = Globals::input->click(Command::ACCEPT);
  if (!accept && !Globals::input->click(Command::BACK)) return;
  GraphicsManagement* graphics = Globals::graphics.get();
  // Cuts a running fade-in to one step: while it lasts, draw_overlay paints black instead of the
  // flash set below.
  if (graphics && graphics->fading_in) graphics->fadein(1);
  progress += kProgressPerPress;
  if (screen) {
    screen->flash_color = RPG::MyColor(255, 255, 255, 255);
    // Takes the value just raised, so each further press flashes for longer.
    screen->flash_duration = static_cast<int32_t>(progress);
  }
  if (progress >= kContinueProgress) {
    try {
      returnScene();
    } catch (const std::runtime_error& refusal) {
      // The early return skips the recovery sound. progress stays at or above the limit, so the
      // next press tries again.
      Messages_Manager::ShowErrorMessage(refusal.what());
      return;
    }
  }
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_recovery();
}

void Scene_Gameover::confirm_player_location() const {
  // A map variable of 0 means that no save point was set. The message names the current map, or -1
  // when there is none.
  if (Game_Variables::current(kSavePointMapVariable) != 0) return;
  const int32_t map_id = Globals::game_map ? Globals::game_map->get_map_id() : -1;
  throw std::runtime_error(Ext_Generic::MyReplace(kNoSavePointFormat, "{0}", std::to_string(map_id)));
}

void Scene_Gameover::command_continue() {
  // Comes first because it may throw: a refusal then leaves the game state unchanged. The code
  // after it needs the map, variables, switches, party and player to exist.
  confirm_player_location();
  Globals::autolight_settings =
      std::make_shared<Autolight_Settings>(false, false, Autolight_Settings::kDefaultObstacleMode);
  Game_Map& map = *Globals::game_map;
  map.interpreter = std::make_unique<Game_Interpreter>(0, false);
  map.interpreter->clear();
  Globals::game_variables->restore_save_point();
  Globals::game_switches->restore_save_point();
  RPG::BGM music;
  RPG::BGS ambience;
  if (Globals::game_strings) Globals::game_strings->restore_save_point(music, ambience);
  // Read after restore_save_point so that the map id, and the position and direction used further
  // down, come from the restored variables.
  const int32_t map_id = Game_Variables::current(kSavePointMapVariable);
  map.setup(map_id);
  Particle_Engine::init_engine();
  Game_Party& party = *Globals::game_party;
  for (Game_Battler* battler : party.members()) {
    // Summons are taken out of the party, and the passive-skill states are updated after each
    // removal. Only members that are a Game_Actor have their graphic adjusted.
    if (party.is_summon(battler)) {
      party.remove_summon(battler);
      party.update_passive_skills_states();
    } else if (auto* actor = dynamic_cast<Game_Actor*>(battler)) {
      DressForMap(*actor, map_id);
    }
  }
  Game_Player& player = *Globals::game_player;
  player.moveto(Game_Variables::current(kSavePointXVariable), Game_Variables::current(kSavePointYVariable));
  map.set_player_area();
  player.direction = Game_Variables::current(kSavePointDirectionVariable);
  player.transparent = false;
  player.refresh();
  // Started only now, after the map is set up and the player placed; an empty name plays nothing.
  if (!music.name.empty()) music.play();
  if (!ambience.name.empty()) ambience.play();
  // The members are asked for again, so the healing works on the party without its summons.
  for (Game_Battler* member : party.members()) {
    member->recover_all();
    member->remove_state(kReturnRemovedState, 1, nullptr);
    // Full recovery leaves the death state to the states that clear it: a hero back on its feet
    // at the save point is alive, and shows no skull in the next battle.
    if (member->state(Game_Battler::kDeathState))
      member->apply_state_removal(Game_Battler::kDeathState, INT32_MAX, nullptr);
  }
  if (SceneRegistry::has_factory(SceneRequest::Map)) Globals::scene_stack_push(SceneRegistry::make(SceneRequest::Map));
  // Set before setup_starting_event, so the reservation is in place when that runs.
  if (Globals::game_temp) Globals::game_temp->reserved_common_event = kReturnCommonEvent;
  map.interpreter->setup_starting_event();
}

// The overlay comes last so that the black fade and the flash cover both pictures and prompt.
void Scene_Gameover::post_draw() {
  draw_pictures();
  draw_prompt();
  draw_overlay();
}

void Scene_Gameover::draw_prompt() {
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch || Globals::fonts.empty() || !Globals::fonts[0] || Vocab::gameover_prompt.empty()) return;
  const platform::SpriteFont* font = Globals::fonts[0].get();
  const std::string& text = Vocab::gameover_prompt;
  const float width = font->MeasureString(text).X;
  // Text is only ever shrunk: a width of 650 gives a scale of 0.8, so it takes 520 pixels and
  // starts at x 12, while narrower text keeps scale 1.
  const float scale = width > kPromptWidth ? kPromptWidth / width : 1.0f;
  const Vector2 at((544 - width * scale) / 2, kPromptY);
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  // The black copy, one pixel down and right, is the shadow; deferred sorting keeps the call
  // order, so the white text lands on top.
  batch->DrawString(font, text, at + Vector2(1, 1), Color::Black(), 0, {}, scale, platform::SpriteEffects_None,
                    kPictureDepth);
  batch->DrawString(font, text, at, Color::White(), 0, {}, scale, platform::SpriteEffects_None, kPictureDepth);
  batch->End();
}

void Scene_Gameover::draw_pictures() {
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  if (Drawable(rotating_sprite)) {
    // With half its size as the origin, the emblem turns about its centre.
    batch->Draw(rotating_sprite.bitmap.get(), base_position, std::nullopt, Color::White(), rotating_sprite.angle,
                Size(rotating_sprite) * 0.5f, kEmblemScale, platform::SpriteEffects_None, kPictureDepth);
  }
  if (Drawable(bobbing_sprite)) {
    batch->Draw(bobbing_sprite.bitmap.get(), Vector2(float(bobbing_sprite.x), float(bobbing_sprite.y)),
                bobbing_sprite.src_rect, Color::White(), bobbing_sprite.angle, Size(bobbing_sprite) * 0.5f, 1.0f,
                platform::SpriteEffects_None, kPictureDepth);
  }
  if (Drawable(fading_sprite)) {
    // The caption's opacity: 0 at progress 12, 0.5 at 57 and 1 at 102. The same factor goes into
    // colour and alpha, as premultiplied alpha needs.
    const float f = (progress - 12) * (1.0f / 90);
    const Vector2 size = Size(fading_sprite);
    // The origin is the middle of the bottom edge, so the caption stands with its foot 64 pixels
    // below base_position.
    batch->Draw(fading_sprite.bitmap.get(), base_position + Vector2(0, kCaptionDrop), fading_sprite.src_rect,
                Color::FromFloats(f, f, f, f), fading_sprite.angle, Vector2(size.X / 2, size.Y), 1.0f,
                platform::SpriteEffects_None, kPictureDepth);
  }
  batch->End();
}

void Scene_Gameover::draw_overlay() {
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch || !MySpriteBatch::checkTexture(overlay_texture.get())) return;
  const GraphicsManagement* graphics = Globals::graphics.get();
  Color colour;
  platform::BlendState blend;
  if (graphics && graphics->fading_in) {
    // The finished share of the fade on a scale of 0 to 255; the black overlay gets the remainder.
    // At counter 10 of 20 this is 127, which leaves an opacity of about 0.5.
    const auto a = static_cast<uint8_t>(float(graphics->fade_counter) / float(graphics->fade_length) * 255);
    colour = Color::FromFloats(0, 0, 0, 1 - float(a) / 255);
    blend = platform::BlendState::AlphaBlend();
  } else {
    const Game_Screen* screen = Screen();
    // Without a screen the flash is transparent black, which adds nothing to the picture.
    const RPG::MyColor flash = screen ? screen->flash_color : RPG::MyColor(0, 0, 0, 0);
    colour = Ext_Xna::preMultiplied(
        Color::FromFloats(flash.red / 255, flash.green / 255, flash.blue / 255, flash.alpha / 255));
    blend = platform::BlendState::Additive();
  }
  // The single pixel is recoloured on each draw and stretched over the viewport; the white tint
  // leaves its colour unchanged.
  overlay_texture->SetData(&colour, 1);
  Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::Deferred, blend);
  batch->Draw(overlay_texture.get(), Globals::viewport.Bounds(), Color::White());
  batch->End();
}
