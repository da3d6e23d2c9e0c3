/*
 * Shows the mailbox as a tree of rows with actions beneath each mail, and asks before deleting.
 * MainMail builds the tree from Game_MailBox; rows keep only a local id, which mail_of looks up
 * again whenever a mail is needed. Deleting goes from deleteMail or eliminaAllMails through
 * open_confirm, which records what is pending, to Update and confirmed. While the confirm window
 * is open the tree gets no input and server replies do not rebuild it, because pending_node points
 * into it.
 */
#include "online/scene_messages.h"

#include <algorithm>
#include <ctime>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "menus/window_smart.h"
#include "online/game_icon_log.h"
#include "online/game_mailbox.h"
#include "online/net_mail.h"
#include "online/proc_factory.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "state/game_variables.h"
#include "ui/scene_registry.h"
#include "ui/window_command.h"
#include "util/clock.h"
#include "util/ext_generic.h"

namespace scene_messages {

// Item `i` of a vocabulary list, or "" when the list is shorter.
std::string Item(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : std::string(); }

// Works byte by byte; the unsigned char cast is needed because toupper is undefined for negative
// values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Clicked(const Command& c) { return Globals::input && Globals::input->click(c); }

std::tm LocalDay(int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

}  // namespace scene_messages

Scene_Messages::Scene_Messages() {
  build();
  ask_server();
}

void Scene_Messages::ask_server() {
  // Asks only for a connected, registered player with a valid token; otherwise the page shows just
  // what the mailbox already holds.
  if (!SocialUtilities::connesso || !SocialUtilities::get_is_registered() || !RUVev::WebServices::token_valid()) return;
  // The mail the server holds for the player comes in while the page is open, as well as with the
  // background refresh.
  ProcFactory::Messages_List_Proc([this, life = std::weak_ptr<bool>(life_)](bool, const auto&) {
    Globals::RunOnNextUpdate([this, life] {
      // The weak pointer tells whether the scene still lives when the deferred step runs. With a
      // confirm window open the rebuild is left out, since it would free the row pending_node
      // points to.
      if (life.lock() && !confirm_window) repopulate(root.get());
    });
  })->run();
}

void Scene_Messages::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::Messages, [] { return std::make_unique<Scene_Messages>(); });
}

void Scene_Messages::PopulateThreeStructure() {
  Scene_NewInterface::PopulateThreeStructure();
  root->populate_callback = [this](ThreeNode& node) { MainMail(node); };
}

// Climbs from any node to the nearest one with a MailRef, so the actions under a row find its
// mail. Null when there is none or the mail has gone. The pointer leads into the mailbox list, so
// do not keep it across a change to that list.
Net_Mail* Scene_Messages::mail_of(const ThreeNode* node) {
  for (; node; node = node->parent) {
    if (const auto* ref = node->value_as<MailRef>()) {
      auto& mails = Game_MailBox::get_instance().mails;
      const auto found = std::find_if(mails.begin(), mails.end(),
                                      [ref](const Net_Mail& mail) { return mail.local_id == ref->local_id; });
      return found == mails.end() ? nullptr : &*found;
    }
  }
  return nullptr;
}

void Scene_Messages::MainMail(ThreeNode& node) {
  using scene_messages::Item;
  using scene_messages::Upper;
  // Repopulating runs this again on the same root, so the old rows have to go first.
  node.clear();
  Game_MailBox& mailbox = Game_MailBox::get_instance();
  const std::vector<std::string>& page = Vocab::mailbox_page_texts;
  const DrawHandler name = drawer(&Scene_NewInterface::h_drawNodeName);
  if (!mailbox.mails.empty()) {
    ThreeNode& header = node.add_child(std::make_unique<ThreeNode>(Upper(Item(page, 0)), name));
    if (page.size() > 1) {
      header.add_child(std::make_unique<ThreeNode>(Item(page, 1), name,
                                                   [this](ThreeNode& n, int32_t) { readAllMails(n); }));
      header.add_child(std::make_unique<ThreeNode>(Item(page, 2), name,
                                                   [this](ThreeNode& n, int32_t) { eliminaAllMails(n); }));
    }
  } else {
    node.add_child(std::make_unique<ThreeNode>(std::string(Vocab::mailbox_empty), name));
  }
  const DrawHandler mail_drawer = [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawMail(n, p); };
  for (const Net_Mail& mail : mailbox.mails) {
    // Only the id is stored: h_drawMail finds the mail at each draw, so a newly read one changes
    // its icon without a rebuild.
    ThreeNode& row = node.add_child(std::make_unique<ThreeNode>(MailRef{mail.local_id}, mail_drawer));
    auto meta = std::make_unique<ThreeNode>(makeMeta(mail), drawer(&Scene_NewInterface::h_drawMultilineText));
    meta->selectable = false;
    row.add_child(std::move(meta));
    row.add_child(std::make_unique<ThreeNode>(Upper(Vocab::mailbox_read), name,
                                              [this](ThreeNode& n, int32_t) { readMail(n); }));
    row.add_child(std::make_unique<ThreeNode>(Upper(Vocab::mailbox_delete), name,
                                              [this](ThreeNode& n, int32_t) { deleteMail(n); }));
  }
}

int32_t Scene_Messages::h_drawMail(ThreeNode& node, std::optional<platform::Point> point) {
  // Without a point this only measures and returns the row height; with one it draws and returns
  // the y below the row.
  if (!point) return kRowHeight;
  const Net_Mail* mail = mail_of(&node);
  if (!mail) return point->Y + kRowHeight;
  Window_Smart& w = *smart_window;
  w.font_color = Window::get_normalFontColor();
  const std::string& title = mail->title.empty() ? mail->sender : mail->title;
  w.draw_text_now(point->X + kTitleX, point->Y, kTitleWidth, kRowHeight, title, 0);
  if (!icons) icons = RPG::Cache::System(Game_IconLog::kIconSheetName);
  w.draw_icon(icons.get(), kRowHeight, kRowHeight, mail->read ? kReadIcon : kUnreadIcon, point->X, point->Y, true);
  return point->Y + kRowHeight;
}

std::vector<std::string> Scene_Messages::makeMeta(const Net_Mail& mail) {
  using scene_messages::Item;
  const std::vector<std::string>& labels = Vocab::mailbox_meta_labels;
  const auto line = [](const std::string& label, const std::string& value) {
    return Ext_Generic::Format(Vocab::mailbox_meta_format, {label, value});
  };
  const std::string recipient =
      mail.recipient_name.empty() ? RPG::Preferences::get_displayname() : mail.recipient_name;
  std::vector<std::string> lines = {
      line(Item(labels, 0), Game_Message::ReplaceCode(mail.title.empty() ? mail.sender : mail.title, 1)),
      line(Item(labels, 1), Game_Message::ReplaceCode(recipient, 1)),
      line(Item(labels, 2), Game_Message::ReplaceCode(mail.subject, 1))};
  const std::tm day = scene_messages::LocalDay(mail.date);
  const std::tm today = scene_messages::LocalDay(Common::Time::systemClock().now().ToUnixTimeSeconds());
  char text[32];
  // The day of the year alone would match the same day of another year. Mail of today shows its
  // time under label 3, other mail its date under label 4.
  if (day.tm_year == today.tm_year && day.tm_yday == today.tm_yday) {
    std::snprintf(text, sizeof text, "%02d:%02d", day.tm_hour, day.tm_min);
    lines.push_back(line(Item(labels, 3), text));
  } else {
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
    lines.push_back(line(Item(labels, 4), text));
  }
  return lines;
}

void Scene_Messages::readMail(ThreeNode& node) {
  if (Net_Mail* mail = mail_of(&node)) Game_MailBox::get_instance().readMail(*mail);
}

void Scene_Messages::readAllMails(ThreeNode&) {
  // The flags are set directly here, so the unread variable has to be brought to 0 alongside them.
  for (Net_Mail& mail : Game_MailBox::get_instance().mails) mail.read = true;
  if (Globals::game_variables) Globals::game_variables->set_Item(Game_MailBox::kUnreadVariable, 0);
  repopulate(root.get());
}

void Scene_Messages::deleteMail(ThreeNode& node) {
  // node is the delete entry; its parent is the mail row, which confirmed() needs to find the mail
  // and its place in the column.
  open_confirm(Pending::One, scene_messages::Item(Vocab::mailbox_confirm_texts, 0), node.parent);
}

// Removes only mails already read, whatever the name says; the node passed on goes unused for this
// choice.
void Scene_Messages::eliminaAllMails(ThreeNode& node) {
  open_confirm(Pending::AllRead, scene_messages::Item(Vocab::mailbox_confirm_texts, 1), &node);
}

void Scene_Messages::open_confirm(Pending what, const std::string& question, ThreeNode* node) {
  using scene_messages::Item;
  // Comes first because it also resets pending and pending_node, which are set below.
  close_confirm();
  const std::vector<std::string>& texts = Vocab::mailbox_confirm_texts;
  confirm_window = std::make_unique<Window_Command>(kConfirmWidth, std::vector<std::string>{question, Item(texts, 2),
                                                                                           Item(texts, 3)},
                                                    1, 3, 24);
  confirm_window->enabled = {false, true, true};
  confirm_window->set_back_opacity(255);
  confirm_window->center();
  confirm_window->active = true;
  confirm_window->visible = true;
  confirm_window->set_index(kConfirmLine);
  pending = what;
  pending_node = node;
}

void Scene_Messages::close_confirm() {
  if (confirm_window) confirm_window->Dispose();
  confirm_window.reset();
  pending = Pending::None;
  pending_node = nullptr;
}

void Scene_Messages::confirmed() {
  Game_MailBox& mailbox = Game_MailBox::get_instance();
  if (pending == Pending::AllRead) {
    std::erase_if(mailbox.mails, [](const Net_Mail& mail) { return mail.read; });
  } else if (pending == Pending::One && pending_node && in_tree(pending_node)) {
    if (const Net_Mail* mail = mail_of(pending_node)) {
      // Copied, since mail points into the list that DelMail changes.
      const Net_Mail gone = *mail;
      ThreeNode* column = pending_node->parent;
      const int32_t index = pending_node->index_on_parent();
      mailbox.DelMail(gone);
      if (column) {
        // child_count() - 2 is the last index once this row is gone. With 5 children, deleting
        // index 4 moves the cursor to 3, and deleting index 2 keeps 2, where the following mail
        // moves up.
        const int32_t next = std::max(0, std::min(index, column->child_count() - 2));
        column->set_sub_menu_index(next);
        current = &column->get_child(next);
      }
    }
  }
  // Closed before the rebuild, while pending_node still points to a live row.
  close_confirm();
  repopulate(root.get());
}

void Scene_Messages::Update() {
  if (!confirm_window) {
    Scene_NewInterface::Update();
    return;
  }
  confirm_window->Update();
  if (scene_messages::Clicked(Command::BACK)) {
    if (auto* sound = RPG::SoundManager::get_instance()) sound->play_cancel();
    close_confirm();
    return;
  }
  if (!scene_messages::Clicked(Command::ACCEPT)) return;
  const int32_t index = confirm_window->get_index();
  if (index == kConfirmLine) {
    if (auto* sound = RPG::SoundManager::get_instance()) sound->play_decision();
    confirmed();
  } else if (index == kCancelLine) {
    if (auto* sound = RPG::SoundManager::get_instance()) sound->play_cancel();
    close_confirm();
  }
}

void Scene_Messages::post_draw() {
  // The page goes first so that the confirm window lies on top.
  Scene_NewInterface::post_draw();
  if (confirm_window) DrawOverlayWindow(*confirm_window);
}

void Scene_Messages::terminate() {
  close_confirm();
  Scene_NewInterface::terminate();
}
