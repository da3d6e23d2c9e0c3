#pragma once
// The ladder's windows: the list of one page (a previous-page row, the entries, a next-page row
// when the page is full, a back row) under the column headers, and the detail window of one entry
// with the player's public table, asked for when the entry changes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "arena/arena_scene_support.h"
#include "arena/game_public_table.h"
#include "arena/item_classifica.h"
#include "ui/window_selectable.h"

class Window_Ladder : public Window_Selectable {
 public:
  static constexpr int32_t kPageSize = 12;
  static constexpr int32_t kHeight = 416;
  // Medal icons of the first three places.
  static constexpr int32_t kFirstMedalIcon = 106;
  // White, gold, silver, bronze.
  static const std::array<platform::Color, 4> colours;

  using Row = std::variant<Item_Classifica, std::string>;

  Window_Ladder(int32_t width, const std::vector<Item_Classifica>& list, int32_t unused = -1);
  void setup(const std::vector<Item_Classifica>& list);
  // The rows a page gives: empty for no entries.
  static std::vector<Row> rows_of(const std::vector<Item_Classifica>& list);

  void Draw() override;
  void draw_headers();
  void draw_item(int32_t index);
  void drawUpDownIcon(const Item_Classifica& entry, int32_t x, int32_t y);
  platform::Rectangle item_rect(int32_t index) const override;

  // The entry under the cursor, when the cursor is on one.
  const Item_Classifica* selected_entry() const;

  std::vector<Row> entries;
  int32_t ladder_info_1 = -1;
  int32_t ladder_info_2 = -1;
};

class Window_LadderInfo : public Window_Base {
 public:
  explicit Window_LadderInfo(const platform::Rectangle& r);
  // Shows this entry; a different one drops the table and asks for its own.
  void set_item_classifica(const Item_Classifica& entry);
  // A public-table reply; kept only when it is the shown entry's. Game thread.
  void show_data(const std::string& reply);
  void Draw() override;

  std::optional<Item_Classifica> item_classifica;
  std::optional<Game_PublicTable> table;
  // The table of the shown entry did not come: the panel says so instead of waiting.
  bool table_failed = false;

 private:
  // Counts the requests: only the reply to the last one is shown.
  int32_t request_serial_ = 0;
  ArenaScenes::AliveToken alive_ = ArenaScenes::MakeAliveToken();
};
