/*
 * Scrolls the credits text over a tinted picture, using the time since the scene was built.
 * Loading fills the line list, draw paints the background, and post_draw paints the text in a
 * batch of its own. No scroll position is stored: each frame works it out from the clock, so the
 * speed does not depend on the frame rate.
 */
#include "menus/scene_credits.h"

#include <algorithm>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/paths.h"
#include "data/cache.h"
#include "data/content_error.h"
#include "platform/graphics_device.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "util/local_dictionary.h"

namespace scene_credits {

// Ticks of the frame loop's clock per second.
constexpr double kTicksPerSecond = 10'000'000.0;

}  // namespace scene_credits

// The start time comes from the same clock that placed_lines reads later, so the scroll begins at
// zero however long the game has been running.
Scene_Credits::Scene_Credits() {
  start();
  start_time = get_t();
}

Scene_Credits::~Scene_Credits() = default;

double Scene_Credits::get_t() { return double(Globals::total_game_time) / scene_credits::kTicksPerSecond; }

void Scene_Credits::start() {
  background = RPG::Cache::System(kBackgroundPicture);
  // Cleared first, so a file without the credits key leaves an empty list and the background
  // alone.
  lines.clear();
  const std::string name = Paths::get_Credits();
  // The lambda refers to the local name, so it has to run before this method returns.
  RPG::ContentError::Reading(name, [this, &name] {
    const Common::LocalDictionary credits = RPG::Cache::LoadDictionary(name, Paths::Credits_en);
    if (const auto found = credits.find(kCreditsKey); found != credits.end()) lines = found->second;
  });
}

void Scene_Credits::Update() {
  Scene_Base::Update();
  update_return_scene();
}

void Scene_Credits::returnScene() {
  if (!Globals::scene_stack.empty()) Globals::scene_stack_pop_last();
}

void Scene_Credits::terminate() {
  background.reset();
  Scene_Base::terminate();
}

void Scene_Credits::draw() {
  // The clear comes before the checks, so the text has a fresh black screen even when the picture
  // cannot be drawn.
  if (Globals::graphics_device) Globals::graphics_device->Clear(platform::Color::Black());
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch || !MySpriteBatch::checkTexture(background.get())) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  // Centres the picture; one larger than the area gets a negative position and is cut evenly on
  // both sides, for example (544 - 640) / 2 = -48.
  const platform::Vector2 at(float((kMenuWidth - background->Width()) / 2),
                             float((Globals::screen_height - background->Height()) / 2));
  batch->Draw(background.get(), at, std::nullopt, kBackgroundTint);
  batch->End();
}

void Scene_Credits::post_draw() {
  Scene_Base::post_draw();
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  DrawCredits();
  batch->End();
}

std::vector<Scene_Credits::PlacedLine> Scene_Credits::placed_lines() const {
  return place_lines(get_t() - start_time, static_cast<int32_t>(lines.size()), Globals::screen_height);
}

std::vector<Scene_Credits::PlacedLine> Scene_Credits::place_lines(double elapsed, int32_t line_count,
                                                                  int32_t screen_height) {
  // The first line starts at the middle of the screen and climbs; `first` is the first line that
  // may still show.
  const auto top = static_cast<int32_t>(-elapsed * kScrollSpeed + screen_height / 2);
  const auto first = static_cast<int32_t>(top * (-1.0 / kLineSpacing) - 1);
  const int32_t end = std::min(first + kShownLines, line_count);
  std::vector<PlacedLine> placed;
  // Once first has passed the last line, the loop does not run and the result is empty.
  for (int32_t i = std::max(first, 0); i < end; ++i) placed.push_back({i, top + kLineSpacing * i});
  return placed;
}

// Must be called between the begin and end of a batch, as post_draw does.
void Scene_Credits::DrawCredits() {
  const platform::SpriteFont* font = Globals::fonts.empty() ? nullptr : Globals::fonts[0].get();
  if (!font || !Globals::sprite_batch) return;
  for (const PlacedLine& line : placed_lines()) {
    const std::string& text = lines[size_t(line.index)];
    // Half the measured size is the origin of the text, which centres each line on x 272 and on
    // its own y whatever its length.
    const platform::Vector2 size = font->MeasureString(text);
    Globals::sprite_batch->DrawString(font, text, platform::Vector2(float(kCentreX), float(line.y)),
                                      platform::Color::White(), 0, size * 0.5f, 1.0f, platform::SpriteEffects_None,
                                      kTextLayer);
  }
}
