// The class change's own rows: the member card, a class's hp and mp, the stats and equipment a
// member would have in a class, what the next class level costs, and the costume rows.
#include <algorithm>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "data/class.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "menus/scene_new_class.h"
#include "menus/window_smart.h"
#include "platform/texture.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

namespace scene_new_class_draw {

constexpr int32_t kHeadingColor = 16;
constexpr int32_t kCurrentClassColor = 21;
constexpr int32_t kLackingColor = 17;
constexpr int32_t kNameWidth = 201;
constexpr int32_t kWideWidth = 209;
constexpr int32_t kFullWidth = 233;
// Member card.
constexpr int32_t kStatusHeight = 96, kFaceSize = 92, kStatusTextX = 96, kStatusWidth = 96;
constexpr int32_t kStatusHpY = 42, kStatusMpY = 66;
// Hp and mp in a class.
constexpr int32_t kHpMpHeight = 56, kHpMpFrameX = 18, kHpMpFrameY = 6, kHpMpNameX = -4, kHpMpNameY = 36;
constexpr int32_t kHpMpNameWidth = 78, kHpMpGaugeX = 82, kHpMpMpY = 32, kHpMpGaugeWidth = 120;
// Stats preview.
constexpr int32_t kLevelY = 36, kLevelLabelWidth = 148, kLevelValueWidth = 186;
constexpr int32_t kStatsX = 24, kStatsY = 72, kStatsWidth = 156;
constexpr int32_t kEquipLabelX = 12, kEquipLabelY = 276, kEquipLabelWidth = 120;
// The equipment list starts here, so this is also the fixed part of the stats block's height;
// moving it shifts the measured height along with the drawing.
constexpr int32_t kEquipTop = 300, kEquipX = 2, kEquipSlots = 4;
// Level-up cost.
constexpr int32_t kEmptyCostHeight = 128, kGap = 12;
constexpr int32_t kCostNameX = 26, kCostNameXWide = 34;
constexpr int32_t kOwnedNameX = 34, kOwnedNameWidth = 150, kOwnedCountX = 64, kOwnedCountWidth = 141;
constexpr const char* kAmountSuffix = "x";
// Costumes.
constexpr int32_t kCostumeHeight = 44, kCostumeFrameY = 6, kCostumeLabelX = 40, kCostumeLabelY = 12;
constexpr int32_t kCostumeLabelWidth = 150, kLockX = 3, kLockY = 10;
constexpr uint8_t kLockedAlpha = 125;
// The second 32-pixel cell of the sheet's top row, x from 32 to 64.
const platform::Rectangle kStandingFrame(32, 0, 32, 32);

// Gives null both when the node holds no class value and when the held pointer is null, so callers
// need a single test.
Game_Class* ClassOf(const ThreeNode& node) {
  const auto* cls = node.value_as<Game_Class*>();
  return cls ? *cls : nullptr;
}

// Class ids start at 1 while the vector starts at 0: id 1 reads element 0, and id 0, a negative id
// or one past the end gives null. The pointer is borrowed from the loaded data.
const RPG::Class* Record(int32_t class_id) {
  if (class_id < 1 || size_t(class_id) > Globals::data_classes.size()) return nullptr;
  return Globals::data_classes[size_t(class_id - 1)].get();
}

const RPG::BaseItem* ItemRecord(int32_t id) {
  if (id < 1 || size_t(id) > Globals::data_items.size()) return nullptr;
  return Globals::data_items[size_t(id - 1)].get();
}

// A class id without a record gives an empty name, so the row is still drawn with a blank where
// the name would be.
std::string ClassName(const Game_Class& cls) {
  const RPG::Class* record = Record(cls.class_id);
  return record ? record->name : std::string();
}

// The standing frame of a costume's walking sheet, while the batch is open and the sheet loaded.
void DrawCostumeFrame(Window_Smart& w, int32_t costume, int32_t x, int32_t y, platform::Color tint) {
  if (!Globals::sprite_batch || !Globals::sprite_batch->drawing()) return;
  bool from_battlers = false;
  const std::string name = GraphicsManagement::kCostumePattern + std::to_string(costume);
  const auto sheet = RPG::Cache::Character(name, from_battlers);
  if (!sheet || !MySpriteBatch::checkTexture(sheet.get())) return;
  // This goes straight to the sprite batch rather than through the window's text calls, so the
  // window's position and text offset have to be added by hand to the row's own coordinates.
  const platform::Vector2 at(float(w.home_rect.X + w.text_offset.X + x), float(w.home_rect.Y + w.text_offset.Y + y));
  Globals::sprite_batch->Draw(sheet.get(), at, kStandingFrame, tint, 0, platform::Vector2(), 1.0f,
                              platform::SpriteEffects_None, w.layer_depth(Window::kCharacterLayer));
}

// The lines of the level-up cost block; draws them when `point` is given. Returns the y below.
int32_t CostBlock(Window_Smart& w, const Game_Class& cls, const std::vector<Game_Classes::Cost>& cost,
                  std::optional<platform::Point> point) {
  const int32_t row = Window_Base::line_height;
  const int32_t x = point ? point->X : 0;
  // Without a point, y starts at 0 and the returned value is the block's height. Every step below
  // must therefore advance y whether or not it draws, or the measured and drawn heights drift
  // apart. With two cost items and no new slot that makes eight lines plus two gaps, 24 pixels.
  int32_t y = point ? point->Y : 0;
  const platform::Color normal = Window::get_normalFontColor();
  const auto heading = [&](const std::string& text) {
    if (point) {
      w.font_color = Window_Base::text_color(kHeadingColor);
      w.draw_text_now(x, y, kNameWidth, row, text, 1);
      w.font_color = normal;
    }
    y += row;
  };
  heading(Vocab::class_cost_heading);
  for (const auto& [item_id, amount] : cost) {
    if (point) {
      // An amount of two digits needs more room before the item name: "9x" puts the name at 26,
      // "10x" at 34. The name's width shrinks by the same offset (207 or 199), so its right edge
      // stays at 233.
      const int32_t offset = amount >= 10 ? kCostNameXWide : kCostNameX;
      w.draw_text_now(x, y, kWideWidth, row, std::to_string(amount) + kAmountSuffix, 0);
      ActorDrawing::draw_item_name(w, ItemRecord(item_id), x + offset, y, true, 0, kFullWidth - offset);
    }
    y += row;
  }
  y += kGap;
  heading(Vocab::class_owned_heading);
  const Game_Party* party = Globals::game_party.get();
  for (const auto& [item_id, amount] : cost) {
    const RPG::BaseItem* item = ItemRecord(item_id);
    // An item id without a record leaves its line blank but still takes up the space, which keeps
    // this list in step with the amounts above.
    if (point && item) {
      const int32_t owned = party ? party->item_number(item) : 0;
      w.draw_icon(item->icon_index, x, y, true);
      w.draw_text_now(x + kOwnedNameX, y, kOwnedNameWidth, row, ActorDrawing::display_name(*item), 0);
      // The lacking colour marks a count below the price: 3 owned of 5 is marked, exactly 5 is
      // not. The colour is put back after the figure so that the next row's name is drawn
      // normally.
      w.font_color = owned < amount ? Window_Base::text_color(kLackingColor) : normal;
      w.draw_text_now(x + kOwnedCountX, y, kOwnedCountWidth, row, std::to_string(owned), 2);
      w.font_color = normal;
    }
    y += row;
  }
  y += kGap;
  // What follows describes the level being bought, one above the present one.
  const int32_t level = cls.get_Level();
  if (point)
    w.draw_text_now(x, y, kWideWidth, row, Ext_Generic::Format(Vocab::class_next_level_pattern,
                                                               {std::to_string(level + 1)}), 1);
  y += row;
  const RPG::Class* record = Record(cls.class_id);
  // The learnings are indexed from 0, so the present level is already the index of the next
  // level's entry: at level 3, element 3, the fourth, is shown for level 4. Past the last entry no
  // skill is drawn, yet the line below still counts.
  if (record && size_t(level) < record->learnings.size()) {
    const int32_t skill_id = record->learnings[size_t(level)].skill_id;
    if (point && skill_id >= 1 && size_t(skill_id) <= Globals::data_skills.size())
      ActorDrawing::draw_item_name(w, Globals::data_skills[size_t(skill_id - 1)].get(), x, y, true, 0, kFullWidth);
  }
  y += row;
  for (const Game_Class_Slot* slot : cls.get_all_slots()) {
    // Lists the slots that open exactly at the next level: at level 4, those with open level 5.
    // Slots already open or opening later add no line, so the block's height changes with the
    // level.
    if (slot->open_level != level + 1) continue;
    // Slot types count from 1. A type of 0 turns into a huge index here, fails the size test and
    // gets an empty name instead of reading out of bounds.
    const size_t type = size_t(slot->type - 1);
    const std::string name = type < Vocab::class_slot_types.size() ? Vocab::class_slot_types[type] : std::string();
    if (point) w.draw_text_now(x, y, kFullWidth, row, Ext_Generic::Format(Vocab::class_new_slot_pattern, {name}), 0);
    y += row;
  }
  return y;
}

// The costume a costume row shows; 0 when its text is no number.
int32_t CostumeNumber(const Scene_NewClass::CostumeValue& value) {
  try {
    // Throws for text that doesn't start with a number and for one too large for an int; both end
    // in the handler below. Digits followed by other text still give the leading number.
    return std::stoi(value.first);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace scene_new_class_draw

int32_t Scene_NewClass::h_drawActorStatus(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_class_draw;
  if (!point) return kStatusHeight;
  const auto* value = node.value_as<Game_Actor*>();
  // A row without an actor still reports its full height, matching the measuring call above, so
  // the rows under it keep their places.
  if (!value || !*value) return point->Y + kStatusHeight;
  const Game_Actor& actor = **value;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  w.font_color = Window::get_normalFontColor();
  w.draw_face(actor.face_name, actor.face_index, x, y, kFaceSize);
  ActorDrawing::draw_actor_name(w, actor, x + kStatusTextX, y, kStatusWidth);
  ActorDrawing::draw_actor_class(w, actor, x + kStatusTextX, y + kRowHeight);
  // Labelled gauges with their figures, as the main menu's party column shows the same member.
  ActorDrawing::draw_actor_hp(w, actor, x + kStatusTextX, y + kStatusHpY, kStatusWidth);
  ActorDrawing::draw_actor_mp(w, actor, x + kStatusTextX, y + kStatusMpY, kStatusWidth);
  // The window is shared with the other rows, so it is handed on with the normal colour.
  w.font_color = Window::get_normalFontColor();
  return y + kStatusHeight;
}

int32_t Scene_NewClass::h_drawClassHpMp(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_class_draw;
  if (!point) return kHpMpHeight;
  Game_Class* cls = ClassOf(node);
  // The actor comes from the class itself, not from the member row the node hangs under.
  Game_Actor* actor = cls ? owner_of(*cls) : nullptr;
  if (!actor) return point->Y + kHpMpHeight;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  // The gauges below read the actor directly, so the preview has to stay alive until they are
  // drawn. As a named local it lasts to the end of the function and then restores the actor, on
  // any return path; an unnamed temporary would undo the change at once.
  const ClassPreview preview(*actor, cls->class_id);
  DrawCostumeFrame(w, cls->get_costume_id(), x + kHpMpFrameX, y + kHpMpFrameY, platform::Color::White());
  w.font_color = Window::get_normalFontColor();
  w.draw_text_now(x + kHpMpNameX, y + kHpMpNameY, kHpMpNameWidth, kRowHeight, ClassName(*cls), 1);
  ActorDrawing::draw_actor_hp(w, *actor, x + kHpMpGaugeX, y, kHpMpGaugeWidth);
  ActorDrawing::draw_actor_mp(w, *actor, x + kHpMpGaugeX, y + kHpMpMpY, kHpMpGaugeWidth);
  w.font_color = Window::get_normalFontColor();
  return y + kHpMpHeight;
}

int32_t Scene_NewClass::h_drawClassStatusChange(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_class_draw;
  Game_Class* cls = ClassOf(node);
  if (!cls) return point ? point->Y + kRowHeight : kRowHeight;
  std::vector<const RPG::Equip*> equips = cls->get_equips();
  // The cut to four slots comes before the empty ones are dropped, so a fifth entry can't move up
  // into a free place. Four slots holding two items and two nulls leave two lines, for a height of
  // 300 plus two rows.
  if (equips.size() > size_t(kEquipSlots)) equips.resize(size_t(kEquipSlots));
  std::erase(equips, nullptr);
  const int32_t height = kEquipTop + kRowHeight * static_cast<int32_t>(equips.size());
  Game_Actor* actor = owner_of(*cls);
  // The height is worked out before the owner is looked up, so a class without an owner takes the
  // same space when measured and when skipped.
  if (!point || !actor) return point ? point->Y + height : height;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  const platform::Color normal = Window::get_normalFontColor();
  const bool is_current = actor->get_class_id() == cls->class_id;
  w.font_color = is_current ? Window_Base::text_color(kCurrentClassColor) : normal;
  const std::string name = ClassName(*cls);
  w.draw_text_now(x, y, kNameWidth, kRowHeight,
                  current ? Ext_Generic::Format(Vocab::class_current_pattern, {name}) : name, 1);
  w.font_color = Window_Base::text_color(kHeadingColor);
  w.draw_text_now(x, y + kLevelY, kLevelLabelWidth, kRowHeight, Vocab::class_level_label, 0);
  w.font_color = normal;
  w.draw_text_now(x, y + kLevelY, kLevelValueWidth, kRowHeight, std::to_string(cls->get_Level()), 2);
  // The preview is over by the time this returns, so the actor passed to the lines below has its
  // present stats again and the previewed ones travel separately in the values. The loop relies on
  // there being eight of them.
  const std::vector<int32_t> values = preview_stats(*actor, cls->class_id);
  for (int32_t i = 0; i < 8; ++i)
    ActorDrawing::draw_actor_parameter_change(w, *actor, x + kStatsX, y + kStatsY + kRowHeight * i, kStatsWidth, i,
                                              values[size_t(i)], Window_Smart::parameter_color(i));
  w.font_color = Window_Base::text_color(kHeadingColor);
  w.draw_text_now(x + kEquipLabelX, y + kEquipLabelY, kEquipLabelWidth, kRowHeight, Vocab::class_equipment_label, 2);
  w.font_color = normal;
  int32_t row_y = y + kEquipTop;
  for (const RPG::Equip* item : equips) {
    ActorDrawing::draw_item_name(w, item, x + kEquipX, row_y, true);
    row_y += kRowHeight;
  }
  // One row per remaining item has been added to the equipment's top, so this equals y plus the
  // height given when measuring.
  return row_y;
}

int32_t Scene_NewClass::h_drawClassCristal(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_class_draw;
  Game_Class* cls = ClassOf(node);
  // The class id is tested first, so the cost lookup isn't called for a missing class or an id
  // below 1. No cost then means the fixed blank height; a cost list that exists but is empty still
  // gets the whole block with its headings.
  const std::optional<std::vector<Game_Classes::Cost>> cost =
      cls && cls->class_id >= 1 ? Game_Classes::class_levelup_cost(cls->class_id, cls->get_Level()) : std::nullopt;
  if (!cost) return point ? point->Y + kEmptyCostHeight : kEmptyCostHeight;
  return CostBlock(*smart_window, *cls, *cost, point);
}

int32_t Scene_NewClass::h_drawCostume(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_class_draw;
  if (!point) return kCostumeHeight;
  const auto* value = node.value_as<CostumeValue>();
  if (!value) return point->Y + kCostumeHeight;
  Window_Smart& w = *smart_window;
  const int32_t costume = CostumeNumber(*value);
  DrawCostumeFrame(w, costume, point->X, point->Y + kCostumeFrameY, platform::Color::White());
  const RPG::BaseItem* item = ItemRecord(value->second);
  w.font_color = Window::get_normalFontColor();
  // Item id 0 gets the default label before the item record matters; another id shows its record's
  // name, or nothing if it has no record.
  w.draw_text_now(point->X + kCostumeLabelX, point->Y + kCostumeLabelY, kCostumeLabelWidth, kRowHeight,
                  value->second == 0 ? Vocab::costume_default_label : item ? item->name : std::string(), 0);
  return point->Y + kCostumeHeight;
}

int32_t Scene_NewClass::h_drawLockedCostume(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_class_draw;
  if (!point) return kCostumeHeight;
  const auto* value = node.value_as<CostumeValue>();
  if (!value) return point->Y + kCostumeHeight;
  Window_Smart& w = *smart_window;
  const int32_t costume = CostumeNumber(*value);
  // The black tint removes the sheet's colours and leaves a half-transparent silhouette, 125 of
  // 255. The lock icon is drawn afterwards so that it lies over the figure.
  DrawCostumeFrame(w, costume, point->X, point->Y + kCostumeFrameY, platform::Color(0, 0, 0, kLockedAlpha));
  w.draw_icon(kLockedIcon, point->X + kLockX, point->Y + kLockY, true);
  const RPG::BaseItem* item = ItemRecord(value->second);
  w.font_color = Window::get_normalFontColor();
  // The id for an unknown costume is tested before the record, so the placeholder label wins even
  // if an item with that id exists.
  w.draw_text_now(point->X + kCostumeLabelX, point->Y + kCostumeLabelY, kCostumeLabelWidth, kRowHeight,
                  value->second == kUnknownCostumeItem ? Vocab::locked_costume_label
                  : item                                ? item->name
                                                        : std::string(),
                  0);
  return point->Y + kCostumeHeight;
}
