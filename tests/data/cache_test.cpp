#include <gtest/gtest.h>

#include "cache_fixture.h"
#include "data/rpg_map.h"
#include "platform/sound_effect.h"
#include "platform/sprite_font.h"
#include "util/local_dictionary.h"

namespace {

using RPG::Cache;
using platform::Color;

constexpr Color kRed{255, 0, 0};

// Goes to the loader directly in order to choose the hue; Cache::Picture is called here with a
// name alone and stores its entry under hue 0.
Cache::Texture Pictured(const std::string& name, int hue) {
  return Cache::LoadTextureResource(Cache::kPicturesFolder, *Cache::FolderOf(Cache::kPicturesFolder), name, hue);
}

TEST_F(CacheTest, EachHueOfAPictureIsItsOwnEntryLoadedOnce) {
  AddPicture(Cache::kPicturesFolder, "sign", kRed);
  const Cache::Texture plain = Pictured("sign", 0);
  const Cache::Texture shifted = Pictured("sign", 40);
  EXPECT_EQ(EntryCount(Cache::kPicturesFolder), 2u);
  EXPECT_TRUE(Holds(Cache::kPicturesFolder, "sign|0"));
  EXPECT_TRUE(Holds(Cache::kPicturesFolder, "sign|40"));
  ASSERT_NE(plain, shifted);
  EXPECT_EQ(Pictured("sign", 40), shifted);  // served from memory, not shifted again
  EXPECT_TRUE(Near(Pixel(*plain, 0, 0), kRed));
  // The shift has to show in the pixels, not just in a second key.
  EXPECT_FALSE(Near(Pixel(*shifted, 0, 0), kRed, 8));
  EXPECT_EQ(shifted->Name, "sign|40");
}

TEST_F(CacheTest, EntriesGoAfterTwoStepsUnusedWhileSystemPicturesAndFontsStay) {
  const Cache::Texture skin = Cache::System("window_skin");
  const auto font = Cache::Font("body");
  Cache::Picture("missing");
  Cache::Face("default");

  Cache::Step();
  EXPECT_TRUE(Holds(Cache::kPicturesFolder, "missing|0"));  // survives the first step
  Cache::Face("default");                                    // asked for again in between
  Cache::Step();
  EXPECT_FALSE(Holds(Cache::kPicturesFolder, "missing|0"));  // gone at the second
  EXPECT_TRUE(Holds(Cache::kFacesFolder, "default|0"));

  // Three rounds are more than the two unused steps that evict an entry, so the face goes this
  // time. The two clears run as well, to show that they spare system pictures and fonts too.
  for (int i = 0; i < 3; ++i) {
    Cache::Step();
    Cache::Clear();
    Cache::ClearBattle();
  }
  EXPECT_FALSE(Holds(Cache::kFacesFolder, "default|0"));
  EXPECT_EQ(Cache::System("window_skin"), skin);
  EXPECT_EQ(Cache::Font("body"), font);
}

TEST_F(CacheTest, BattleClearingTouchesOnlyBattlersAndAnimations) {
  AddPicture(Cache::kBattlersFolder, "slime", kRed);
  AddPicture(Cache::kAnimationsFolder, "spark", kRed);
  Cache::Battler("slime", 0);
  Cache::Animation("spark", 0);
  Cache::Picture("missing");
  Cache::ClearBattle();
  // Two passes empty both battle folders, yet the picture stays, although two unused steps would
  // have evicted it.
  Cache::ClearBattle();
  EXPECT_EQ(EntryCount(Cache::kBattlersFolder), 0u);
  EXPECT_EQ(EntryCount(Cache::kAnimationsFolder), 0u);
  EXPECT_EQ(EntryCount(Cache::kPicturesFolder), 1u);
  // An empty animation name means no animation: the result is null, not a placeholder.
  EXPECT_EQ(Cache::Animation("", 0), nullptr);

  // With the prefix on, asking for "spark" finds the file "hd_spark", so the pixel is blue. The
  // red one cannot come from memory, as the folder was emptied above.
  Cache::set_animation_prefix(true);
  AddPicture(Cache::kAnimationsFolder, "hd_spark", Color(0, 0, 255));
  EXPECT_TRUE(Near(Pixel(*Cache::Animation("spark", 0), 0, 0), Color(0, 0, 255)));
}

TEST_F(CacheTest, MapsComeFromTheFolderOfTheirHundredsOrAreGenerated) {
  // The folder is the id divided by 100 and the file number is padded to three digits: 250 is
  // maps/2/Map250, 99 is maps/0/Map099. The differing widths show which file was read.
  const struct {
    int id;
    const char* folder;
    const char* file;
    int width;
  } cases[] = {{250, "maps/2", "Map250", 7}, {99, "maps/0", "Map099", 9}};
  for (const auto& c : cases) {
    downloaded_->CreateDirectory(c.folder);
    WriteRecord(*downloaded_, std::string(c.folder) + "/" + c.file, RPG::Map(c.width, 4));
    const std::unique_ptr<RPG::Map> loaded = Cache::Map(c.id);
    EXPECT_EQ(loaded->width, c.width) << c.id;
    // The map is handed out already digested; the caller has no further step to do.
    EXPECT_TRUE(loaded->digested()) << c.id;
  }
  const auto serial = Cache::Map(1000);
  EXPECT_EQ(serial->width, 16);
  EXPECT_EQ(serial->height, 512);
  EXPECT_TRUE(serial->events.empty());
  // Id 1003 is generated with the size of RPG::Map(3), that is, the id less 1000.
  const RPG::Map seeded(3);
  const auto random = Cache::Map(1003);
  EXPECT_EQ(random->width, seeded.width);
  EXPECT_EQ(random->height, seeded.height);
  EXPECT_EQ(Cache::Map(1)->width, 30);  // the sample town
  EXPECT_ANY_THROW(Cache::Map(77));
}

TEST_F(CacheTest, MissingPicturesGetAPlaceholderAndAreListedOnce) {
  const Cache::Texture fallback = Cache::Picture("nowhere");
  ASSERT_NE(fallback, Cache::blank_texture());
  EXPECT_EQ(fallback->Width(), 64);  // the sample's missing-picture checkerboard
  // The system folder does not use the checkerboard; a missing picture there gives the blank
  // texture.
  EXPECT_EQ(Cache::System("nowhere"), Cache::blank_texture());
  // A name that climbs out of the folder is handled as a missing one and is listed below exactly
  // as it was written.
  EXPECT_EQ(Cache::System("../../../../etc/passwd"), Cache::blank_texture());
  Cache::Step();
  Cache::Step();
  Cache::Picture("nowhere");  // evicted and asked for again: still listed once

  // The list keeps the order of the first requests; sorted, the last entry would come before
  // "graphics/system/nowhere".
  EXPECT_EQ(Cache::MissingFiles(),
            (std::vector<std::string>{"graphics/pictures/nowhere", "graphics/system/nowhere",
                                      "graphics/system/../../../../etc/passwd"}));
  // The fixture empties the pool before each test, so this message comes from the missing files
  // above.
  EXPECT_TRUE(InsightsPool::GetMessage().has_value());
  Cache::MissingFilesFixed();
  EXPECT_TRUE(Cache::MissingFiles().empty());
}

TEST_F(CacheTest, FacesCharactersAndBattlersFallBackAndKnowTheSpecialNames) {
  const Cache::Texture default_face = Cache::Face("");
  // Were the default face itself blank, the comparison with an unknown name below would prove
  // little.
  ASSERT_NE(default_face, Cache::blank_texture());
  EXPECT_EQ(default_face->Width(), 96);
  EXPECT_EQ(Cache::Face("stranger"), default_face);

  AddPicture(Cache::kBattlersFolder, "golem", kRed);
  AddPicture(Cache::kCharactersFolder, "char_walker", Color(0, 255, 0));
  // An output of Character: set to true when the picture came from the battlers folder, and
  // written back to false when nothing is found, so a stale true does not linger.
  bool from_battlers = false;
  EXPECT_TRUE(Near(Pixel(*Cache::Character("golem", from_battlers), 0, 0), kRed));
  EXPECT_TRUE(from_battlers);
  EXPECT_EQ(Cache::Character("nobody", from_battlers), Cache::blank_texture());
  EXPECT_FALSE(from_battlers);
  // The "char_" name sends Battler to the characters folder, the only place where this file was
  // added.
  EXPECT_TRUE(Near(Pixel(*Cache::Battler("char_walker", 0), 0, 0), Color(0, 255, 0)));

  const Cache::Texture shadow = Cache::Character("$shadow", from_battlers);
  EXPECT_EQ(shadow->Width(), 96);
  EXPECT_EQ(shadow->Height(), 128);
  EXPECT_NE(Cache::Character("_empty", from_battlers), shadow);
  // As battlers, "$shadow" and "_empty" share one texture, whereas as characters they differ. An
  // unknown special name gets a third picture, not the empty one.
  EXPECT_EQ(Cache::Battler("$shadow", 0), Cache::Battler("_empty", 0));
  EXPECT_NE(Cache::Battler("$unknown", 0), Cache::Battler("_empty", 0));
  EXPECT_EQ(Cache::Battler("_unknown", 0)->Width(), 96);
}

TEST_F(CacheTest, ReleasingAFileLeavesOtherNamesAndTexturesStillDrawn) {
  AddPicture(Cache::kBattlersFolder, "Hero", kRed);
  AddPicture(Cache::kBattlersFolder, "Hero2", kRed);
  const Cache::Texture drawn = Cache::Battler("Hero", 0);  // held by a sprite
  Cache::Battler("Hero", 40);
  const Cache::Texture other = Cache::Battler("Hero2", 0);

  // Every hue of the name goes, even with the folder written in capitals. "Hero" is also the start
  // of "Hero2", so keys must be matched on the whole name before the bar.
  Cache::ReleaseFile("Graphics/Battlers", "Hero");
  EXPECT_FALSE(Holds(Cache::kBattlersFolder, "Hero|0"));
  EXPECT_FALSE(Holds(Cache::kBattlersFolder, "Hero|40"));
  EXPECT_TRUE(Holds(Cache::kBattlersFolder, "Hero2|0"));
  // Releasing drops the cache's entry but must not dispose the texture, since a sprite may still
  // be drawing it.
  EXPECT_FALSE(drawn->IsDisposed());
  EXPECT_EQ(Cache::Battler("Hero2", 0), other);
  EXPECT_NE(Cache::Battler("Hero", 0), drawn);  // loaded anew

  Cache::System("window_skin");
  // System pictures outlive the steps, so an explicit release like this is how one leaves the
  // folder.
  Cache::ReleaseSystem("window_skin");
  EXPECT_EQ(EntryCount(Cache::kSystemFolder), 0u);
  Cache::SE("audio/se/cursor");
  // Sound keys carry the bare file name, without folder or hue, and a release by file has to match
  // those as well.
  Cache::ReleaseFile("audio/se", "cursor");
  EXPECT_EQ(EntryCount(Cache::kSoundEffectsFolder), 0u);
  Cache::ReleaseFile("graphics/unknown", "Hero2");  // no such folder: nothing happens
}

TEST_F(CacheTest, SoundsFallBackToTheFolderSoundAndCanBeSwitchedOff) {
  const auto cursor = Cache::SE("audio/se/cursor");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Name(), "cursor");
  // Backslashes and slashes lead to the same entry, so no second copy is loaded.
  EXPECT_EQ(Cache::SE("audio\\se\\cursor"), cursor);
  const auto stand_in = Cache::BGS("audio/bgs/storm");
  ASSERT_NE(stand_in, nullptr);
  EXPECT_EQ(stand_in->Name(), "storm");
  EXPECT_NE(Cache::BGM("audio/bgm/town"), nullptr);
  EXPECT_EQ(Cache::ME("audio/me/fanfare"), nullptr);
  EXPECT_TRUE(Holds(Cache::kJinglesFolder, "fanfare"));  // a failed song is remembered as none
  // Without a folder in the path the result is null, even though "cursor" is in memory by now.
  EXPECT_EQ(Cache::SE("cursor"), nullptr);

  Cache::set_sounds_off(true);
  EXPECT_EQ(Cache::SE("audio/se/decision"), nullptr);
  // While sounds are off, a request leaves no entry, so the null is not remembered.
  EXPECT_FALSE(Holds(Cache::kSoundEffectsFolder, "decision"));
  EXPECT_EQ(Cache::BGM("audio/bgm/battle"), nullptr);
}

TEST_F(CacheTest, FontsDrawASpaceForMissingCharacters) {
  const auto font = Cache::Font("body");
  ASSERT_NE(font, nullptr);
  font->SetDefaultCharacter(U'?');
  // The font object is shared, so the change above would reach every user; each request sets the
  // default character back to a space.
  EXPECT_EQ(Cache::Font("body")->DefaultCharacter(), U' ');
  EXPECT_EQ(Cache::Font("no_such_font"), nullptr);
}

TEST_F(CacheTest, DictionariesFallBackToTheDefaultLanguage) {
  Common::LocalDictionary english;
  english.insert_or_assign("hello", {"Hello"});
  WriteRecord(*downloaded_, "words_en", english);
  // "words_xx" was never written, so the second name is read. With no second name, or one that is
  // missing too, the call throws.
  EXPECT_EQ(Cache::LoadDictionary("words_xx", "words_en").at("hello")[0], "Hello");
  EXPECT_ANY_THROW(Cache::LoadDictionary("words_xx"));
  EXPECT_ANY_THROW(Cache::LoadDictionary("words_xx", "words_yy"));
}

}  // namespace
