/*
 * Shows a ranked battle's results and steps the point count from the drawing side: post_draw calls
 * advance_frame, which moves shown_points, and band turns that value into the rank and gauge
 * limits that draw_results lays out. Input is read in Update, and the two halves meet through
 * count_finished and the perk window's visibility. The start values are taken in the first
 * advance_frame, not in the constructor, so band and shows_gain mean nothing before it. Leaving
 * goes through Esci, the closing transition and returnScene, which empties the scene stack and
 * pushes the map.
 */
#include "arena/scene_victory_online.h"

#include <algorithm>
#include <cctype>

#include "app/command.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "platform/texture.h"
#include "arena/arena_scene_support.h"
#include "data/audio_file.h"
#include "data/perk.h"
#include "data/sound_manager.h"
#include "data/texture_factory.h"
#include "data/usable_item.h"
#include "map/game_message.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "online/social_utilities.h"
#include "platform/texture.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "ui/actor_drawing.h"
#include "ui/scene_registry.h"
#include "ui/window_base.h"
#include "util/ext_generic.h"

namespace victory_online {

namespace Social = SocialUtilities;

const platform::Color kGold(255, 215, 0);
const platform::Color kDrawColour(204, 119, 34);
const platform::Color kBronze(205, 127, 50);
const platform::Color kSilver(169, 169, 169);
const platform::Color kLightGreen(144, 238, 144);
constexpr const char* kLabelSeparator = ": ";
constexpr const char* kGaugeSeparator = "/";
constexpr const char* kSecondSeparator = " / ";
// Any other result value is drawn as a defeat.
constexpr int32_t kWin = 0, kDraw = 3;

std::string ResultText(size_t i) { return ArenaScenes::Entry(Vocab::online_result_texts, i); }
std::string ResultLadderText(size_t i) { return ArenaScenes::Entry(Vocab::ladder_texts, i); }

RPG::SoundManager* ResultSound() { return RPG::SoundManager::get_instance(); }

// Perk ids start at 1. The lower check matters for id 0, which would pass the size check and then
// index before the first element. An empty slot in the database also gives null.
const RPG::Perk* PerkOf(int32_t id) {
  const auto& perks = Globals::data_perks;
  if (id < 1 || static_cast<size_t>(id) > perks.size()) return nullptr;
  return perks[static_cast<size_t>(id) - 1].get();
}

int32_t ResultVariable(int32_t id) { return Globals::game_variables ? Globals::game_variables->get_Item(id) : 0; }

}  // namespace victory_online

using namespace victory_online;

void Scene_Victory_Online::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::OnlineVictory, [] { return std::make_unique<Scene_Victory_Online>(); });
}

Scene_Victory_Online::Scene_Victory_Online() {
  main_window = std::make_unique<Window_Base>(platform::Rectangle(0, 0, kWidth, kHeight));
  main_window->center();
  // Over the last frame of the battle: the battle's own windows must not show through the results.
  main_window->set_back_opacity(255);
  main_window->set_openness(255);
  main_window->visible = true;
  main_window->transition_kind = 2;
  StartTransitionIn();
  // The last frame of the battle: drawn under the results every frame, so that nothing of an
  // earlier frame (the sliding window, a closed perk window) stays on screen.
  if (Globals::graphics_device && Globals::graphics && Globals::sprite_batch && Globals::render_target) {
    RPG::RenderTargetSettings settings;
    settings.multisample_count = 1;
    battle_view = RPG::TextureFactory::MakeRenderTarget(*Globals::graphics_device, Globals::screen_width,
                                                        Globals::screen_height, settings, "online results background");
    // The opaque blend copies the pixels as they are, without mixing in the black clear. The
    // target must be set back to null afterwards, or later drawing would still go into
    // battle_view.
    Globals::graphics->SetRenderTarget(battle_view.get());
    Globals::graphics_device->Clear(platform::Color::Black());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred, platform::BlendState::Opaque());
    Globals::sprite_batch->Draw(Globals::render_target.get(), platform::Vector2(), platform::Color::White());
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
  }
}

void Scene_Victory_Online::draw() {
  if (!battle_view || !Globals::sprite_batch) return;
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred, platform::BlendState::Opaque());
  Globals::sprite_batch->Draw(battle_view.get(), platform::Vector2(), platform::Color::White());
  Globals::sprite_batch->End();
}

Scene_Victory_Online::~Scene_Victory_Online() = default;

// The counting sound runs as the background sound (BGS), so starting it displaces the battle's own
// and stopping it leaves silence. loop_playing records what was asked for even when there is no
// sound manager.
void Scene_Victory_Online::play_loop(bool on) {
  RPG::SoundManager* sound = ResultSound();
  loop_playing = on;
  if (!sound) return;
  if (on)
    sound->play_BGS(kCountingSound, kCountingVolume, 100);
  else
    sound->stop_BGS();
}

void Scene_Victory_Online::Update() {
  // No input is read during a transition, so a second accept cannot start the exit again while the
  // scene is closing.
  if (!transitioning()) gestione_input();
  Scene_Base::Update();
}

void Scene_Victory_Online::gestione_input() {
  if (!Globals::input) return;
  // An open perk window takes the input for itself: accept closes it and must not also end the
  // count or leave on the same press. The return also covers frames without a press.
  if (perk_window && perk_window->visible) {
    if (Globals::input->click(Command::ACCEPT)) {
      perk_window->visible = false;
      main_window->visible = true;
      play_loop(true);
    }
    return;
  }
  if (!Globals::input->click(Command::ACCEPT)) return;
  if (!count_finished) {
    // Ending the count early does not skip a new rank: the next advance_frame sees the final
    // total, finds the higher rank in band and can still open the perk window. Leaving then takes
    // further presses.
    shown_points = Social::rank_points;
    count_finished = true;
    play_loop(false);
    return;
  }
  Esci();
}

void Scene_Victory_Online::Esci() {
  StartTransitionOut();
  // The map is pushed only once the closing transition has run, so the results stay on the stack
  // until then.
  transition_end_action = [this] { returnScene(); };
}

void Scene_Victory_Online::returnScene() {
  // The stack is emptied before the map is pushed, so neither the results nor the battle under
  // them can be returned to. Nothing after this call reads a member of this scene; keep it that
  // way, as the scene may be going with the stack.
  Globals::clear_stack();
  RPG::SoundManager* sound = ResultSound();
  Game_Temp* temp = Globals::game_temp.get();
  if (temp && temp->map_bgm) {
    temp->map_bgm->play();
  } else if (sound) {
    sound->stop_BGM();
  }
  // Either branch also ends a counting loop that is still playing, since it uses the same
  // background sound.
  if (temp && temp->map_bgs) {
    temp->map_bgs->play();
  } else if (sound) {
    sound->stop_BGS();
  }
  Globals::scene_stack_push(SceneRegistry::make(SceneRequest::Map));
}

// rank_points_next is where the present rank begins and rank_points_beyond is where it ends. After
// a rank-up the old rank's band, from rank_points_floor, is used until the count crosses the
// border. With borders 100, 200 and 300 and a rise from rank 4 to 5, 199 points give rank 4 on 100
// to 200, and 200 points give rank 5 on 200 to 300.
Scene_Victory_Online::Band Scene_Victory_Online::band() const {
  Band b{start_rank, Social::rank_points_next, Social::rank_points_beyond};
  if (start_rank < Social::get_Rank()) {
    if (shown_points < Social::rank_points_next) {
      b.lower = Social::rank_points_floor;
      b.upper = Social::rank_points_next;
    } else {
      b.shown_rank = start_rank + 1;
    }
  }
  return b;
}

// A gain of 0, a loss, or a jump above the limit hides the line, and draw_results then moves the
// rows below it up by one. It compares the totals, not shown_points, so the line does not change
// during the count.
bool Scene_Victory_Online::shows_gain() const {
  const int32_t gain = Social::rank_points - points_before;
  return gain >= 1 && gain <= kLargestShownGain;
}

int32_t Scene_Victory_Online::perk_for_rank(int32_t rank) {
  const auto& perks = Globals::data_perks;
  for (size_t i = 0; i < perks.size(); ++i)
    if (perks[i] && perks[i]->required_rank == rank) return static_cast<int32_t>(i) + 1;
  return 0;
}

// An unknown perk counts as having no description lines and gives 7 * 24 + 12 = 180; three lines
// give 10 * 24 + 12 = 252.
int32_t Scene_Victory_Online::calcola_altezza_finestra_perk(int32_t perk_id) {
  const RPG::Perk* perk = PerkOf(perk_id);
  const auto lines = perk ? Game_Message::Fit_text_to_width(kPerkWidth, {perk->description}).size() : 0;
  return (7 + static_cast<int32_t>(lines)) * kLineHeight + 12;
}

void Scene_Victory_Online::advance_frame() {
  if (count_pending) {
    // The start values, taken on the first drawn frame (or when accept ended the count before it).
    if (counting && !count_finished && Social::rank_points_beyond != Social::rank_points_next) play_loop(true);
    points_before = shown_points = Social::result_extra_1;
    start_rank = Social::get_Rank();
    // get_Rank is already the rank after the battle. Having started below that rank's first point
    // means that the battle raised it, so the count begins one rank lower: with rank 5 beginning
    // at 200, 190 points before the battle give a start_rank of 4.
    if (points_before < Social::rank_points_next) start_rank -= 1;
    count_pending = false;
  }
  if (counting && !count_finished) {
    if (shown_points < Social::rank_points) ++shown_points;
    if (shown_points == Social::rank_points) {
      play_loop(false);
      count_finished = true;
      counting = false;
    }
  } else {
    // If accept ended the count before the first drawn frame, the block above has just put
    // shown_points back to the old total; this restores the final one in the same call.
    shown_points = Social::rank_points;
  }
  // Holds until shown_points reaches the new rank's first point, and for good when the battle
  // brought no new rank.
  if (band().shown_rank <= start_rank) return;
  rank_message = ResultText(3);
  if (perk_shown) return;
  // Set before the lookup, so a rank without a perk is looked up once and the perk window cannot
  // open again after it was closed.
  perk_shown = true;
  const int32_t perk = perk_for_rank(start_rank + 1);
  if (perk == 0) return;
  // The count is suspended while the perk window is up, so its sound must stop too.
  play_loop(false);
  presented_perk = perk;
  perk_window =
      std::make_unique<Window_Base>(platform::Rectangle(0, 0, kPerkWidth, calcola_altezza_finestra_perk(perk)));
  perk_window->center();
  perk_window->set_back_opacity(255);
  perk_window->transition_kind = 0;
  perk_window->set_openness(255);
  perk_window->visible = true;
  main_window->visible = false;
  if (RPG::SoundManager* sound = ResultSound()) sound->play_SE(kRankUpSound, kRankUpVolume, 100);
}

// After a win the line shows the stones before and after, taking the owned number as already
// raised: 5 owned reads "4 / 5". Other results show the owned number alone.
std::string Scene_Victory_Online::kelvstone_text() const {
  const int32_t owned = ArenaScenes::Kelvstones();
  std::string text = ResultLadderText(9) + kLabelSeparator;
  if (Social::sent_result == kWin) return text + std::to_string(owned - 1) + kSecondSeparator + std::to_string(owned);
  return text + std::to_string(owned);
}

void Scene_Victory_Online::post_draw() {
  Scene_Base::post_draw();
  // Returning here keeps advance_frame from running, which is what freezes the count behind the
  // perk window.
  if (perk_window && perk_window->visible) {
    if (Globals::sprite_batch && interface_visible) {
      Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
      draw_perk_window();
      Globals::sprite_batch->End();
    }
    return;
  }
  advance_frame();
  // advance_frame may have opened the perk window just now and hidden the main one; the results
  // are then left out of this frame. The step itself is taken even when the interface is hidden.
  if (perk_window && perk_window->visible) return;
  if (!Globals::sprite_batch || !interface_visible) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  draw_results();
  Globals::sprite_batch->End();
}

void Scene_Victory_Online::line(int32_t k, const std::string& text, int32_t align) {
  main_window->draw_text_now(0, k * line_height + 12, window_width, 24, text, align);
}

// Rows are counted from the top, with u as the rank-up row and v as the last row of the gauge
// block, so optional lines push the rest down. In the longest layout u is 2 and v is 5; the ladder
// position lands on row 11, at y 276, and ends at 300, inside the window's height of 312. Another
// row would not fit.
void Scene_Victory_Online::draw_results() {
  Window_Base& w = *main_window;
  const platform::Color normal = Window::get_normalFontColor();
  const int32_t result = Social::sent_result;
  if (result == kWin) {
    w.font_color = kGold;
    line(0, ResultLadderText(10));
  } else if (result == kDraw) {
    std::string title = ResultLadderText(12);
    // The characters go through unsigned char because toupper is undefined for negative values,
    // which plain char can give for accented letters.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
    w.font_color = kDrawColour;
    line(0, title);
  } else {
    w.font_color = kBronze;
    line(0, ResultLadderText(11));
  }
  w.font_color = normal;
  int32_t u = 1;
  if (shows_gain()) {
    w.font_color = result == kDraw ? kBronze : normal;
    line(1, Ext_Generic::Format(ResultText(5), {std::to_string(Social::rank_points - points_before)}));
    w.font_color = normal;
    u = 2;
  }
  const Band b = band();
  if (b.shown_rank > start_rank) {
    w.font_color = kGold;
    line(u, rank_message);
    w.font_color = normal;
  }
  // Rank icons are numbered from 0, so rank 0 has none.
  if (b.shown_rank > 0) {
    const int32_t y = (u + 1) * line_height + 12;
    w.draw_rank_device_Icon(b.shown_rank - 1, 62, y, true);
    w.draw_rank_device_Icon(b.shown_rank - 1, window_width - 90, y, true);
  }
  line(u + 1, ResultText(1) + kLabelSeparator + std::to_string(b.shown_rank));
  const int32_t value = shown_points - b.lower;
  const int32_t max = b.upper - b.lower;
  int32_t v = u + 2;
  // A full band or one of zero width gets a text instead of the gauge, and the total's line is
  // dropped with it. Otherwise the numbers are relative to the band: 210 points on 200 to 300 read
  // "10/100".
  if (max == value || max == 0) {
    line(u + 2, ResultText(4));
  } else {
    ActorDrawing::draw_generic_gauge(w, 12, (u + 2) * line_height + 12, window_width - 24, max, value, 1, 3, false, 0);
    line(u + 2, std::to_string(value) + kGaugeSeparator + std::to_string(max));
    line(u + 3, ResultText(0) + kLabelSeparator + std::to_string(shown_points));
    v = u + 3;
  }
  const auto& items = Globals::data_items;
  if (items.size() >= static_cast<size_t>(ArenaScenes::kKelvstoneItem) && items[ArenaScenes::kKelvstoneItem - 1])
    w.draw_icon(items[ArenaScenes::kKelvstoneItem - 1]->icon_index, window_width / 2 - 12, (v + 2) * line_height + 12);
  line(v + 3, kelvstone_text());
  writeLadder(ResultVariable(Social::kLadderTierVariable), 0, (v + 5) * line_height + 12);
  line(v + 6, ResultLadderText(0) + kLabelSeparator + std::to_string(Social::result_extra_2));
}

void Scene_Victory_Online::writeLadder(int32_t tier, int32_t x, int32_t y) {
  Window_Base& w = *main_window;
  // Tiers 1 to 3 take ladder texts 4 to 6. Any other tier, including the 0 read when there are no
  // game variables, leaves the row empty.
  if (tier >= 1 && tier <= 3) {
    w.font_color = tier == 1 ? kGold : tier == 2 ? kSilver : kBronze;
    w.draw_text_now(x, y, window_width, 24, ResultLadderText(static_cast<size_t>(3 + tier)), 1);
  }
  w.font_color = Window::get_normalFontColor();
}

void Scene_Victory_Online::draw_perk_window() {
  Window_Base& w = *perk_window;
  const RPG::Perk* perk = PerkOf(presented_perk);
  if (!perk) return;
  const int32_t width = kPerkWidth, h = line_height;
  w.font_color = kLightGreen;
  w.draw_text_now(0, 12, width, 24, ResultText(2), 1);
  w.font_color = Window::get_normalFontColor();
  w.draw_rank_device_Icon(perk->icon_index, width / 2 - 12, h + h / 2 + 12, true);
  w.draw_text_now(0, 2 * h + h / 2 + 12, width, 24, perk->name, 1);
  const std::vector<std::string> lines = Game_Message::Fit_text_to_width(width - 48, {perk->description});
  for (size_t i = 0; i < lines.size(); ++i)
    w.draw_text_now(0, 4 * h + 12 + static_cast<int32_t>(i) * h, width, h, lines[i], 1);
  // The cost follows the description by half a row: three lines put it at 108 + 72 + 12 = 192.
  const int32_t y = 4 * h + 12 + static_cast<int32_t>(lines.size()) * h + h / 2;
  w.draw_text_now(0, y, width, 24,
                  ArenaScenes::Entry(Vocab::perk_texts, 6) + ResultText(6) + std::to_string(perk->cost) + ResultText(7),
                  1);
}
