// The map scene's life cycle, fades and floating numbers.
#include "ui/scene_map.h"

#include <stdexcept>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/cache.h"
#include "data/insights_pool.h"
#include "data/mc.h"
#include "data/texture_factory.h"
#include "map/game_follower.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/particle_engine.h"
#include "render/sprite_base.h"
#include "render/spriteset_map.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "ui/window_message.h"
#include "util/ext_generic.h"

namespace {

// Summons belong to a battle; any still in the party here is reported, and play goes on.
void ReportLeftoverSummons() {
  // The report needs the map and the player for its text, so it is skipped when either is absent.
  if (!Globals::game_party || Globals::game_party->summons.empty() || !Globals::game_map || !Globals::game_player) return;
  std::string text = Ext_Generic::MyReplace(Scene_Map::kSummonsDiagnostic, "{0}", std::to_string(Globals::game_map->map_id));
  text = Ext_Generic::MyReplace(text, "{1}", std::to_string(Globals::game_player->x));
  text = Ext_Generic::MyReplace(text, "{2}", std::to_string(Globals::game_player->y));
  // The exception is only wrapped for the message pool, never thrown, so the scene's construction
  // continues.
  InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error(text)));
}

}  // namespace


// Builds the sprite set and message window and installs two static hooks, one for particles and
// one for animations. Both hooks look up the current scene on each call instead of holding this
// one, so they cannot point at a destroyed scene.
Scene_Map::Scene_Map() {
  show_pause_button = true;
  show_menu_button = true;
  spriteset = std::make_unique<Spriteset_Map>();
  // Particles follow the sprite set of whichever map scene is current.
  Particle_Engine::spriteset_source = [] {
    // The cast gives null while another kind of scene is current, and the particles then get no
    // sprite set.
    auto* scene = dynamic_cast<Scene_Map*>(Globals::get_scene());
    return scene ? scene->spriteset.get() : nullptr;
  };
  // Animations over the map keep to the map's scroll.
  Sprite_Base::spriteset_scroll = &Scene_Map::spriteset_scroll;
  message_window = std::make_unique<Window_Message>();
  message_window->visible = false;
  // Without a graphics device the overlay texture stays null, which draw_overlay checks for.
  if (Globals::graphics_device)
    overlay_texture = RPG::TextureFactory::MakeTexture(*Globals::graphics_device, 1, 1, kOverlayTextureName);
  if (Globals::game_self_switches) Globals::game_self_switches->Compact();
  ReportLeftoverSummons();
}

Scene_Map::~Scene_Map() = default;

void Scene_Map::start() {
  if (Globals::game_map) Globals::game_map->refresh();
}

// Saving is refused while a message is visible or the map's interpreter is running an event. With
// no map or interpreter, only the message counts.
bool Scene_Map::get_savegame_enabled() {
  if (message_window && message_window->visible) return false;
  return !(Globals::game_map && Globals::game_map->interpreter && Globals::game_map->interpreter->running());
}

std::optional<platform::Point> Scene_Map::spriteset_scroll() {
  auto* scene = dynamic_cast<Scene_Map*>(Globals::get_scene());
  if (!scene || !scene->spriteset) return std::nullopt;
  return platform::Point(scene->spriteset->ox, scene->spriteset->oy);
}

// Takes apart what the constructor set up. The sprite set's parts are disposed before the particle
// engine is reset, and the base class finishes last.
void Scene_Map::terminate() {
  // Cleared only while it still holds this class's function, so a different hook installed since
  // then is left in place.
  if (Sprite_Base::spriteset_scroll == &Scene_Map::spriteset_scroll) Sprite_Base::spriteset_scroll = nullptr;
  gameplay_messages.clear();
  RPG::MC::Dispose(overlay_texture);
  // draw_overlay tests this pointer, so after the reset a late draw skips the disposed texture.
  overlay_texture.reset();
  if (spriteset) {
    spriteset->dispose_tilemap();
    spriteset->dispose_characters();
    spriteset->dispose_pictures();
  }
  // The generators hang on the set's sprites, which go with this scene.
  Particle_Engine::init_engine();
  if (message_window) message_window->Dispose();
  RPG::Cache::Step();
  Scene_Base::terminate();
}

void Scene_Map::fadein(int32_t frames) {
  // With no graphics manager both the fade and the wait are skipped, and the caller goes on at
  // once.
  if (!Globals::graphics) return;
  Globals::graphics->fadein(frames);
  Globals::graphics->wait(frames);
}

void Scene_Map::fadeout(int32_t frames) {
  if (!Globals::graphics) return;
  Globals::graphics->fadeout(frames);
  Globals::graphics->wait(frames);
}

// --- Floating numbers ---

void Scene_Map::show_gold_change(int32_t amount) {
  // Only gains are shown; zero and losses return here.
  if (amount < 1 || !Globals::game_player) return;
  const Game_Player& player = *Globals::game_player;
  add_floating_number(std::to_string(amount) + kGoldSuffix, kGoldFont, player.get_screen_x(), player.get_screen_y());
}

void Scene_Map::show_hp_change(int32_t amount, int32_t member) {
  if (amount > -1) return;
  const Game_Character* character = nullptr;
  // Members count from 1 for followers: member 2 is followers[1]. Anything below 1 means the
  // player, and a number past the last follower shows nothing.
  if (member < 1) {
    character = Globals::game_player.get();
  } else if (Globals::game_party && static_cast<size_t>(member - 1) < Globals::game_party->followers.size()) {
    character = Globals::game_party->followers[static_cast<size_t>(member - 1)].get();
  }
  if (!character) return;
  // The loss is shown without its sign: -7 appears as "7".
  add_floating_number(std::to_string(-amount), kDamageFont, character->get_screen_x(), character->get_screen_y());
}

void Scene_Map::add_floating_number(std::string text, int32_t font, int32_t screen_x, int32_t screen_y) {
  const platform::Point map_size = Globals::graphics_device ? Globals::getMapSize() : platform::Point(544, 416);
  // Takes off half of what the map view has beyond 544 x 416, then shifts x by 16. In a 640 x 480
  // view a character at (100, 200) gives x = 100 - 48 + 16 = 68 and y = 200 - 32 = 168.
  const platform::Vector2 position(static_cast<float>(screen_x - (map_size.X - 544) / 2 + 16),
                                   static_cast<float>(screen_y - (map_size.Y - 416) / 2));
  gameplay_messages.push_back(
      std::make_unique<GameplayMessage>(std::move(text), kFloatingNumberLifetime, position, font, kFloatingBehaviour));
}

void Scene_Map::update_gameplay_messages() {
  // Ages each number by a fixed sixtieth of a second per call, whatever time really passed. erase
  // returns the element after the removed one, so the iterator moves on only when nothing was
  // erased.
  for (auto it = gameplay_messages.begin(); it != gameplay_messages.end();) {
    (*it)->Update(1.0f / 60.0f);
    it = (*it)->alive ? it + 1 : gameplay_messages.erase(it);
  }
}
