// The intro animation of the start-up screen: its pictures, their layout and the coroutine that
// plays it once per process.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/cache.h"
#include "data/my_content_manager.h"
#include "ui/scene_startup_base.h"
#include "ui/startup_picture.h"
#include "util/coroutine_manager.h"

using platform::Vector2;

namespace {

// Frames of a phase of `seconds` at the current frame rate.
int32_t PhaseFrames(float seconds) {
  // Without a graphics object the phases are timed for 60 frames a second. The rate is read again
  // for each phase, so 0.3 s is 18 frames at 60 and 9 at 30.
  const int32_t rate = Globals::graphics ? Globals::graphics->frame_rate : 60;
  return int32_t(std::lround(float(rate) * seconds));
}

// Nothing is clamped: 0 gives `from` exactly and 1 gives `to`, so callers keep t between them.
Vector2 Lerp(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }

}  // namespace

// Loads a system picture, wraps it in a sprite that starts hidden, and appends it to `sprites`,
// which shares its ownership with the caller.
std::shared_ptr<StartupPicture> Scene_StartupBase::makeSystemSprite(const std::string& name) {
  // The start-up pictures always come from the packaged content.
  struct PackagedOnly {
    RPG::MyContentManager* content = Globals::content;
    // Members initialise in declaration order, so the old setting is saved before the constructor
    // body switches it off.
    bool was = content && content->downloaded_override();
    PackagedOnly() {
      if (content) content->set_downloaded_override(false);
    }
    ~PackagedOnly() {
      if (content) content->set_downloaded_override(was);
    }
  };
  std::shared_ptr<platform::Texture2D> texture;
  {
    // The guard lives only for this load. Its destructor puts the old setting back at the closing
    // brace, even if the load throws.
    PackagedOnly packaged;
    texture = RPG::Cache::System(name);
  }
  auto sprite = std::make_shared<StartupPicture>(std::move(texture));
  sprites.push_back(sprite);
  return sprite;
}

// The sprite ends up in the list exactly once, at the end, even if it was absent before.
void Scene_StartupBase::bringForward(const std::shared_ptr<StartupPicture>& sprite) {
  std::erase(sprites, sprite);
  sprites.push_back(sprite);
}

// The origin is in texture pixels and uses the full texture, not the source rectangle, so cropping
// a picture does not move it.
void Scene_StartupBase::center(StartupPicture& sprite) {
  sprite.position = Vector2(float(Globals::screen_width) / 2, float(Globals::screen_height) / 2);
  sprite.origin = Vector2(float(sprite.texture_width()) / 2, float(sprite.texture_height()) / 2);
}

void Scene_StartupBase::CreateSprites() {
  // The logo has to be made first: PositionSprites takes `sprites.front()` to be this picture.
  makeSystemSprite(kLogoPicture);
  background_gate = makeSystemSprite(kTilePicture);
  // Both pointers share one sprite, so set_group2_opacity simply writes the same value to it
  // twice.
  background_tile = background_gate;
  title_sprites.clear();
  group2_sprites.clear();
  for (int32_t i = 0; i < 4; ++i) {
    title_sprites.push_back(makeSystemSprite(PictureName(kTitlePattern, kTitleIds[size_t(i)])));
    // Emblem names are numbered from 0 by the loop index, while the title pictures take their
    // numbers from kTitleIds, which starts at 1.
    group2_sprites.push_back(makeSystemSprite(PictureName(kEmblemPattern, i)));
  }
  frame_sprite = makeSystemSprite(kFramePicture);
  group1_sprite = makeSystemSprite(kStudioPicture);
  // Sprites start hidden, so only this one shows until the animation reaches its first phase mark
  // and makes the rest visible.
  group1_sprite->visible = true;
}

// Works out the whole layout from move1, move2 and move3 without keeping any earlier position, so
// it can be called again after any of them changes. Each runs from 0 to 1: move1 brings the title
// in, move2 the emblems, and move3 lifts the title and frame while the class pictures come up.
void Scene_StartupBase::PositionSprites() {
  const float w = float(Globals::screen_width);
  const float h = float(Globals::screen_height);
  const float s = w / 640.0f;
  const Vector2 centre(w / 2, h / 2);
  // The title comes together from the four sides, then rises to make room for the classes.
  static constexpr std::array<int32_t, 4> kTitleOrders = {85, 87, 102, 200};
  // Y grows downwards, so the subtraction lifts the title: with a height of 480 and move3 at 1 it
  // rests 144 above the centre.
  const Vector2 title_rest = centre - Vector2(0, h * 0.3f * move3);
  for (size_t i = 0; i < title_sprites.size(); ++i) {
    StartupPicture& t = *title_sprites[i];
    center(t);
    t.position = Lerp(title_rest + offsets[i], title_rest, move1);
    t.z = kTitleOrders[i];
  }
  // The emblems slide in below the title.
  for (size_t i = 0; i < group2_sprites.size(); ++i) {
    StartupPicture& e = *group2_sprites[i];
    // The four emblems stand at -72, -24, 24 and 72 scaled units from the middle, 48 apart.
    const Vector2 rest(w / 2 + (float(i) - 1.5f) * 48 * s, h - 72 * s);
    e.origin = Vector2(float(e.texture_width()) / 2, float(e.texture_height()) / 2);
    // The index is shifted by two so that each emblem starts from a different offset than the
    // title picture of the same number.
    e.position = Lerp(rest + offsets[(i + 2) % 4], rest, move2);
    e.z = 90;
  }
  if (!sprites.empty()) {
    center(*sprites.front());
    sprites.front()->z = 80;
  }
  if (frame_sprite) {
    // The frame stands round the title where it comes to rest, and rises with it.
    center(*frame_sprite);
    frame_sprite->position = title_rest;
    frame_sprite->z = 84;
  }
  if (group1_sprite) {
    center(*group1_sprite);
    group1_sprite->z = 300;
  }
  for (size_t k = 0; k < class_sprites.size(); ++k) {
    StartupPicture& c = *class_sprites[k];
    c.zoom = s;
    // The origin uses the full texture width, so the left edge stays put while the wipe widens the
    // source rectangle.
    c.origin = Vector2(float(c.texture_width()) / 2, 0);
    // The columns fall at 1/6, 2/6, 4/6 and 5/6 of the width; the extra step after the second
    // leaves the middle free.
    const float x = w / 6 * float(k + 1 + (k > 1 ? 1 : 0));
    // With move3 at 1 the picture is centred vertically on 150. At 0 it is one full screen height
    // lower.
    const float y = 150 - float(c.texture_height()) * s / 2 + (1 - move3) * h;
    c.position = Vector2(x, y);
    c.z = 100 + int32_t(k) * 2;
  }
}

// Clamps the shared `opacity` itself, not a copy. The conversion truncates, so 0.5 becomes 127.
void Scene_StartupBase::set_group1_opacity() {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  if (group1_sprite) group1_sprite->opacity = int32_t(opacity * 255);
}

void Scene_StartupBase::set_group2_opacity() {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  const int32_t value = int32_t(opacity * 255);
  if (background_gate) background_gate->opacity = value;
  if (background_tile) background_tile->opacity = value;
  for (auto& t : title_sprites) t->opacity = value;
  if (frame_sprite) frame_sprite->opacity = value;
  for (auto& g : group2_sprites) g->opacity = value;
}

namespace {

// Uncovers a picture from its left edge. `progress` and `start` are in screen units, the source
// rectangle in texture pixels, hence the division by the zoom: at zoom 2 with start 100, progress
// 160 shows 30 texture pixels, drawn 60 wide. Before the first whole pixel is due, the sprite is
// left as it was.
void Wipe(StartupPicture& sprite, int32_t progress, int32_t start) {
  const int32_t tw = sprite.texture_width();
  const int32_t th = sprite.texture_height();
  const float zoom = sprite.zoom * 100.0f;
  const float visible_length = float(tw) * zoom / 100.0f;
  // Past the end the rectangle is set to the full texture, so it never grows wider than the
  // picture. Only the partial branch below turns visibility on.
  if (float(progress) > float(start) + visible_length) {
    sprite.src_rect = platform::Rectangle(0, 0, tw, th);
    return;
  }
  const float e = float(progress - start) / (zoom / 100.0f);
  if (e >= 1) {
    sprite.visible = true;
    sprite.src_rect = platform::Rectangle(0, 0, int32_t(e), th);
  }
}

}  // namespace

// An index without a class picture is ignored, so callers can loop over four whatever the list
// holds.
void Scene_StartupBase::Saw_Final(int32_t progress, int32_t k) {
  if (size_t(k) < class_sprites.size()) Wipe(*class_sprites[size_t(k)], progress, wipe_starts[size_t(k)]);
}

// The class pictures carry their character in the same picture, so the character wipe runs over
// the same sprite from its own start.
void Scene_StartupBase::Saw_Char(int32_t progress, int32_t k) {
  if (size_t(k) < class_sprites.size()) Wipe(*class_sprites[size_t(k)], progress, char_wipe_starts[size_t(k)]);
}

// Plays the intro one step per resume, keeping its progress in the static members that the scenes
// read and draw from. Each timed loop runs from 0 to f inclusive, so its last step reaches exactly
// 1.
Coroutine Scene_StartupBase::run_startup_animation() {
  int32_t f = PhaseFrames(0.3f);
  for (int32_t i = 0; i <= f; ++i) {
    opacity = float(i) / float(f);
    set_group1_opacity();
    co_yield nullptr;
  }
  f = PhaseFrames(1.0f);
  for (int32_t i = 0; i <= f; ++i) {
    opacity = 1;
    set_group1_opacity();
    co_yield nullptr;
  }
  // From here the other pictures are visible too, and the fade-out of the topmost one (order 300)
  // uncovers them.
  phase_a_reached = true;
  for (auto& s : sprites) s->visible = true;
  f = PhaseFrames(0.6f);
  for (int32_t i = 0; i <= f; ++i) {
    opacity = 1 - float(i) / float(f);
    set_group1_opacity();
    co_yield nullptr;
  }
  f = PhaseFrames(1.0f);
  for (int32_t i = 0; i <= f; ++i) {
    // The fade above left the shared value at 0, so it must go back to 1 before the second group
    // takes it.
    opacity = 1;
    set_group2_opacity();
    co_yield nullptr;
  }
  while (class_sprites.empty()) co_yield nullptr;
  // Hidden here so that each picture appears only when Wipe uncovers its first pixel column.
  for (auto& c : class_sprites) c->visible = false;
  f = PhaseFrames(1.0f);
  for (int32_t i = 0; i <= f; ++i) {
    // Halfway through the phase this gives 320 of the 640 units.
    const int32_t progress = int32_t(float(i) / float(f) * float(kTotalWipeLength));
    for (int32_t k = 0; k < 4; ++k) {
      Saw_Char(progress, k);
      // Both wipes write the same source rectangle, so when both have begun, this later call
      // decides what shows.
      Saw_Final(progress, k);
    }
    co_yield nullptr;
  }
  // The largest progress takes Wipe's completion branch, which leaves every picture with its full
  // source rectangle even if its wipe would have run past 640. That branch returns before the
  // integer subtraction.
  for (int32_t k = 0; k < 4; ++k) {
    Saw_Char(std::numeric_limits<int32_t>::max(), k);
    Saw_Final(std::numeric_limits<int32_t>::max(), k);
  }
  // This length serves three loops: a short pause, the title's slide and, after the wait, the
  // emblems' slide.
  f = PhaseFrames(0.2f);
  for (int32_t i = 0; i <= f; ++i) co_yield nullptr;
  for (int32_t i = 0; i <= f; ++i) {
    move1 = float(i) / float(f);
    PositionSprites();
    co_yield nullptr;
  }
  // This flag goes up twice: here while waiting for hold_a, and again at the very end. If hold_a
  // is already set, it is lowered again in the same step, without a yield between.
  phase_b_reached = true;
  while (!hold_a) co_yield nullptr;
  phase_b_reached = false;
  // Note the opposite senses of the two holds: the wait before this loop ends when hold_a becomes
  // true, the one after it when hold_b is false.
  for (int32_t i = 0; i <= f; ++i) {
    move2 = float(i) / float(f);
    PositionSprites();
    co_yield nullptr;
  }
  while (hold_b) co_yield nullptr;
  f = PhaseFrames(0.6f);
  for (int32_t i = 0; i <= f; ++i) {
    move3 = float(i) / float(f);
    PositionSprites();
    co_yield nullptr;
  }
  // Set for good once the last movement is done; nothing in the coroutine lowers it after this.
  phase_b_reached = true;
}
