/*
 * Builds the rows of the achievements list and draws the description block beside each medal.
 * populateAchiev makes one pass over the current save's achievements, creating rows and counting
 * the listed and completed ones, and that count then drives the progress bar this node inherits.
 * The blocks are drawn later through draw_description, which reads the achievement from the
 * block's own value. Both paths use the same completion test, so medal, text and bar agree.
 */
#include "menus/node_achievement.h"

#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "menus/node_widgets.h"
#include "menus/text_cache.h"
#include "menus/window_smart.h"
#include "online/game_achievements.h"
#include "state/game_switches.h"
#include "ui/actor_drawing.h"

namespace node_achievement {

// A goal of 0 marks a reserved slot, so 0 of 0 steps is not complete, while 3 of 3 is.
bool Complete(const AchievementData& a) { return a.target != 0 && a.steps == a.target; }

// The achievement's description text by id, or the default text.
const std::string& DescriptionOf(int32_t id) {
  // Ids start at 1, so id 1 reads entry 0. The lower bound is tested before the cast, since a
  // negative id would turn into a huge index.
  const auto& texts = Vocab::achievement_descriptions;
  if (id >= 1 && size_t(id) <= texts.size() && !texts[size_t(id - 1)].empty()) return texts[size_t(id - 1)];
  return Vocab::achievement_default_description;
}

}  // namespace node_achievement

// The bar starts at zero; its real range is known only after populateAchiev has counted the rows.
Node_Achievement::Node_Achievement(const std::string& label) : Node_ProgressBar(label, 0, 0, 0) {
  populate_callback = [this](ThreeNode& node) { populateAchiev(node); };
}

// For achievement 5 this gives cell 4 when complete and cell 84 when locked.
int32_t Node_Achievement::icon_cell(const AchievementData& achievement) {
  return node_achievement::Complete(achievement) ? achievement.id - 1 : achievement.id + kLockedOffset;
}

void Node_Achievement::populateAchiev(ThreeNode& node) {
  node.clear();
  auto& first = static_cast<Node_Menu&>(node.add_child(std::make_unique<Node_Menu>(Vocab::achievement_sync_label)));
  // The handler looks up first_row_action when the row is used, so the journal page may set it
  // after the rows are built. An unset action does nothing.
  first.SetAction([this](ThreeNode& row, int32_t index) {
    if (first_row_action) first_row_action(row, index);
  });
  int32_t listed = 0, completed = 0;
  if (const std::shared_ptr<Game_Achievements>& table = Globals::game_achievements) {
    for (const AchievementData& achievement : table->get_Values()) {
      if (achievement.target == 0) continue;
      const bool complete = node_achievement::Complete(achievement);
      ++listed;
      completed += complete ? 1 : 0;
      auto row = std::make_unique<Node_Icon>(icon_cell(achievement), achievement.text);
      row->set_icon_file_name(kIconSheet);
      row->set_ww(kCellSide);
      row->set_hh(kCellSide);
      row->dim_text = true;
      row->enabled = complete;
      auto block = std::make_unique<ThreeNode>(
          achievement, [this](ThreeNode& n, std::optional<platform::Point> p) { return draw_description(n, p); });
      // The block is drawn as part of its row; the cursor must not stop on it.
      block->selectable = false;
      row->add_child(std::move(block));
      node.add_child(std::move(row));
    }
  }
  // Counted over the listed achievements: reserved slots without a goal can never be completed.
  maximum = listed;
  minimum = 0;
  set_current(completed);
  if (Globals::game_switches && Globals::game_switches->get_Item(kDeveloperSwitch)) {
    auto& developer =
        static_cast<Node_Menu&>(node.add_child(std::make_unique<Node_Menu>(Vocab::achievement_developer_label)));
    developer.SetAction([this](ThreeNode& row, int32_t index) {
      if (developer_action) developer_action(row, index);
    });
  }
}

int32_t Node_Achievement::draw_description(ThreeNode& node, std::optional<platform::Point> point) {
  // Without a point the call only measures. With one it draws and returns the y below the block,
  // and the early exit below returns that same y, so the layout does not shift when nothing can be
  // drawn.
  if (!point) return kDescriptionHeight;
  const auto* achievement = node.value_as<AchievementData>();
  Window_Smart* w = get_smart_window();
  if (!achievement || !w) return point->Y + kDescriptionHeight;
  const int32_t left = point->X, top = point->Y, number = achievement->id;
  // The wrapped lines are cached under the zero-based number, apart from other texts by the
  // id_lines group.
  const TextCache::Lines& lines =
      TextCache::Wrapped(TextCache::id_lines, number - 1, node_achievement::DescriptionOf(number), kWrapWidth);
  const bool complete = node_achievement::Complete(*achievement);
  w->font_color = Window::get_normalFontColor();
  w->draw_text_now(left, top, kBoxWidth, kLineHeight, achievement->text, 1);
  if (number >= 1) {
    // The sheet is fetched at the first draw and kept in the node for the later ones.
    if (!icon_sheet) icon_sheet = RPG::Cache::System(kIconSheet);
    w->draw_icon(icon_sheet.get(), kCellSide, kCellSide, number - 1, left + 82, top + 30, complete);
  }
  // Five lines fit between the medal and the progress label.
  for (size_t i = 0; i < std::min<size_t>(lines.size(), 5); ++i)
    w->draw_text_now(left, top + 72 + kLineHeight * int32_t(i), kBoxWidth, kLineHeight, lines[i], 1);
  w->draw_text_now(left, top + 204, kBoxWidth, kLineHeight, Vocab::completion_label, 1);
  w->draw_text_now(left, top + 228, kBoxWidth, kLineHeight,
                   std::to_string(achievement->steps) + kProgressSeparator + std::to_string(achievement->target), 1);
  ActorDrawing::draw_generic_gauge(*w, left + 6, top + 240, kGaugeWidth, achievement->target, achievement->steps,
                                   kGaugeColor1, kGaugeColor2);
  return top + kDescriptionHeight;
}
