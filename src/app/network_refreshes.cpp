#include "app/network_refreshes.h"

#include <memory>

#include "app/globals.h"
#include "menus/node_menu_social.h"
#include "menus/scene_new_menu.h"
#include "online/net_public_data.h"
#include "online/network_scheduler.h"
#include "online/proc_factory.h"
#include "online/procedure.h"
#include "online/procedure_data.h"
#include "online/social_utilities.h"

namespace network_refreshes {

// The main menu when it is the scene on top: its social page shows what a refresh brought.
Scene_NewMenu* open_menu() { return dynamic_cast<Scene_NewMenu*>(Globals::get_scene()); }

class GameRefreshes final : public NetworkScheduler::Refreshes {
 public:
  void rank() override { SocialUtilities::downloadRankData(); }

  void public_data() override {
    if (!Globals::net_public_data) return;
    Globals::net_public_data->refresh_net_data([] {
      Scene_NewMenu* menu = open_menu();
      if (menu && menu->get_social_node()) menu->repopulate(menu->get_social_node());
    });
  }

  bool feedback_empty() override { return SocialUtilities::feedback_list.empty(); }

  void feedback() override {
    auto procedure = ProcFactory::FeedBack_List_Proc(
        0, Node_Menu_Social::kFeedbackPageSize, [](bool ok, const std::shared_ptr<ProcedureData>& data) {
          // A background refresh that failed leaves the page as it was, with no popup over what the
          // player is doing; the procedure's icon and log tell of it.
          if (!ok) return;
          // The list arrives on a request thread; the page is looked for on the game thread.
          Globals::RunOnNextUpdate([data] {
            Scene_NewMenu* menu = open_menu();
            if (menu && menu->get_social_node()) menu->get_social_node()->on_requestFeedback_list_completed(true, data);
          });
        });
    procedure->data->set(Node_Menu_Social::kBackgroundRefreshEntry, true);
    procedure->run();
  }

  // The mailbox counts the unread mails and shows the mail icon itself.
  void mail() override { ProcFactory::Messages_List_Proc([](bool, const std::shared_ptr<ProcedureData>&) {})->run(); }
};

}  // namespace network_refreshes

namespace NetworkRefreshes {

void Install() { NetworkScheduler::set_refreshes(std::make_shared<network_refreshes::GameRefreshes>()); }

void Uninstall() { NetworkScheduler::set_refreshes(nullptr); }

}  // namespace NetworkRefreshes
