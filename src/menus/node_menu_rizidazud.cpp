/*
 * Fills an encyclopedia page when it is constructed, comparing the game's data tables with the
 * party's unlock counters. Gauged collections go through the same three steps: add a bar, append a
 * row or placeholder per eligible record while counting, then set the bar from the counts. Help
 * pages, skills and states are plain lists instead. Rows are not updated afterwards, so later
 * unlocks need a new page. Enemy cards are drawn on demand by h_drawEnemyDescription, which keeps
 * the last described enemy and its picture between draws.
 */
#include "menus/node_menu_rizidazud.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/game_constants.h"
#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "battle/game_enemy.h"
#include "data/cache.h"
#include "data/equip.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "menus/node_base_item.h"
#include "menus/node_progress_bar.h"
#include "menus/node_skill.h"
#include "menus/node_widgets.h"
#include "menus/window_smart.h"
#include "platform/texture.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"

namespace node_menu_rizidazud {

constexpr int32_t kCardMargin = 24;
constexpr int32_t kPictureTop = 24;
constexpr float kPictureLayer = 0.4f;
constexpr int32_t kStatBox = 201;
// The line offsets from here to kSkillsTop are measured down from the card's top. The three stat
// lines step by 24, and the tags follow one step later at 180.
constexpr int32_t kHpLine = 72;
constexpr int32_t kStatLines[3] = {108, 132, 156};
constexpr int32_t kTagLine = 180;
constexpr int32_t kGoldLine = 204;
constexpr int32_t kSkillsHeading = 264;
constexpr int32_t kSkillsTop = 288;
constexpr int32_t kIconPitch = 24;
const platform::Color kYellow{255, 255, 64, 255};
const platform::Color kBlue{64, 200, 255, 255};
const platform::Color kRed{255, 64, 64, 255};
const platform::Color kGreen{64, 255, 64, 255};

// The value of a placeholder row.
struct Placeholder {};

// Ids start at 1, so id 1 reads counter 0. An id beyond the end of the counters counts as not met,
// which lets the counters be shorter than the data table.
bool Met(const std::vector<int32_t>& counters, int32_t id) {
  return id >= 1 && size_t(id) <= counters.size() && counters[size_t(id - 1)] >= 1;
}

// Null means there is no party or no unlock record; the gauged collections then treat their
// records as not met.
const Party_Unlocks* Unlocks() {
  const Game_Party* party = Globals::game_party.get();
  return party ? party->party_unlocks.get() : nullptr;
}

// Empty text is blank too, since all_of holds for an empty range. Taking unsigned char matters
// because isspace is undefined for negative char values.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The length test must come first: the sizes are unsigned, so the subtraction would wrap around
// for a text shorter than its ending.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The battler curve: trunc(50 * 2^(s / 100) - 40), here in double precision.
int32_t Curve(int32_t s) { return int32_t(std::trunc(50.0 * std::pow(2.0, s / 100.0) - 40.0)); }

// Returns a reference, so the fallback for an index past the names has to be static to outlive the
// call.
const std::string& StatName(size_t i) {
  static const std::string none;
  return i < Vocab::enemy_stat_names.size() ? Vocab::enemy_stat_names[i] : none;
}

std::string StatText(size_t name, int32_t value) {
  return Ext_Generic::Format(Node_Menu_Rizidazud::kStatPattern, {StatName(name), std::to_string(value)});
}

}  // namespace node_menu_rizidazud

Node_Menu_Rizidazud::Node_Menu_Rizidazud() : Node_Menu_MainMenu(Vocab::encyclopedia_title, kIcon) {
  // The order of these calls is the order of the rows on the page.
  AddHelpPages();
  AddSkills();
  AddEnemies();
  AddArtifacts();
  AddWeapons();
  AddArmors();
  AddStates();
}

// ---- Collections ----

void Node_Menu_Rizidazud::AddHelpPages() {
  Node_Menu& category = add_new_child(Vocab::help_pages_title);
  // The index is captured by value because the handler runs long after the loop has ended.
  for (size_t i = 0; i < Globals::help_titles.size(); ++i)
    category.add_new_child(Globals::help_titles[i],
                           [i](ThreeNode&, int32_t) { show_help_as_popupmessage(int32_t(i)); });
}

void Node_Menu_Rizidazud::show_help_as_popupmessage(int32_t index) {
  // Titles and page texts are separate lists, so a title without a matching text does nothing when
  // confirmed.
  if (index < 0 || size_t(index) >= Globals::help_pages.size()) return;
  Messages_Manager::ShowMessage(Globals::help_pages[size_t(index)], 0, Messages_Manager::kWaitForPlayer);
}

void Node_Menu_Rizidazud::AddSkills() {
  Node_Menu& category = add_new_child(Vocab::skills_page_title);
  // Without a party the category stays bare, without even the line that says it is empty.
  if (!Globals::game_party) return;
  for (const RPG::Skill* skill : Globals::game_party->get_unlocked_skills())
    if (skill) category.add_child(std::make_unique<Node_Skill>(skill, nullptr, Node_Skill::FullDescription));
  SayWhenEmpty(category, 0);
}

// A list with nothing in it says so beside its row, where a newcomer otherwise finds a row that
// opens nothing.
void Node_Menu_Rizidazud::SayWhenEmpty(Node_Menu& category, size_t text) {
  // Call this after the category is filled. A text number outside the vocabulary's list adds
  // nothing.
  if (category.has_children() || text >= Vocab::encyclopedia_empty_texts.size()) return;
  category.add_new_child(Vocab::encyclopedia_empty_texts[text]).selectable = false;
}

Node_ProgressBar& Node_Menu_Rizidazud::AddCollection(const std::string& title) {
  // The numbers given here are provisional; FinishCollection replaces the maximum and the current
  // value once the records are counted. The cast holds because the child was created as a
  // Node_ProgressBar in the same expression.
  return static_cast<Node_ProgressBar&>(
      add_child(std::make_unique<Node_ProgressBar>(title, 0, 100, 50, Node_ProgressBar::ShowMode::Percentage, 0, 0)));
}

// The row is used only when met is true, so callers pass null otherwise. Met, unmet, unmet, met,
// unmet gives four rows: a name, one placeholder, a name, another placeholder.
void Node_Menu_Rizidazud::AddRecordOrPlaceholder(Node_ProgressBar& bar, bool met, std::unique_ptr<ThreeNode> row) {
  if (met) {
    bar.add_child(std::move(row));
    return;
  }
  // A run of records not met yet shows as one placeholder.
  if (bar.has_children() && bar.children.back()->value_as<node_menu_rizidazud::Placeholder>()) return;
  // The empty Placeholder value marks the row by type, which is how the check above recognises it
  // without comparing text.
  bar.add_new_child(kPlaceholderText).value = node_menu_rizidazud::Placeholder{};
}

void Node_Menu_Rizidazud::FinishCollection(Node_ProgressBar& bar, int32_t total, int32_t met) {
  bar.maximum = total;
  bar.set_current(met);
  bar.colour1 = bar.colour2 = kGaugeColour;
}

void Node_Menu_Rizidazud::AddEnemies() {
  Node_ProgressBar& bar = AddCollection(Vocab::enemies_page_title);
  const Party_Unlocks* unlocks = node_menu_rizidazud::Unlocks();
  int32_t total = 0, met = 0;
  for (const auto& enemy : Globals::data_enemies) {
    // Records left out here do not count towards the total either. Slot 9 is the value the card
    // prints as experience, so enemies that give none are not listed.
    if (!enemy || enemy->name.empty() || enemy->stats[9] <= 0) continue;
    ++total;
    const bool seen = unlocks && node_menu_rizidazud::Met(unlocks->enemy_counters, enemy->id);
    met += seen ? 1 : 0;
    std::unique_ptr<ThreeNode> row;
    // Row and card are built only for a met enemy; for the others row stays null and
    // AddRecordOrPlaceholder ignores it.
    if (seen) {
      row = std::make_unique<Node_Menu>(enemy->display_name.empty() ? enemy->name : enemy->display_name);
      // The card is a child of the enemy's row, carries the record as its value and draws through
      // this page. The lambda holds this, so the page has to outlive its cards.
      auto card = std::make_unique<ThreeNode>(
          *enemy, [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawEnemyDescription(n, p); });
      card->selectable = false;
      row->add_child(std::move(card));
    }
    AddRecordOrPlaceholder(bar, seen, std::move(row));
  }
  FinishCollection(bar, total, met);
}

void Node_Menu_Rizidazud::AddArtifacts() {
  const auto& items = Globals::item_dictionary;
  // Unlike the other collections, this one leaves no bar behind when its title is missing: both
  // tests return before AddCollection.
  if (!items) return;
  const auto title = items->find(kArtifactTitleKey);
  if (title == items->end() || title->second.empty()) return;
  Node_ProgressBar& bar = AddCollection(title->second.front());
  const Party_Unlocks* unlocks = node_menu_rizidazud::Unlocks();
  int32_t total = 0, met = 0;
  for (const auto& item : Globals::data_items) {
    if (!item || item->name.empty() || item->category() != kArtifactCategory) continue;
    ++total;
    const bool seen = unlocks && node_menu_rizidazud::Met(unlocks->item_counters, item->id);
    met += seen ? 1 : 0;
    AddRecordOrPlaceholder(bar, seen, seen ? std::make_unique<Node_BaseItem>(item.get(), nullptr, true) : nullptr);
  }
  FinishCollection(bar, total, met);
}

namespace node_menu_rizidazud {

// Weapons and armours: the records within the equipment tier of each block of ten.
template <class Record>
void AddEquipment(Node_ProgressBar& bar, const std::vector<std::unique_ptr<Record>>& table,
                  const std::vector<int32_t>* counters,
                  void (*add)(Node_ProgressBar&, bool, std::unique_ptr<ThreeNode>),
                  void (*finish)(Node_ProgressBar&, int32_t, int32_t)) {
  // With no counters the eligible records still add to the total, so the gauge reads none met
  // instead of the list looking empty.
  int32_t total = 0, met = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const Record* record = table[i].get();
    // The tier comes from the table position, not the record's id: with a limit of 2, slots 0 to
    // 2, 10 to 12 and 20 to 22 are counted. Raising the limit therefore raises the total as well.
    if (!record || record->name.empty() || int32_t(i % 10) > GameConstants::equipment_limit) continue;
    ++total;
    const bool seen = counters && Met(*counters, record->id);
    met += seen ? 1 : 0;
    add(bar, seen, seen ? std::make_unique<Node_BaseItem>(record, nullptr, true) : nullptr);
  }
  finish(bar, total, met);
}

}  // namespace node_menu_rizidazud

void Node_Menu_Rizidazud::AddWeapons() {
  const Party_Unlocks* unlocks = node_menu_rizidazud::Unlocks();
  // The last two arguments are private members. A free function cannot name them, so they are
  // handed over as pointers from inside the class.
  node_menu_rizidazud::AddEquipment(AddCollection(Vocab::weapons_page_title), Globals::data_weapons,
                                    unlocks ? &unlocks->weapon_counters : nullptr, AddRecordOrPlaceholder,
                                    FinishCollection);
}

void Node_Menu_Rizidazud::AddArmors() {
  const Party_Unlocks* unlocks = node_menu_rizidazud::Unlocks();
  node_menu_rizidazud::AddEquipment(AddCollection(Vocab::armors_page_title), Globals::data_armors,
                                    unlocks ? &unlocks->armor_counters : nullptr, AddRecordOrPlaceholder,
                                    FinishCollection);
}

// A plain list without gauge or placeholders: states not met are simply absent. Without unlock
// data the heading stays alone, because the return comes before SayWhenEmpty.
void Node_Menu_Rizidazud::AddStates() {
  Node_Menu& category = add_new_child(Vocab::states_page_title);
  const Party_Unlocks* unlocks = node_menu_rizidazud::Unlocks();
  if (!unlocks) return;
  for (const auto& state : Globals::data_states) {
    if (!state || node_menu_rizidazud::Blank(state->name) || node_menu_rizidazud::Blank(state->display_name)) continue;
    const size_t at = size_t(state->id - 1);
    // The id is tested before the index is used: for id 0 the subtraction gives -1, which becomes
    // a huge unsigned number.
    if (state->id < 1 || at >= unlocks->state_counters.size() || unlocks->state_counters[at] == 0) continue;
    category.add_child(std::make_unique<Node_Icon>(state->icon_index, state->display_name));
  }
  SayWhenEmpty(category, 1);
}

// ---- The enemy card ----

platform::Point Node_Menu_Rizidazud::FrameSize(const std::string& name, int32_t texture_width, int32_t texture_height) {
  using node_menu_rizidazud::EndsWith;
  // A size marker at the end of the name decides before the texture is considered.
  if (EndsWith(name, kFrame64Marker)) return {64, 64};
  if (EndsWith(name, kFrame32Marker)) return {32, 32};
  if (EndsWith(name, kFrame32x48Marker)) return {32, 48};
  if (texture_width <= 0 || texture_height <= 0) return {0, 0};
  const bool single_row = name.find(kSingleRowMarker) != std::string::npos;
  // Unmarked sheets have three columns and four rows: 96 x 192 gives a 32 x 48 frame. With the
  // single-row marker the full height is one frame, so 96 x 48 also gives 32 x 48.
  return {texture_width / 3, single_row ? texture_height : texture_height / 4};
}

platform::Point Node_Menu_Rizidazud::DrawnSize(platform::Point frame) {
  // Frames that already fit are returned unchanged, so the minimum width applies only to scaled
  // ones.
  if (frame.Y <= kMaxPictureHeight) return frame;
  // Tenths in single precision, as the picture has always been scaled.
  float f = 0.9f;
  while (float(frame.Y) * f > float(kMaxPictureHeight) && f > 0.1f) f -= 0.1f;
  // The factor found by the loop scales only the width; the height is set to the limit outright. A
  // 64 x 64 frame tries 0.9 (57.6) and 0.8 (51.2), stops at 0.7 (44.8) and is drawn 44 x 48.
  return {std::max(kMinPictureWidth, int32_t(float(frame.X) * f)), kMaxPictureHeight};
}

std::vector<std::string> Node_Menu_Rizidazud::SkillNames(const RPG::Enemy& enemy) {
  std::vector<std::string> names;
  const RPG::Enemy_Action* previous = nullptr;
  for (const RPG::Enemy_Action& action : enemy.actions) {
    // The earlier action is remembered before the checks below can skip this one, so non-skill
    // actions count as neighbours too. Skill A, A, a plain action, then A lists A twice: the
    // second A is a direct repeat, the last is not.
    const RPG::Enemy_Action* before = previous;
    previous = &action;
    if (!action.get_skill()) continue;
    if (before && before->get_skill() && before->skill_id == action.skill_id) continue;
    // Reached only when a further name would be added, so exactly four names end without the
    // continuation text and a fifth becomes it.
    if (names.size() == size_t(kShownSkills)) {
      names.emplace_back(kContinuationText);
      break;
    }
    // An id without a record in the skill table is listed as the placeholder text instead of being
    // dropped.
    const size_t at = size_t(action.skill_id - 1);
    const bool known = action.skill_id >= 1 && at < Globals::data_skills.size() && Globals::data_skills[at];
    names.push_back(known ? Globals::data_skills[at]->name : std::string(kPlaceholderText));
  }
  return names;
}

int32_t Node_Menu_Rizidazud::h_drawEnemyDescription(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kCardHeight;
  const auto* enemy = node.value_as<RPG::Enemy>();
  Window_Smart* w = get_smart_window();
  if (!enemy || !w) return point->Y + kCardHeight;
  using namespace node_menu_rizidazud;
  const int32_t x = point->X, top = point->Y, card_width = w->home_rect.Width - kCardMargin;
  // The picture is fetched again only when the id or battler name changes, or while there is no
  // texture yet. Both members must be set together, or the card would show another enemy's
  // picture.
  if (enemy->id != described_enemy.id || enemy->battler_name != described_enemy.battler_name || !described_texture) {
    described_enemy = *enemy;
    described_texture = RPG::Cache::Battler(enemy->battler_name, 0);
  }
  const platform::Texture2D* texture = described_texture.get();
  const platform::Point frame =
      FrameSize(enemy->battler_name, texture ? texture->Width() : 0, texture ? texture->Height() : 0);
  const platform::Point drawn = DrawnSize(frame);
  if (texture && frame.X > 0 && Globals::sprite_batch) {
    // The sprite batch is drawn to directly, so the window's position and text offset are added
    // here, while the window's own text and icon calls take plain x and top. The source is the
    // sheet's top left frame, centred on the card.
    const platform::Rectangle dest(x + card_width / 2 - drawn.X / 2 + w->home_rect.X + w->text_offset.X,
                                   top + kPictureTop + w->home_rect.Y + w->text_offset.Y, drawn.X, drawn.Y);
    Globals::sprite_batch->Draw(texture, dest, platform::Rectangle(0, 0, frame.X, frame.Y), platform::Color::White(), 0,
                                platform::Vector2(), platform::SpriteEffects_None, kPictureLayer);
  }
  w->font_color = Window::get_normalFontColor();
  w->draw_text_now(x, top, card_width, kLineHeight, enemy->display_name.empty() ? enemy->name : enemy->display_name, 1);
  const auto& s = enemy->stats;
  using Stat = Game_Battler::Stat;
  // An enemy's stats are stored one slot after the Stat value, hence the + 1.
  const auto base = [&s](int32_t stat) { return s[size_t(stat) + 1]; };
  // Both texts share one box of 201, the first aligned to its left edge and the second to its
  // right. It leaves the font colour changed, so the normal colour is restored after the last
  // pair.
  const auto pair = [&](int32_t line, size_t left_name, int32_t left, platform::Color left_colour, size_t right_name,
                        int32_t right, platform::Color right_colour) {
    w->font_color = left_colour;
    w->draw_text_now(x, top + line, kStatBox, kLineHeight, StatText(left_name, left), 0);
    w->font_color = right_colour;
    w->draw_text_now(x, top + line, kStatBox, kLineHeight, StatText(right_name, right), 2);
  };
  // These two figures go through the curve and are multiplied by 5: a base of 100 gives 50 * 2 -
  // 40 = 60 and prints 300, a base of 0 gives 10 and prints 50. The lines below print the stored
  // values as they are.
  pair(kHpLine, 0, 5 * Curve(base(Stat::kHea)), kYellow, 1, 5 * Curve(base(Stat::kCha)), kBlue);
  pair(kStatLines[0], 2, base(Stat::kCons), kYellow, 3, base(Stat::kSki), kBlue);
  pair(kStatLines[1], 4, base(Stat::kMig), kRed, 5, base(Stat::kLuk), kRed);
  pair(kStatLines[2], 6, base(Stat::kRfx), kGreen, 7, base(Stat::kAgi), kGreen);
  w->font_color = Window::get_normalFontColor();
  for (size_t i = 0; i < enemy->tags.size(); ++i)
    w->draw_icon(Game_Enemy::getIconTag(enemy->tags[i]), x + kIconPitch * int32_t(i), top + kTagLine, true);
  // Experience shares the line with the tag icons: centred when there are none, otherwise moved to
  // the right to leave them room.
  w->draw_text_now(x, top + kTagLine, card_width, kLineHeight,
                   Ext_Generic::Format(kExperiencePattern, {std::to_string(s[9])}), enemy->tags.empty() ? 1 : 2);
  std::string gold_line = Vocab::enemy_description_2;
  // With no gold the label still stands, since the drops are drawn on the same line.
  if (s[10] > 0) gold_line += " " + Ext_Generic::Format(kGoldPattern, {std::to_string(s[10]), Vocab::currency_unit});
  w->draw_text_now(x, top + kGoldLine, card_width, kLineHeight, gold_line, 0);
  int32_t drop_x = x + card_width / 2;
  for (const RPG::Enemy_DropItem& drop : enemy->drop_items) {
    const RPG::BaseItem* record = nullptr;
    const size_t at = size_t(drop.item_id - 1);
    if (drop.item_id < 1) continue;
    // The drop's kind chooses the table in which its id is looked up, so the same id can mean an
    // item, a weapon or an armour.
    if (drop.kind == RPG::Enemy_DropItem::Item && at < Globals::data_items.size())
      record = Globals::data_items[at].get();
    else if (drop.kind == RPG::Enemy_DropItem::Weapon && at < Globals::data_weapons.size())
      record = Globals::data_weapons[at].get();
    else if (drop.kind == RPG::Enemy_DropItem::Armor && at < Globals::data_armors.size())
      record = Globals::data_armors[at].get();
    // A drop without a record is passed over before drop_x moves, so the icons stay side by side
    // without a gap.
    if (!record) continue;
    w->draw_icon(record->icon_index, drop_x, top + kGoldLine, true);
    drop_x += kIconPitch;
  }
  const std::vector<std::string> skills = SkillNames(*enemy);
  if (!skills.empty()) {
    w->draw_text_now(x, top + kSkillsHeading, card_width, kLineHeight, Vocab::enemy_skills_label, 0);
    // Index 4 can only be the continuation text, which is centred, while the names above it start
    // at the left.
    for (size_t i = 0; i < skills.size(); ++i)
      w->draw_text_now(x, top + kSkillsTop + kLineHeight * int32_t(i), card_width, kLineHeight, skills[i],
                       i == size_t(kShownSkills) ? 1 : 0);
  }
  return top + kCardHeight;
}
