/*
 * Turns one page of ladder entries into selectable rows and, beside them, shows the public table
 * of a single player. setup rebuilds the rows and the cursor together, and selected_entry gives
 * the entry that can be passed to set_item_classifica. That call sends a request whose reply is
 * queued for the next game update, checked for being current, and stored by show_data for Draw to
 * read. Both windows draw a waiting text until their data is there.
 */
#include "arena/window_ladder.h"

#include "app/globals.h"
#include "app/vocab.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "util/ext_generic.h"

namespace window_ladder {

std::string LadderPageText(size_t i) { return ArenaScenes::Entry(Vocab::ladder_page_texts, i); }
std::string LadderListText(size_t i) { return ArenaScenes::Entry(Vocab::ladder_texts, i); }
constexpr int32_t kRowHeight = 24;

}  // namespace window_ladder

const std::array<platform::Color, 4> Window_Ladder::colours = {
    platform::Color(255, 255, 255), platform::Color(255, 215, 0), platform::Color(192, 192, 192),
    platform::Color(205, 127, 50)};

Window_Ladder::Window_Ladder(int32_t width, const std::vector<Item_Classifica>& list, int32_t) {
  initialize(platform::Rectangle(0, 0, width, kHeight));
  column_max = 1;
  setup(list);
}

// The first row is present on every page that has entries, blank when the page starts at position
// 1, so entry n of the list is always at row n + 1. A page counts as full at exactly 12 entries,
// which is the only sign used for a following page. A full page gives 1 + 12 + 1 + 1 = 15 rows, a
// page of 5 gives 7.
std::vector<Window_Ladder::Row> Window_Ladder::rows_of(const std::vector<Item_Classifica>& list) {
  using namespace window_ladder;
  std::vector<Row> rows;
  if (list.empty()) return rows;
  rows.emplace_back(list.front().position > 1 ? LadderPageText(0) : std::string());
  for (const Item_Classifica& entry : list) rows.emplace_back(entry);
  if (list.size() == static_cast<size_t>(kPageSize)) rows.emplace_back(LadderPageText(1));
  rows.emplace_back(LadderPageText(2));
  return rows;
}

void Window_Ladder::setup(const std::vector<Item_Classifica>& list) {
  entries = rows_of(list);
  item_max = static_cast<int32_t>(entries.size());
  // An empty list has no row to stand on, so the cursor goes to -1; otherwise it starts on the top
  // row, which is not an entry.
  set_index(entries.empty() ? -1 : 0);
}

// Null for text rows as well as for no cursor. The pointer leads into entries and is valid only
// until the next setup.
const Item_Classifica* Window_Ladder::selected_entry() const {
  const int32_t i = get_index();
  if (i < 0 || i >= static_cast<int32_t>(entries.size())) return nullptr;
  return std::get_if<Item_Classifica>(&entries[static_cast<size_t>(i)]);
}

// Two row heights are kept free above the list, the lower one for the headers: row 0 is at y 48,
// row 3 at 120.
platform::Rectangle Window_Ladder::item_rect(int32_t index) const {
  return {window_ladder::kRowHeight / 2, window_ladder::kRowHeight * (index + 2), contents_rect.Width,
          window_ladder::kRowHeight};
}

void Window_Ladder::Draw() {
  using namespace window_ladder;
  Window_Selectable::Draw();
  draw_headers();
  if (entries.empty()) {
    std::string text;
    // The order matters: without a connection, registration is not looked at. An empty list for a
    // registered player is taken as still on its way.
    if (!SocialUtilities::connesso)
      text = LadderPageText(3);
    else if (SocialUtilities::get_is_registered())
      text = ArenaScenes::WaitingText(frame_count);
    else
      text = LadderPageText(4);
    draw_text_now(6, 48, home_rect.Width - 12, kRowHeight, text, 1);
    return;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) draw_item(i);
  font_color = normal_color();
}

void Window_Ladder::draw_headers() {
  using namespace window_ladder;
  // The headers are placed one row above the first scrolled row, so they move with the scrolling
  // and stay put on screen: at scroll 72 that is row 3 at 120, less 24 is 96, which is 24 below
  // the window's top, the same as unscrolled.
  platform::Rectangle r = item_rect(static_cast<int32_t>(scroll_origin.Y) / kRowHeight);
  r.Y -= kRowHeight;
  r.X += 4;
  r.Width -= 8;
  draw_text_now(r.X + 4, r.Y, 96, kRowHeight, LadderListText(0));
  draw_text_now(r.X, r.Y, r.Width, kRowHeight, LadderListText(1), 1);
  draw_text_now(r.X, r.Y, r.Width, kRowHeight, LadderListText(2), 2);
}

void Window_Ladder::draw_item(int32_t index) {
  platform::Rectangle r = item_rect(index);
  r.X += 4;
  r.Width -= 8;
  const auto oy = static_cast<int32_t>(scroll_origin.Y);
  // Adding the remainder judges a row as if the scroll stood on a whole row, so rows do not drop
  // out halfway through a scroll step. Unscrolled, the 15th row ends at 408, under the height of
  // 416, so a full page fits.
  const int32_t shift = oy % window_ladder::kRowHeight;
  if (r.Y - oy + shift < 1 || r.Y + window_ladder::kRowHeight - oy + shift >= home_rect.Height) return;
  const Row& row = entries[static_cast<size_t>(index)];
  if (const auto* text = std::get_if<std::string>(&row)) {
    font_color = normal_color();
    draw_text_now(r.X, r.Y, r.Width, r.Height, *text, 1);
    return;
  }
  const Item_Classifica& entry = std::get<Item_Classifica>(row);
  // The player's own entry is recognised by its display name alone.
  font_color = entry.name == ArenaScenes::DisplayName() ? text_color(3) : normal_color();
  draw_text_now(r.X + 4, r.Y, 96, r.Height, std::to_string(entry.position));
  drawUpDownIcon(entry, r.X + 62, r.Y);
  if (entry.rank >= 1) draw_rank_device_Icon(entry.rank - 1, r.X + 110, r.Y, true);
  draw_text_now(r.X + 136, r.Y, r.Width - 136, r.Height, entry.name);
  draw_text_now(r.X, r.Y, r.Width - 4, r.Height, std::to_string(entry.points), 2);
}

void Window_Ladder::drawUpDownIcon(const Item_Classifica& entry, int32_t x, int32_t y) {
  if (ladder_info_1 == -1 || ladder_info_2 == -1) return;
  // Positions 1 to 3 map to icons 106 to 108.
  if (entry.position >= 1 && entry.position <= 3) draw_icon(kFirstMedalIcon + entry.position - 1, x, y);
}

Window_LadderInfo::Window_LadderInfo(const platform::Rectangle& r) { initialize(r); }

void Window_LadderInfo::set_item_classifica(const Item_Classifica& entry) {
  // Setting the same entry again costs no request, so this may be called repeatedly; it also means
  // that a failed table is not asked for again until another entry has been set.
  if (item_classifica && *item_classifica == entry) return;
  item_classifica = entry;
  table.reset();
  table_failed = false;
  const int32_t serial = ++request_serial_;
  std::weak_ptr<bool> alive = alive_;
  RUVev::WebServices::GetPublicTable(entry.name, [this, alive, serial](const std::string& reply) {
    Globals::RunOnNextUpdate([this, alive, serial, reply] {
      // Both checks run inside the queued call, because the window may be destroyed or given
      // another entry after the reply came in. If entry A is asked for and then B, A's reply
      // carries serial 1 against a current 2 and is dropped.
      if (alive.lock() && serial == request_serial_) show_data(reply);
    });
  });
}

// A bad reply never removes a table that is already held; it counts as a failure only when there
// is none.
void Window_LadderInfo::show_data(const std::string& reply) {
  Game_PublicTable parsed(reply);
  if (!item_classifica) return;
  if (!parsed.ok() || parsed.user_name != item_classifica->name) {
    // A failure, or a table of someone else: the request has ended without one.
    table_failed = !table;
    return;
  }
  table = parsed;
  table_failed = false;
}

void Window_LadderInfo::Draw() {
  using namespace window_ladder;
  constexpr int32_t kX = 6, kWidth = 152;
  if (!table) {
    const std::string text = table_failed ? LadderPageText(13) : ArenaScenes::WaitingText(frame_count);
    draw_text_now(kX, 6, kWidth, kRowHeight, text, 1);
  } else {
    draw_text_now(kX, 6, kWidth, kRowHeight, table->user_name.value_or(""), 1);
    if (table->rank >= 1) draw_rank_device_Icon(table->rank - 1, 64, 30, true);
    for (int32_t i = 0; i < 4; ++i) {
      const std::string graphic =
          Ext_Generic::Format(LadderPageText(8), {std::to_string(table->costumes[static_cast<size_t>(i)])});
      draw_classcharacter(graphic, 0, 24 + 36 * i, 114);
    }
    draw_text_now(kX, 126, kWidth, kRowHeight,
                  Ext_Generic::Format(LadderPageText(6), {LadderListText(7), std::to_string(table->level)}), 1);
    draw_text_now(kX, 150, kWidth, kRowHeight, table->rating_text());
  }
  Window_Base::Draw();
}
