#pragma once
// The scene layer's side of saving and loading: the map scene a load enters, the save screen's rule
// for when saving is allowed, and questions and failures shown as popup messages.
#include <functional>
#include <memory>

#include "state/save_scenes.h"

class SaveScenesUi : public SaveScenes {
 public:
  using MapFactory = std::function<std::unique_ptr<Scene_Base>()>;
  // `make_map` makes the map scene a load or a new game enters.
  explicit SaveScenesUi(MapFactory make_map) : make_map_(std::move(make_map)) {}

  std::unique_ptr<Scene_Base> make_map_scene() override;
  void enter_map() override;
  bool can_save() override;
  void ask(const std::string& text, const std::vector<std::string>& choices,
           std::function<void(int32_t)> answer) override;
  void show_error(const std::string& text) override;
  void show_busy() override;

 private:
  MapFactory make_map_;
};
