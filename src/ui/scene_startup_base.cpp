/*
 * Steps and draws the intro that the start-up scenes share. Its pictures, phases and animation
 * values are static: the first scene constructed builds them and starts the animation coroutine,
 * and later scenes carry on from the same state. Update adds the class pictures once their ids are
 * known, then steps the prompt's pulse and the message window. draw paints the pictures and the
 * scrolling tiles, and post_draw puts texts and windows on top. ResetIntro has to run before the
 * intro can be built anew.
 */
#include "ui/scene_startup_base.h"

#include <charconv>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "map/game_message.h"
#include "platform/graphics_device.h"
#include "ui/startup_picture.h"
#include "ui/window_message.h"
#include "util/coroutine_manager.h"
#include "util/ext_generic.h"

using platform::Color;
using platform::Vector2;

bool Scene_StartupBase::intro_started = false;
std::vector<std::shared_ptr<StartupPicture>> Scene_StartupBase::sprites;
std::vector<std::shared_ptr<StartupPicture>> Scene_StartupBase::class_sprites;
std::vector<int32_t> Scene_StartupBase::class_ids;
std::vector<std::shared_ptr<StartupPicture>> Scene_StartupBase::title_sprites;
std::vector<std::shared_ptr<StartupPicture>> Scene_StartupBase::group2_sprites;
std::shared_ptr<StartupPicture> Scene_StartupBase::background_gate;
std::shared_ptr<StartupPicture> Scene_StartupBase::background_tile;
std::shared_ptr<StartupPicture> Scene_StartupBase::group1_sprite;
std::shared_ptr<StartupPicture> Scene_StartupBase::frame_sprite;
float Scene_StartupBase::opacity = 1;
float Scene_StartupBase::move1 = 0;
float Scene_StartupBase::move2 = 0;
float Scene_StartupBase::move3 = 0;
std::array<int32_t, 4> Scene_StartupBase::wipe_starts = {0, 120, 240, 360};
std::array<int32_t, 4> Scene_StartupBase::char_wipe_starts = {40, 160, 280, 400};
std::array<Vector2, 4> Scene_StartupBase::offsets;
bool Scene_StartupBase::phase_a_reached = false;
bool Scene_StartupBase::phase_b_reached = false;
bool Scene_StartupBase::hold_a = false;
bool Scene_StartupBase::hold_b = false;

namespace {
// Where the continue prompt stands, and the prompt's pulse per step.
constexpr Vector2 kPromptPosition(220, 360);
// About 50 updates take the prompt from invisible to full, and about 100 make a whole pulse.
constexpr float kPulseStep = 0.02f;
}  // namespace

Scene_StartupBase::Scene_StartupBase() {
  if (!Globals::game_message) Globals::game_message = std::make_shared<Game_Message>();
  // A later start-up scene stops here, so it neither rebuilds the pictures nor adds a second
  // animation coroutine.
  if (intro_started) return;
  const float w = float(Globals::screen_width);
  const float h = float(Globals::screen_height);
  // One screen up, right, down and left. At 800 by 480 these are (0, -480), (800, 0), (0, 480) and
  // (-800, 0).
  offsets = {Vector2(0, -h), Vector2(w, 0), Vector2(0, h), Vector2(-w, 0)};
  CreateSprites();
  PositionSprites();
  CoroutineManager::Add(run_startup_animation());
  intro_started = true;
}

Scene_StartupBase::~Scene_StartupBase() = default;

// The next start-up scene constructed after this builds the intro again. The offsets need no
// clearing, because that constructor sets them anew.
void Scene_StartupBase::ResetIntro() {
  intro_started = false;
  sprites.clear();
  class_sprites.clear();
  class_ids.clear();
  title_sprites.clear();
  group2_sprites.clear();
  background_gate.reset();
  background_tile.reset();
  group1_sprite.reset();
  frame_sprite.reset();
  opacity = 1;
  move1 = move2 = move3 = 0;
  phase_a_reached = phase_b_reached = false;
  hold_a = hold_b = false;
}

// The last two characters of each name are read as a number: "Fighter07" gives 7. A name that is
// too short or does not end in such a number keeps all the defaults. A missing name, or a number
// outside 1 to kClassIdLimit - 1, gets the default for its own place only.
void Scene_StartupBase::prepareForShowClasses(const std::vector<std::string>* member_class_names) {
  class_ids.assign(kDefaultClassIds.begin(), kDefaultClassIds.end());
  if (!member_class_names) return;
  std::vector<int32_t> ids;
  for (size_t i = 0; i < 4; ++i) {
    int32_t v = kDefaultClassIds[i];
    if (member_class_names->size() > i) {
      const std::string& name = (*member_class_names)[i];
      if (name.size() < 2) return;
      const char* last = name.data() + name.size();
      const auto [end, error] = std::from_chars(last - 2, last, v);
      if (error != std::errc() || end != last) return;
    }
    ids.push_back(v > 0 && v < kClassIdLimit ? v : kDefaultClassIds[i]);
  }
  // Stored only after every name has been read, so a bad name never leaves a half-filled list.
  class_ids = std::move(ids);
}

std::string Scene_StartupBase::PictureName(const char* pattern, int32_t id) {
  return Ext_Generic::MyReplace(pattern, "{0}", std::to_string(id));
}

void Scene_StartupBase::update_animation() {
  // Runs on the first update after class_ids is filled, and not again while class_sprites has
  // entries. The indices 0 and 3 below need four ids, which prepareForShowClasses supplies.
  if (class_sprites.empty() && !class_ids.empty()) {
    for (int32_t id : class_ids) {
      class_sprites.push_back(makeSystemSprite(PictureName(kClassPattern, id)));
    }
    PositionSprites();
    bringForward(class_sprites[0]);
    bringForward(class_sprites[3]);
    bringForward(frame_sprite);
    bringForward(group1_sprite);
  }
  if (!hold_a && !waiting_for_player) return;
  // The direction turns only after a bound is reached, so pulse can pass 0 or 1 by less than one
  // step.
  if (pulse <= 0) pulse_falling = false;
  if (pulse >= 1) pulse_falling = true;
  pulse += pulse_falling ? -kPulseStep : kPulseStep;
}

void Scene_StartupBase::Update() {
  update_animation();
  if (Globals::game_message && Globals::game_message->get_busy() && !message_window) {
    // The flag is static and shared by all windows, so it is set just around this one constructor.
    Window::create_detached = true;
    message_window = std::make_unique<Window_Message>(false);
    Window::create_detached = false;
    message_window->large_lines = true;
  }
  if (message_window) message_window->Update();
  Scene_Base::Update();
}

void Scene_StartupBase::draw() {
  Globals::graphics_device->Clear(Color::Black());
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
  MySpriteBatch& batch = *Globals::sprite_batch;
  if (draw_intro_pictures)
    for (const auto& s : sprites) s->Draw(batch);
  if (background_tile && background_gate && background_gate->visible) {
    const int32_t tw = background_tile->texture_width();
    const int32_t th = background_tile->texture_height();
    const double seconds = double(Globals::total_game_time) * 1e-7;
    // The scroll start lies between -kTileStep and -1: with a step of 100, a distance of 250 gives
    // 50 - 100 = -50. The pattern repeats every kTileStep, so the jump back is not seen.
    const int32_t start = int32_t(seconds * kTileSpeed * kTileStep) % kTileStep - kTileStep;
    const Color tint = Color::White() * (float(background_gate->opacity) / 255.0f);
    bool shifted = false;
    // Rows are half a step apart and every second one is shifted sideways by half a step, which
    // staggers the tiles.
    for (int32_t y = start; y < Globals::screen_height + th / 2; y += kTileStep / 2, shifted = !shifted) {
      if (y <= -th / 2) continue;
      for (int32_t x = start + (shifted ? kTileStep / 2 : 0); x < Globals::screen_width + tw / 2; x += kTileStep) {
        if (x <= -tw / 2) continue;
        batch.Draw(background_tile->texture.get(), Vector2(float(x), float(y)), std::nullopt, tint, 0, Vector2(), 1.0f,
                   platform::SpriteEffects_None, 0);
      }
    }
  }
  batch.End();
}

void Scene_StartupBase::post_draw() {
  if (!Globals::fonts.empty() && Globals::fonts[0]) {
    Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::Deferred);
    MySpriteBatch& batch = *Globals::sprite_batch;
    batch.DrawString(Globals::fonts[0].get(), Globals::version_string,
                     Vector2(12, float(Globals::screen_height - 28)), Color::White());
    if (hold_a || waiting_for_player) batch.DrawString(Globals::fonts[0].get(), kContinuePrompt, kPromptPosition, Color::White() * pulse);
    batch.End();
  }
  if (interface_visible) DrawWindows();
  // The message window comes after DrawWindows in a batch of its own, so it lies over the other
  // windows.
  Window_Message* shown = Globals::get_message_window();
  if (!Globals::sprite_batch || !shown || !shown->visible || !Window::get_windowskin()) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
  shown->Draw();
  Globals::sprite_batch->End();
}
