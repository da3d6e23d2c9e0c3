#pragma once
// Game state drawn into a window: names, class, faces and walking graphics of party members, HP
// and MP as numbers and as gauges with their pending-change overlay, generic gauges, state icons
// that rotate when they do not fit (with token counts), parameter lines, item names with their
// icons, and the ready-made status blocks of menus and result screens.
// Positions are relative to the window, as for its own text and icons.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math_types.h"

class Game_Actor;
class Game_Battler;
class Window_Base;
namespace RPG {
class Actor;
class BaseItem;
class State;
}  // namespace RPG

namespace ActorDrawing {

constexpr int32_t kEmptySlotIcon = 990;
constexpr int32_t kStateRotationFrames = 90;
constexpr int32_t kStateSlot = 24;
constexpr int32_t kNameWidth = 108;
constexpr int32_t kValueWidth = 120;
constexpr int32_t kItemNameWidth = 172;
constexpr int32_t kItemTextX = 34;
// The first of the element icons (icon = this + element id) and the icon of a skill without any.
constexpr int32_t kElementIconBase = 1983;
constexpr int32_t kNoElementIcon = 989;
// Marks of the number texts: hidden statistics, current/maximum, and a change's sign.
constexpr const char* kHiddenValueMark = "???";
constexpr const char* kSeparatorMark = "/";
constexpr const char* kPlusMark = "+";
constexpr const char* kMinusMark = "-";
// Between the current and the new value of a parameter about to change.
constexpr const char* kTwoValueSeparator = " > ";
constexpr const char* kEmptyItemText = "-";
constexpr const char* kMaxLevelText = "MAX";
// The level-up line: before a pending change, and after the base value.
constexpr const char* kChangePrefix = "+";
constexpr const char* kBaseValueSuffix = " base";

// What a gauge shows: the real value, the value the battle animates toward it, the maximum and a
// pending change that a menu previews.
struct GaugeValues {
  int32_t value = 0;
  int32_t displayed = 0;
  int32_t maximum = 0;
  int32_t change = 0;
  bool hidden = false;
};

// A state and a count (turns or tokens), as the battle help lists what a skill adds or removes.
using StateCount = std::pair<int32_t, int32_t>;

// Set by the battle engine: the record whose icon stands for an item without one.
extern std::function<const RPG::BaseItem*()> icon_record_hook;
// Set while the encyclopedia draws enemy descriptions: skills without an icon show their elements.
extern bool skill_element_icons;
// Per party member, the experience the last battle gave; the results screen fills it.
extern std::vector<int32_t> battle_experience;

platform::Color hp_color(const Game_Battler& b);
platform::Color mp_color(const Game_Battler& b);
GaugeValues hp_values(const Game_Battler& b);
GaugeValues mp_values(const Game_Battler& b);

// ---- Names and pictures ----
void draw_actor_name(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width = kNameWidth);
void draw_actor_class(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y);
void draw_actor_face(Window_Base& w, const RPG::Actor& a, int32_t x, int32_t y, int32_t size = 96);
void draw_actor_face_to_rect(Window_Base& w, const RPG::Actor& a, const platform::Rectangle& r);
void draw_actor_character(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y);

// ---- HP and MP ----
// The current and maximum value as shown: both the hidden-value mark when the values are hidden.
std::pair<std::string, std::string> value_texts(const GaugeValues& g);
void draw_actor_hp(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width = kValueWidth);
void draw_actor_mp(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width = kValueWidth);
// The gauge's background strip, 6 high, 8 pixels above the bottom of a 24-pixel line.
platform::Rectangle gauge_rect(const Window_Base& w, int32_t x, int32_t y, int32_t width);
void draw_hp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width);
void draw_mp_gauge(Window_Base& w, const GaugeValues& g, int32_t x, int32_t y, int32_t width);
void draw_actor_hp_gauge(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width);
void draw_actor_mp_gauge(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width);
void draw_generic_gauge(Window_Base& w, int32_t x, int32_t y, int32_t width, int32_t maximum, int32_t value,
                        int32_t colour1, int32_t colour2, bool from_right = false, int32_t change = 0);

// ---- States ----
// The battler's states as drawn: in battle without the resistance states (47 to 61) and, unless
// `keep_rest`, without the rest states (64, 65); only those `keep` accepts.
std::vector<const RPG::State*> shown_states(const Game_Battler& b, bool keep_rest,
                                            const std::function<bool(const RPG::State&)>& keep);
void draw_actor_state(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width);
// Only the states that change the parameter.
void draw_actor_state_Param(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width,
                            int32_t param);
// Only the states that make the element stronger or weaker.
void draw_actor_state_ResWeak(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t width,
                              int32_t element);
// The token count of the state over its icon's corner, when it is 2 or more.
void draw_state_tokens(Window_Base& w, const Game_Battler& b, int32_t x, int32_t y, int32_t offset,
                       const RPG::State& s);
// Up to `slots` of the pairs from r's place, `step` apart (rotating when more), then empty slots.
void draw_stateset(Window_Base& w, platform::Rectangle& r, int32_t step, const std::vector<StateCount>& pairs,
                   int32_t slots);
void drawState(Window_Base& w, const platform::Rectangle& r, const StateCount& pair);
// The place of the k-th of n icons in a box of `width`, rotated by the window's frame count.
int32_t state_offset(int32_t k, int32_t n, int32_t width, int32_t frame_count);
// The first of n entries shown when only `slots` fit.
int32_t rotation_start(int32_t n, int32_t slots, int32_t frame_count);

// ---- Parameters ----
// The value with its change ("12+3", "12-3", "12") and the palette colour it is drawn in.
std::string change_text(int32_t value, int32_t change);
platform::Color change_color(int32_t change);
void draw_actor_parameter(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y, int32_t width, int32_t param,
                          int32_t change, platform::Color color);
void draw_actor_parameter_change(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y, int32_t width,
                                 int32_t param, int32_t new_value, platform::Color color);
void draw_actor_parameter_for_LevelUp(Window_Base& w, const Game_Actor& a, int32_t x, int32_t y, int32_t width,
                                      int32_t param, int32_t change, platform::Color color, int32_t base,
                                      int32_t bonus, bool finished, bool locked, int32_t label_limit = -1);
// Where the base value ("26 base") of a level-up row drawn at x begins, so that what stands beside
// it can keep clear.
int32_t level_up_base_left(const Game_Actor& a, int32_t x, int32_t width, int32_t param, int32_t base);

// ---- Items ----
// The alternative (short) name when the item has one, else its name.
const std::string& display_name(const RPG::BaseItem& item);
void draw_item_name(Window_Base& w, const RPG::BaseItem* item, int32_t x, int32_t y, bool enabled = true);
void draw_item_name(Window_Base& w, const RPG::BaseItem* item, int32_t x, int32_t y, bool enabled, int32_t align,
                    int32_t width);
void draw_scrolling_item_name(Window_Base& w, const RPG::BaseItem& item, int32_t x, int32_t y, bool enabled,
                              int32_t now);
void draw_baseitem_icon(Window_Base& w, const RPG::BaseItem& item, int32_t x, int32_t y, bool enabled);

// ---- Status blocks ----
void draw_actor_state_compact(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a);
void draw_actor_state_compact_on_selection(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a);
void draw_actor_state_super_compact(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a);
// Throws std::out_of_range when the actor's party index is outside battle_experience. `to_next` is the
// experience the next level still needs.
void draw_actor_state_experience(Window_Base& w, int32_t x, int32_t y, const Game_Actor& a, int32_t to_next,
                                 int32_t gauge, int32_t level);
// Previews the changes (clamped to what HP and MP can take) on the gauges, then clears them.
void draw_actor_state_small(Window_Base& w, int32_t x, int32_t y, int32_t width, int32_t height, Game_Actor& a,
                            int32_t hp_change, int32_t mp_change);

}  // namespace ActorDrawing
