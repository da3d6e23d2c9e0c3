#include "arena/ladder_profile_link.h"

#include "ui/window_base.h"

namespace LadderProfile {

namespace ladder_profile {

// A stand-in that shows only the name asked for.
class NameWindow : public Window_Base {
 public:
  NameWindow() : Window_Base(platform::Rectangle(0, 0, Window::kMenuWidth, Window::kMenuHeight)) {}
  void Draw() override {
    draw_text_now(12, 12, home_rect.Width - 24, line_height, name, 1);
    Window_Base::Draw();
  }
  std::string name;
};

std::string& Current() {
  static std::string shown;
  return shown;
}

}  // namespace ladder_profile

std::unique_ptr<Window_Base> Make() {
  auto window = std::make_unique<ladder_profile::NameWindow>();
  window->center();
  window->set_openness(255);
  window->visible = false;
  return window;
}

void Request(Window_Base& window, const std::string& user) {
  ladder_profile::Current() = user;
  if (auto* names = dynamic_cast<ladder_profile::NameWindow*>(&window)) names->name = user;
}

void Clear(Window_Base& window) {
  ladder_profile::Current().clear();
  if (auto* names = dynamic_cast<ladder_profile::NameWindow*>(&window)) names->name.clear();
}

const std::string& Shown() { return ladder_profile::Current(); }

}  // namespace LadderProfile
