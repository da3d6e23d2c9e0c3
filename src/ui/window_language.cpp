/*
 * Lays out language flags in a grid and lets the player pick one by key or finger. initialize()
 * derives the grid size from `languages`, loads one texture per code and fills the inherited
 * command list, so the base class handles cursor keys. Drawing and touch both take their cells
 * from screen_rect(), which builds on item_rect(), so what is seen and what is hit agree. Touch
 * results are left in `touch_selected` and `touch_confirmed`.
 */
#include "ui/window_language.h"

#include <algorithm>
#include <utility>

#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "util/ext_generic.h"

using platform::Rectangle;

Window_Language::Window_Language()
    : Window_Language(std::vector<std::string>(RPG::Preferences::kLanguageCodes.begin(),
                                               RPG::Preferences::kLanguageCodes.end())) {}

// `languages` must be filled before initialize() runs, since the window size, flags and commands
// all derive from it.
Window_Language::Window_Language(std::vector<std::string> codes) : languages(std::move(codes)) { initialize(); }

void Window_Language::initialize() {
  const int32_t count = int32_t(languages.size());
  // At least one column even for an empty list, because the row count here and item_rect() divide
  // by it. Five languages give 3 columns and (5 + 2) / 3 = 2 rows.
  const int32_t columns = std::max(1, std::min(count, kMaxColumns));
  const int32_t rows = (count + columns - 1) / columns;
  Window_Selectable::initialize(Rectangle(0, 0, columns * (kCellSize + kSpacing) + kSpacing, rows * kCellSize + 32),
                                kSpacing);
  flags.clear();
  for (const std::string& code : languages)
    flags.push_back(RPG::Cache::System(Ext_Generic::MyReplace(kFlagPattern, "{0}", code)));
  // One command per language keeps the selectable bookkeeping; the cells draw flags, not texts.
  commands = languages;
  enabled.assign(languages.size(), true);
  item_max = count;
  column_max = columns;
  set_index(0);
  update_cursor();
  if (active && help_window) call_update_help();
}

Rectangle Window_Language::item_rect(int32_t i) const {
  // The last column has no gap after it, so one spacing is added before dividing: a contents width
  // of 300 in three columns gives 306 / 3 - 6 = 96.
  const int32_t w = (contents_rect.Width + spacing) / column_max - spacing;
  return {(i % column_max) * (w + spacing) + (home_rect.Width - contents_rect.Width) / 2,
          (i / column_max) * (kCellSize + spacing) + (home_rect.Height - contents_rect.Height) / 2, w, kCellSize};
}

Rectangle Window_Language::screen_rect(int32_t i) const {
  const Rectangle r = item_rect(i);
  const Rectangle& at = get_current_rectangle();
  return {r.X + at.X + contents_rect.X - int32_t(scroll_origin.X) + spacing,
          r.Y + at.Y + contents_rect.Y - int32_t(scroll_origin.Y) + spacing, r.Width - 2 * spacing,
          r.Height - 2 * spacing};
}

void Window_Language::draw_item(int32_t i, bool) {
  MySpriteBatch* batch = Globals::sprite_batch;
  // A negative index turns into a huge size_t and fails the same bounds test as one past the end.
  if (!batch || !batch->drawing() || size_t(i) >= flags.size() || !MySpriteBatch::checkTexture(flags[size_t(i)].get()))
    return;
  batch->Draw(flags[size_t(i)].get(), screen_rect(i), std::nullopt, platform::Color::White(), 0, platform::Vector2(),
              platform::SpriteEffects_None, layer_depth(kIconLayer));
}

void Window_Language::Update() {
  // Touches go first, so the base update already works with the index a finger has just set.
  update_touches();
  Window_Command::Update();
}

void Window_Language::update_touches() {
  if (!Globals::input) return;
  bool any_inside = false;
  for (const platform::TouchLocation& touch : Globals::input->touches) {
    const platform::Vector2 p = platform::Transform(touch.Position, Globals::input_matrix);
    for (int32_t i = 0; i < item_max; ++i) {
      if (!screen_rect(i).Contains(int(p.X), int(p.Y))) continue;
      any_inside = true;
      if (touch.State == platform::TouchLocationState::Pressed) {
        // Stores the index selected at the time of the press, not the cell under the finger. With
        // flag 0 selected, a press on flag 2 stores 0, and lifting there does not confirm because
        // 0 differs from 2.
        touch_cells[touch.Id] = get_index();
      } else if (touch.State == platform::TouchLocationState::Moved && i != get_index()) {
        // The finger now selects instead of confirming: without its record, lifting it on the new
        // flag leaves the choice open until a second tap.
        touch_cells.erase(touch.Id);
        if (Globals::sound_manager) Globals::sound_manager->play_cursor();
        set_index(i);
        update_cursor();
        touch_selected = true;
        return;
      } else if (touch.State == platform::TouchLocationState::Released) {
        const auto found = touch_cells.find(touch.Id);
        if (found != touch_cells.end() && found->second == i) touch_confirmed = true;
        return;
      }
      break;
    }
  }
  if (!any_inside) touch_cells.clear();
}
