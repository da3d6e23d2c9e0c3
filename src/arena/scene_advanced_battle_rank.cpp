// The arena hub's rank panel: the rank, its points and gauge at rest, and the count of earned
// points into the rank, one point per drawn frame, with the rank-up and its unlocked perk.
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/scene_advanced_battle.h"
#include "battle/game_perks.h"
#include "data/perk.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "menus/window_smart.h"
#include "online/social_utilities.h"
#include "ui/actor_drawing.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace scene_advanced_battle_rank {

constexpr platform::Color kLightGreen{144, 238, 144, 255};
constexpr platform::Color kGold{255, 215, 0, 255};
constexpr int32_t kLineHeight = 24;
constexpr int32_t kGaugeColour1 = 1, kGaugeColour2 = 3;
// Where the message box of the unlocked-perk popup stands.
constexpr int32_t kPopupPosition = 4;
// Text codes around the popup's caption.
constexpr const char* kCaptionOpen = "\\c[17]";
constexpr const char* kCaptionClose = "\\c[0]";

RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

// While a message is visible the counting stands still. Without a message object the answer is
// false, so the count goes on.
bool MessageShown() { return Globals::game_message && Globals::game_message->visible; }

}  // namespace scene_advanced_battle_rank

// Gives the start and end of the range the gauge shows. With a floor of 100, next at 200 and
// beyond at 350, 150 points give 100 to 200, while 220 points give 200 to 350.
std::array<int32_t, 2> Scene_AdvancedBattle::generaDatiGauge() const {
  using SocialUtilities::rank_points;
  if (rank_points < SocialUtilities::rank_points_next)
    return {SocialUtilities::rank_points_floor, SocialUtilities::rank_points_next};
  return {SocialUtilities::rank_points_next, SocialUtilities::rank_points_beyond};
}

void Scene_AdvancedBattle::draw_label_line(int32_t x, int32_t y, const std::string& label, const std::string& value) {
  smart_window->draw_text_now(x, y, kPanelWidth, scene_advanced_battle_rank::kLineHeight,
                              Ext_Generic::Format(kLabelPattern, {label, value}), 1);
}

void Scene_AdvancedBattle::draw_rank_icons(int32_t icon, int32_t x, int32_t y) {
  // A negative icon means that there is none to show. Callers pass the rank minus one, so rank 0
  // draws nothing here.
  if (icon < 0) return;
  smart_window->draw_rank_device_Icon(icon, x, y + 48, true);
  smart_window->draw_rank_device_Icon(icon, x + kRankIconRightX, y + 48, true);
}

void Scene_AdvancedBattle::draw_rank_message(int32_t x, int32_t y) {
  smart_window->font_color = scene_advanced_battle_rank::kLightGreen;
  smart_window->draw_text_now(x, y + 24, kPanelWidth, scene_advanced_battle_rank::kLineHeight, rank_message, 1);
  // The normal colour is restored, because the lines drawn afterwards use whatever colour the
  // window holds.
  smart_window->font_color = Window::get_normalFontColor();
}

// Maximum and value are both measured from the start of the range, not from zero points, so the
// caller subtracts the lower bound from each.
void Scene_AdvancedBattle::draw_gauge(int32_t x, int32_t y, int32_t maximum, int32_t value) {
  using namespace scene_advanced_battle_rank;
  ActorDrawing::draw_generic_gauge(*smart_window, x, y + 84, kPanelWidth, maximum, value, kGaugeColour1, kGaugeColour2,
                                   false, 0);
}

void Scene_AdvancedBattle::start_loop_sound() const {
  // With no points to count there is no loop sound. This covers the -1 that marks an objective
  // already used up.
  if (SocialUtilities::rank_objective < 1) return;
  if (RPG::SoundManager* sound = scene_advanced_battle_rank::Sound())
    sound->play_BGS(kCountingLoopSound, kPanelLoopVolume, kPanelLoopPitch);
}

// Shows one of three states: the running count, the highest rank, or the rank at rest with points
// and gauge. The height is the same in all of them, so the panel doesn't jump when the count ends.
int32_t Scene_AdvancedBattle::h_drawRPO(ThreeNode&, std::optional<platform::Point> at) {
  using namespace scene_advanced_battle_rank;
  if (!at) return kPanelHeight;
  const int32_t x = at->X, y = at->Y;
  Window_Smart& w = *smart_window;
  w.font_color = Window::get_normalFontColor();
  w.draw_text_now(x, y, kPanelWidth, kLineHeight, RankText(0), 1);
  const int32_t rank = SocialUtilities::get_Rank();
  // The count is tested first. It sets top_reached itself on its last frame, and the resting view
  // for the highest rank takes over once animating is false.
  if (animating) {
    draw_counting(x, y);
  } else if (top_reached || SocialUtilities::rank_points >= SocialUtilities::rank_points_beyond) {
    draw_rank_icons(rank - 1, x, y);
    draw_rank_message(x, y);
    draw_label_line(x, y + 48, RankText(4), std::to_string(rank));
    w.font_color = kGold;
    w.draw_text_now(x, y + 96, kPanelWidth, kLineHeight, RankText(6), 1);
    w.font_color = Window::get_normalFontColor();
  } else {
    draw_rank_icons(rank - 1, x, y);
    draw_rank_message(x, y);
    draw_label_line(x, y + 48, RankText(4), std::to_string(rank));
    draw_label_line(x, y + 72, RankText(3), std::to_string(SocialUtilities::rank_points));
    gauge_bounds = generaDatiGauge();
    // With bounds of 100 and 200 and 150 points, the gauge is drawn as 50 out of 100.
    draw_gauge(x, y, gauge_bounds[1] - gauge_bounds[0], SocialUtilities::rank_points - gauge_bounds[0]);
    const int32_t objective = SocialUtilities::rank_objective;
    // An objective of -1 means that no points are waiting, so a placeholder is shown instead of
    // the number.
    draw_label_line(x, y + 120, RankText(2), objective == -1 ? kNoPointsPlaceholder : std::to_string(objective));
  }
  return y + kPanelHeight;
}

// Advances the count as well as drawing it: one call moves one point, so the speed follows the
// number of drawn frames. The order is start, step, drawing by range, then the end, and the end
// relies on points_left as the earlier parts leave it.
void Scene_AdvancedBattle::draw_counting(int32_t x, int32_t y) {
  using namespace scene_advanced_battle_rank;
  using SocialUtilities::rank_points_beyond;
  using SocialUtilities::rank_points_next;
  Window_Smart& w = *smart_window;
  // Runs on the first frame alone. The rank is noted in start_rank so that the labels and icons
  // keep the same base throughout the count.
  if (animation_pending) {
    points_left = SocialUtilities::rank_objective;
    shown_points = points_before;
    start_rank = SocialUtilities::get_Rank();
    start_loop_sound();
    animation_pending = false;
  }
  if (!MessageShown()) {
    // The loop sound was stopped for the rank-up message. It starts again on the first frame after
    // the message has closed, just before the count resumes.
    if (loop_sound_pending) {
      start_loop_sound();
      loop_sound_pending = false;
    }
    ++shown_points;
    --points_left;
  }
  if (shown_points > rank_points_next) {
    // The sound and the popup belong to the moment of crossing. jump_handled keeps them from
    // coming back on the later frames, which are still above the limit.
    if (!jump_handled) {
      if (RPG::SoundManager* sound = Sound()) sound->play_SE(kRankUpSound, kRankUpVolume, kRankUpPitch);
      showUnlockedPerkOnRankJump(start_rank + 1);
      // The loop falls silent while the popup stands, and loop_sound_pending notes that it has to
      // be started again.
      if (RPG::SoundManager* sound = Sound()) sound->stop_BGS();
      jump_handled = loop_sound_pending = rank_jumped = true;
    }
    // Equal limits mean that there is no further range to fill, so the highest rank is reached.
    // Setting points_left to 0 makes the block at the end finish the count in this same frame.
    if (rank_points_next == rank_points_beyond) {
      draw_rank_icons(start_rank, x, y);
      draw_rank_message(x, y);
      draw_label_line(x, y + 48, RankText(4), std::to_string(start_rank + 1));
      w.font_color = kGold;
      w.draw_text_now(x, y + 72, kPanelWidth, kLineHeight, RankText(6), 1);
      w.font_color = Window::get_normalFontColor();
      points_left = 0;
      SocialUtilities::rank_points = shown_points;
      top_reached = true;
    } else {
      rank_message = Vocab::arena_rank_up_message;
      draw_rank_icons(start_rank, x, y);
      draw_rank_message(x, y);
      draw_label_line(x, y + 48, RankText(4), std::to_string(start_rank + 1));
      draw_label_line(x, y + 72, RankText(3), std::to_string(shown_points));
      // Past the limit the gauge begins again: with next at 200 and beyond at 350, 201 shown
      // points give 1 out of 150.
      draw_gauge(x, y, rank_points_beyond - rank_points_next, shown_points - rank_points_next);
    }
  } else {
    const int32_t floor = SocialUtilities::rank_points_floor;
    draw_rank_icons(start_rank - 1, x, y);
    draw_label_line(x, y + 48, RankText(4), std::to_string(start_rank));
    draw_label_line(x, y + 72, RankText(3), std::to_string(shown_points));
    draw_gauge(x, y, rank_points_next - floor, shown_points - floor);
  }
  draw_label_line(x, y + 120, RankText(2), std::to_string(points_left));
  // The rank is raised here and not at the crossing, by one at most. Setting the objective to -1
  // marks the points as counted, and the panel is rebuilt in its resting state after animating has
  // been cleared.
  if (points_left == 0) {
    if (rank_jumped) SocialUtilities::set_Rank(SocialUtilities::get_Rank() + 1);
    SocialUtilities::rank_objective = -1;
    animating = false;
    repopulate(rpo_node);
    if (RPG::SoundManager* sound = Sound()) sound->stop_BGS();
  }
}

void Scene_AdvancedBattle::showUnlockedPerkOnRankJump(int32_t) {
  using namespace scene_advanced_battle_rank;
  if (Globals::data_perks.empty()) return;
  const RPG::Perk* unlocked = nullptr;
  // Takes the first perk in database order that requires exactly the new rank, so one perk is
  // announced even if several share that rank.
  for (const auto& perk : Globals::data_perks) {
    if (perk && perk->required_rank == start_rank + 1) {
      unlocked = perk.get();
      break;
    }
  }
  // A rank without a perk of its own brings no popup, and the count goes on without a pause.
  if (!unlocked) return;
  if (Globals::game_message) Globals::game_message->position = kPopupPosition;
  const std::vector<std::string> lines = {
      kCaptionOpen + RankText(5) + kCaptionClose,
      Ext_Generic::Format(Vocab::arena_perk_unlocked_pattern,
                          {"\\i[" + std::to_string(unlocked->icon_index) + "]", unlocked->name}),
      unlocked->description,
      Ext_Generic::Format(Vocab::arena_perk_cost_line, {std::to_string(unlocked->cost)}),
  };
  Messages_Manager::ShowMessage(lines, 2, Messages_Manager::kWaitForPlayer, kPopupPosition);
}
