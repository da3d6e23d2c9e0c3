/*
 * Adds opening and closing, a contents area and shared pictures to the plain window. initialize
 * sets the geometry first, since the contents area is derived from it. open and close only set
 * flags; Update then moves the openness step by step, and the window's height follows it. The
 * sheets are loaded on first use and shared by all windows until Reset drops them.
 */
#include "ui/window_base.h"

#include "app/globals.h"
#include "data/cache.h"
#include "ui/message_item.h"

using platform::Color;
using platform::Rectangle;

namespace {

constexpr uint8_t kBackOpacity = 200;
constexpr int32_t kWindowZ = 100;


}  // namespace

const std::array<Color, 32> Window_Base::text_palette = {{
    {255, 255, 255}, {32, 160, 214},  {255, 120, 76},  {102, 204, 64},  {153, 204, 255}, {204, 192, 255},
    {255, 255, 160}, {128, 128, 128}, {192, 192, 192}, {32, 128, 204},  {255, 56, 16},   {0, 160, 16},
    {62, 154, 222},  {160, 152, 255}, {255, 204, 32},  {0, 0, 0},       {132, 170, 255}, {255, 255, 64},
    {255, 32, 32},   {32, 32, 64},    {224, 128, 64},  {240, 192, 64},  {64, 128, 192},  {64, 192, 240},
    {128, 255, 128}, {192, 128, 128}, {128, 128, 255}, {255, 128, 255}, {0, 160, 64},    {0, 224, 96},
    {160, 96, 224},  {192, 128, 255},
}};

const Color Window_Base::shade_color(80, 58, 58, 255);
const Rectangle Window_Base::arrow_up_source(88, 16, 16, 8);
const Rectangle Window_Base::arrow_down_source(88, 40, 16, 8);
const Rectangle Window_Base::scrollbar_track_source(0, 12, 9, 3);
const Rectangle Window_Base::scrollbar_thumb_source(0, 21, 9, 3);
const Rectangle Window_Base::scrollbar_thumb_top_source(0, 18, 9, 3);
const Rectangle Window_Base::scrollbar_thumb_bottom_source(0, 24, 9, 3);
const Rectangle Window_Base::scrollbar_top_source(0, 0, 9, 9);
const Rectangle Window_Base::scrollbar_bottom_source(0, 27, 9, 9);
std::shared_ptr<platform::Texture2D> Window_Base::digit_strip;
std::shared_ptr<platform::Texture2D> Window_Base::rank_sheet_;
std::shared_ptr<platform::Texture2D> Window_Base::icon_sheet_;

Window_Base::Window_Base() = default;

// During construction a virtual call stays in this class, so a derived class's own initialize does
// not run from here.
Window_Base::Window_Base(const Rectangle& r) { initialize(r); }

Window_Base::~Window_Base() = default;

// Does the work of the parent's version itself instead of calling it, then sets the order and
// background opacity and ends fully open, with any running animation cancelled.
void Window_Base::initialize(const Rectangle& r) {
  home_rect = r;
  update_base();
  visible = active = true;
  set_z(kWindowZ);
  set_back_opacity(kBackOpacity);
  set_openness(255);
  create_contents();
  opening = closing = false;
}

void Window_Base::create_contents() {
  // The contents are smaller than the window by one line height in each direction, and start at
  // its own (0, 0).
  contents_rect = Rectangle(0, 0, home_rect.Width - line_height, home_rect.Height - line_height);
}

// Centres in the 544 by 416 menu area, not the screen: a 200 by 100 window goes to (172, 158).
void Window_Base::center() { setXY((kMenuWidth - home_rect.Width) / 2, (kMenuHeight - home_rect.Height) / 2); }

// Reverses a closing window from its present openness. A fully open window gets no opening flag.
void Window_Base::open() {
  if (get_openness() < 255) opening = true;
  closing = false;
}

void Window_Base::close() {
  if (get_openness() > 0) closing = true;
  opening = false;
}

void Window_Base::Update() {
  // The parent's step comes first; set_openness below then refreshes the rectangle again, so the
  // new height counts in this same update.
  Window::Update();
  if (opening) {
    set_openness(get_openness() + kOpennessStep);
    // From 245 upwards the value snaps to 255, which absorbs any remainder of the step and ends
    // the animation.
    if (get_openness() >= 245) {
      set_openness(255);
      opening = false;
    }
  } else if (closing) {
    set_openness(get_openness() - kOpennessStep);
    // Below 16 it snaps to 0 in the same way, so a negative result of the subtraction is never
    // kept.
    if (get_openness() < 16) {
      set_openness(0);
      closing = false;
    }
  }
}

void Window_Base::Draw() {
  DrawBackGround();
  DrawText();
}

Color Window_Base::text_color(int32_t n) {
  // Colour 0 is the configurable normal text colour once game options exist; before that, and for
  // numbers outside 0 to 31, the first palette entry is used.
  if (n == 0 && Globals::game_options) return get_normalFontColor();
  return text_palette[n >= 0 && n < 32 ? size_t(n) : 0];
}

const std::shared_ptr<platform::Texture2D>& Window_Base::get_icon_sheet() {
  // The returned reference is to the shared pointer itself, so it reads as empty after Reset; a
  // holder that needs the picture longer should copy the pointer.
  if (!icon_sheet_) icon_sheet_ = RPG::Cache::System(kIconSheetName);
  return icon_sheet_;
}

const std::shared_ptr<platform::Texture2D>& Window_Base::get_digit_strip() {
  if (!digit_strip) digit_strip = RPG::Cache::System(kDigitStripName);
  return digit_strip;
}

void Window_Base::draw_rank_device_Icon(int32_t index, int32_t x, int32_t y, bool enabled) {
  if (!rank_sheet_) rank_sheet_ = RPG::Cache::System(kRankSheetName);
  // The position is given in contents coordinates, so the scroll offset is taken off before
  // drawing.
  const platform::Point o = scroll_point();
  draw_icon(rank_sheet_.get(), kIconSide, kIconSide, index, x - o.X, y - o.Y, enabled);
}

void Window_Base::Reset() {
  // Releases only these shared references; each picture is requested from the cache again when
  // next needed.
  rank_sheet_.reset();
  icon_sheet_.reset();
  digit_strip.reset();
}
