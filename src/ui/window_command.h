#pragma once
// A list of plain text commands with enabled flags: menus, choices and the pause menu. Long
// texts are cut with a mark, or slide while selected; an arrow can point at a suggested command.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/window_selectable.h"

class Window_Command : public Window_Selectable {
 public:
  // The suggestion arrow, a system picture.
  static constexpr const char* kSuggestionArrowName = "suggestion_arrow";
  // A selected text too long for its row starts sliding this many updates after the selection
  // reached it, one character per kSlideFramesPerChar updates.
  static constexpr int32_t kSlideStart = 60;
  static constexpr int32_t kSlideFramesPerChar = 15;
  // Pixels per character a row is reckoned to hold.
  static constexpr int32_t kPixelsPerChar = 10;

  Window_Command();
  Window_Command(int32_t width, std::vector<std::string> commands, int32_t columns, int32_t rows, int32_t spacing,
                 int32_t align = 0);
  Window_Command(const platform::Rectangle& r, std::vector<std::string> commands, int32_t columns, int32_t rows,
                 int32_t spacing);

  using Window_Selectable::initialize;
  // A window `width` wide at (0, 0), `rows` rows high (0: as many as the commands need).
  void initialize(int32_t width, std::vector<std::string> commands, int32_t columns, int32_t rows, int32_t spacing);
  // `rows` has no effect here.
  void initialize(const platform::Rectangle& r, std::vector<std::string> commands, int32_t columns, int32_t rows,
                  int32_t spacing);
  void init(std::vector<std::string> commands, int32_t columns);
  // New texts in place, keeping size, columns and spacing.
  void setup(std::vector<std::string> commands);

  void Draw() override;
  void Dispose() override;
  virtual void draw_item(int32_t index, bool enabled);
  void draw_suggestion_arrow(int32_t index);

  // How draw_item shows a text in a row `width` pixels wide: whole, cut with a mark, or sliding.
  enum class TextFit { Whole, Cut, Sliding };
  TextFit fit_of(const std::string& text, int32_t width, bool selected) const;

  std::vector<std::string> commands;
  std::vector<bool> enabled;
  std::shared_ptr<platform::Texture2D> suggestion_arrow;
  int32_t align = 0;
  // Every text whole (shrunk to fit), never cut or sliding.
  bool full_text = false;
  platform::Vector2 suggestion_position;
  // Drawn only from 1 up.
  int32_t suggested_index = 0;
};
