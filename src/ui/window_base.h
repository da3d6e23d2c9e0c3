#pragma once
// The window with contents: opening and closing, the contents rectangle, the 32-colour text
// palette, text drawn at once (shrunk to fit its box) or sliding, a queue of laid-out texts and
// icons drawn after the frame, icons, faces, character graphics, arrows, the touch hint, a tick
// mark, the scrollbar and small numbers. Positions are virtual-screen pixels of the menu area.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/window.h"

class MessageItem;

class Window_Base : public Window {
 public:
  static constexpr int32_t line_height = 24;
  static constexpr int32_t kIconSide = 24;
  // Icons a row of the icon sheet holds.
  static constexpr int32_t kIconColumns = 16;
  static constexpr int32_t kFaceSide = 96;
  // Openness change per update while opening or closing.
  static constexpr int32_t kOpennessStep = 48;
  // System pictures: the icon sheet, the rank and battle-result sheet, the digit strip (numbers
  // and state tokens).
  static constexpr const char* kIconSheetName = "icon_sheet";
  static constexpr const char* kRankSheetName = "rank_sheet";
  static constexpr const char* kDigitStripName = "digit_strip";
  // Character sheets of the class graphics, and the numbered sheets that stand in for a missing one.
  static constexpr const char* kClassGraphicPrefix = "class_";
  static constexpr const char* kFallbackGraphicPrefix = "actor_";
  // The marks of a sliding text: at an end of the whole text, and where the text goes on.
  static constexpr const char* kEndMark = "...";
  static constexpr const char* kMoreMark = "..";

  // The text colours by index.
  static const std::array<platform::Color, 32> text_palette;
  static const platform::Color shade_color;
  static const platform::Rectangle arrow_up_source;
  static const platform::Rectangle arrow_down_source;
  static const platform::Rectangle scrollbar_track_source;
  static const platform::Rectangle scrollbar_thumb_source;
  static const platform::Rectangle scrollbar_thumb_top_source;
  static const platform::Rectangle scrollbar_thumb_bottom_source;
  static const platform::Rectangle scrollbar_top_source;
  static const platform::Rectangle scrollbar_bottom_source;

  Window_Base();
  explicit Window_Base(const platform::Rectangle& r);
  ~Window_Base() override;

  void initialize(const platform::Rectangle& r) override;
  void Update() override;
  void Draw() override;
  virtual void close();
  virtual void open();

  void create_contents();
  // Centres the window in the 544 x 416 menu area.
  void center();

  // Palette entry n (entry 0 for 32 and above); 0 is the user's font colour once the options exist.
  static platform::Color text_color(int32_t n);
  static platform::Color normal_color() { return get_normalFontColor(); }
  static platform::Color system_color() { return text_color(16); }
  static platform::Color crisis_color() { return text_color(17); }
  static platform::Color knockout_color() { return text_color(18); }
  static platform::Color gauge_back_color() { return text_color(19); }
  static platform::Color hp_gauge_color1() { return text_color(2); }
  static platform::Color hp_gauge_color2() { return text_color(14); }
  static platform::Color mp_gauge_color1() { return text_color(22); }
  static platform::Color mp_gauge_color2() { return text_color(23); }
  static platform::Color power_up_color() { return text_color(24); }
  static platform::Color power_down_color() { return text_color(25); }

  // The width of a text in the windows' font, unscaled; 0 without a font.
  static int32_t text_width(const std::string& text);
  // The room a label has at the left of a box `width` wide whose right end shows `value`, a small
  // gap kept between them (at least a third of the box).
  static int32_t label_room(int32_t width, const std::string& value);
  // Text drawn at once. A text wider than `width` is shrunk until it fits; returns the x it was
  // drawn at (0 when nothing was drawn). The height does not place the text.
  float draw_text_now(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
                      int32_t align = 0, float scale = 1.0f);
  // A text longer than max_chars shown as a window of max_chars characters that slides one
  // character per frames_per_char updates once `now` has passed `start`.
  void draw_scrolling_text_now(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& text,
                               int32_t align, int32_t now, int32_t start, int32_t frames_per_char,
                               int32_t max_chars);
  // The text draw_scrolling_text_now shows.
  static std::string scrolling_text(const std::string& text, int32_t now, int32_t start, int32_t frames_per_char,
                                    int32_t max_chars);
  // A queued text item at (x, y) in the window's font colour; add it to text_items.
  std::unique_ptr<MessageItem> make_ttd(int32_t x, int32_t y, int32_t width, const std::string& text,
                                        int32_t align = 0) const;
  void DrawText();

  // Icons, faces and characters.
  void draw_icon(int32_t index, int32_t x, int32_t y);
  void draw_resource_icon(int32_t index, int32_t x, int32_t y, bool enabled);
  void draw_icon(int32_t index, int32_t x, int32_t y, bool enabled);
  void draw_icon(const platform::Texture2D* sheet, int32_t cell_width, int32_t cell_height, int32_t index, int32_t x,
                 int32_t y, bool enabled);
  // The source cell of an icon of the icon sheet.
  static platform::Rectangle icon_cell(int32_t index);
  void draw_face(const std::string& name, int32_t index, int32_t x, int32_t y, int32_t size = kFaceSide,
                 bool mirror = false);
  void draw_face(const std::string& name, int32_t index, const platform::Rectangle& dest);
  void draw_classcharacter(const std::optional<std::string>& name, int32_t index, int32_t x, int32_t y);
  static std::shared_ptr<platform::Texture2D> sostituisciActorGraphicMancante(const std::string& name);
  void draw_rank(int32_t x, int32_t y, int32_t rank);
  void draw_battleResultIcon(int32_t x, int32_t y, int32_t n, bool won);
  void draw_rank_device_Icon(int32_t index, int32_t x, int32_t y, bool enabled);

  // Marks and controls from the window skin.
  void draw_segno_spunta(platform::Vector2 pos, platform::Color color);
  void draw_right_arrow(bool enabled);
  // Bit 0 the up arrow, bit 1 the down arrow.
  void draw_continuation_arrow(int32_t flags);
  void DisegnaIconaClick(int32_t x, int32_t y);
  void draw_scrollbar(int32_t x, int32_t y, int32_t total_rows, int32_t page_rows, int32_t top_row, int32_t height);
  // Two digits of the digit strip (99 for 100 and above); returns r.
  platform::Rectangle drawNumber(const platform::Rectangle& r, int32_t n);

  static const std::shared_ptr<platform::Texture2D>& get_icon_sheet();
  static const std::shared_ptr<platform::Texture2D>& get_digit_strip();
  // The statics back to their state at process start (tests).
  static void Reset();

  // Kept by the start-up code; loaded from the system pictures on first use otherwise.
  static std::shared_ptr<platform::Texture2D> digit_strip;

  std::vector<std::unique_ptr<MessageItem>> text_items;
  bool opening = false;
  bool closing = false;
  platform::Point text_offset;
  // True while DrawText walks text_items.
  bool drawing_text = false;
  platform::Color hint_color{64, 64, 64, 64};

 protected:
  // Draws a cell of the skin at a position, white, at a depth.
  void draw_skin(const platform::Rectangle& source, platform::Vector2 position, float depth,
                 platform::Color color = platform::Color::White());
  void draw_skin(const platform::Rectangle& source, const platform::Rectangle& dest, float depth);
  platform::Point scroll_point() const;

 private:
  static std::shared_ptr<platform::Texture2D> rank_sheet_;
  static std::shared_ptr<platform::Texture2D> icon_sheet_;
};
