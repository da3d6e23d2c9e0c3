#pragma once
// The mail page: the mailbox's mails, newest first, each with its details, a read entry and a
// delete entry; above them, once there are mails, entries that mark every mail read and that
// delete the read ones. Deleting asks first in a yes/no window; while it is open it alone takes
// input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menus/scene_new_interface.h"

class Net_Mail;
class Window_Command;
namespace platform {
class Texture2D;
}

class Scene_Messages : public Scene_NewInterface {
 public:
  // Cells of the status icon sheet for an unread and a read mail.
  static constexpr int32_t kUnreadIcon = 4;
  static constexpr int32_t kReadIcon = 9;
  static constexpr int32_t kTitleX = 34;
  static constexpr int32_t kTitleWidth = 145;
  static constexpr int32_t kConfirmWidth = 544;
  // Lines of the confirm window: the question, cancel, confirm.
  static constexpr int32_t kCancelLine = 1;
  static constexpr int32_t kConfirmLine = 2;

  // What a mail row holds: the mail's id inside the mailbox.
  struct MailRef {
    int32_t local_id = 0;
  };

  Scene_Messages();
  static void RegisterScene();

  void PopulateThreeStructure() override;
  void Update() override;
  void post_draw() override;
  void terminate() override;

  // The four detail lines of a mail: sender, recipient, subject and date.
  static std::vector<std::string> makeMeta(const Net_Mail& mail);

  void readMail(ThreeNode& node);
  void readAllMails(ThreeNode& node);
  // Both ask first; confirming deletes the mail, or every read mail (not on the server).
  void deleteMail(ThreeNode& node);
  void eliminaAllMails(ThreeNode& node);

  Window_Command* get_confirm_window() const { return confirm_window.get(); }

 private:
  enum class Pending { None, One, AllRead };

  void MainMail(ThreeNode& root_node);
  int32_t h_drawMail(ThreeNode& node, std::optional<platform::Point> point);
  void open_confirm(Pending what, const std::string& question, ThreeNode* node);
  void close_confirm();
  void confirmed();
  // The mail a row (or the parent row of an entry) stands for; null when it is gone.
  static Net_Mail* mail_of(const ThreeNode* node);

  std::unique_ptr<Window_Command> confirm_window;
  Pending pending = Pending::None;
  // The mail row whose deletion waits for the answer.
  ThreeNode* pending_node = nullptr;
  std::shared_ptr<platform::Texture2D> icons;
  // Asks the server for new mail; the page is shown again when it has answered.
  void ask_server();
  // Held by the page only: an answer that arrives after it closed is dropped.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
