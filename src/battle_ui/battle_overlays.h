#pragma once
// What the battle screen draws over the stage and its windows: the screen flash with the floating
// battle messages, the map's event timer, the countdown of a ranked battle's time limit, the rows
// of perk icons of both sides and what some perks reveal about the enemies (their resources and
// the skills an enemy can use). The battle scene holds one and calls each overlay after its
// windows have drawn.
//
// Every overlay draws through the shared sprite batch with deferred sorting in a begin/end pair of
// its own, ending the batch only when it began it. Text uses the game's first font.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"

class Game_Unit;
namespace platform {
class Texture2D;
}  // namespace platform

class BattleOverlays {
 public:
  // The event timer: right edge 14 pixels from the right of the menu area, 46 from the top.
  static constexpr int32_t kTimerMargin = 14;
  static constexpr int32_t kTimerTop = 46;
  static constexpr float kTextScale = 1.5f;
  // The countdown of a ranked battle: shown over the last minute, around x 272 at y 71.
  static constexpr int32_t kLimitWarningSeconds = 60;
  static constexpr int32_t kLimitCentre = 272;
  static constexpr int32_t kLimitTop = 71;
  static constexpr platform::Color kLimitColour{255, 69, 0, 255};
  // Perk icon rows: 24 x 24 icons 26 apart, centred 12 from the side's edge at y 88.
  static constexpr int32_t kIconSide = 24;
  static constexpr int32_t kPerkIconStep = 26;
  static constexpr int32_t kPerkIconInset = 12;
  static constexpr int32_t kPerkIconY = 88;
  static constexpr int32_t kMenuWidth = 544;
  // A fired perk's icon swells to 1.5 and shrinks back, a fortieth of the way each frame.
  static constexpr float kPulseRest = 1.0f;
  static constexpr float kPulsePeak = 1.5f;
  static constexpr float kPulseStep = 0.025f;
  // The troop's resources (party resource ids 1 to 4 and 6) shown by the resource-revealing perk:
  // the icon at x 464, the count at x 490, rows from y 132.
  static constexpr int32_t kResourcesPerkEffect = 30;
  static constexpr int32_t kResourceIconX = 464;
  static constexpr int32_t kResourceTextX = 490;
  static constexpr int32_t kRevealTop = 132;
  // The enemy's skills shown by the skill-revealing perk while an enemy target is chosen: rows of
  // six icons from x 272, a block 32 lower for each place in the troop, 16 higher for an enemy
  // with more than six actions.
  static constexpr int32_t kSkillsPerkEffect = 28;
  static constexpr int32_t kSkillIconX = 272;
  static constexpr int32_t kSkillIconsPerRow = 6;
  static constexpr int32_t kSkillBlockStep = 32;
  static constexpr int32_t kManyActionsLift = 16;

  BattleOverlays();
  ~BattleOverlays();
  BattleOverlays(const BattleOverlays&) = delete;
  BattleOverlays& operator=(const BattleOverlays&) = delete;

  // The flash of the battle screen over the whole viewport (map context), then the stage's
  // floating messages in the same batch. Nothing at all without a flash and without messages.
  void draw_flash_messages(const std::function<void()>& draw_stage_messages, bool stage_has_messages);

  // The map's event timer as minutes and seconds (written as the map writes it), while it runs and
  // switch 18 does not hide it. Placed by the menu area's width, like the map's timer.
  void draw_timer();

  // The countdown text of a battle with a time limit of `limit_seconds` (none at 0 or below) that
  // started at `start`, at `now` (Unix seconds, server-compensated): shown from the last minute
  // until the limit has passed, with the seconds left. Only ranked battles have the countdown; the
  // scene checks that before asking.
  static std::optional<std::string> limit_timer_text(int32_t limit_seconds, int64_t now, int64_t start);
  // Draws a countdown text, orange-red at 1.5 times its size; its place takes half the text's
  // unscaled width left of the middle.
  void draw_LimitTimer(const std::string& text);

  // The row of the unit's activated perks: from the left edge for the party, from the right for
  // the troop. Each icon is drawn at its scale, then its pulse moves on one frame.
  void drawPerksInBattle(Game_Unit& unit, bool right_side);
  // One frame of the pulse of position i: a growing icon swells up to 1.5, then shrinks to rest.
  // Values within half a step of an end count as having reached it, so that the float steps land
  // on 1.5 and 1.0 in 20 frames each.
  static void manage_pulsazione(std::vector<float>& scales, std::vector<bool>& growing, size_t i);

  // What the party's perks reveal: the troop's resources, and the skills of the enemy whose name
  // the enemy target window highlights (null while that window is hidden).
  void drawEffectPerks(Game_Unit& party, Game_Unit& troop, const std::string* highlighted_enemy_name);

  // The cell of an icon of the icon sheet: indexes from 1024 sit in the right half.
  static platform::Rectangle icon_cell(int32_t icon);

  // 1 x 1, recoloured with the flash colour; made with the graphics device on first use.
  std::shared_ptr<platform::Texture2D> flash_texture;
  // Loaded on first use.
  std::shared_ptr<platform::Texture2D> perk_icon_sheet;
  platform::Vector2 perk_icon_offset{12, 12};
};
