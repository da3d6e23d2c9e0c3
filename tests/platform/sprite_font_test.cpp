/*
 * Builds fonts from the DejaVu Sans face under different options and checks them by measuring text
 * and by drawing it into a transparent target. Sizes are compared with the box of pixels really
 * touched; shifted and mapped glyphs are compared pixel by pixel with a plain font drawing the
 * expected text at the same place. The closing test decodes UTF-8 bytes alone and needs no
 * graphics device.
 */
#include "graphics_fixture.h"
#include "platform/content_manager.h"
#include "platform/sprite_font.h"

#include <fstream>

using namespace platform;

namespace {

// The tests that build a font depend on this face being installed at this path; each call reads
// the file anew.
std::vector<uint8_t> DejaVu() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  return ReadAll(in);
}

// The bounding box of every pixel with some alpha.
Rectangle DrawnExtent(const Texture2D& t) {
  const std::vector<Color> px = t.GetData();
  // The bounds start inside out, so the first pixel found sets all four. If none is found, right
  // stays -1, which the return takes as the sign of an empty box.
  int left = t.Width(), top = t.Height(), right = -1, bottom = -1;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x)
      if (px[size_t(y) * t.Width() + x].A > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // left and right are both inclusive, hence the + 1: pixels 3..5 give a width of 3.
  return right < 0 ? Rectangle() : Rectangle(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace

TEST_F(GraphicsTest, MeasuredSizeAgreesWithDrawnExtent) {
  for (int size : {14, 28}) {
    SpriteFontOptions options;
    options.pixel_size = size;
    SpriteFont font(device(), DejaVu(), options);
    for (const char* text : {"Hello, World", "Ägypten – café", "two\nlines"}) {
      SCOPED_TRACE(text);
      const Vector2 measured = font.MeasureString(text);
      auto target = Target(400, 120, Color::Transparent());
      SpriteBatch batch(device());
      batch.Begin();
      batch.DrawString(font, text, Vector2(10, 10), Color::White());
      batch.End();
      const Rectangle drawn = DrawnExtent(*target);
      // Without this stop, a text that drew nothing would only give confusing edge failures below.
      ASSERT_FALSE(drawn.IsEmpty());
      EXPECT_GE(drawn.X, 10);
      EXPECT_GE(drawn.Y, 10);
      EXPECT_LE(drawn.Right(), 10 + int(measured.X) + 1);
      EXPECT_GE(drawn.Right(), 10 + int(measured.X) - 3);  // at most the last glyph's side bearing apart
      EXPECT_LE(drawn.Bottom(), 10 + int(measured.Y));
    }
    EXPECT_EQ(font.MeasureString("a\nb").Y, 2.0f * float(font.LineSpacing()));
    EXPECT_EQ(font.MeasureString(""), Vector2());
  }
  device().SetRenderTarget(nullptr);
}

TEST_F(GraphicsTest, MissingCharactersFallBackToTheDefault) {
  SpriteFont font(device(), DejaVu(), SpriteFontOptions{});
  ASSERT_FALSE(font.HasCharacter(U'\u4E2D'));  // no CJK in DejaVu Sans
  // The three bytes are U+4E2D in UTF-8. Its width must equal that of the question mark, the
  // default character under plain options; once the default is taken away the character adds no
  // width at all.
  EXPECT_EQ(font.MeasureString("\xE4\xB8\xAD").X, font.MeasureString("?").X);
  font.SetDefaultCharacter(std::nullopt);
  EXPECT_EQ(font.MeasureString("\xE4\xB8\xAD").X, 0.0f);
  EXPECT_THROW(SpriteFont(device(), {1, 2, 3}, SpriteFontOptions{}), std::runtime_error);
}

class NumberFontTest : public GraphicsTest {
 protected:
  // What a text draws at (4, 4) of a transparent 120 x 60 target.
  static std::vector<Color> Drawn(const SpriteFont& font, const char* text) {
    auto target = Target(120, 60, Color::Transparent());
    SpriteBatch batch(device());
    batch.Begin();
    batch.DrawString(font, text, Vector2(4, 4), Color::White());
    batch.End();
    std::vector<Color> pixels = target->GetData();
    // The device holds a plain pointer to the target, which dies on return, so it is unbound
    // first.
    device().SetRenderTarget(nullptr);
    return pixels;
  }
};

TEST_F(NumberFontTest, ANumberFontDrawsTheDigitsOfTheTextShiftedBelowThem) {
  SpriteFontOptions plain_options;
  plain_options.pixel_size = 20;
  SpriteFont plain(device(), DejaVu(), plain_options);
  SpriteFontOptions number_options = plain_options;
  // The shift is added to the code point before the glyph is looked up: '!' is 33 and 33 + 16 = 49
  // is '1', while the space, 32, gives 48, '0'.
  number_options.glyph_shift = 16;
  SpriteFont numbers(device(), DejaVu(), number_options);
  // "10" shifted 16 code points down is "! ": the number font draws it as the digits.
  EXPECT_EQ(Drawn(numbers, "! "), Drawn(plain, "10"));
  // This guards the check above: it would fail if the shift were ignored.
  EXPECT_NE(Drawn(numbers, "! "), Drawn(plain, "! "));
  EXPECT_EQ(numbers.MeasureString("! "), plain.MeasureString("10"));
  EXPECT_TRUE(numbers.HasCharacter(U' '));
  // Without a rim the glyphs stay plain premultiplied white.
  for (const Color& c : Drawn(plain, "10")) ASSERT_EQ(c.R, c.A);

  // A coloured font with a rim: the glyph's core is its colour, its edge dark.
  number_options.color = Color(40, 220, 60);
  number_options.outline = 2;
  SpriteFont green(device(), DejaVu(), number_options);
  const std::vector<Color> px = Drawn(green, "(");  // "8"
  bool core = false, rim = false;
  for (const Color& c : px) {
    if (c.A == 255 && c.G > 200 && c.R < 60) core = true;
    // Nearly opaque pure black can only come from the rim, because a half-covered edge of the
    // green glyph would still carry green in proportion to its alpha.
    if (c.A > 200 && c.R == 0 && c.G == 0 && c.B == 0) rim = true;
  }
  EXPECT_TRUE(core) << "no pixel in the font's colour";
  EXPECT_TRUE(rim) << "no dark rim";
  EXPECT_GT(green.MeasureString("(").X, numbers.MeasureString("(").X);
}

TEST_F(NumberFontTest, AMappedCharacterDrawsTheFacesGlyphItNames) {
  SpriteFontOptions options;
  options.pixel_size = 20;
  SpriteFont plain(device(), DejaVu(), options);
  options.glyph_shift = 16;
  // The key is the character after the shift: '*' is 42, 42 + 16 = 58 is ':', and that is replaced
  // by U+25CF. '%' becomes '5', which has no entry and keeps its own glyph.
  options.glyph_map = {{U':', U'\u25CF'}};
  SpriteFont gold(device(), DejaVu(), options);
  // "5:" shifted down is "%*": the digit stays, the colon is drawn as the coin.
  EXPECT_EQ(Drawn(gold, "%*"), Drawn(plain, "5\xE2\x97\x8F"));
  EXPECT_NE(Drawn(gold, "%*"), Drawn(plain, "5:"));
  EXPECT_EQ(gold.MeasureString("*"), plain.MeasureString("\xE2\x97\x8F"));
}

TEST(Utf8, DecodesAndReplacesBadSequences) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82";
  std::vector<char32_t> out;
  // NextCodePoint moves i itself and must do so even on bad input, or this loop would not end. The
  // lone FF gives one replacement character, and the cut-off pair E2 82 gives one more, not two.
  for (size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
  EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\uFFFD', U'\uFFFD'}));
}
