// The drawing of the results scene: the members' experience blocks, the gold and item lines, the
// side quests with their segmented bars and rewards, and the level-up page with its stat rows and
// help lines. Text and icons go into the scene's windows; the bar segments straight to the screen.
#include <algorithm>
#include <map>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "battle_ui/battle_results.h"
#include "battle_ui/scene_new_victory.h"
#include "data/base_item.h"
#include "data/cache.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "map/game_message.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_sidequest.h"
#include "state/sidequest_objective.h"
#include "ui/actor_drawing.h"
#include "ui/text_units.h"
#include "ui/window_base.h"
#include "ui/window_command.h"
#include "util/ext_generic.h"
#include "util/utf16.h"

using platform::Point;

namespace KR {

namespace victory_drawing {

// Blocks start at y 12, so the four that are drawn sit at 12, 110, 208 and 306.
constexpr int32_t kBlockSpacing = 98;
constexpr int32_t kShownBlocks = 4;
// A reward's icon is drawn 2 pixels after its text; the rest of these 28 pixels holds the icon.
// The fitting loop and the centring both use this value, so they must change together.
constexpr int32_t kRewardIconRoom = 28;
constexpr int32_t kRewardMargin = 12;
constexpr int32_t kPageWidth = 240;
constexpr int32_t kHelpWidth = 248;
// Measured from the page's top at y 12, this puts the help at 316. The last of the eight stat rows
// starts at 288 and its 24-pixel step ends at 312, so another row would run into the help.
constexpr int32_t kHelpTop = 304;
constexpr float kSmallText = 0.8f;
// A level-up row's width, an icon's side and the gap kept between the row's pieces.
constexpr int32_t kRowWidth = 192, kIconSide = 24, kIconGap = 2;
// The box an equipment bonus is right-aligned in.
constexpr int32_t kBonusBox = 72;
// A crowded row's bonus text, and how far a stat's name may be squeezed to make room for it.
constexpr float kSmallerText = 0.6f, kSqueezedName = 0.8f;

// Keyed by help entry: -1 for the general text, 0 to 7 for the stats. The map outlives the scene,
// so its lines stay until forget_help_texts empties it.
std::map<int32_t, std::vector<std::string>>& HelpTexts() {
  static std::map<int32_t, std::vector<std::string>> texts;
  return texts;
}

// The picture of the quest bars (the cache keeps it once loaded).
RPG::Cache::Texture QuestBars() { return RPG::Cache::System(Scene_NewVictory::kQuestBarPicture); }

platform::SpriteFont* Font() { return Globals::fonts.empty() ? nullptr : Globals::fonts.front().get(); }

// Without a loaded font every text measures 0, so draw_rewards then places the icon as if the text
// had no width.
int32_t TextWidth(const std::string& text) {
  platform::SpriteFont* font = Font();
  return font ? static_cast<int32_t>(font->MeasureString(text).X) : 0;
}

// A gold line: the format filled with the amount ({0}) and the currency ({1}); a format without
// places is a caption the amount and currency follow.
std::string GoldLine(const std::string& format, int32_t amount) {
  const std::string value = std::to_string(amount);
  const std::string unit = Vocab::currency_unit;
  // Only {0} decides which form is used. With 250 and the unit "G", "Won {0} {1}" gives "Won 250
  // G", the caption "Gold" gives "Gold: 250 G", and an empty format gives "250 G".
  if (format.find("{0}") == std::string::npos)
    return (format.empty() ? "" : format + ": ") + value + " " + unit;
  return Ext_Generic::MyReplace(Ext_Generic::MyReplace(format, "{0}", value), "{1}", unit);
}

// The help text of a stat: its vocabulary list in one text.
std::string StatHelp(int32_t stat) {
  // The order here is the stat index used by the level-up rows. The table holds addresses, so a
  // vocabulary reloaded in place is picked up the next time the help is built; at() throws for an
  // index outside 0 to 7.
  static const std::array<const std::vector<std::string>*, 8> lists = {
      &Vocab::level_up_list_1, &Vocab::level_up_list_2, &Vocab::level_up_list_3, &Vocab::level_up_list_4,
      &Vocab::level_up_list_5, &Vocab::level_up_list_6, &Vocab::level_up_list_7, &Vocab::level_up_list_8};
  std::string text;
  for (const std::string& line : *lists.at(static_cast<size_t>(stat))) text += (text.empty() ? "" : " ") + line;
  return text;
}

template <class Record>
const Record* RecordOf(const std::vector<std::unique_ptr<Record>>& table, int32_t id) {
  // Ids count from 1, so id 1 reads slot 0. Zero, negative ids and ids past the end give null, and
  // the record returned still belongs to the table.
  return id >= 1 && static_cast<size_t>(id) <= table.size() ? table[static_cast<size_t>(id) - 1].get() : nullptr;
}

// What a reward gives, by its kind.
std::string RewardName(const Sidequest_Reward& reward) {
  using Type = Sidequest_Reward::RewardType;
  // Stays null when the id has no record or the kind matches no case, which ends in the unknown
  // name instead of a null access.
  const RPG::BaseItem* record = nullptr;
  switch (reward.type) {
    case Type::Gold:
      return Vocab::currency_unit;
    case Type::Item:
      record = RecordOf(Globals::data_items, reward.id);
      break;
    case Type::Weapon:
      record = RecordOf(Globals::data_weapons, reward.id);
      break;
    case Type::Armor:
      record = RecordOf(Globals::data_armors, reward.id);
      break;
  }
  return record ? record->name : Sidequest_Objective::kUnknownName;
}

}  // namespace victory_drawing

using namespace victory_drawing;

void Scene_NewVictory::post_draw() {
  Scene_Base::post_draw();
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  Point p(12, 12);
  // ToLevelUp keeps the experience blocks on screen until the level-up page opens; in Start
  // neither branch draws anything.
  if (actual_passage == Passage_Type::Counting || actual_passage == Passage_Type::ToLevelUp) {
    for (Game_Actor* member : members) {
      // The position follows the order of the member list, while the counters are looked up by the
      // actor's own index. The step down is taken even for a member that isn't drawn, so a skipped
      // one leaves its gap.
      if (member->get_index() < kShownBlocks) drawMembersExperience(*member, p);
      p.Y += kBlockSpacing;
    }
  } else if (actual_passage == Passage_Type::Choosing || actual_passage == Passage_Type::Confirming) {
    drawLevelUp(Point(12, 12));
  }
  // drawGoldAndItems dereferences the gold window without a check, so that window must exist
  // whenever the scene is not compact.
  if (!compact) {
    drawGoldAndItems(Point(12, 12));
    Draw_Sidequests(Point(12, 12));
  }
  if (batch->drawing()) batch->End();
}

void Scene_NewVictory::drawMembersExperience(Game_Actor& actor, Point p) {
  const int32_t j = actor.get_index();
  if (j < 0 || j >= kMaxMembers) return;
  const auto at = static_cast<size_t>(j);
  const std::vector<float>& remaining = BattleResults::shared().remaining_experience;
  // Drawing writes scene state here: 0 means "not set yet", and the count then starts at the
  // actor's experience less what is still to be counted. With 1250 experience and 200 remaining,
  // it starts at 1050.
  if (shown_exp[at] == 0) shown_exp[at] = static_cast<float>(actor.exp) - (at < remaining.size() ? remaining[at] : 0);
  int32_t d = next_threshold[at] - level_start[at];
  // Keeps the divisor positive when there is no next threshold (0) or both thresholds are equal.
  // Normally, with a start of 1000, a threshold of 1400 and 1100 shown, the bar reads 25 percent;
  // only the lower end is clamped here.
  if (d < 2) d = 1;
  const int32_t percent =
      std::max(0, static_cast<int32_t>((shown_exp[at] - static_cast<float>(level_start[at])) * 100 / float(d)));
  main_window->font_color = Window_Base::normal_color();
  ActorDrawing::draw_actor_state_experience(*main_window, p.X, p.Y, actor, shown_to_next(at), percent,
                                            shown_level[at]);
}

// "Next" counts down what the level still needs, as the status page's "To next" does.
int32_t Scene_NewVictory::shown_to_next(size_t member) const {
  if (member >= shown_exp.size()) return 0;
  // The fraction of the running count is dropped first: 1100.7 against 1400 leaves 300. The clamp
  // gives 0 once the threshold is reached, and also when there is none.
  return std::max(0, next_threshold[member] - static_cast<int32_t>(shown_exp[member]));
}

void Scene_NewVictory::drawGoldAndItems(Point p) {
  Window_Base& w = *gold_window;
  const int32_t width = w.home_rect.Width;
  w.font_color = Window_Base::normal_color();
  w.draw_text_now(p.X, p.Y, width - 36, Window_Base::line_height,
                  GoldLine(Vocab::victory_gold_items_1, BattleResults::shared().gold_gained), 1);
  w.draw_text_now(p.X, p.Y + 24, width - 36, Window_Base::line_height,
                  GoldLine(Vocab::victory_gold_items_2, static_cast<int32_t>(shown_gold)), 1);
  // The reveal counter may run past the list, so it is capped before it is used as an index.
  const int32_t shown = std::min(items_shown, static_cast<int32_t>(item_counts.size()));
  for (int32_t i = 0; i < shown; ++i) {
    const auto& [item, count] = item_counts[static_cast<size_t>(i)];
    // Runs parallel to item_counts, so both lists must be filled together and in the same order. A
    // missing or empty drop text falls back to the item's own name.
    const std::optional<std::string>& drop = drop_names[static_cast<size_t>(i)];
    const std::string& name = drop && !drop->empty() ? *drop : item->name;
    const int32_t y = p.Y + 72 + 24 * i;
    w.draw_text_now(p.X + 25, y, width - 48, Window_Base::line_height, std::to_string(count) + kCountSeparator + name);
    w.draw_icon(item->icon_index, p.X, y);
  }
}

void Scene_NewVictory::Draw_Sidequests(Point) {
  if (quest_index == -1 || !quest_window) return;
  Window_Base& w = *quest_window;
  const int32_t width = w.home_rect.Width;
  w.font_color = Window_Base::normal_color();
  w.draw_text_now(12, 12, width - 24, Window_Base::line_height, Vocab::side_quests_title, 1);
  // At most two quests are visible, the current one and the one before it: index 3 shows 2 and 3.
  // During a scroll the current one is held back, so only the previous quest is drawn while it
  // moves up.
  const int32_t first = quest_index < 2 ? 0 : quest_index - 1;
  const int32_t last = scrolling ? quest_index - 1 : quest_index;
  const RPG::Cache::Texture bars = QuestBars();
  const platform::Texture2D* sheet = bars.get();
  for (int32_t j = first; j <= last && j < static_cast<int32_t>(quests.size()); ++j) {
    const int32_t below = kQuestRowHeight * (j - first);
    int32_t y = scrolling ? quest_top + kQuestRowHeight + below + scroll_offset : quest_top + below;
    // The draw itself ends the scroll. With the top at 48, the moving row starts from 108 plus the
    // offset, so an offset of -60 brings it home. The loop's last index is already fixed by then,
    // so the new quest appears on the next draw.
    if (scrolling && j == first && y <= quest_top) {
      scrolling = false;
      y = quest_top;
    }
    const Game_Sidequest& quest = *quests[static_cast<size_t>(j)];
    const int32_t v = quest_progress[static_cast<size_t>(j)];
    w.font_color = Window_Base::normal_color();
    w.draw_text_now(12, y, width - 24, Window_Base::line_height,
                    quest.description.empty() ? quest.name : quest.description, 1);
    // Bar cells go straight to the screen while text is placed relative to the window, so the
    // window's origin and text offset are added for the cells.
    const int32_t left = w.home_rect.X + w.text_offset.X;
    const int32_t top = w.home_rect.Y + w.text_offset.Y;
    // Comes before the picture check, so a completed quest shows its reward even when the bar
    // picture can't be used.
    if (v == kFullBar) {
      draw_rewards(quest.rewards, left, y + top + 24, width);
      continue;
    }
    if (!MySpriteBatch::checkTexture(sheet)) continue;
    const int32_t level = quest.level;
    const int32_t bar_y = y + top + 25;
    // Five steps of 28 make the 140 that is centred in the window; a 22-pixel cell leaves a gap of
    // 6 before the next.
    const auto segment = [&](int32_t k) { return Point((width - 140) / 2 + 28 * k + left + 1, bar_y); };
    // The background goes down first and the progress is drawn over it. From level 2 on it is the
    // full bar of the level below, so level 3 fills over row 2.
    for (int32_t k = 0; k < kBarSegments; ++k) {
      if (level <= 1)
        draw_bar_cell(*sheet, kEmptyColumn, 1, segment(k));
      else
        draw_bar_cell(*sheet, kFullColumn, level - 1, segment(k));
    }
    // A progress of 37 gives three full segments, then column 7 in the fourth. A multiple of ten
    // draws no partial cell, since column 0 doesn't exist.
    const int32_t full = v / 10;
    for (int32_t k = 0; k < full && k < kBarSegments; ++k) draw_bar_cell(*sheet, kFullColumn, level, segment(k));
    if (v % 10 > 0 && full < kBarSegments) draw_bar_cell(*sheet, v % 10, level, segment(full));
  }
}

void Scene_NewVictory::draw_bar_cell(const platform::Texture2D& sheet, int32_t column, int32_t row, Point at) {
  // The 23 turns 1-based cells into pixels: column 1 starts at 1, and column 10 at 217.
  bar_source = platform::Rectangle(kBarGrid * column - 23, kBarGrid * row - 23, kBarCell, kBarCell);
  bar_place = platform::Rectangle(at.X, at.Y, kBarCell, kBarCell);
  Globals::sprite_batch->Draw(&sheet, bar_place, bar_source, platform::Color::White());
}

std::string Scene_NewVictory::reward_text(const Sidequest_Reward& reward) {
  return Vocab::results_reward_prefix + std::to_string(reward.amount) +
         kCountSeparator + RewardName(reward);
}

// Takes screen coordinates and subtracts the window's position again before drawing, because the
// text and icon go into the window.
int32_t Scene_NewVictory::draw_rewards(const std::vector<Sidequest_Reward>& rewards, int32_t x, int32_t y,
                                       int32_t width) {
  if (rewards.empty() || !quest_window) return 0;
  Window_Base& w = *quest_window;
  const Sidequest_Reward& reward = rewards.front();
  std::string text = reward_text(reward);
  const int32_t limit = w.home_rect.Width - kRewardMargin;
  bool cut = false;
  // Drops one UTF-16 unit at a time until text and icon are narrower than the limit. In a
  // 240-pixel window the limit is 228, so the text must end up under 200.
  while (!text.empty() && TextWidth(text) + kRewardIconRoom >= limit) {
    text = TextUnits::Piece(text, 0, static_cast<int32_t>(Common::Utf16Length(text)) - 1);
    cut = true;
  }
  if (cut) {
    const auto length = static_cast<int32_t>(Common::Utf16Length(text));
    // Three more units make room for the ellipsis: a text that fitted at 15 units keeps 12. The
    // clamp covers texts shorter than three.
    text = TextUnits::Piece(text, 0, std::max(0, length - 3)) + kRewardEllipsis;
  }
  const int32_t text_width = TextWidth(text);
  const int32_t left = x + (width - (text_width + kRewardIconRoom)) / 2;
  w.font_color = Window_Base::normal_color();
  w.draw_text_now(left - w.home_rect.X, y - w.home_rect.Y, w.home_rect.Width, Window_Base::line_height, text);
  w.draw_icon(reward.icon, left + text_width + 2 - w.home_rect.X, y - w.home_rect.Y);
  return text_width + kRewardIconRoom;
}

const std::vector<std::string>& Scene_NewVictory::help_lines(int32_t entry, int32_t width) {
  auto& texts = HelpTexts();
  // Entry 0 marks the whole set as built. The width counts only on that first call; later calls
  // get the lines fitted then, whatever width they pass.
  if (!texts.contains(0)) {
    texts[-1] = Game_Message::Fit_text_to_width(width, {Vocab::level_up_help});
    for (int32_t s = 0; s < kStatRows; ++s) texts[s] = Game_Message::Fit_text_to_width(width, {StatHelp(s)});
  }
  auto found = texts.find(entry);
  // An unknown entry falls back to the general help. The reference stays valid only until
  // forget_help_texts runs.
  return found != texts.end() ? found->second : texts[-1];
}

// Needed after a change of vocabulary or width, since help_lines otherwise keeps returning the old
// lines.
void Scene_NewVictory::forget_help_texts() { HelpTexts().clear(); }

void Scene_NewVictory::drawLevelUp(Point p) {
  Window_Base& w = *main_window;
  const int32_t width = w.home_rect.Width - 24;
  // Called for its side effect: it builds every help text at this width, even while no actor is
  // set.
  help_lines(-1, width);
  if (!current_actor) return;
  w.draw_face(current_actor->face_name, current_actor->face_index, p.X + 6, p.Y + 6, Window_Base::kFaceSide);
  w.font_color = kTitleColor;
  w.draw_text_now(p.X, p.Y, kPageWidth, Window_Base::line_height, Vocab::level_up_title, 2);
  w.font_color = Window_Base::normal_color();
  w.draw_text_now(p.X, p.Y + 36, kPageWidth, Window_Base::line_height, Vocab::level_up_points_caption, 2);
  w.draw_text_now(p.X, p.Y + 60, kPageWidth, Window_Base::line_height,
                  std::to_string(current_actor->pending_levelups), 2);
  draw_parameters(p.X + 24, p.Y + 36);
  if (actual_passage != Passage_Type::Choosing) return;
  const int32_t k = command_window->get_index();
  // The range check must come first, as the index may be -1 with nothing selected. A stat that
  // can't be chosen shows the general help instead of its own.
  const bool can = k >= 0 && k < kStatRows && current_actor->levelup_can_choose(k);
  const std::vector<std::string>& lines = help_lines(can ? k : -1, width);
  w.font_color = Window_Base::normal_color();
  for (size_t n = 0; n < lines.size(); ++n)
    w.draw_text_now(p.X, p.Y + kHelpTop + 24 * static_cast<int32_t>(n), kHelpWidth, Window_Base::line_height,
                    lines[n], 1);
}

void Scene_NewVictory::draw_parameters(int32_t x, int32_t y) {
  Window_Base& w = *main_window;
  // drawLevelUp has already ruled out a null actor; any other caller must do the same. The command
  // window is read below too, so it must also exist while confirming.
  const Game_Actor& actor = *current_actor;
  const int32_t inset = w.text_offset.X;
  const Game_Class* game_class = actor.get_game_class();
  for (int32_t s = 0; s < kStatRows; ++s) {
    const int32_t row = y + 24 * s;
    w.font_color = Window_Base::normal_color();
    const int32_t bonus = actor.stat_bonus[static_cast<size_t>(s)];
    // The mark shows half the stored bonus, rounded down: 6 gives 3, while 1 or a negative bonus
    // gives no mark.
    const int32_t chosen = bonus > 0 ? bonus / 2 : 0;
    if (chosen != 0) {
      w.draw_text_now(inset, row + 75, 36, Window_Base::line_height, std::to_string(chosen), 2, kSmallText);
      w.draw_segno_spunta(platform::Vector2(float(inset + 24), float(row + 72)), Window_Base::normal_color());
    }
    // The base value is the stat without what the class's equipment adds; the total beside it
    // counts that in. The bonus and its icon stand between the stat's name and the base value, the
    // bonus ending where the icon begins: a wide base value ("26 base") pushes them left. The name
    // keeps most of its width; for that the bonus shrinks, and where even that leaves too little
    // room the icon stands alone.
    const int32_t equipped = game_class ? game_class->param_change_equip(s) : 0;
    // Below zero means the name is not limited; it stays so when no equipment affects this stat.
    int32_t label_limit = -1;
    if (game_class) {
      const int32_t base_left = ActorDrawing::level_up_base_left(actor, x + 12, kRowWidth, s, equipped);
      // The icon normally stands at inset + 124. A base value starting at 130 would move it to 104
      // at most, keeping the 2-pixel gap.
      const int32_t icon_x = std::min(inset + 124, base_left - kIconGap - kIconSide);
      const int32_t name_needs =
          static_cast<int32_t>(kSqueezedName * static_cast<float>(Window_Base::text_width(Game_Actor::parameter_name(s))));
      for (const RPG::Equip* equip : game_class->get_equips()) {
        if (!equip || equip->int_b != s) continue;
        const std::string text = kEquipBonusPrefix + std::to_string(equip->int_c) + kEquipBonusSuffix;
        // A small text is aligned by its full width and drawn scaled from its left end.
        const int32_t full = Window_Base::text_width(text);
        int32_t group_left = icon_x;
        // Tries the larger text first. With the icon at 140, a full width of 30 and the name
        // starting at 48, scale 0.8 leaves the name 63 pixels and 0.6 leaves 69. A name needing 66
        // gets the smaller text; one needing 70 gets the icon alone.
        for (const float scale : {kSmallText, kSmallerText}) {
          const int32_t text_left = icon_x - kIconGap - static_cast<int32_t>(scale * static_cast<float>(full)) - 1;
          if (text_left - kIconGap - (x + 12) < name_needs) continue;
          // The box ends at text_left + full, so the right-aligned text begins exactly at
          // text_left.
          w.draw_text_now(text_left + full - kBonusBox, row + 75, kBonusBox, Window_Base::line_height, text, 2, scale);
          group_left = text_left;
          break;
        }
        w.draw_icon(equip->icon_index, icon_x, row + 72);
        const int32_t room = std::max(0, group_left - kIconGap - (x + 12));
        // Several pieces of equipment can affect one stat; the tightest room wins.
        label_limit = label_limit < 0 ? room : std::min(label_limit, room);
      }
    }
    const int32_t highlight = s == command_window->get_index() ? 2 : 0;
    // The stats share four colours in pairs: 0 and 1 take the first, 6 and 7 the last.
    ActorDrawing::draw_actor_parameter_for_LevelUp(w, actor, x + 12, row + 72, kRowWidth, s, highlight,
                                                   stat_colors[static_cast<size_t>(s / 2)], equipped, equipped, false,
                                                   !actor.levelup_can_choose(s), label_limit);
  }
}

}  // namespace KR
