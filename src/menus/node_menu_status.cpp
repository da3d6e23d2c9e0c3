/*
 * Builds the status page: a row for each party member with a compact actor block, a description
 * under it with level, parameters, states, tags, affinities and equipment, and a reordering hint
 * where the column has room. Rows keep the actor's number and look the actor up when they draw, so
 * a number that names none is skipped. Choosing a row starts the scene's reorder mode, which calls
 * the row's up and down moves. A move changes the page's children, their positions and the party's
 * order together, because a row's index on the page also serves as its index in the party.
 */
#include "menus/node_menu_status.h"

#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/game_enemy.h"
#include "data/class.h"
#include "data/equip.h"
#include "data/insights_pool.h"
#include "data/sound_manager.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

namespace node_menu_status {

// The tags row ends where the values do; a tag's name is the vocabulary's text under this key.
constexpr int32_t kTagsRight = 210;
constexpr const char* kTagTextKeyPrefix = "class_tag_";
constexpr int32_t kLabelWidth = 148, kWideLabelWidth = 209, kValueWidth = 202, kParamWidth = 84;
constexpr int32_t kHeadingWidth = 197, kElementCaptionWidth = 121, kStatesWidth = 120;
constexpr int32_t kLabelColour = 16;
// The hint lines span the column as the members' blocks do.
constexpr int32_t kHintWidth = 197;
// How far below its window's top a column's first row starts.
constexpr int32_t kFirstRowTop = 12;

// Offsets are counted from the description's top left corner.
struct ParameterCell {
  int32_t dx, dy;
  platform::Color colour;
};
const platform::Color kRed(255, 64, 64, 255), kBlue(64, 200, 255, 255), kYellow(255, 255, 64, 255),
    kGreen(64, 255, 64, 255);
// The position in the table is the parameter's number. The cells form two columns, at 10 and 106,
// and colour pairs one above the other.
const ParameterCell kParameterCells[8] = {{10, 99, kRed},     {10, 117, kRed},    {106, 99, kBlue},
                                          {106, 117, kBlue},  {10, 141, kYellow}, {10, 159, kYellow},
                                          {106, 141, kGreen}, {106, 159, kGreen}};

void Buzzer() {
  if (auto* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
}

// The actor of an number, or null when the number names none.
Game_Actor* ActorOf(int32_t number) {
  // A lookup that throws is turned into null here, so the painters can simply leave a row blank
  // instead of breaking off the drawing.
  if (!Globals::game_actors) return nullptr;
  try {
    return Globals::game_actors->get_Item(number);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace node_menu_status

Node_Menu_Status::Node_Menu_Status() : Node_Menu_MainMenu(Vocab::status_description_1, kIcon) {
  if (!Globals::game_party || !Globals::game_actors) return;
  for (int32_t number : Globals::game_party->actors) {
    // A number without an actor is reported and left out, and the remaining members still get
    // their rows.
    if (node_menu_status::ActorOf(number)) {
      add_child(std::make_unique<Node_Status>(number));
      continue;
    }
    InsightsPool::AddMessage(
        std::make_exception_ptr(std::runtime_error(Ext_Generic::Format(kNotAnActorFormat, {std::to_string(number)}))));
  }
  // The hint goes under the members where the column has room for it: a row that does not fit
  // would only hang a "more below" arrow on the column that no key can scroll to.
  const int32_t rows_bottom = node_menu_status::kFirstRowTop + child_count() * Node_Status::kHeight;
  // A hint that ends exactly on the screen's lower edge still fits. A page without members gets
  // none, as there is nothing to reorder.
  if (has_children() && rows_bottom + Node_ReorderHint::kHeight <= Window_Smart::kScreenHeight)
    add_child(std::make_unique<Node_ReorderHint>());
}

// --- Node_ReorderHint ---

Node_Menu_Status::Node_ReorderHint::Node_ReorderHint() : Node_Menu(std::string()) { selectable = false; }

std::pair<std::string, std::string> Node_Menu_Status::Node_ReorderHint::lines() {
  const auto& hints = Vocab::status_reorder_hints;
  const auto hint = [&hints](size_t i) { return i < hints.size() ? hints[i] : std::string(); };
  // The cast gives null both when no row is being moved and when the row is of another type; the
  // idle hints are shown then.
  const auto* moving = dynamic_cast<const Node_Status*>(Scene_NewInterface::get_reorder_row());
  if (!Scene_NewInterface::reorder_mode || !moving) return {hint(0), hint(1)};
  // If the moved member cannot be looked up, the hint is shown with an empty name.
  const Game_Actor* a = moving->actor();
  return {Ext_Generic::Format(hint(2), {a ? a->get_name() : std::string()}), hint(3)};
}

int32_t Node_Menu_Status::Node_ReorderHint::draw_node(ThreeNode&, std::optional<platform::Point> point) {
  if (!point) return kHeight;
  if (Window_Smart* w = get_smart_window()) {
    const auto [first, second] = lines();
    // The hint is dimmed while idle and takes the normal colour during a move, when its keys
    // matter.
    w->font_color = Scene_NewInterface::reorder_mode ? Window::get_normalFontColor() : Window::disabled_font_color;
    w->draw_text_now(point->X, point->Y, node_menu_status::kHintWidth, kLineHeight, first, 1);
    w->draw_text_now(point->X, point->Y + kLineHeight, node_menu_status::kHintWidth, kLineHeight, second, 1);
    w->font_color = Window::get_normalFontColor();
  }
  return point->Y + kHeight;
}

// --- Node_Status ---

Node_Menu_Status::Node_Status::Node_Status(int32_t number) : Node_Menu(number, true), actor_id(number) {
  // The description is the row's child and gets the same number, so both find the same actor.
  add_child(std::make_unique<Node_Status_Description>(number));
}

Node_Menu_Status::Node_Status::~Node_Status() {
  // The scene remembers the row being moved. If that row is destroyed during a move, for example
  // when the page is rebuilt, the scene would be left with a dangling pointer.
  if (Scene_NewInterface::get_reorder_row() == this) Scene_NewInterface::forget_reorder_row();
}

Game_Actor* Node_Menu_Status::Node_Status::actor() const { return node_menu_status::ActorOf(actor_id); }

int32_t Node_Menu_Status::Node_Status::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kHeight;
  Window_Smart* w = get_smart_window();
  const Game_Actor* a = actor();
  if (w && a) {
    // A row with an up or down handler is the one being moved and is drawn in the selection style.
    if (node.on_up_handler || node.on_down_handler)
      ActorDrawing::draw_actor_state_compact_on_selection(*w, point->X, point->Y, *a);
    else
      ActorDrawing::draw_actor_state_compact(*w, point->X, point->Y + 2, *a);
  }
  return point->Y + kHeight;
}

void Node_Menu_Status::Node_Status::on_action(ThreeNode& node, int32_t) {
  // Members numbered above kLastMovableActor keep their place: choosing one just sounds the
  // buzzer.
  if (actor_id > kLastMovableActor) {
    node_menu_status::Buzzer();
    return;
  }
  // The same key starts and ends a move, so a second press puts the member down.
  if (Scene_NewInterface::reorder_mode) {
    Scene_NewInterface::end_reorder();
    return;
  }
  // The handlers refer to this row and must not outlive it; the destructor makes the scene forget
  // the row.
  Scene_NewInterface::begin_reorder(
      node, [this](ThreeNode& row, int32_t index) { return tattica_su(row, index); },
      [this](ThreeNode& row, int32_t index) { return tattica_giu(row, index); });
}

// Both indices must be valid and the party must exist. The two callers check this first.
void Node_Menu_Status::Node_Status::move_to(int32_t from, int32_t to) {
  ThreeNode& page = *parent;
  page.Swap(from, to);
  // Swap exchanges the children's places in the list, while each still has its old height on
  // screen. With rows at 0 and 100, the one now first would still stand at 100 until the y values
  // are exchanged too.
  std::swap(page.get_child(from).y, page.get_child(to).y);
  Globals::game_party->switch_order(from, to);
}

// The result tells whether the move was refused: true after the buzzer, false once the rows have
// changed places.
bool Node_Menu_Status::Node_Status::tattica_su(ThreeNode&, int32_t) {
  const int32_t i = index_on_parent();
  if (i - 1 < 0 || !Globals::game_party) {
    node_menu_status::Buzzer();
    return true;
  }
  move_to(i, i - 1);
  return false;
}

bool Node_Menu_Status::Node_Status::tattica_giu(ThreeNode&, int32_t) {
  const int32_t i = index_on_parent();
  const Game_Party* party = Globals::game_party.get();
  // The limit is the party's size, not the number of children, because the hint may follow the
  // members as one more child. In a party of three, index 2 gives 3 >= 3 and is refused. A fixed
  // member below blocks the move as well.
  if (!party || i + 1 >= static_cast<int32_t>(party->actors.size()) ||
      party->actors[size_t(i + 1)] > kLastMovableActor) {
    node_menu_status::Buzzer();
    return true;
  }
  move_to(i, i + 1);
  return false;
}

// --- Node_Status_Description ---

Node_Menu_Status::Node_Status::Node_Status_Description::Node_Status_Description(int32_t number)
    : Node_Menu(number), actor_id(number) {
  selectable = false;
}

std::vector<std::pair<int32_t, int32_t>> Node_Menu_Status::Node_Status::Node_Status_Description::affinities(
    const Game_Actor& actor) {
  std::vector<std::pair<int32_t, int32_t>> listed;
  const RPG::Table& ranks = actor.get_data_class().element_ranks;
  // Elements are listed in ascending order, and only with rank 1 or 2. Ranks of 1 for element 3
  // and 4 for element 5 give the single pair (3, 1).
  for (int32_t e = 0; e < ranks.xsize(); ++e) {
    const int32_t rank = ranks.get(e);
    if (rank == 1 || rank == 2) listed.emplace_back(e, rank);
  }
  return listed;
}

int32_t Node_Menu_Status::Node_Status::Node_Status_Description::draw_node(ThreeNode&,
                                                                          std::optional<platform::Point> point) {
  using namespace node_menu_status;
  if (!point) return kHeight;
  Window_Smart* w = get_smart_window();
  Game_Actor* a = ActorOf(actor_id);
  // The full height is returned even when nothing can be drawn, so the rows below keep their
  // places.
  if (!w || !a) return point->Y + kHeight;
  const int32_t x = point->X, top = point->Y;
  const platform::Color normal = Window::get_normalFontColor();
  const platform::Color label = Window_Base::text_color(kLabelColour);
  Game_Class* game_class = a->get_game_class();

  w->font_color = label;
  w->draw_text_now(x, top, kLabelWidth, kLineHeight, Vocab::status_level_term, 0);
  w->draw_text_now(x, top + 24, kLabelWidth, kLineHeight, Vocab::status_exp_term, 0);
  w->draw_text_now(x, top + 48, kLabelWidth, kLineHeight,
                   Ext_Generic::Format(Vocab::status_next_format, {Vocab::status_level_term}), 0);
  w->draw_text_now(x, top + 72, kWideLabelWidth, kLineHeight, Vocab::status_class_level, 0);
  // The values go on the same lines as the labels above. They are drawn as a second group, so the
  // colour changes once instead of line by line.
  w->font_color = normal;
  w->draw_text_now(x, top, kValueWidth, kLineHeight, std::to_string(a->get_level()), 2);
  w->draw_text_now(x, top + 24, kValueWidth, kLineHeight, a->get_exp_s(), 2);
  w->draw_text_now(x, top + 48, kValueWidth, kLineHeight, a->get_next_rest_exp_s(), 2);
  // An actor without a class gets a blank here; the tags further down are left out too.
  w->draw_text_now(x, top + 72, kValueWidth, kLineHeight, game_class ? std::to_string(game_class->get_Level()) : "", 2);

  for (int32_t p = 0; p < 8; ++p) {
    const ParameterCell& cell = kParameterCells[p];
    ActorDrawing::draw_actor_parameter(*w, *a, x + cell.dx, top + cell.dy, kParamWidth, p, 0, cell.colour);
  }
  w->font_color = label;
  w->draw_text_now(x + 12, top + 190, kWideLabelWidth, kLineHeight, Vocab::status_description_1, 0);
  // Two empty slots beside "Status" read as letters the font lacks: a hero with no state is healthy.
  if (ActorDrawing::shown_states(*a, false, nullptr).empty()) {
    w->font_color = normal;
    w->draw_text_now(x + 80, top + 190, kStatesWidth, kLineHeight, Vocab::status_no_states, 0);
    // The caption of the tags comes next and needs the label colour again.
    w->font_color = label;
  } else {
    ActorDrawing::draw_actor_state(*w, *a, x + 80, top + 190, kStatesWidth);
  }
  w->draw_text_now(x + 12, top + 214, kWideLabelWidth, kLineHeight, Vocab::class_tags_label, 0);
  if (game_class) {
    // A tag with a picture of its own shows it; the others are written out. The tag icons' stand-in
    // for a tag they do not know is a state's picture (the knocked-out skull), which must not hang
    // over a living hero.
    int32_t at = x + 80;
    std::string names;
    // Icons are drawn at once, names are collected and written after the last icon, whatever the
    // order of the tags. Two icons move the start from x + 80 to x + 128, which leaves 210 - 128 =
    // 82 for the names.
    for (const std::string& tag : game_class->get_tags()) {
      const int32_t icon = Game_Enemy::getIconTag(tag);
      if (icon > 0 && icon != Game_Enemy::kUnknownTagIcon) {
        w->draw_icon(icon, at, top + 214);
        at += 24;
        continue;
      }
      const auto name = Vocab::keyed_texts.find(std::string(kTagTextKeyPrefix) + tag);
      if (!names.empty()) names += ", ";
      // A tag without a vocabulary entry is shown by its raw name.
      names += name == Vocab::keyed_texts.end() ? tag : name->second;
    }
    w->font_color = normal;
    if (!names.empty())
      w->draw_text_now(at, top + 214, x + kTagsRight - at, kLineHeight, names, 0);
  }

  w->font_color = label;
  w->draw_text_now(x + 12, top + 240, kHeadingWidth, kLineHeight, Vocab::status_elements_title, 1);
  w->font_color = normal;
  // Counting from 1 keeps the first row below the heading: 240 + 24 = 264, the same place the
  // "none" text takes, then 288.
  int32_t k = 1;
  const auto listed = affinities(*a);
  if (listed.empty()) w->draw_text_now(x + 12, top + 264, kHeadingWidth, kLineHeight, Vocab::status_no_affinities, 1);
  for (const auto& [element, rank] : listed) {
    const int32_t row = top + 240 + 24 * k++;
    // Ranks start at 1 and the texts at 0, so rank 2 takes text 1. A missing text leaves the place
    // blank.
    const size_t rank_text = size_t(rank - 1);
    w->draw_text_now(x + 24, row, kWideLabelWidth, kLineHeight,
                     rank_text < Vocab::status_rank_texts.size() ? Vocab::status_rank_texts[rank_text] : "", 0);
    w->draw_icon(ActorDrawing::kElementIconBase + element, x + 70, row);
    w->draw_text_now(x + 100, row, kElementCaptionWidth, kLineHeight, Vocab::status_element_caption, 0);
  }

  // Read from the class once per description and reused for later drawings. Without a class
  // nothing is marked as cached, so the next drawing tries again.
  if (!equips_cached && game_class) {
    equips = game_class->get_equips();
    equips_cached = true;
  }
  // Only the pieces worn are listed, one under the other: an empty slot left a blank row, and the
  // head piece under it sat on the window's bottom edge.
  std::vector<const RPG::Equip*> worn;
  for (size_t i = 0; i < equips.size() && i < kEquipSlots; ++i)
    if (equips[i]) worn.push_back(equips[i]);
  // The count of affinity rows is at least 1, since the text for an empty list takes a row as
  // well.
  const EquipmentRows rows = equipment_rows(int32_t(worn.size()), int32_t(std::max<size_t>(1, listed.size())));
  w->font_color = label;
  w->draw_text_now(x + 12, top + rows.heading, kHeadingWidth, kLineHeight, Vocab::status_description_2, 1);
  w->font_color = normal;
  for (size_t i = 0; i < worn.size(); ++i)
    ActorDrawing::draw_item_name(*w, worn[i], x + 2, top + rows.first + rows.step * int32_t(i), true);
  if (worn.empty()) w->draw_text_now(x + 12, top + rows.first, kHeadingWidth, kLineHeight, Vocab::status_nothing_worn, 1);
  return top + kHeight;
}

Node_Menu_Status::Node_Status::Node_Status_Description::EquipmentRows
Node_Menu_Status::Node_Status::Node_Status_Description::equipment_rows(int32_t worn, int32_t affinity_rows) {
  // With one affinity row the block above ends at 240 + 24 * 2 = 288, so a long equipment list can
  // lift the heading from 294 to 288 at most.
  constexpr int32_t kHeading = 294, kRow = 24;
  // The affinities' heading and rows end here; the equipment never climbs over them.
  const int32_t affinities_end = 240 + kRow * (1 + affinity_rows);
  // An empty list still needs one row, for the text that says nothing is worn.
  const int32_t rows = std::max(1, worn);
  EquipmentRows layout;
  // A long list lifts the heading into the gap above it, then draws its rows closer together, so
  // that the last row ends inside the description.
  layout.heading = std::min(kHeading, std::max(affinities_end, kHeight - kRow * (1 + rows)));
  layout.first = layout.heading + kRow;
  // The last row may start no lower than kHeight - 24, so the space between the first and last row
  // is divided by the number of steps. Rounding down keeps the last row inside, short lists stay
  // at 24, and a single row skips the division, which would be by zero.
  layout.step = rows > 1 ? std::min(kRow, (kHeight - layout.first - kRow) / (rows - 1)) : kRow;
  return layout;
}
