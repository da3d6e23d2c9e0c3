/*
 * Builds the journal page and draws its rows: playtime, main quests with their steps, side quests
 * with stars, achievements, secrets and total completion. The constructor adds the sections in
 * display order from the global game state, so counts and rows are those of the moment the page is
 * made, while the side-quest draw callbacks look completion up again at each draw. Draw callbacks
 * share one convention: without a point they only return their height, and with one they draw and
 * return the y below themselves. Main-quest steps are added and placed when their entry's action
 * first runs.
 */
#include "menus/node_menu_journal.h"

#include <algorithm>
#include <memory>

#include "app/game_constants.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "map/game_message.h"
#include "menus/node_achievement.h"
#include "menus/node_progress_bar.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"
#include "platform/texture.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/game_variables.h"
#include "state/party_stats.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"

namespace node_menu_journal {

using ShowMode = Node_ProgressBar::ShowMode;

constexpr int32_t kStepMargin = 28;
constexpr int32_t kNewestStepGap = 12;
constexpr int32_t kOlderStepGap = 4;
constexpr int32_t kPrefixWidth = 20;
constexpr int32_t kTitleX = 26;
constexpr int32_t kTitleMargin = 68;
constexpr platform::Point kToggleOffset{44, 6};
constexpr int32_t kRowTitleWidth = 185;
constexpr int32_t kDetailWidth = 209;
constexpr int32_t kStarsX = 39;
constexpr int32_t kStarPitch = 26;
constexpr int32_t kStarsY = 24;
constexpr int32_t kPercentY = 48;
constexpr int32_t kObjectivesY = 78;
// These two are pixel columns of the quest icon sheet, not screen positions.
constexpr int32_t kFullStarColumn = 216;
constexpr int32_t kFirstEmptyStarColumn = 240;
// The icons of the objective kinds: kills, map visits, and owning things.
constexpr int32_t kKillIcon = 112;
constexpr int32_t kVisitIcon = 609;
constexpr int32_t kOwnIcon = 611;

std::string TwoDigits(int32_t n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

// The first text under a key of the quest dictionary, or null.
const std::string* QuestText(const std::string& key) {
  // A missing dictionary, an unknown key and a key without texts all give null, so callers need
  // one check for their fallback. The pointer leads into the dictionary itself and is good only
  // while that entry stays unchanged; copy the text to keep it.
  const auto& dictionary = Globals::quest_dictionary;
  if (!dictionary) return nullptr;
  auto it = dictionary->find(key);
  return it == dictionary->end() || it->second.empty() ? nullptr : &it->second.front();
}

// A vertical gap between quest steps.
std::unique_ptr<ThreeNode> Spacer(int32_t height) {
  // The callback follows the draw convention, so the gap takes part in the layout although it
  // paints nothing.
  auto spacer = std::make_unique<ThreeNode>(
      std::string(), [height](ThreeNode&, std::optional<platform::Point> p) { return p ? p->Y + height : height; });
  spacer->selectable = false;
  return spacer;
}

// The source cell of the quest icon sheet at pixel (x, y).
int32_t SheetIndex(const platform::Texture2D* sheet, int32_t x, int32_t y) {
  // Cells are numbered row by row: on a sheet ten cells wide, column 3 of row 2 is 2 * 10 + 3 =
  // 23. The column count comes from the real texture width, and the minimum of 1 covers a missing
  // sheet or one narrower than a cell.
  const int32_t columns = sheet ? std::max(1, sheet->Width() / Node_Menu_Journal::kQuestCell) : 1;
  return (y / Node_Menu_Journal::kQuestCell) * columns + x / Node_Menu_Journal::kQuestCell;
}

// From the resource cache at every draw: a texture kept here would outlive its device.
std::shared_ptr<platform::Texture2D> QuestSheet() { return RPG::Cache::System(Node_Menu_Journal::kQuestIconSheet); }

void DrawQuestCell(Window_Smart& w, int32_t sx, int32_t sy, int32_t x, int32_t y, bool bright = true) {
  // The local shared pointer keeps the texture alive until draw_icon returns; the raw pointer
  // below relies on it.
  const std::shared_ptr<platform::Texture2D> texture = QuestSheet();
  const platform::Texture2D* sheet = texture.get();
  const int32_t cell = Node_Menu_Journal::kQuestCell;
  w.draw_icon(sheet, cell, cell, SheetIndex(sheet, sx, sy), x, y, bright);
}

// The empty star (or chain mark) of a chain level.
void DrawEmptyStar(Window_Smart& w, int32_t level, int32_t x, int32_t y) {
  // From level 2 on, the empty mark is the full star of the level before: level 3 takes row 1 of
  // the full-star column, the cell that level 2 fills its stars with. A chain thus fills each new
  // level over the finished one. Level 1 has no predecessor and uses a column of its own.
  if (level <= 1)
    DrawQuestCell(w, kFirstEmptyStarColumn, 0, x, y);
  else
    DrawQuestCell(w, kFullStarColumn, Node_Menu_Journal::kQuestCell * (level - 2), x, y);
}

int32_t ObjectiveIcon(Sidequest_Objective::Objective_Type type) {
  using Type = Sidequest_Objective::Objective_Type;
  switch (type) {
    case Type::KillTagged:
    case Type::KillEnemy:
      return kKillIcon;
    case Type::VisitMap:
      return kVisitIcon;
    case Type::OwnItem:
    case Type::OwnWeapon:
    case Type::OwnArmor:
      return kOwnIcon;
  }
  // Reached only by a value outside the listed kinds; a new objective kind needs its own case
  // above or it gets icon 0.
  return 0;
}

}  // namespace node_menu_journal

// ---- Main quests ----

Node_Menu_Journal::Node_LogEntry::Node_LogEntry(const Quest_Log& log) : Node_Menu(std::string()), quest(log) {
  if (const std::string* full = node_menu_journal::QuestText(quest.name)) {
    // The first blank splits the text in two: "II The Road" gives the prefix "II", drawn in its
    // own narrow column, and the title "The Road". A text without a blank is all title and leaves
    // the prefix empty.
    const size_t blank = full->find(' ');
    if (blank == std::string::npos) {
      SetText(*full);
    } else {
      prefix = full->substr(0, blank);
      SetText(full->substr(blank + 1));
    }
  } else {
    SetText(kMissingQuestText);
  }
  act_on_select = true;
  width = kQuestColumnWidth;
  max_height = kQuestColumnHeight;
  // The lambda holds this entry's address, so the entry must not be copied or moved to another
  // place once built; handing over its unique_ptr is fine.
  SetAction([this](ThreeNode& node, int32_t index) { addQuestLogSteps(node, index); });
}

void Node_Menu_Journal::Node_LogEntry::addQuestLogSteps(ThreeNode& node, int32_t) {
  // The action can run again each time the entry is selected; steps already present are kept, or
  // they would be added twice.
  if (node.has_children()) return;
  const int32_t wrap = column_width() - node_menu_journal::kStepMargin;
  // Places a child by hand under those before it. The height is measured by calling draw without a
  // point, then y takes the running children_height before that total grows. With children of 40
  // and 12 pixels, the third starts at 52.
  const auto place = [&node](std::unique_ptr<ThreeNode> child) {
    ThreeNode& added = node.add_child(std::move(child));
    added.depth = node.depth + 1;
    added.height = added.draw ? added.draw(added, std::nullopt) : kLineHeight;
    added.y = node.children_height;
    node.children_height += added.height;
  };
  bool newest = true;
  // Walks from the last step to the first, so the latest news stands on top. Only the first step
  // that exists is enabled and gets the wider gap; null steps are skipped without using up that
  // place.
  for (auto it = quest.steps.rbegin(); it != quest.steps.rend(); ++it) {
    if (!*it) continue;
    const std::string* step = node_menu_journal::QuestText((*it)->text);
    auto lines = std::make_unique<Node_Multiline>(
        Game_Message::Fit_text_to_width(wrap, {step ? *step : std::string(kMissingQuestText)}));
    lines->enabled = newest;
    place(std::move(lines));
    place(node_menu_journal::Spacer(newest ? node_menu_journal::kNewestStepGap : node_menu_journal::kOlderStepGap));
    newest = false;
  }
}

int32_t Node_Menu_Journal::Node_LogEntry::draw_node(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return get_height();
  Window_Smart* w = get_smart_window();
  // Without a window nothing is painted, but the same height is still reported, so the rows below
  // keep their positions.
  if (!w) return point->Y + get_height();
  use_row_color(*w);
  const int32_t column = column_width();
  w->draw_text_now(point->X - 2, point->Y, node_menu_journal::kPrefixWidth, kLineHeight, prefix, 1);
  w->draw_text_now(point->X + node_menu_journal::kTitleX, point->Y, column - node_menu_journal::kTitleMargin,
                   kLineHeight, node.text, 0);
  // The toggle is placed from the right edge of the column, and the title's width leaves room for
  // it.
  w->draw_toggle(point->X + column - node_menu_journal::kToggleOffset.X, point->Y + node_menu_journal::kToggleOffset.Y,
                 quest.get_isCompleted());
  w->font_color = Window::get_normalFontColor();
  return point->Y + get_height();
}

// ---- The page ----

Node_Menu_Journal::Node_Menu_Journal() : Node_Menu_MainMenu(Vocab::journal_title_2, kIcon) {
  const Game_Party* party = Globals::game_party.get();
  const int32_t seconds = party && party->party_stats ? party->party_stats->total_time() : 0;
  auto& playtime = add_new_child(
      Ext_Generic::Format(kPlaytimePattern, {Vocab::playtime_label, GetPlaytime(seconds)}));
  playtime.alignment = 1;
  QuestLog_MainQuests();
  QuestLog_Sidequests();
  auto achievements = std::make_unique<Node_Achievement>(Vocab::achievements_title);
  achievements->first_row_action = [this](ThreeNode& node, int32_t index) { sync_achi(node, index); };
  achievements->developer_action = [this](ThreeNode& node, int32_t index) { reset_local_achi(node, index); };
  // A plain pointer to a child the page owns, kept so that the sync and reset actions can rebuild
  // its rows. It is taken before the move, which empties the local unique_ptr but leaves the node
  // at the same address.
  achievement_node = achievements.get();
  add_child(std::move(achievements));
  QuestLog_Completion();
}

std::string Node_Menu_Journal::GetPlaytime(int32_t s) {
  // Hours are not padded or wrapped, while minutes and seconds are: 3725 seconds gives 1, 02 and
  // 05, and 65 seconds gives 01 and 05.
  const int32_t h = s / 3600, m = (s / 60) % 60, c = s % 60;
  using node_menu_journal::TwoDigits;
  if (s >= 3600) return std::to_string(h) + kTimeSeparator + TwoDigits(m) + kTimeSeparator + TwoDigits(c);
  // Minutes always, as the save screen counts: "00:31" rather than a bare "31".
  return TwoDigits(m) + kTimeSeparator + TwoDigits(c);
}

void Node_Menu_Journal::QuestLog_MainQuests() {
  auto bar = std::make_unique<Node_ProgressBar>(Vocab::main_quests_title, 0, 100, 0, Node_ProgressBar::ShowMode::Count,
                                                kBarColour, kBarColour);
  bar->width = kQuestColumnWidth;
  int32_t completed = 0;
  if (const Game_Party* party = Globals::game_party.get()) {
    for (const auto& log : party->quest_logs) {
      if (!log) continue;
      bar->add_child(std::make_unique<Node_LogEntry>(*log));
      completed += log->get_isCompleted() ? 1 : 0;
    }
  }
  // The range and count given at construction are placeholders. The maximum is the number of main
  // quests in the game, not of logs the party has, so it is set before the completed count.
  bar->maximum = Globals::main_quest_count;
  bar->set_current(completed);
  add_child(std::move(bar));
}

float Node_Menu_Journal::completion_of(int32_t index) {
  const Game_Party* party = Globals::game_party.get();
  // No party, an index out of range or a list still too short all read as 0, which the page treats
  // as a quest not started.
  if (!party || index < 0 || size_t(index) >= party->sidequest_completion.size()) return 0.0f;
  return party->sidequest_completion[size_t(index)];
}

void Node_Menu_Journal::QuestLog_Sidequests() {
  const auto& quests = Globals::game_sidequests;
  const int32_t completed =
      int32_t(std::count_if(quests.begin(), quests.end(), [](const auto& q) { return q && q->completed; }));
  auto bar = std::make_unique<Node_ProgressBar>(Vocab::side_quests_title, 0, int32_t(quests.size()), completed,
                                                Node_ProgressBar::ShowMode::Count, kBarColour, kBarColour);
  bar->children_below = true;
  bar->max_height = kSidequestColumnHeight;
  // The completion list can be shorter than the quest list, and quests beyond its end would read
  // as not started and get no row. The update therefore has to come before the loop.
  if (Game_Party* party = Globals::game_party.get();
      party && party->sidequest_completion.size() < quests.size())
    party->update_sidequest_state();
  for (size_t i = 0; i < quests.size(); ++i) {
    const Game_Sidequest* quest = quests[i].get();
    if (!quest) continue;
    const float c = completion_of(int32_t(i));
    if (c <= 0) continue;
    // A finished level whose follow-up has started gives way to it; the follow-up is read only
    // where the list has it.
    if (c >= 1 && quest->next && completion_of(quest->next->index) != 0) continue;
    // The row and its detail node carry the same index and a plain pointer into the global quest
    // list, so that list must outlive the page.
    const SidequestRef ref{int32_t(i), quest};
    auto row = std::make_unique<ThreeNode>(ref, h_drawSidequest);
    row->SetText(sidequest_title(*quest));
    row->max_height = kSidequestColumnHeight;
    auto detail = std::make_unique<ThreeNode>(ref, h_drawSidequest_Detail);
    detail->selectable = false;
    row->add_child(std::move(detail));
    bar->add_child(std::move(row));
  }
  add_child(std::move(bar));
}

void Node_Menu_Journal::QuestLog_Secrets() {
  const int32_t found = Globals::game_variables ? Game_Variables::current(Game_Party::kSecretsVariable) : 0;
  add_child(std::make_unique<Node_ProgressBar>(Vocab::secrets_title, 0, GameConstants::secrets_total, found,
                                               Node_ProgressBar::ShowMode::Count, kBarColour, kBarColour));
}

void Node_Menu_Journal::QuestLog_Completion() {
  QuestLog_Secrets();
  auto bar = std::make_unique<Node_ProgressBar>(Vocab::completion_label, 0, 100,
                                                int32_t(Game_Party::CalcCompletion() * 100),
                                                Node_ProgressBar::ShowMode::Percentage, 0, 0);
  bar->colour1 = bar->colour2 = kCompletionColour;
  add_child(std::move(bar));
}

// ---- Side quests ----

std::string Node_Menu_Journal::sidequest_title(const Game_Sidequest& quest) {
  const std::string* text = node_menu_journal::QuestText(quest.name);
  return text ? *text : quest.name;
}

int32_t Node_Menu_Journal::objective_progress(const Game_Sidequest& quest, size_t k) {
  const Sidequest_Objective& objective = quest.objectives[k];
  int32_t p = objective.get_done();
  using Type = Sidequest_Objective::Objective_Type;
  if (objective.type == Type::KillTagged || objective.type == Type::KillEnemy) {
    // Kills are counted across the whole chain, so the amounts that earlier levels asked for on
    // the same target are taken off. If level 1 wanted 10 and 15 are done, level 2 starts from 5.
    // Visits and owned things are not reduced.
    for (const Game_Sidequest* earlier = quest.previous; earlier; earlier = earlier->previous)
      for (const Sidequest_Objective& o : earlier->objectives)
        if (o.type == objective.type && o.id == objective.id) p -= o.amount;
  }
  // The inner max keeps the upper bound from falling below 0, since std::clamp needs its bounds in
  // order.
  return std::clamp(p, 0, std::max(objective.amount, 0));
}

int32_t Node_Menu_Journal::h_drawSidequest(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kLineHeight;
  const auto* ref = node.value_as<SidequestRef>();
  Window_Smart* w = get_smart_window();
  if (!ref || !ref->quest || !w) return point->Y + kLineHeight;
  const int32_t level = ref->quest->level;
  const float c = completion_of(ref->index);
  w->font_color = Window_Base::text_color(0);
  node_menu_journal::DrawEmptyStar(*w, level, point->X - 2, point->Y);
  // Picks the fill column by whole tenths: a completion of 0.55 gives 55 / 10 - 1 = 4. The row
  // follows the chain level, and the fill is painted over the empty star drawn just before.
  const int32_t k = int32_t(c * 100) / 10 - 1;
  if (k > 0) node_menu_journal::DrawQuestCell(*w, kQuestCell * k, kQuestCell * (level - 1), point->X - 2, point->Y);
  w->draw_text_now(point->X + node_menu_journal::kTitleX, point->Y, node_menu_journal::kRowTitleWidth, kLineHeight,
                   node.text, 0);
  w->font_color = Window::get_normalFontColor();
  return point->Y + kLineHeight;
}

int32_t Node_Menu_Journal::h_drawSidequest_Detail(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kDetailHeight;
  const auto* ref = node.value_as<SidequestRef>();
  Window_Smart* w = get_smart_window();
  if (!ref || !ref->quest || !w) return point->Y + kDetailHeight;
  using namespace node_menu_journal;
  const Game_Sidequest& quest = *ref->quest;
  const int32_t x = point->X, y = point->Y, level = quest.level;
  const float c = completion_of(ref->index);
  w->font_color = Window::get_normalFontColor();
  w->draw_text_now(x, y, kDetailWidth, kLineHeight, sidequest_title(quest), 1);
  // Five stars, filled by halves of tenths of the completion.
  for (int32_t i = 0; i < 5; ++i) DrawEmptyStar(*w, level, x + kStarsX + kStarPitch * i, y + kStarsY);
  // Each star is worth 10 of these 50 units. A completion of 0.5 gives 25: two full stars, then
  // the third with a remainder of 5, which takes column 4. At 1.0 all five are full, and the s /
  // 10 < 5 test stops a sixth from being drawn.
  const int32_t s = int32_t(c * 50);
  for (int32_t i = 0; i < s / 10 && i < 5; ++i)
    DrawQuestCell(*w, kFullStarColumn, kQuestCell * (level - 1), x + kStarsX + kStarPitch * i, y + kStarsY);
  if (s % 10 > 0 && s / 10 < 5)
    DrawQuestCell(*w, kQuestCell * (s % 10) - kQuestCell, kQuestCell * (level - 1),
                  x + kStarsX + kStarPitch * (s / 10), y + kStarsY);
  w->draw_text_now(x, y + kPercentY, kDetailWidth, kLineHeight, std::to_string(int32_t(c * 100)) + kPercentText, 1);
  for (size_t k = 0; k < quest.objectives.size(); ++k) {
    const Sidequest_Objective& objective = quest.objectives[k];
    const int32_t top = y + kObjectivesY + kObjectiveHeight * int32_t(k);
    const int32_t p = objective_progress(quest, k);
    w->draw_text_now(x, top, kDetailWidth, kLineHeight, objective.ToString(), 1);
    const int32_t icon = ObjectiveIcon(objective.type);
    for (int32_t copy = 1; copy <= 5; ++copy) {
      // Compares by multiplication to avoid rounding: with 4 of 10 done, copies 1 and 2 are bright
      // (10 and 20 against 20) and copy 3 is not. An amount of 0 would light all five, hence the
      // first test.
      const bool bright = objective.amount > 0 && copy * objective.amount <= p * 5;
      w->draw_icon(icon, x + kStarsX + kStarPitch * (copy - 1), top + kStarsY, bright);
    }
    w->draw_text_now(x, top + kPercentY, kDetailWidth, kLineHeight,
                     Ext_Generic::Format(kObjectivePattern, {std::to_string(p), std::to_string(objective.amount)}),
                     1);
  }
  return y + kDetailHeight;
}

// ---- Achievements ----

void Node_Menu_Journal::sync_achi(ThreeNode&, int32_t) {
  // What the save state proves and the progress of the account's other slots count here too;
  // then every achievement with progress is published again.
  AchievementProviderBase::localSync();
  AchievementProviderBase::syncronize();
  // Rebuilding the rows comes last so that they show the synchronised progress; without a current
  // scene only the data changes.
  if (achievement_node)
    if (Scene_NewInterface* scene = get_scene()) scene->repopulate(achievement_node);
}

void Node_Menu_Journal::reset_local_achi(ThreeNode&, int32_t) {
  // The reset goes before the rebuild, otherwise the rows would be made from the old progress.
  AchievementProviderBase::get_instance().reset_achievements();
  if (achievement_node)
    if (Scene_NewInterface* scene = get_scene()) scene->repopulate(achievement_node);
}
