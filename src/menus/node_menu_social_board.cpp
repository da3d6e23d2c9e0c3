// The social page's feedback board (read page by page, like, write), the news (the game's change
// log, page by page) and the game slots of the active account (load, start, delete).
#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "map/game_message.h"
#include "menus/node_menu.h"
#include "menus/node_menu_social.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_interface.h"
#include "menus/text_cache.h"
#include "menus/window_smart.h"
#include "online/game_change_log.h"
#include "online/game_icon_log.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace node_menu_social_board {

// An index past the end gives an empty string, so a vocabulary list shorter than the code expects
// leaves a blank label instead of reading out of bounds.
std::string Word(const std::vector<std::string>& list, size_t index) {
  return index < list.size() ? list[index] : std::string();
}

// The error flag picks the log's channel. Without a log the line is dropped.
void Log(const std::string& line, bool error = false) {
  if (const auto log = Procedure::get_log()) error ? log->error(line) : log->log(line);
}

int32_t WindowWidth() {
  const Window_Smart* w = Node_Menu::get_smart_window();
  return w ? w->home_rect.Width : Scene_NewInterface::kMenuWidth;
}

// The player's own like is added on top of the stored count: 7 likes with liked set are shown as
// "8". Setting the flag is therefore enough to raise the number on screen, without asking the
// server again.
std::string LikesShown(const Feedback& feedback) { return std::to_string(feedback.likes + (feedback.liked ? 1 : 0)); }

// The format index follows the slot's state in on_populate_game_slots: 0 for the active slot, 1
// for one with a save, 2 for an empty one.
std::string Slot(size_t format, int32_t slot) {
  return Ext_Generic::Format(Word(Vocab::social_slot_formats, format), {std::to_string(slot)});
}

}  // namespace node_menu_social_board

// ---- Feedback ----

const std::vector<std::string>& Node_Menu_Social::feedback_lines(const std::string& text, int32_t window_width) {
  // Both feedback painters get their lines here with the window's width, so the short row and the
  // full text break at the same places. A window 544 wide gives lines of at most 490.
  return TextCache::Wrapped(TextCache::feedback_lines, text, text, window_width - 54);
}

void Node_Menu_Social::on_populate_feedbacks(ThreeNode& node) {
  using node_menu_social_board::Word;
  // Kept for the completions, which arrive later and rebuild the page through this node.
  feedback_node = &node;
  current = &node;
  last_added = nullptr;
  // Read once while the rows are built: a change of connection shows in the enabled rows after the
  // next repopulate.
  const bool online = SocialUtilities::connesso;
  const auto& words = Vocab::social_board_words;
  static_cast<Node_Menu&>(
      addRow(Word(words, 5), [this](ThreeNode& n, int32_t) { InsertFeedbackText(n); }, online))
      .alignment = 1;
  addNodeToCurrentAndBegin(std::make_unique<Node_Menu>(Word(words, 0)));
  // Must come before the loop adds its rows, while last_added is still the submenu's header.
  last_added->enabled = last_added->selectable = online;
  // Word 0 is the header, so kind 0 takes word 1, kind 1 word 2 and kind 2 word 3.
  for (int32_t kind = 0; kind < 3; ++kind)
    addRow(Word(words, size_t(kind) + 1), [this](ThreeNode& n, int32_t index) { download_feedbackList(n, index); },
             online);
  // Closes the submenu, so that the entries below become rows of the page and not of the submenu.
  setCurrentNodeToParent();
  // An entry is a two-line row with two children, the full text and the like row. The like row
  // must stay a direct child, because feedbackLike reads the entry from its parent.
  for (const Feedback& feedback : SocialUtilities::feedback_list) {
    addNodeToCurrentAndBegin(std::make_unique<ThreeNode>(feedback, &Node_Menu_Social::h_drawFeed2Lines));
    auto full = std::make_unique<ThreeNode>(feedback, &Node_Menu_Social::h_drawFeedComplete);
    full->selectable = false;
    addNodeToCurrent(std::move(full));
    // An entry already liked gets a disabled row. After a successful like the repopulate therefore
    // switches the row off, and the same entry cannot be liked again from here.
    addRow(Word(words, 6), [this](ThreeNode& n, int32_t) { feedbackLike(n); }, online && !feedback.liked);
    setCurrentNodeToParent();
  }
  // With an empty list there is no page to continue from, so the row for the next one is disabled.
  static_cast<Node_Menu&>(addRow(Word(words, 4), [this](ThreeNode& n, int32_t) { download_feedbackPageList(n); },
                                   online && !SocialUtilities::feedback_list.empty()))
      .alignment = 1;
}

int32_t Node_Menu_Social::h_drawFeed2Lines(ThreeNode& node, std::optional<platform::Point> point) {
  // The row painters work in two modes: without a point they only report the height, with one they
  // draw and return the y below the row. Both modes must agree on the height, or the following
  // rows would shift.
  if (!point) return kFeedbackRowHeight;
  const Feedback* feedback = node.value_as<Feedback>();
  Window_Smart* w = Node_Menu::get_smart_window();
  if (!feedback || !w) return point->Y + kFeedbackRowHeight;
  const int32_t width = w->home_rect.Width;
  const auto& lines = feedback_lines(feedback->text, width);
  const int32_t x = point->X, y = point->Y;
  // The text lines start at y and y + 24; 12 puts the count midway between them, in the 30 wide
  // strip left of the text.
  w->draw_text_now(x, y + 12, 30, ThreeNode::kLineHeight, node_menu_social_board::LikesShown(*feedback));
  // The preview stops after two lines; the rest of a longer text is read in the child row that
  // h_drawFeedComplete paints.
  if (!lines.empty()) w->draw_text_now(x + 30, y, width - 60, ThreeNode::kLineHeight, lines[0]);
  if (lines.size() >= 2) w->draw_text_now(x + 30, y + 24, width - 60, ThreeNode::kLineHeight, lines[1]);
  return y + kFeedbackRowHeight;
}

int32_t Node_Menu_Social::h_drawFeedComplete(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kFeedbackFullHeight;
  const Feedback* feedback = node.value_as<Feedback>();
  Window_Smart* w = Node_Menu::get_smart_window();
  if (!feedback || !w) return point->Y + kFeedbackFullHeight;
  const int32_t width = w->home_rect.Width;
  const auto& lines = feedback_lines(feedback->text, width);
  const int32_t x = point->X, y = point->Y;
  const int32_t n = static_cast<int32_t>(lines.size());
  // The text starts one line down and the likes follow after a gap. Three lines stand at 24, 48
  // and 72, and the likes at 24 * 3 + 48 = 120, which leaves the line at 96 empty.
  for (int32_t i = 0; i < n; ++i)
    w->draw_text_now(x, y + 24 + 24 * i, width - 34, ThreeNode::kLineHeight, lines[size_t(i)]);
  w->draw_text_now(x, y + 24 * n + 48, width - 34, ThreeNode::kLineHeight,
                   node_menu_social_board::Word(Vocab::social_board_words, 7) +
                       node_menu_social_board::LikesShown(*feedback));
  return y + kFeedbackFullHeight;
}

void Node_Menu_Social::download_feedbackList(ThreeNode&, int32_t kind) {
  // Checked before anything is touched, so that offline the entries already shown and the page
  // number stay as they are.
  if (!SocialUtilities::check_connesso()) return;
  feedback_page = 0;
  Messages_Manager::ShowOperationInProgress();
  feedback_kind = kind;
  // A new list starts from nothing. The completion reads no entries from its data but rebuilds the
  // page from feedback_list, so old entries left here would be shown again.
  SocialUtilities::feedback_list.clear();
  // The server sorts its board itself: a request names the page and the entries per page.
  ProcFactory::FeedBack_List_Proc(feedback_page, kFeedbackPageSize,
                                  on_game_thread(&Node_Menu_Social::on_requestFeedback_list_completed))
      ->run();
}

void Node_Menu_Social::download_feedbackPageList(ThreeNode&) {
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  // Moves on from the page asked last, and unlike download_feedbackList leaves feedback_list as it
  // is. After the first load, which asks for page 0, the next request names page 1.
  ++feedback_page;
  ProcFactory::FeedBack_List_Proc(feedback_page, kFeedbackPageSize,
                                  on_game_thread(&Node_Menu_Social::on_requestFeedback_list_completed))
      ->run();
}

void Node_Menu_Social::feedbackLike(ThreeNode& node) {
  // The node is the like row; its parent carries the entry. A row without such a parent is
  // ignored.
  const Feedback* feedback = node.parent ? node.parent->value_as<Feedback>() : nullptr;
  if (!feedback) return;
  // The id is copied, because the rows may have been rebuilt by the time the answer comes. The
  // completion finds the entry again by this id.
  const int32_t liked_id = feedback->id;
  ProcFactory::Feedback_Like_Proc(liked_id, SocialUtilities::kGameVersion,
                                  [this, liked_id](bool ok, const std::shared_ptr<ProcedureData>&) {
                                    later([this, liked_id, ok] { on_feedbackLike_completed(liked_id, ok); });
                                  })
      ->run();
}

void Node_Menu_Social::on_feedbackLike_completed(int32_t feedback_id, bool ok) {
  if (!ok) {
    Messages_Manager::ShowConnectionError(2);
    return;
  }
  // The like is recorded in the local list, and LikesShown then counts it. The page is rebuilt
  // from that list without a new download.
  for (Feedback& feedback : SocialUtilities::feedback_list)
    if (feedback.id == feedback_id) feedback.liked = true;
  repopulate(feedback_node);
}

void Node_Menu_Social::InsertFeedbackText(ThreeNode&) {
  ProcFactory::Feedback_new_Proc(on_game_thread(&Node_Menu_Social::on_request_feedback_completed))->run();
}

void Node_Menu_Social::on_request_feedback_completed(bool ok, const std::shared_ptr<ProcedureData>& data) {
  if (!ok) {
    std::string shown = node_menu_social_board::Word(Vocab::social_board_words, 8);
    // The reply is optional twice over: there may be no data at all, and the data may hold no
    // text. When there is one, the message reads as the label, a colon and the reply.
    const auto reply = data ? data->get<std::string>(ProcedureData::kReplyText) : std::nullopt;
    if (reply && !reply->empty()) shown += ": " + *reply;
    Messages_Manager::ShowMessage(shown, 1, Messages_Manager::kAutoClose);
    node_menu_social_board::Log("The feedback could not be sent", true);
    return;
  }
  node_menu_social_board::Log("Feedback sent");
  // The board is read again from page 0, since the pages held here were fetched before the new
  // entry was sent.
  SocialUtilities::feedback_list.clear();
  feedback_page = 0;
  ProcFactory::FeedBack_List_Proc(feedback_page, kFeedbackPageSize,
                                  on_game_thread(&Node_Menu_Social::on_requestFeedback_list_completed))
      ->run();
}

void Node_Menu_Social::on_requestFeedback_list_completed(bool ok, const std::shared_ptr<ProcedureData>& data) {
  // A request started from this page has a progress message to take down; a background refresh has
  // not, and must not close a message that belongs to something else. The entry's presence is what
  // marks such a refresh, and missing data counts as a request of the page.
  if (!data || !data->get<bool>(kBackgroundRefreshEntry)) Messages_Manager::TerminateMessage();
  // The error message must come after the TerminateMessage above, which would otherwise close it
  // at once.
  if (!ok) {
    Messages_Manager::ShowConnectionError(2);
    return;
  }
  node_menu_social_board::Log("The feedback board is up to date");
  repopulate(feedback_node);
}

// ---- News ----

void Node_Menu_Social::on_populate_ChangeLog(ThreeNode& node) {
  changelog_node = &node;
  current = &node;
  last_added = nullptr;
  // This is the width of a single column. The rows below are three columns wide, and
  // h_drawChangeLog1Lines reads this value back from the parent to keep the date within one
  // column.
  node.width = kChangeLogColumnWidth;
  for (const Game_ChangeLog& entry : SocialUtilities::change_log_list) {
    ThreeNode& row = addNodeToCurrent(std::make_unique<ThreeNode>(entry, &Node_Menu_Social::h_drawChangeLog1Lines));
    row.width = 3 * node.width;
    // Wrapped texts are cached by the entry's text, so rebuilding the page after another download
    // wraps just the entries that are new.
    const auto found = TextCache::change_log_lines.find(entry.text);
    const TextCache::Lines& lines =
        found != TextCache::change_log_lines.end()
            ? found->second
            : TextCache::change_log_lines
                  .emplace(entry.text, Game_Message::Fit_text_to_width(row.width - 24, entry.lines()))
                  .first->second;
    // The wrapped text is a child of the date row. It cannot be selected, so it scrolls by itself.
    auto shown = std::make_unique<Node_Multiline>(lines);
    shown->auto_scroll = true;
    shown->alignment = 1;
    shown->selectable = false;
    row.add_child(std::move(shown));
  }
  static_cast<Node_Menu&>(addRow(Vocab::social_news_more, [this](ThreeNode& n, int32_t) { download_changeLogList(n); }))
      .alignment = 1;
}

int32_t Node_Menu_Social::h_drawChangeLog1Lines(ThreeNode& node, std::optional<platform::Point> point) {
  const Game_ChangeLog* entry = node.value_as<Game_ChangeLog>();
  // Runs even when only the height is asked, so the lines are in the cache before drawing. The
  // row's width is already three columns here, so the result is the same as the one
  // on_populate_ChangeLog would store.
  if (entry && !TextCache::change_log_lines.contains(entry->text))
    TextCache::change_log_lines.emplace(entry->text, Game_Message::Fit_text_to_width(node.width - 24, entry->lines()));
  if (!point) return ThreeNode::kLineHeight;
  Window_Smart* w = Node_Menu::get_smart_window();
  if (entry && w) {
    const int32_t column = node.parent ? node.parent->width : ThreeNode::kDefaultWidth;
    w->draw_text_now(point->X, point->Y, column - 24, ThreeNode::kLineHeight, entry->short_date(), 1);
  }
  return point->Y + ThreeNode::kLineHeight;
}

void Node_Menu_Social::download_changeLogList(ThreeNode&) {
  // Worked out from the number of entries held, not counted up. A request that fails adds no
  // entries, so the next press asks for the same page again.
  changelog_page = next_changelog_page(SocialUtilities::change_log_list.size());
  if (!SocialUtilities::check_connesso()) return;
  Messages_Manager::ShowOperationInProgress();
  // The setting counts languages from 1 and the request from 0: a setting of 3 is sent as 2. A
  // setting of 0 and missing preferences are both sent as 0, the same as a setting of 1.
  const int32_t chosen = RPG::Preferences::get_instance() ? RPG::Preferences::get_instance()->language : 0;
  // The reply is a plain string instead of ProcedureData, so on_game_thread does not fit and its
  // steps are written out: go to the next update, then run if the menu still exists.
  ProcFactory::changeLog_TotalRequest(changelog_page, chosen > 0 ? chosen - 1 : 0, 0,
                                      [this, life = std::weak_ptr<bool>(life_)](const std::string& reply) {
                                        Globals::RunOnNextUpdate([this, life, reply] {
                                          if (life.lock()) on_requestChanghelog_list_completed(reply);
                                        });
                                      });
}

void Node_Menu_Social::on_requestChanghelog_list_completed(const std::string& reply) {
  Messages_Manager::TerminateMessage();
  // A reply without the success mark leaves the entries already loaded in place, and the page is
  // not rebuilt.
  if (!reply.starts_with(Wire::kSuccess)) {
    node_menu_social_board::Log("The news could not be loaded");
    return;
  }
  std::vector<Game_ChangeLog> entries = SocialUtilities::changelog_Traduction(reply);
  auto& list = SocialUtilities::change_log_list;
  // New entries go behind the old ones. The list's size decides the next page to ask for, so it
  // must keep the earlier pages.
  list.insert(list.end(), entries.begin(), entries.end());
  node_menu_social_board::Log("News received");
  repopulate(changelog_node);
}

// ---- Game slots ----

void Node_Menu_Social::on_populate_game_slots(ThreeNode& node) {
  using node_menu_social_board::Slot;
  using node_menu_social_board::Word;
  current = &node;
  last_added = nullptr;
  const auto* preferences = RPG::Preferences::get_instance();
  // Without preferences slot 0 counts as the active one.
  const int32_t active = preferences ? preferences->account.get_current_slot() : 0;
  const bool registered = SocialUtilities::get_is_registered();
  const auto& words = Vocab::social_slot_words;
  // The handler keeps its own copy of the slot number, as it runs long after the loop below has
  // ended.
  const auto load = [](int32_t slot) {
    return [slot](ThreeNode&, int32_t) { LoadSaveUtilities::load_game_slot(slot); };
  };
  for (int32_t i = 0; i < kGameSlots; ++i) {
    if (i == active) {
      // The active slot has no submenu, so it can be neither loaded nor deleted from this page.
      addRow(Slot(0, i), nullptr);
    } else if (RPG::FileTools::Saves && LoadSaveUtilities::save_exists(i)) {
      // Reached when a save exists for the slot. If the save store itself is missing, a slot other
      // than the active one falls through to the empty case.
      addNodeToCurrentAndBegin(std::make_unique<Node_Menu>(Slot(1, i)));
      addRow(Word(words, registered ? 0 : 1), load(i));
      // Slot 0 cannot be deleted: in place of the delete row it shows a text that cannot be
      // selected.
      if (i == 0)
        addRow(Word(words, 5), nullptr).selectable = false;
      else
        addRow(Word(words, 4), [this, i](ThreeNode& n, int32_t) { confirm_delete_game_slot(n, i); });
      setCurrentNodeToParent();
    } else {
      addNodeToCurrentAndBegin(std::make_unique<Node_Menu>(Slot(2, i)));
      // An empty slot is started through the same load_game_slot call as an occupied one; only the
      // label differs.
      addRow(Word(words, registered ? 2 : 3), load(i));
      setCurrentNodeToParent();
    }
  }
}

void Node_Menu_Social::confirm_delete_game_slot(ThreeNode& node, int32_t slot) {
  const auto& question = Vocab::social_slot_delete_question;
  // The delete row sits in the slot's submenu, which sits in the page: two steps up is the node to
  // rebuild. It is looked up now because the player's answer comes later.
  ThreeNode* slots = node.parent ? node.parent->parent : nullptr;
  Messages_Manager::EnqueueMessage(
      {node_menu_social_board::Word(question, 0)}, 0, Messages_Manager::kWaitForPlayer,
      std::vector<std::string>{node_menu_social_board::Word(question, 1), node_menu_social_board::Word(question, 2)},
      [this, life = std::weak_ptr<bool>(life_), slot, slots](int32_t answer) {
        // Answer 1 deletes; with another answer, or when the menu is gone by then, the slot stays
        // as it is.
        if (answer != 1 || !life.lock()) return;
        // With delete_cloud_slot set, delete_game_slot is left to do the deletion. Otherwise the
        // local slot is cleared here and the server's copy is removed by a separate call.
        if (LoadSaveUtilities::delete_cloud_slot) {
          LoadSaveUtilities::delete_game_slot(slot);
        } else {
          LoadSaveUtilities::clear_slot(slot);
          delete_cloud_game_slot(slot);
        }
        node_menu_social_board::Log("Game slot " + std::to_string(slot) + " deleted");
        repopulate(slots);
      });
}

void Node_Menu_Social::delete_cloud_game_slot(int32_t slot) {
  // The stored copy is addressed by user name and slot, so a player who is not registered has none
  // to remove.
  if (!SocialUtilities::get_is_registered()) return;
  RUVev::WebServices::DeleteSaveBlob(RPG::Preferences::get_username(), slot);
}
