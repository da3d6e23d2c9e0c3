/*
 * Draws the battle's extras and works out where their icons and texts go. The draw methods take
 * their early exits before calling the Begin helper below and reach End on the path that follows,
 * so a return leaves no batch open and a batch the caller had open stays open. Drawing a perk row
 * also moves its pulses on, so that call belongs once in a frame for each unit; the other overlays
 * only read the battle's state.
 */
#include "battle_ui/battle_overlays.h"

#include <array>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "battle/battle_records.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle_ui/battle_screen_helper.h"
#include "data/cache.h"
#include "data/enemy_action.h"
#include "data/perk.h"
#include "data/usable_item.h"
#include "platform/graphics_device.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_unit.h"
#include "ui/scene_map.h"
#include "ui/window_base.h"
#include "util/ext_generic.h"

using platform::Color;
using platform::Rectangle;
using platform::SpriteSortMode;
using platform::Vector2;

namespace battle_overlays {

// The party resource ids the resource-revealing perk shows, top to bottom (5 is left out).
constexpr std::array<int32_t, 5> kShownResources = {1, 2, 3, 4, 6};
// The resource icons' cells: row 2 of the icon sheet, from column 4 on by resource id.
constexpr int32_t kResourceCellX = 96;
constexpr int32_t kResourceCellY = 48;
constexpr int32_t kIconColumns = 16;
// Each half of the sheet is 16 icons of 24 pixels wide, so the right half begins at 16 * 24 = 384,
// and the left half holds 64 rows before index 1024.
constexpr int32_t kRightHalfIcons = 1024;
constexpr int32_t kRightHalfX = 384;

// Begins a deferred batch in a context unless one is drawing already; says whether it began one.
bool Begin(DrawContext context) {
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return false;
  // Read before the call below; afterwards a batch begun here could not be told from one the
  // caller had open.
  const bool begun = !batch->drawing();
  Globals::SpriteBatchBegin(context, SpriteSortMode::Deferred);
  return begun;
}

void End(bool begun) {
  if (begun && Globals::sprite_batch && Globals::sprite_batch->drawing()) Globals::sprite_batch->End();
}

const platform::SpriteFont* Font() { return Globals::fonts.empty() ? nullptr : Globals::fonts.front().get(); }

std::shared_ptr<platform::Texture2D> IconSheet() { return RPG::Cache::System(Window_Base::kIconSheetName); }

}  // namespace battle_overlays

BattleOverlays::BattleOverlays() = default;
BattleOverlays::~BattleOverlays() = default;

// The flash is drawn before the messages, so in a deferred batch the messages lie over it. Without
// a graphics device the flash is left out, but the messages are still drawn.
void BattleOverlays::draw_flash_messages(const std::function<void()>& draw_stage_messages, bool stage_has_messages) {
  const bool flashing = BattleScreenHelper::get_flash_visible();
  if (!flashing && !stage_has_messages) return;
  const bool begun = battle_overlays::Begin(DrawContext::Map);
  if (flashing && Globals::graphics_device) {
    if (!flash_texture) flash_texture = std::make_shared<platform::Texture2D>(*Globals::graphics_device, 1, 1);
    // The helper fades every channel alike, so the colour is used as it is.
    const BattleScreenHelper::Colour c = BattleScreenHelper::get_flash_colour();
    // One pixel is rewritten at each draw and stretched over the viewport, so a changing flash
    // colour needs no new texture.
    const Color pixel = Color::FromFloats(c[0], c[1], c[2], c[3]);
    flash_texture->SetData(&pixel, 1);
    const platform::Viewport& view = Globals::graphics_device->GetViewport();
    Globals::sprite_batch->Draw(flash_texture.get(), Rectangle(view.X, view.Y, view.Width, view.Height),
                                Color::White());
  }
  if (draw_stage_messages) draw_stage_messages();
  battle_overlays::End(begun);
}

void BattleOverlays::draw_timer() {
  const Game_System* system = Globals::game_system.get();
  if (!system || !system->timer_shown()) return;
  if (Globals::game_switches && Globals::game_switches->get_Item(Scene_Map::kHideTimerSwitch)) return;
  const int32_t frame_rate = Globals::graphics ? Globals::graphics->frame_rate : 60;
  const platform::SpriteFont* font = battle_overlays::Font();
  // Keeps the division below from meeting a zero rate; the timer counts frames, so 3700 at 60 a
  // second is shown as 61 seconds.
  if (frame_rate <= 0 || !font) return;
  const bool begun = battle_overlays::Begin(DrawContext::Menu);
  const std::string text = Scene_Map::timer_text(system->timer / frame_rate);
  const Vector2 size = font->MeasureString(text) * kTextScale;
  // The size is already scaled, which keeps the right edge at 544 - 14 = 530: a text 40 wide takes
  // 60 pixels and starts at 470.
  const Vector2 at(float(kMenuWidth) - size.X - float(kTimerMargin), float(kTimerTop));
  Globals::sprite_batch->DrawString(font, text, at, Color::White(), 0, Vector2(), kTextScale,
                                    platform::SpriteEffects_None, 1.0f);
  battle_overlays::End(begun);
}

std::optional<std::string> BattleOverlays::limit_timer_text(int32_t limit_seconds, int64_t now, int64_t start) {
  if (limit_seconds <= 0) return std::nullopt;
  // With a limit of 300 the text appears at 240 elapsed seconds with 60 left, still shows 0 at 300
  // and is gone at 301. A limit of 60 or less shows it from the start.
  const int64_t elapsed = now - start;
  const int64_t left = limit_seconds - elapsed;
  if (elapsed < limit_seconds - kLimitWarningSeconds || left < 0) return std::nullopt;
  return Ext_Generic::Format(Vocab::battle_time_limit, {std::to_string(left)});
}

void BattleOverlays::draw_LimitTimer(const std::string& text) {
  const platform::SpriteFont* font = battle_overlays::Font();
  if (!font || !Globals::sprite_batch) return;
  const bool begun = battle_overlays::Begin(DrawContext::Menu);
  const Vector2 at(float(kLimitCentre) - font->MeasureString(text).X / 2, float(kLimitTop));
  Globals::sprite_batch->DrawString(font, text, at, kLimitColour, 0, Vector2(), kTextScale,
                                    platform::SpriteEffects_None, 1.0f);
  battle_overlays::End(begun);
}

void BattleOverlays::drawPerksInBattle(Game_Unit& unit, bool right_side) {
  if (!Globals::sprite_batch) return;
  const bool begun = battle_overlays::Begin(DrawContext::Menu);
  if (!perk_icon_sheet) perk_icon_sheet = battle_overlays::IconSheet();
  Game_Perks& perks = unit.get_perks();
  for (size_t i = 0; i < perks.total_perks.size(); ++i) {
    // An id without a perk record draws nothing but keeps its place in the row, since places
    // follow the index, and its pulse still advances.
    const RPG::Perk* perk = Game_Perks::find_perk(perks.total_perks[i]);
    if (perk) {
      const int32_t n = perk->icon_index, columns = battle_overlays::kIconColumns;
      const Rectangle source(n % columns * kIconSide, n / columns * kIconSide, kIconSide, kIconSide);
      // The first two icons are centred at x 12 and 38 on the left, or at 532 and 506 on the
      // right.
      const int32_t offset = int32_t(i) * kPerkIconStep + kPerkIconInset;
      const float x = float(right_side ? kMenuWidth - offset : offset);
      const float scale = i < perks.icon_scales.size() ? perks.icon_scales[i] : kPulseRest;
      // The origin is the middle of the 24-pixel cell, so a swelling icon grows evenly around its
      // place.
      Globals::sprite_batch->Draw(perk_icon_sheet.get(), Vector2(x, float(kPerkIconY)), source, Color::White(), 0,
                                  perk_icon_offset, scale, platform::SpriteEffects_None, 0);
    }
    manage_pulsazione(perks.icon_scales, perks.icon_growing, i);
  }
  battle_overlays::End(begun);
}

void BattleOverlays::manage_pulsazione(std::vector<float>& scales, std::vector<bool>& growing, size_t i) {
  if (i >= scales.size() || i >= growing.size()) return;
  float& scale = scales[i];
  // Half a step, 0.0125, is more than the rounding error the steps gather and less than a whole
  // step. The 19th growing step, near 1.475, therefore stays under 1.4875, and the 20th is pinned
  // to exactly 1.5 and turns the pulse round.
  constexpr float kNear = kPulseStep / 2;
  if (growing[i]) {
    if (scale >= kPulseRest && scale <= kPulsePeak) scale += kPulseStep;
    if (scale > kPulsePeak - kNear) {
      growing[i] = false;
      scale = kPulsePeak;
    }
  } else if (scale > kPulseRest + kNear) {
    scale -= kPulseStep;
    if (scale < kPulseRest + kNear) scale = kPulseRest;
  } else {
    // Also catches a scale below rest, so an icon that is not growing settles at exactly 1.0.
    growing[i] = false;
    scale = kPulseRest;
  }
}

Rectangle BattleOverlays::icon_cell(int32_t icon) {
  using battle_overlays::kIconColumns;
  // Icon 1050 is in column 10, so x is 240 + 384 = 624; less 1024 it is 26, which gives row 1 and
  // y 24. The column may be taken before the subtraction because 1024 is a multiple of 16.
  const bool right_half = icon >= battle_overlays::kRightHalfIcons;
  const int32_t x = icon % kIconColumns * kIconSide + (right_half ? battle_overlays::kRightHalfX : 0);
  if (right_half) icon -= battle_overlays::kRightHalfIcons;
  return {x, icon / kIconColumns * kIconSide, kIconSide, kIconSide};
}

void BattleOverlays::drawEffectPerks(Game_Unit& party, Game_Unit& troop, const std::string* highlighted_enemy_name) {
  if (!Globals::sprite_batch) return;
  const bool begun = battle_overlays::Begin(DrawContext::Menu);
  const auto sheet = battle_overlays::IconSheet();
  const Game_Perks& perks = party.get_perks();
  if (perks.hasPerkEffect(kResourcesPerkEffect)) {
    const platform::SpriteFont* font = battle_overlays::Font();
    for (size_t v = 0; v < battle_overlays::kShownResources.size(); ++v) {
      const int32_t kind = battle_overlays::kShownResources[v];
      // The row follows the place in the list and not the id, so leaving out 5 makes no gap: id 6
      // is the fifth row, at y 132 + 96 = 228.
      const int32_t y = kRevealTop + kIconSide * int32_t(v);
      const Rectangle source(battle_overlays::kResourceCellX + kIconSide * (kind - 1), battle_overlays::kResourceCellY,
                             kIconSide, kIconSide);
      Globals::sprite_batch->Draw(sheet.get(), Rectangle(kResourceIconX, y, kIconSide, kIconSide), source,
                                  Color::White());
      const std::string text = Vocab::battle_resource_prefix + std::to_string(troop.resource_count(kind));
      Globals::sprite_batch->DrawString(font, text, Vector2(float(kResourceTextX), float(y)), Color::White());
    }
  }
  if (perks.hasPerkEffect(kSkillsPerkEffect) && highlighted_enemy_name) {
    const std::vector<Game_Battler*> members = troop.members();
    for (size_t idx = 0; idx < members.size(); ++idx) {
      // Enemies are matched by name alone, and the break below stops at the first match, so of
      // several with the same name only the first is shown.
      if (!members[idx] || members[idx]->get_name() != *highlighted_enemy_name) continue;
      const std::vector<RPG::Enemy_Action> actions = members[idx]->get_all_actions();
      // The third member with eight actions starts at 132 + 64 - 16 = 180. The lift goes by the
      // number of actions, including those that get no icon.
      const int32_t top = kRevealTop + kSkillBlockStep * int32_t(idx) -
                          (actions.size() > size_t(kSkillIconsPerRow) ? kManyActionsLift : 0);
      // Counts only icons drawn, so skipped actions leave no hole; the seventh icon starts the
      // second row at x 272, 24 lower.
      int32_t shown = 0;
      for (const RPG::Enemy_Action& action : actions) {
        if (!action.get_skill() || action.skill_id < 1) continue;
        const RPG::Skill* skill = BattleRecords::find_skill(action.skill_id);
        if (!skill) continue;
        const int32_t x = kSkillIconX + kIconSide * (shown % kSkillIconsPerRow);
        const int32_t y = top + kIconSide * (shown / kSkillIconsPerRow);
        Globals::sprite_batch->Draw(sheet.get(), Rectangle(x, y, kIconSide, kIconSide), icon_cell(skill->icon_index),
                                    Color::White());
        ++shown;
      }
      break;
    }
  }
  battle_overlays::End(begun);
}
