#pragma once
// The options menu's community-translation page: one flag per beta language. Choosing a flag asks
// how the player wants to take part, stores the language (string variable 1011) and whether the
// translation tools are on (switch 1021), and restarts the game on the next visit to the map so
// that the language's texts load. The first flag leaves the community translation.
#include <cstdint>
#include <optional>

#include "menus/node_menu.h"

class Node_Menu_CrowdTranslation : public Node_Menu {
 public:
  // The offline scheduler's task that restarts the game once the map is on top.
  static constexpr const char* kRestartTask = "beta_language_restart";
  static constexpr int32_t kFlagHeight = 24;
  static constexpr int32_t kNameX = 34;
  static constexpr int32_t kNameWidth = 167;

  class Node_Flag : public Node_Menu {
   public:
    explicit Node_Flag(int32_t index);
    int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
    int32_t get_height() override { return kFlagHeight; }
    void on_action(ThreeNode& node, int32_t position) override;
    // The answer to the flag's question (see the .cpp for the choices).
    static void betaLangPromptSelected(int32_t choice, int32_t language_index);
    // The answer to the confirmation that follows: 0 goes ahead, 1 leaves the community translation.
    static void confirmSelected(int32_t answer, int32_t choice, int32_t language_index);
    // The scheduled restart: true once it ran (the map was on top).
    static bool restart_when_on_map();

    int32_t language_index;
  };

  Node_Menu_CrowdTranslation();
};
