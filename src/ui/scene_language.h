#pragma once
// The language choice: a row of flags with a title above and the chosen language's name below,
// over the start-up background. At the first start the player must choose; later (from the
// options) the back command leaves without a change. Choosing stores the language, switches the
// vocabulary and fonts, tells the save code at the first start (as after a change of slot) and
// tells the scene now on top (Scene_Base::language_chosen).
#include <array>
#include <memory>

#include "ui/scene_startup_base.h"

class Window_Help;
class Window_Language;

class Scene_Language : public Scene_StartupBase {
 public:
  // The languages' own names, in the order of the supported codes.
  static constexpr std::array<const char*, 3> kDisplayNames = {"English", "Italiano", "Español"};
  // Height of the title and name bars above and below the flags.
  static constexpr int32_t kBarHeight = 56;

  explicit Scene_Language(bool first_run);
  ~Scene_Language() override;

  void start() override;
  void terminate() override;
  void returnScene() override;
  void Update() override;
  void DrawBackTex() override {}
  void dispose_command_window();

  Window_Language* get_language_window() const { return language_window.get(); }
  Window_Help* get_name_window() const { return name_window.get(); }
  bool first_run;

 private:
  void create_language_window();
  // The on-screen sticks stay hidden while the flags are up.
  static void set_virtual_controls(bool shown);
  void choose();
  static const char* display_name(int32_t index);

  std::unique_ptr<Window_Language> language_window;
  std::unique_ptr<Window_Help> title_window;
  std::unique_ptr<Window_Help> name_window;
};
