// Texture helpers: the CPU hue shift, the render-target rules, deferred disposal and the text helpers.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "data/extensions.h"
#include "data/image_tools.h"
#include "data/mc.h"
#include "data/texture_factory.h"
#include "platform/graphics_fixture.h"

namespace {

using RPG::ImageTools;

// A packed pixel written as (alpha, bits 16-23, bits 8-15, bits 0-7).
constexpr uint32_t Packed(uint32_t a, uint32_t p16, uint32_t p8, uint32_t p0) {
  // Nothing is masked, so each argument must stay within 0 to 255; a larger one would spill into
  // the channel above it. Packed(255, 0, 90, 0) gives 0xFF005A00.
  return a << 24 | p16 << 16 | p8 << 8 | p0;
}

TEST(HueShift, MatchesTheReferencePixelsBitForBit) {
  struct Case {
    float hue;
    uint32_t in;
    uint32_t out;
  };
  // The last two rows bracket the alpha cut-off: at 63 the whole pixel becomes 0, at 64 it is
  // shifted and keeps its alpha.
  const Case cases[] = {
      {90, Packed(255, 0, 0, 255), Packed(255, 0, 90, 0)},
      {90, Packed(255, 255, 0, 0), Packed(255, 108, 17, 255)},
      {180, Packed(255, 0, 0, 255), Packed(255, 36, 36, 0)},
      {180, Packed(128, 51, 102, 153), Packed(128, 138, 87, 36)},
      {180, Packed(255, 255, 255, 255), Packed(255, 254, 254, 255)},
      {90, Packed(63, 255, 255, 255), 0},
      {90, Packed(64, 0, 0, 255), Packed(64, 0, 90, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageTools::HueMatrix(c.hue).PreMultiply(c.in), c.out) << "hue " << c.hue << " pixel " << std::hex << c.in;
}

TEST(HueShift, KeepsAlphaFromSixtyFourUpAndWhiteStaysNearWhite) {
  for (uint32_t alpha : {64u, 100u, 200u, 255u})
    EXPECT_EQ(ImageTools::HueMatrix(45).PreMultiply(Packed(alpha, 10, 20, 30)) >> 24, alpha);
  // The bound of 253 leaves room for fractions lost in each channel: white at hue 180 comes out as
  // 254, 254, 255 in the cases above.
  for (float hue : {0.0f, 30.0f, 90.0f, 135.0f, 270.0f, 359.0f}) {
    const uint32_t white = ImageTools::HueMatrix(hue).PreMultiply(0xFFFFFFFFu);
    for (int shift : {0, 8, 16}) EXPECT_GE((white >> shift) & 0xFF, 253u) << "hue " << hue;
  }
}

TEST(Mat3, ClampTruncatesTowardZero) {
  EXPECT_EQ(RPG::mat3::clamp(-0.9f), 0);
  EXPECT_EQ(RPG::mat3::clamp(-300.0f), 0);
  // Rounding would give 255 here, so this value tells truncation from rounding; the negative
  // inputs cannot, since they end at 0 either way.
  EXPECT_EQ(RPG::mat3::clamp(254.99f), 254);
  EXPECT_EQ(RPG::mat3::clamp(256.0f), 255);
}

class TextureHelpers : public GraphicsTest {};

TEST_F(TextureHelpers, ModifyHueMakesANewTargetWithTheShiftedPixels) {
  // Three of the pixels reuse reference cases for hue 180, so the texture path must agree with
  // PreMultiply; the third has alpha 10, below 64, and must come out as 0.
  const std::vector<platform::Color> pixels = {platform::Color::FromPacked(Packed(255, 0, 0, 255)),
                                               platform::Color::FromPacked(Packed(128, 51, 102, 153)),
                                               platform::Color::FromPacked(Packed(10, 1, 2, 3)),
                                               platform::Color::White()};
  auto texture = MakeTexture(2, 2, pixels);
  const auto shifted = ImageTools::ModifyHue(180, *texture);
  // The size is asserted first because a smaller result would make the indexing of out below run
  // past its end.
  ASSERT_EQ(shifted->Width(), 2);
  ASSERT_EQ(shifted->Height(), 2);
  const std::vector<platform::Color> out = shifted->GetData();
  EXPECT_EQ(out[0].PackedValue(), Packed(255, 36, 36, 0));
  EXPECT_EQ(out[1].PackedValue(), Packed(128, 138, 87, 36));
  EXPECT_EQ(out[2].PackedValue(), 0u);
  EXPECT_EQ(out[3].PackedValue(), Packed(255, 254, 254, 255));
  EXPECT_EQ(texture->GetData(), pixels);  // the source is left alone
}

TEST_F(TextureHelpers, RenderTargetsAreCappedOnlyByThePlainCall) {
  const auto capped = RPG::TextureFactory::MakeRenderTarget(device(), 4000, 100, "wide");
  EXPECT_EQ(capped->Width(), 2048);
  // Each side is limited by itself: 4000 by 100 becomes 2048 by 100, so the proportions are not
  // kept.
  EXPECT_EQ(capped->Height(), 100);
  EXPECT_EQ(capped->Name, "wide");
  const auto texture = RPG::TextureFactory::MakeTexture(device(), 4000, 100, "strip");
  EXPECT_EQ(texture->Width(), 4000);
  EXPECT_EQ(texture->Name, "strip");
  // The overload that takes settings keeps the width it is given, even above 2048.
  const auto uncapped = RPG::TextureFactory::MakeRenderTarget(device(), 2100, 4, RPG::RenderTargetSettings(), "big");
  EXPECT_EQ(uncapped->Width(), 2100);
}

TEST(TextureFactory, BlockCompressedFormatNeedsPowerOfTwoSides) {
  RPG::RenderTargetSettings settings;
  settings.format = RPG::SurfaceFormat::BlockCompressed;
  settings.multisample_count = 1;
  EXPECT_EQ(RPG::TextureFactory::Resolve(settings, 100, 64).format, RPG::SurfaceFormat::Color);
  EXPECT_EQ(RPG::TextureFactory::Resolve(settings, 128, 64).format, RPG::SurfaceFormat::BlockCompressed);
  // A multisample count of 1 resolves to 0, while the 4 set below passes through unchanged.
  EXPECT_EQ(RPG::TextureFactory::Resolve(settings, 128, 64).multisample_count, 0);
  settings.multisample_count = 4;
  EXPECT_EQ(RPG::TextureFactory::Resolve(settings, 1, 1).multisample_count, 4);
  EXPECT_TRUE(RPG::TextureFactory::is_pow2(1, 2048));
  // Zero needs its own case, as the usual bit test x & (x - 1) would accept it.
  for (int side : {0, -4, 3, 100, 2047}) EXPECT_FALSE(RPG::TextureFactory::is_pow2(side, 64)) << side;
}

TEST_F(TextureHelpers, DeferredDisposalQueuesOnceAndDisposesOnePerUpdate) {
  // The disposal queue is static and shared by the whole process, so leftovers from earlier code
  // would upset the count below.
  RPG::MC::Reset();
  std::shared_ptr<platform::Texture2D> a = MakeTexture(1, 1, {platform::Color::White()});
  std::shared_ptr<platform::Texture2D> b = MakeTexture(1, 1, {platform::Color::White()});
  RPG::MC::Dispose(a, false);
  RPG::MC::Dispose(a, false);
  RPG::MC::Dispose(b, false);
  RPG::MC::Dispose(nullptr, false);
  // Four calls leave two entries: the repeated a and the null add nothing.
  EXPECT_EQ(RPG::MC::QueuedCount(), 2u);
  RPG::MC::Update();
  EXPECT_TRUE(a->IsDisposed());
  EXPECT_FALSE(b->IsDisposed());
  RPG::MC::Update();
  // One update is enough for b, so this one also runs with the queue already empty.
  RPG::MC::Update();
  EXPECT_TRUE(b->IsDisposed());
  std::shared_ptr<platform::Texture2D> c = MakeTexture(1, 1, {platform::Color::White()});
  RPG::MC::Dispose(c, true);
  EXPECT_TRUE(c->IsDisposed());
  RPG::MC::Dispose(nullptr);
}

TEST(Extensions, FindIndexStopsAtTheFirstMatch) {
  const std::list<int> values = {4, 7, 9, 7};
  int visited = 0;
  // The comma operator counts the visit before testing the value: 4 fails, 7 matches at index 1,
  // and the later 7 is never reached.
  EXPECT_EQ(RPG::Extensions::FindIndex(values, [&](int v) { return ++visited, v == 7; }), 1);
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(RPG::Extensions::FindIndex(values, [](int v) { return v > 100; }), -1);
  EXPECT_EQ(RPG::Extensions::FindIndex(std::vector<int>(), [](int) { return true; }), -1);
}

TEST(Extensions, LimitLengthCutsByCharacters) {
  const std::string twenty = "abcdefghijklmnopqrst";
  // The dots come on top of the limit: 16 characters are kept and the result is 19 long.
  EXPECT_EQ(RPG::Extensions::LimitLength(twenty, 16, true), "abcdefghijklmnop...");
  EXPECT_EQ(RPG::Extensions::LimitLength(twenty, 16, false), "abcdefghijklmnop");
  EXPECT_EQ(RPG::Extensions::LimitLength(twenty, 20, true), twenty);
  // Characters, not bytes: "é" is one unit, the emoji two, and it is never split.
  EXPECT_EQ(RPG::Extensions::LimitLength("\xC3\xA9t\xC3\xA9!", 3, false), "\xC3\xA9t\xC3\xA9");
  // The emoji fills units three and four, so a limit of 3 falls inside it and drops it whole,
  // leaving two characters.
  EXPECT_EQ(RPG::Extensions::LimitLength("ab\xF0\x9F\x98\x80z", 3, false), "ab");
  EXPECT_EQ(RPG::Extensions::LimitLength("ab\xF0\x9F\x98\x80z", 4, false), "ab\xF0\x9F\x98\x80");
}

}  // namespace
