/*
 * Renders TrueType glyphs through SDL_ttf into texture pages and works out where UTF-8 text puts
 * them. The constructor opens the font and renders a first set; after that Walk decodes the text
 * and asks Find for one glyph at a time, and Find has AddGlyph render and upload what the map
 * lacks. MeasureString and Layout are two visitors over that same walk, so their pen positions
 * agree. Both are const yet can grow the mutable map, pages and shelf position, so they need a
 * current OpenGL context.
 */
#include "platform/sprite_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/texture.h"

namespace platform {

namespace {

constexpr int kPageSize = 512;
constexpr int kPadding = 1;

TTF_Font* AsFont(void* p) { return static_cast<TTF_Font*>(p); }

}  // namespace

// Needs i < s.size(). The lead byte's high bits tell how many bytes follow; a stray continuation
// byte or other bad lead uses up one byte. Example: C3 A9 gives extra 1, the lead keeps 0x03, and
// 0x03 << 6 | 0x29 is 0xE9, with i moved on by 2. i grows on each path, which is what ends the
// callers' loops.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra <= 0) {
    ++i;
    return extra == 0 ? c : U'\uFFFD';
  }
  // A sequence cut off by the end of the text becomes one U+FFFD and uses up the rest.
  if (i + size_t(extra) >= s.size()) {
    i = s.size();
    return U'\uFFFD';
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // Stops at the byte that broke the sequence without consuming it: in C3 41 the 41 is decoded
    // next, as 'A'.
    if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
      i += size_t(k);
      return U'\uFFFD';
    }
    cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

SpriteFont::SpriteFont(GraphicsDevice& device, std::vector<uint8_t> ttf_bytes, const SpriteFontOptions& options)
    : device_(&device), ttf_bytes_(std::move(ttf_bytes)), spacing_(options.spacing),
      default_character_(options.default_character), glyph_shift_(options.glyph_shift), glyph_map_(options.glyph_map),
      color_(options.color),
      outline_(std::clamp(options.outline, 0, 8)) {
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("font engine: ") + TTF_GetError());
  // SDL reads these bytes in place and glyphs are loaded from them later, so ttf_bytes_ must stay
  // unchanged while font_ is open. The 1 below hands the stream to SDL_ttf to close.
  SDL_RWops* rw = SDL_RWFromConstMem(ttf_bytes_.data(), int(ttf_bytes_.size()));
  font_ = rw ? TTF_OpenFontRW(rw, 1, options.pixel_size) : nullptr;
  if (!font_) throw std::runtime_error(std::string("font could not be opened: ") + TTF_GetError());
  // Style and hinting are set before the first AddGlyph, since glyphs already in the atlas are not
  // rendered again.
  if (options.bold) TTF_SetFontStyle(AsFont(font_), TTF_STYLE_BOLD);
  TTF_SetFontHinting(AsFont(font_), TTF_HINTING_LIGHT);
  line_spacing_ = options.line_spacing > 0 ? options.line_spacing : TTF_FontLineSkip(AsFont(font_));
  // Keys are shifted down so that FaceGlyph lands on 32 to 126 again: with a shift of 16, '0' (48)
  // is stored under 32.
  for (char32_t c = 32; c < 127; ++c) AddGlyph(c >= glyph_shift_ ? c - glyph_shift_ : c);
}

SpriteFont::~SpriteFont() {
  // The font can outlive SDL_ttf itself; after TTF_Quit it must not be closed any more.
  if (font_ && TTF_WasInit()) TTF_CloseFont(AsFont(font_));
}

// The map is looked up with the shifted code: with a shift of 16, code 42 becomes 58 (':'), and an
// entry for 58 then replaces it.
uint32_t SpriteFont::FaceGlyph(char32_t c) const {
  const char32_t shifted = c + glyph_shift_;
  const auto mapped = glyph_map_.find(shifted);
  return Uint32(mapped == glyph_map_.end() ? shifted : mapped->second);
}

bool SpriteFont::HasCharacter(char32_t c) const {
  return glyphs_.count(c) != 0 || TTF_GlyphIsProvided32(AsFont(font_), FaceGlyph(c));
}

// Falls back to the default character when the face lacks c; the test against c ends the recursion
// if the default is lacking too. Null means the character is skipped.
const SpriteFont::Glyph* SpriteFont::Find(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return &it->second;
  if (TTF_GlyphIsProvided32(AsFont(font_), FaceGlyph(c))) return AddGlyph(c);
  if (default_character_ && *default_character_ != c) return Find(*default_character_);
  return nullptr;
}

namespace {

// The glyph's coverage with a dark rim `outline` pixels wide around it, in `colour`, premultiplied.
std::vector<Color> Coloured(const std::vector<uint8_t>& cover, int w, int h, int outline, Color colour, int& out_w,
                            int& out_h) {
  out_w = w + 2 * outline;
  out_h = h + 2 * outline;
  std::vector<Color> pixels(size_t(out_w) * size_t(out_h));
  // Reads as zero outside the image, so the rim loop may reach past its edges.
  const auto at = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x >= w || y >= h ? 0 : cover[size_t(y) * size_t(w) + size_t(x)];
  };
  for (int y = 0; y < out_h; ++y) {
    for (int x = 0; x < out_w; ++x) {
      const int fill = at(x - outline, y - outline);
      int rim = 0;
      // Takes the strongest coverage within a rough disc. With outline 1 the limit is 2, so the
      // diagonal neighbours count; with outline 2 it is 6, so (2, 1) counts and (2, 2) does not.
      // Without an outline the rim stays 0.
      for (int dy = -outline; outline > 0 && dy <= outline && rim < 255; ++dy)
        for (int dx = -outline; dx <= outline; ++dx)
          if (dx * dx + dy * dy <= outline * outline + outline) rim = std::max(rim, at(x - outline + dx, y - outline + dy));
      // Fill over the rim: the rim is black, so only its alpha counts.
      const int alpha = fill + rim * (255 - fill) / 255;
      // For fill 128, rim 255 and red 200, red becomes 100 and alpha 128 + 127 = 255: opaque, half
      // way to black.
      pixels[size_t(y) * size_t(out_w) + size_t(x)] =
          Color(uint8_t(colour.R * fill / 255), uint8_t(colour.G * fill / 255), uint8_t(colour.B * fill / 255),
                uint8_t(alpha));
    }
  }
  return pixels;
}

}  // namespace

// Stores the glyph under c, not under the face's code. Null on a failed step leaves the map
// unchanged, so a later Find tries again.
const SpriteFont::Glyph* SpriteFont::AddGlyph(char32_t c) const {
  TTF_Font* font = AsFont(font_);
  const Uint32 drawn = FaceGlyph(c);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, drawn, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
  Glyph glyph;
  glyph.advance = advance;
  glyph.x_offset = std::min(0, minx) - outline_;
  glyph.y_offset = -outline_;
  // A blank glyph such as the space skips rendering and keeps page -1, but is still stored for its
  // advance.
  if (maxx > minx) {
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, drawn, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;
    std::vector<uint8_t> cover(size_t(surface->w) * size_t(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      // Rows are stepped by pitch because SDL may pad them.
      const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
      for (int x = 0; x < surface->w; ++x) cover[size_t(y) * size_t(surface->w) + size_t(x)] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(surface);
    int w = 0, h = 0;
    const std::vector<Color> pixels = Coloured(cover, surface->w, surface->h, outline_, color_, w, h);
    SDL_FreeSurface(surface);
    // Shelf packing: a glyph that does not fit the current row starts a new one, a full page a new page.
    const int page_size = std::max(kPageSize, std::max(w, h) + 2 * kPadding);
    // On a 512 page a 20 wide image starts a new row once shelf_x_ reaches 492, as 492 + 20 + 1
    // exceeds 512.
    if (pages_.empty() || shelf_x_ + w + kPadding > pages_.back()->Width()) {
      shelf_x_ = kPadding;
      shelf_y_ += shelf_height_;
      shelf_height_ = 0;
    }
    if (pages_.empty() || shelf_y_ + h + kPadding > pages_.back()->Height()) {
      pages_.push_back(std::make_unique<Texture2D>(*device_, page_size, page_size));
      shelf_x_ = shelf_y_ = kPadding;
      shelf_height_ = 0;
    }
    glyph.page = int(pages_.size()) - 1;
    glyph.source = Rectangle(shelf_x_, shelf_y_, w, h);
    pages_.back()->SetData(glyph.source, pixels.data(), pixels.size());
    shelf_x_ += w + kPadding;
    shelf_height_ = std::max(shelf_height_, h + kPadding);
  }
  // References into an unordered_map survive later insertions, so callers may hold this pointer
  // while more glyphs are added.
  return &glyphs_.emplace(c, glyph).first->second;
}

// Calls visit with a glyph and its pen position, or with null at a line break. Skipped characters
// move nothing and add no spacing.
template <typename Visit>
void SpriteFont::Walk(std::string_view text, Visit&& visit) const {
  float pen_x = 0;
  float pen_y = 0;
  bool line_start = true;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == U'\r') continue;
    if (c == U'\n') {
      pen_x = 0;
      pen_y += float(line_spacing_);
      line_start = true;
      visit(nullptr, pen_x, pen_y);
      continue;
    }
    const Glyph* glyph = Find(c);
    if (!glyph) continue;
    // Spacing goes between glyphs, not before a line's first: advances of 10 and spacing 2 put
    // "AB" at 0 and 12.
    if (!line_start) pen_x += spacing_;
    line_start = false;
    visit(glyph, pen_x, pen_y);
    pen_x += float(glyph->advance);
  }
}

Vector2 SpriteFont::MeasureString(std::string_view text) const {
  if (text.empty()) return {};
  float width = 0;
  float line_end = 0;
  int lines = 1;
  Walk(text, [&](const Glyph* glyph, float x, float) {
    if (!glyph) {
      ++lines;
      line_end = 0;
      return;
    }
    line_end = x + float(glyph->advance);
    // An image can reach past its advance, through the outline for one, so the wider of the two
    // counts.
    width = std::max({width, line_end, x + float(glyph->x_offset + glyph->source.Width)});
  });
  return {std::max(width, line_end), float(lines * line_spacing_)};
}

// The placements point at pages owned by this font and must not outlive it. Blank glyphs move the
// pen but yield no entry.
std::vector<SpriteFont::GlyphPlacement> SpriteFont::Layout(std::string_view text) const {
  std::vector<GlyphPlacement> placements;
  Walk(text, [&](const Glyph* glyph, float x, float y) {
    if (glyph && glyph->page >= 0)
      placements.push_back({pages_[size_t(glyph->page)].get(), glyph->source,
                            Vector2(x + float(glyph->x_offset), y + float(glyph->y_offset))});
  });
  return placements;
}

}  // namespace platform
