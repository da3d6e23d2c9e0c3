// The node-tree scene's drawers of game content: battle-diary entries of the arena, the class
// cards of the class change, and the perk rows of the arena's perk set-up.
#include <ctime>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/battle_diary_entry.h"
#include "battle/game_enemy.h"
#include "battle/game_perks.h"
#include "data/account_preferences.h"
#include "data/class.h"
#include "data/perk.h"
#include "data/preferences.h"
#include "data/usable_item.h"
#include "menus/scene_new_interface.h"
#include "menus/text_cache.h"
#include "menus/window_smart.h"
#include "online/social_utilities.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "ui/actor_drawing.h"
#include "util/ext_generic.h"

namespace scene_new_interface_content {

constexpr int32_t kBoxWidth = 209;
constexpr int32_t kHeadingColor = 16;
constexpr int32_t kCurrentClassColor = 21;
constexpr int32_t kOwnNameColor = 3;
// Battle diary.
constexpr int32_t kOpponentX = 26;
// Taken minus the entry's result, while kNameRowSecondIcon is taken plus it, so both run over the
// same four pictures, 100 to 103, for results 1 and 2.
constexpr int32_t kNameRowFirstIcon = 104;
constexpr int32_t kNameRowSecondIcon = 99;
constexpr int32_t kResultIconBase = 100;
constexpr int32_t kResultIconRight = 179;
// Eight rows of kRowHeight: the last line of the details starts at 7 * 24 = 168 and ends at 192.
constexpr int32_t kDiaryHeight = 192;
constexpr int32_t kWonResult = 1;
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M";
// Class cards.
constexpr int32_t kTagsHeight = 96;
constexpr int32_t kTagTextX = 36, kTagTextWidth = 185;
constexpr const char* kTagTextPrefix = "class_tag_";
constexpr int32_t kWeakMinHeight = 48;
// The three parts share one line: the label from 12 up to the icon at 58, then the word from 88,
// whose 121 pixels end at 209, the right edge of kBoxWidth.
constexpr int32_t kWeakLabelX = 12, kWeakIconX = 58, kWeakWordX = 88, kWeakWordWidth = 121;
constexpr int32_t kCardNameWidth = 201;
// Icon i sits in column i % 7 and row i / 7. Icons from kCardShiftFrom on, the third row and
// below, move right by kCardShift: icon 15 is drawn at x + 12 + 25 + 12 = x + 49 and y + 26 + 48 =
// y + 74.
constexpr int32_t kCardFirstRow = 26, kCardRowPitch = 24, kCardIconPitch = 25, kCardIconsX = 12;
constexpr int32_t kCardIconsPerRow = 7, kCardShiftFrom = 14, kCardShift = 12, kCardBottom = 30;
constexpr int32_t kLockedIcon = 30;
// Perks.
constexpr int32_t kPerkLabelWidth = 96;
constexpr int32_t kPerkGaugeX = 96, kPerkGaugeWidth = 92, kPerkGaugeColor1 = 20, kPerkGaugeColor2 = 21;
constexpr int32_t kPerkPointsX = 140, kPerkPointsWidth = 44;
// The name's box ends at 23 + 161 = 184, short of the cost's box, which starts at the row's left
// edge and runs to 203. The icon's x is negative, so it starts left of the row.
constexpr int32_t kPerkNameX = 23, kPerkNameWidth = 161, kPerkIconX = -6, kPerkCostWidth = 203;
constexpr int32_t kPerkDescriptionHeight = 172;
constexpr int32_t kPerkDescriptionIconX = 92;
constexpr int32_t kPerkTextTop = 64, kPerkTextTopLong = 48, kPerkLongText = 6;
constexpr int32_t kPerkPlaceholderY = 72;

// Class ids count from 1 and the table from 0, so id 1 reads entry 0. An id outside the table
// gives null, and callers have to check for it.
const RPG::Class* ClassRecord(int32_t class_id) {
  if (class_id < 1 || size_t(class_id) > Globals::data_classes.size()) return nullptr;
  return Globals::data_classes[size_t(class_id - 1)].get();
}

// Null both when the node holds some other type and when it holds a null class pointer, so one
// test by the caller covers both.
Game_Class* ClassOf(const ThreeNode& node) {
  const auto* cls = node.value_as<Game_Class*>();
  return cls ? *cls : nullptr;
}

// Takes a null node as well, and gives null for a node whose value is not a perk, such as a slot
// row holding text.
const RPG::Perk* PerkOf(const ThreeNode* node) {
  const auto* perk = node ? node->value_as<const RPG::Perk*>() : nullptr;
  return perk ? *perk : nullptr;
}

// The actor who owns a class: ten classes to a hero.
const Game_Actor* OwnerOf(const Game_Class& cls) {
  if (!Globals::game_actors || cls.class_id < 1) return nullptr;
  // Integer division groups the one-based ids: with ten to a group, classes 1 to 10 give actor 1
  // and class 11 gives actor 2. Without the - 1, class 10 would fall to the next hero.
  return Globals::game_actors->get_Item((cls.class_id - 1) / Game_Party::kClassesPerGroup + 1);
}

// Points into the preferences instance instead of copying it, so the caller must not delete it. It
// is null while there are no preferences, and then no diary name counts as the player's own.
const RPG::AccountData* Account() {
  const RPG::AccountPreferences* preferences = RPG::Preferences::get_instance();
  return preferences ? &preferences->account : nullptr;
}

// Formats in the device's time zone. Both failures, a time that cannot be converted and a text
// that does not fit the buffer, give an empty string, so the diary shows a blank line instead of a
// wrong date.
std::string LocalDate(int64_t unix_seconds) {
  const auto t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char text[32];
  return std::strftime(text, sizeof text, kDateFormat, &local) ? std::string(text) : std::string();
}

// Halves the alpha along with the colours, so the text of a disabled row is both darker and more
// transparent. Odd values round down: 255 becomes 127.
platform::Color Halved(platform::Color c) {
  return platform::Color(uint8_t(c.R / 2), uint8_t(c.G / 2), uint8_t(c.B / 2), uint8_t(c.A / 2));
}

// The elements of a class with rank 1 or 2, and their ranks.
std::vector<std::pair<int32_t, int32_t>> Weaknesses(const RPG::Class& record) {
  std::vector<std::pair<int32_t, int32_t>> weak;
  for (int32_t element = 0; element < record.element_ranks.xsize(); ++element) {
    const int32_t rank = record.element_ranks.get(element);
    // The pair keeps the zero-based element, which the drawer adds to the element icon base, and
    // the rank, which picks the label. The list stays in element order.
    if (rank == 1 || rank == 2) weak.emplace_back(element, rank);
  }
  return weak;
}

}  // namespace scene_new_interface_content

// --- Battle diary ---

const std::string& Scene_NewInterface::diary_opponent(const BattleDiaryEntry& entry) {
  const RPG::AccountData* account = scene_new_interface_content::Account();
  // The result refers to a string inside the entry, so it is valid only as long as the entry is.
  // Without an account the first name is returned.
  return account && entry.first_name == account->displayname ? entry.second_name : entry.first_name;
}

// Follows the contract shared by the row drawers here: without a point it only reports its height,
// with one it draws there and returns the y just below. The two must agree, or the rows that
// follow would be misplaced.
int32_t Scene_NewInterface::h_drawBattleName(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  if (!point) return kRowHeight;
  const auto* entry = node.value_as<BattleDiaryEntry>();
  // A node without an entry still takes up its full row, matching the height reported when
  // measuring.
  if (!entry) return point->Y + kRowHeight;
  const RPG::AccountData* account = Account();
  const bool first_is_me = account && entry->first_name == account->displayname;
  Window_Smart& w = *smart_window;
  w.font_color = Window::get_normalFontColor();
  w.draw_text_now(point->X + kOpponentX, point->Y, kBoxWidth, kRowHeight, diary_opponent(*entry), 0);
  // The icon tells the player's side as well as the result. With the player first, results 1 and 2
  // give 100 and 101; otherwise they give 103 and 102.
  w.draw_rank_device_Icon(first_is_me ? kNameRowSecondIcon + entry->result : kNameRowFirstIcon - entry->result,
                          point->X, point->Y, true);
  return point->Y + kRowHeight;
}

// Lays the entry out on a grid of eight rows: date on row 0, the two names on 2 and 4 with the
// versus text between them, the result heading on 6 and its text on 7. Rows 1 and 5 stay empty as
// spacing.
int32_t Scene_NewInterface::h_drawBattleDetails(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  if (!point) return kDiaryHeight;
  const auto* entry = node.value_as<BattleDiaryEntry>();
  if (!entry) return point->Y + kDiaryHeight;
  const RPG::AccountData* account = Account();
  const int32_t x = point->X, y = point->Y;
  Window_Smart& w = *smart_window;
  const platform::Color normal = Window::get_normalFontColor();
  // Puts the normal colour back before drawing the rank, so a highlighted name does not tint the
  // rank or the lines drawn after it.
  const auto name_line = [&](const std::string& name, int32_t rank, int32_t line_y) {
    w.font_color = account && name == account->username ? Window_Base::text_color(kOwnNameColor) : normal;
    w.draw_text_now(x + kOpponentX, line_y, kBoxWidth, kRowHeight, name, 0);
    w.font_color = normal;
    w.draw_rank(x, line_y, rank);
  };
  w.font_color = normal;
  w.draw_text_now(x, y, kBoxWidth, kRowHeight, LocalDate(entry->date), 1);
  name_line(entry->first_name, entry->first_rank, y + 2 * kRowHeight);
  w.draw_text_now(x, y + 3 * kRowHeight, kBoxWidth, kRowHeight, Vocab::battle_diary_versus, 1);
  name_line(entry->second_name, entry->second_rank, y + 4 * kRowHeight);
  w.font_color = Window_Base::text_color(kHeadingColor);
  w.draw_text_now(x, y + 6 * kRowHeight, kBoxWidth, kRowHeight, Vocab::battle_diary_result_label, 1);
  w.font_color = normal;
  const std::vector<std::string>& results = Vocab::battle_diary_results;
  // Index 0 is the text for kWonResult and index 1 serves every other value. The size check below
  // leaves the line blank if the vocabulary has too few texts.
  const size_t which = entry->result == kWonResult ? 0 : 1;
  const int32_t line8 = y + 7 * kRowHeight;
  if (which < results.size()) w.draw_text_now(x, line8, kBoxWidth, kRowHeight, results[which], 1);
  const bool first_is_me = account && entry->first_name == account->displayname;
  // Gives the same icon as the row in h_drawBattleName: with the player first, result 1 is 100 + 0
  // here and 99 + 1 there; otherwise 100 + 3 here and 104 - 1 there. Change the two formulas
  // together.
  const int32_t icon = kResultIconBase + (first_is_me ? entry->result - 1 : 4 - entry->result);
  w.draw_rank_device_Icon(icon, x, line8, true);
  w.draw_rank_device_Icon(icon, x + kResultIconRight, line8, true);
  return y + kDiaryHeight;
}

// --- Classes ---

int32_t Scene_NewInterface::h_drawClassTags(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  // A fixed height, the heading and three tag lines, which does not depend on how many tags the
  // class has.
  if (!point) return kTagsHeight;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  w.font_color = Window_Base::text_color(kHeadingColor);
  w.draw_text_now(x, y, kBoxWidth, kRowHeight, Vocab::class_tags_label, 1);
  w.font_color = Window::get_normalFontColor();
  // A node without a class draws just the heading but still returns the full height.
  if (const Game_Class* cls = ClassOf(node)) {
    int32_t line = y + kRowHeight;
    for (const std::string& tag : cls->get_tags()) {
      // Looks up the wording under the prefix plus the tag; a tag with no entry is shown as its
      // raw text.
      const auto text = Vocab::keyed_texts.find(kTagTextPrefix + tag);
      // Only a picture of the tag's own: the stand-in for an unknown tag is a state's picture.
      if (const int32_t icon = Game_Enemy::getIconTag(tag); icon > 0 && icon != Game_Enemy::kUnknownTagIcon)
        w.draw_icon(icon, x, line, true);
      w.draw_text_now(x + kTagTextX, line, kTagTextWidth, kRowHeight,
                      text == Vocab::keyed_texts.end() ? tag : text->second, 0);
      line += kRowHeight;
    }
  }
  return y + kTagsHeight;
}

// Reports the height it draws: the heading and one line per weakness, never less than two lines.
int32_t Scene_NewInterface::h_drawClassElementalWeaks(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  // The weaknesses are collected before the test for a point because the height depends on them,
  // in measuring as well as in drawing.
  const Game_Class* cls = ClassOf(node);
  const RPG::Class* record = cls ? ClassRecord(cls->class_id) : nullptr;
  const std::vector<std::pair<int32_t, int32_t>> weak = record ? Weaknesses(*record) : decltype(weak){};
  // Three weaknesses give 24 * (1 + 3) = 96. None gives the minimum of 48, whose second line holds
  // the text for no affinities; a missing class record ends up there too.
  const int32_t height = std::max(kWeakMinHeight, kRowHeight * (1 + static_cast<int32_t>(weak.size())));
  if (!point) return height;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X;
  w.font_color = Window_Base::text_color(kHeadingColor);
  w.draw_text_now(x, point->Y, kBoxWidth, kRowHeight, Vocab::class_weak_heading, 1);
  w.font_color = Window::get_normalFontColor();
  int32_t line = point->Y + kRowHeight;
  // A class without weaknesses says so on the free line, as the status page does.
  if (weak.empty()) w.draw_text_now(x, line, kBoxWidth, kRowHeight, Vocab::status_no_affinities, 1);
  for (const auto& [element, rank] : weak) {
    // Weaknesses lets through only ranks 1 and 2, so the label index is 0 or 1. If the vocabulary
    // is shorter, only the label is dropped; the icon and the word still appear.
    const size_t label = size_t(rank - 1);
    if (label < Vocab::class_weak_ranks.size())
      w.draw_text_now(x + kWeakLabelX, line, kWeakIconX - kWeakLabelX, kRowHeight, Vocab::class_weak_ranks[label], 0);
    w.draw_icon(ActorDrawing::kElementIconBase + element, x + kWeakIconX, line, true);
    w.draw_text_now(x + kWeakWordX, line, kWeakWordWidth, kRowHeight, Vocab::class_weak_word, 0);
    line += kRowHeight;
  }
  return point->Y + height;
}

// The height depends on how many skill rows are shown, so measuring runs the same loop as drawing
// with y = 0 and skips only the drawing. The value returned is then the height itself, and both
// passes stop at the same row.
int32_t Scene_NewInterface::h_drawClassCompact(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  const Game_Class* cls = ClassOf(node);
  const RPG::Class* record = cls ? ClassRecord(cls->class_id) : nullptr;
  const int32_t x = point ? point->X : 0, y = point ? point->Y : 0;
  // Without a class record the card shrinks to a single empty row.
  if (!record) return point ? y + kRowHeight : kRowHeight;
  Window_Smart& w = *smart_window;
  if (point) {
    const Game_Actor* owner = OwnerOf(*cls);
    // Marks the card only if the hero this class belongs to has it as the present class.
    const bool is_current = owner && owner->get_class_id() == cls->class_id;
    w.font_color = is_current ? Window_Base::text_color(kCurrentClassColor) : Window::get_normalFontColor();
    w.draw_text_now(x, y, kCardNameWidth, kRowHeight,
                    is_current ? Ext_Generic::Format(Vocab::class_current_pattern, {record->name}) : record->name, 1);
    w.font_color = Window::get_normalFontColor();
  }
  int32_t last_row_y = y;
  const int32_t count = static_cast<int32_t>(record->learnings.size());
  for (int32_t i = 0; i < count; ++i) {
    const RPG::Learning& learning = record->learnings[size_t(i)];
    const bool learned = cls->get_Level() >= learning.level;
    const int32_t row_y = y + kCardFirstRow + (i / kCardIconsPerRow) * kCardRowPitch;
    // Updated when measuring too, since the returned value is built from it.
    last_row_y = row_y;
    if (point) {
      const int32_t icon_x = x + kCardIconsX + (i % kCardIconsPerRow) * kCardIconPitch +
                             (i >= kCardShiftFrom ? kCardShift : 0);
      const RPG::Skill* skill = learning.skill_id >= 1 && size_t(learning.skill_id) <= Globals::data_skills.size()
                                    ? Globals::data_skills[size_t(learning.skill_id - 1)].get()
                                    : nullptr;
      // The locked icon stands for a skill not yet learned and also for a learning whose skill id
      // has no record.
      w.draw_icon(learned && skill ? skill->icon_index : kLockedIcon, icon_x, row_y, true);
    }
    // Ends the card after a full row whose last skill is still locked. Only that last icon
    // decides: if skill 6 is learned and skill 7 is not, the second row is still drawn, and the
    // loop stops after skill 13 if that one is locked.
    if (!learned && i % kCardIconsPerRow == kCardIconsPerRow - 1) break;
  }
  // Steps back one row, so an empty card returns y + 2 + 30 = y + 32, exactly one row pitch less
  // than the y + 56 of a card with one row of icons.
  if (count == 0) last_row_y = y + kCardFirstRow - kCardRowPitch;
  return last_row_y + kCardBottom;
}

// --- Perks ---

int32_t Scene_NewInterface::h_drawPerksSlots(ThreeNode&, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  if (!point) return kRowHeight;
  const int32_t total = RPG::Perk::point_budget(SocialUtilities::get_Rank());
  // With no party, nothing counts as spent and the whole budget for the player's rank shows as
  // free.
  const int32_t used = Globals::game_party ? Globals::game_party->get_perks().used_points : 0;
  const int32_t free = total - used;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  w.font_color = Window::get_normalFontColor();
  const std::vector<std::string>& texts = Vocab::perk_texts;
  if (texts.size() > 1) w.draw_text_now(x, y, kPerkLabelWidth, kRowHeight, texts[1], 0);
  // The gauge shows what is left, not what is spent: a budget of 10 with 4 used is passed as total
  // 10 and value 6, the same pair the text beside it prints.
  ActorDrawing::draw_generic_gauge(w, x + kPerkGaugeX, y - 2, kPerkGaugeWidth, total, free, kPerkGaugeColor1,
                                   kPerkGaugeColor2);
  w.draw_text_now(x + kPerkPointsX, y, kPerkPointsWidth, kRowHeight,
                  Ext_Generic::Format(Vocab::perk_points_pattern, {std::to_string(free), std::to_string(total)}), 2);
  return y + kRowHeight;
}

int32_t Scene_NewInterface::h_drawPerkName(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  if (!point) return kRowHeight;
  const RPG::Perk* perk = PerkOf(&node);
  if (!perk) return point->Y + kRowHeight;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  const platform::Color normal = Window::get_normalFontColor();
  // The colour stays in force for the cost drawn below as well, so name, icon and cost of a
  // disabled perk dim together.
  w.font_color = node.enabled ? normal : Halved(normal);
  const bool hidden = SocialUtilities::get_Rank() < perk->required_rank;
  // A rank below the required one hides only the name; the perk's icon and cost are still shown.
  w.draw_text_now(x + kPerkNameX, y, kPerkNameWidth, kRowHeight, hidden ? Vocab::perk_hidden_name : perk->name, 0);
  w.draw_rank_device_Icon(perk->icon_index, x + kPerkIconX, y, node.enabled);
  w.draw_text_now(x, y, kPerkCostWidth, kRowHeight, std::to_string(perk->cost), 2);
  // The window is shared by all the drawers, so the dimmed colour must not be left behind for the
  // next one.
  w.font_color = normal;
  return y + kRowHeight;
}

// Fills in the perk's text only while the selection is on a perk one or two levels above this
// node, and shows a placeholder otherwise. What is described is this node's own perk, not the
// value of the selected row.
int32_t Scene_NewInterface::h_drawPerkDescription(ThreeNode& node, std::optional<platform::Point> point) {
  using namespace scene_new_interface_content;
  if (!point) return kPerkDescriptionHeight;
  Window_Smart& w = *smart_window;
  const int32_t x = point->X, y = point->Y;
  w.font_color = Window::get_normalFontColor();
  const RPG::Perk* perk = PerkOf(&node);
  // Tests the parent before reading its parent, so a node directly under the root, or one with no
  // parent, is handled. A null selection is never near.
  const bool near = current && (current == node.parent || (node.parent && current == node.parent->parent));
  if (perk && near && PerkOf(current)) {
    const bool locked = SocialUtilities::get_Rank() < perk->required_rank;
    const std::vector<std::string>& titles = Vocab::perk_description_titles;
    // The flag doubles as the index: 0 is the title for an available perk, 1 the one for a perk
    // above the player's rank.
    if (size_t(locked) < titles.size()) w.draw_text_now(x, y, kBoxWidth, kRowHeight, titles[size_t(locked)], 1);
    w.draw_rank_device_Icon(perk->icon_index, x + kPerkDescriptionIconX, y + kRowHeight, true);
    // A perk without a description gets a text made from the type of its first effect, or from 0
    // if it has no effects.
    const std::string text = !perk->description.empty() ? perk->description
                             : Ext_Generic::Format(Vocab::perk_effect_pattern,
                                                   {std::to_string(perk->effects.empty() ? 0 : perk->effects[0].type)});
    const TextCache::Lines& lines = TextCache::Wrapped(TextCache::text_lines, perk->name, text, kBoxWidth);
    // Six or more lines start at 48, right under the icon's row (24 to 48), instead of at 64,
    // which leaves a gap for shorter texts.
    int32_t line = y + (static_cast<int32_t>(lines.size()) >= kPerkLongText ? kPerkTextTopLong : kPerkTextTop);
    for (const std::string& text_line : lines) {
      w.draw_text_now(x, line, kBoxWidth, kRowHeight, text_line, 1);
      line += kRowHeight;
    }
  } else {
    // Nothing chosen yet shows the first text; a chosen row that is no perk (a slot) the second.
    const std::vector<std::string>& placeholders = Vocab::perk_description_placeholders;
    // Only a selected row holding text picks the second placeholder. A selected perk that is not
    // near this node also lands here and gets the first.
    const size_t which = current && current->value_as<std::string>() ? 1 : 0;
    if (which < placeholders.size())
      w.draw_text_now(x, y + kPerkPlaceholderY, kBoxWidth, kRowHeight, placeholders[which], 1);
  }
  return y + kPerkDescriptionHeight;
}
