#pragma once
// A scene for the hub's tests: writes what happens to it into a shared journal and runs an
// optional action in its update.
#include <functional>
#include <string>
#include <vector>

#include "ui/scene_base.h"

class TestScene : public Scene_Base {
 public:
  TestScene(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

  void Update() override {
    journal_.push_back(name_ + " update");
    if (on_update) on_update();
  }
  void draw() override { journal_.push_back(name_ + " draw"); }
  void terminate() override {
    Scene_Base::terminate();
    journal_.push_back(name_ + " terminate");
  }
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  std::function<void()> on_update;

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};
