#pragma once
// Sprite fonts: a TrueType font rendered at one pixel size into glyph atlas pages, measured and
// drawn through the sprite batch. Glyphs outside the first printable ASCII range are added to the
// atlas the first time a text uses them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math_types.h"

namespace platform {

class GraphicsDevice;
class Texture2D;

struct SpriteFontOptions {
  int pixel_size = 16;
  bool bold = false;
  float spacing = 0;                              // extra pixels between characters
  int line_spacing = 0;                           // 0: the font's own line height
  std::optional<char32_t> default_character = U'?';  // drawn for characters the font lacks
  // Number fonts keep their glyphs below their characters: code point c draws the face's glyph
  // c + glyph_shift (the floating numbers shift their texts down by as much).
  char32_t glyph_shift = 0;
  // Face glyphs drawn in place of others, after the shift (a gold font draws a coin for ":").
  std::map<char32_t, char32_t> glyph_map;
  Color color = Color::White();  // the glyphs' colour, premultiplied into the atlas
  int outline = 0;               // pixels of dark outline around each glyph; 0 = none
};

class SpriteFont {
 public:
  // Takes the TTF bytes. Throws std::runtime_error when they are not a usable font.
  SpriteFont(GraphicsDevice& device, std::vector<uint8_t> ttf_bytes, const SpriteFontOptions& options);
  ~SpriteFont();
  SpriteFont(const SpriteFont&) = delete;
  SpriteFont& operator=(const SpriteFont&) = delete;

  int LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(int value) { line_spacing_ = value; }
  float Spacing() const { return spacing_; }
  void SetSpacing(float value) { spacing_ = value; }
  std::optional<char32_t> DefaultCharacter() const { return default_character_; }
  void SetDefaultCharacter(std::optional<char32_t> c) { default_character_ = c; }
  bool HasCharacter(char32_t c) const;
  char32_t GlyphShift() const { return glyph_shift_; }

  // Width of the widest line and height of LineSpacing per line ("\n" separates lines).
  Vector2 MeasureString(std::string_view utf8) const;

  struct GlyphPlacement {
    const Texture2D* page;
    Rectangle source;
    Vector2 offset;  // from the text's top-left corner, unscaled
  };
  // Where each glyph of the text goes. Characters the font lacks use the default character, or
  // are skipped when there is none.
  std::vector<GlyphPlacement> Layout(std::string_view utf8) const;

 private:
  struct Glyph {
    int page = -1;
    Rectangle source;  // empty for blank glyphs such as the space
    int x_offset = 0;  // left edge of the rendered image relative to the pen
    int y_offset = 0;  // top edge of the rendered image relative to the line's top
    int advance = 0;
  };
  const Glyph* Find(char32_t c) const;
  const Glyph* AddGlyph(char32_t c) const;
  template <typename Visit>
  void Walk(std::string_view utf8, Visit&& visit) const;

  GraphicsDevice* device_;
  std::vector<uint8_t> ttf_bytes_;
  void* font_ = nullptr;  // TTF_Font
  int line_spacing_;
  float spacing_;
  std::optional<char32_t> default_character_;
  char32_t glyph_shift_ = 0;
  std::map<char32_t, char32_t> glyph_map_;
  // The face's glyph that code point c draws.
  uint32_t FaceGlyph(char32_t c) const;
  Color color_ = Color::White();
  int outline_ = 0;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
  mutable std::vector<std::unique_ptr<Texture2D>> pages_;
  mutable int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
};

// Decodes one UTF-8 code point at text[i], advancing i; invalid bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace platform
