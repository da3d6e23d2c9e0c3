#include "ui/save_scenes_ui.h"

#include "app/globals.h"
#include "map/game_message.h"
#include "ui/messages_manager.h"
#include "ui/scene_base.h"
#include "ui/scene_file.h"
#include "ui/scene_registry.h"

std::unique_ptr<Scene_Base> SaveScenesUi::make_map_scene() { return make_map_ ? make_map_() : nullptr; }

void SaveScenesUi::enter_map() {
  if (!make_map_) return;
  Globals::new_scene = nullptr;
  Globals::clear_stack();
  // Made after the clear: only the scene constructed last may be pushed.
  Globals::scene_stack_push(make_map_());
  // The server's news since the last look, over the map, when there is any to ask for.
  if (SceneRegistry::has_factory(SceneRequest::ChangeLog))
    if (std::unique_ptr<Scene_Base> news = SceneRegistry::make(SceneRequest::ChangeLog))
      Globals::scene_stack_push(std::move(news));
}

bool SaveScenesUi::can_save() { return Scene_File::get_can_save(); }

void SaveScenesUi::ask(const std::string& text, const std::vector<std::string>& choices,
                       std::function<void(int32_t)> answer) {
  // At start-up a save may fail before any game was made: the question needs a message model.
  if (!Globals::game_message) Globals::game_message = std::make_shared<Game_Message>();
  Messages_Manager::ShowMessage(text, 1, Messages_Manager::kWaitForPlayer);
  Messages_Manager::AddMessageChoices(choices, std::move(answer));
}

void SaveScenesUi::show_error(const std::string& text) { Messages_Manager::ShowErrorMessage(text); }

void SaveScenesUi::show_busy() { Messages_Manager::ShowOperationInProgress(); }
