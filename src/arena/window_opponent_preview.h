#pragma once
// One column of the opponent choice: the proposed opponent's name, rank icon, battlers, level, a
// second value and equipped perks. The column keeps the opponent's public record and asks the game
// server for the opponent's public table; the reply is applied on the game thread, and only while
// the column still shows that opponent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "arena/arena_scene_support.h"
#include "arena/game_public_table.h"
#include "ui/window_base.h"

class PublicData;

class Window_OpponentPreview : public Window_Base {
 public:
  // The perk that dresses every battler in the arena costume, and the perk effect that hides the perks.
  static constexpr int32_t kArenaCostumePerk = 20;
  static constexpr int32_t kHiddenPerksEffect = 40;

  explicit Window_OpponentPreview(const platform::Rectangle& r);

  // Shows this opponent; a new name drops the table and asks for the new one.
  void richiedi_dati(const std::string& user, std::shared_ptr<PublicData> record);
  // A public-table reply; kept only when it names the opponent shown. Game thread.
  void show_data(const std::string& reply);
  void clear();

  void Draw() override;
  void DrawBattlers(int32_t top, int32_t width);
  void DrawStats(int32_t top, int32_t width);
  void DrawPerks(int32_t top, int32_t width);
  // The battler graphic numbers drawn for the record shown.
  std::array<int32_t, 4> battler_numbers() const;

  std::shared_ptr<PublicData> public_data;
  std::optional<Game_PublicTable> table;
  std::optional<std::string> user_name;
  int32_t stat_value = -1;

 private:
  ArenaScenes::AliveToken alive_ = ArenaScenes::MakeAliveToken();
};
