/*
 * Finds pictures, fonts, sounds and songs by name and keeps them in one dictionary per folder, and
 * loads maps and dictionaries without keeping them. All state sits in one static CacheState, which
 * initialize must fill before lookups work. A request runs from a function such as Face or SE
 * through the matching resource loader to a TryLoad function, which turns a failed load into a
 * substitute or null. Entries leave by ageing, through Step, Clear and ClearBattle, or by
 * ReleaseFile.
 */
#include "data/cache.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

#include "data/game_services.h"
#include "data/image_tools.h"
#include "data/insights_pool.h"
#include "data/my_content_manager.h"
#include "data/rpg_map.h"
#include "data/texture_factory.h"
#include "platform/content_manager.h"
#include "platform/sound_effect.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "util/ext_generic.h"
#include "util/local_dictionary.h"

namespace RPG {

namespace {

// The folders in the order they are registered (and aged).
constexpr std::array kFolders = {Cache::kFacesFolder,      Cache::kCharactersFolder, Cache::kSystemFolder,
                                 Cache::kPicturesFolder,   Cache::kAnimationsFolder, Cache::kBattlersFolder,
                                 Cache::kParallaxesFolder, Cache::kFontsFolder,      Cache::kTilesetsFolder,
                                 Cache::kSoundEffectsFolder, Cache::kMusicFolder,    Cache::kAmbienceFolder,
                                 Cache::kJinglesFolder};
constexpr int32_t kAgeLimit = 1;
constexpr int32_t kSerialMapWidth = 16;
constexpr int32_t kSerialMapHeight = 512;
constexpr const char* kBlankName = "blank";
constexpr const char* kMissingReport = "Missing picture: ";

// These values index both kSpecialPictures and the stored textures, and set_special_textures fills
// the slots in the same order, so the three must be changed together. kSpecialCount has to stay
// last, as it sizes the arrays.
enum Special {
  kShadowSheetSpecial,
  kEmptySheetSpecial,
  kEmptyBattlerSpecial,
  kUnknownBattlerSpecial,
  kSpecialCount
};
constexpr std::array<const char*, kSpecialCount> kSpecialPictures = {
    Cache::kShadowCharacterPicture, Cache::kEmptyCharacterPicture, Cache::kEmptyBattlerPicture,
    Cache::kUnknownBattlerPicture};

// Everything the cache remembers; initialize and Reset clear it by assigning a fresh value. The
// content manager and the device are borrowed and not deleted here. Pointers from FolderOf lead
// into the registry, so they hold good until the next initialize or Reset. The drawn pictures are
// not part of the registry and do not age.
struct CacheState {
  MyContentManager* content = nullptr;
  platform::GraphicsDevice* device = nullptr;
  // Also the mark of a failed load: Found compares a texture with this very object.
  Cache::Texture blank;
  Common::OrderedMap<std::string, std::unique_ptr<Cache::Folder>> registry;
  std::vector<std::string> missing;
  std::array<Cache::Texture, kSpecialCount> specials;
  Common::OrderedMap<std::string, Cache::Texture> drawn_characters;
  Common::OrderedMap<std::string, Cache::Texture> drawn_battlers;
  bool sounds_off = false;
  bool animation_prefix = false;
};

// A local static is built on first use, so calls during static initialisation also find a finished
// state.
CacheState& Cached() {
  static CacheState state;
  return state;
}

// Inside the TryLoad functions this error is caught like any other, so a cache without a content
// manager looks there like one whose files are missing.
MyContentManager& Content() {
  if (!Cached().content) throw std::logic_error("the resource cache has no content manager");
  return *Cached().content;
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The hue is part of the key, so hues 0 and 120 of one picture are two entries that age
// separately.
std::string TextureKey(const std::string& name, int32_t hue) {
  return name + Cache::kHueSeparator + std::to_string(hue);
}

// The key of one hue of the name: the name, the separator, then a decimal number.
bool IsHueOf(const std::string& key, const std::string& name) {
  // The prefix alone would not do: another picture's name may go on after the separator, so the
  // rest must be an optional minus and digits.
  const std::string prefix = name + Cache::kHueSeparator;
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
  size_t at = prefix.size();
  if (key[at] == '-') ++at;
  // The length test refuses a lone minus, since all_of is true for an empty range.
  return at < key.size() && std::all_of(key.begin() + std::ptrdiff_t(at), key.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Lookups and setters of drawn pictures both pass through here, so "$hero" and "_hero" reach the
// same entry.
std::string Dollars(std::string name) {
  std::replace(name.begin(), name.end(), '$', '_');
  return name;
}

// FolderOf gives null before initialize has run or for a folder outside kFolders; the named
// lookups treat that as an error.
Cache::Folder& FolderAt(const char* folder) {
  Cache::Folder* dictionary = Cache::FolderOf(folder);
  if (!dictionary) throw std::logic_error("the resource cache is not initialised");
  return *dictionary;
}

Cache::Texture Lookup(const char* folder, const std::string& name, int32_t hue = 0) {
  return Cache::LoadTextureResource(folder, FolderAt(folder), name, hue);
}

// A real picture, not the placeholder of a missing one.
bool Found(const Cache::Texture& texture) { return texture && texture != Cached().blank; }

// The picture is loaded on first use and again once it has been disposed. A placeholder from a
// failed load is kept in the slot like a real picture.
const Cache::Texture& SpecialTexture(Special which) {
  Cache::Texture& texture = Cached().specials[which];
  if (!texture || texture->IsDisposed())
    texture = Cache::TryLoadTexture(Join(Cache::kSystemFolder, kSpecialPictures[which]));
  return texture;
}

// The name part of a sound path ("audio/se/name"); empty when the path is shorter.
std::string SoundName(const std::string& path) {
  // The list starts with one empty part and each separator opens another: "audio/se/hit" gives
  // three parts, and the one at index 2 is "hit". Whatever follows a third separator is ignored.
  std::vector<std::string> parts(1);
  for (char c : path) {
    if (c == '/' || c == '\\')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts.size() > 2 ? parts[2] : std::string();
}

// The shared lookup of songs and fonts: stored even when the load failed.
template <typename T>
std::shared_ptr<T> LoadStored(const std::string& folder, Cache::Folder& dictionary, const std::string& name,
                              const std::string& path, std::shared_ptr<T> (*load)(const std::string&),
                              std::shared_ptr<T> (Resource::*get)()) {
  if (name.empty()) return nullptr;
  // The null of a failed load counts as present, so the file is not tried again while its entry
  // exists.
  if (!dictionary.contains(name)) dictionary.insert_or_assign(name, Resource(name, folder, load(path)));
  return (dictionary.at(name).*get)();
}

// Ages the entries of the folders: those not asked for since the previous ageing go.
void Age(std::initializer_list<const char*> folders) {
  for (const char* folder : folders) {
    Cache::Folder* dictionary = Cache::FolderOf(folder);
    // An unregistered folder is passed over, so ageing before initialize does nothing.
    if (!dictionary) continue;
    // The keys are copied first because erasing inside a loop over the dictionary would change
    // what is being walked.
    std::vector<std::string> keys;
    for (const auto& [key, entry] : *dictionary) keys.push_back(key);
    for (const std::string& key : keys) {
      Resource& entry = dictionary->at(key);
      entry.IncreaseCounter();
      // With a limit of 1, a counter raised from 0 to 1 keeps its entry and one raised from 1 to 2
      // loses it.
      if (entry.get_Counter() > kAgeLimit) dictionary->erase(key);
    }
  }
}

}  // namespace

void Cache::initialize(const GameServices& services, platform::SpriteBatch* /*sprite_batch*/) {
  CacheState& state = Cached();
  // This drops the loaded resources, the drawn and special pictures and both switches, so calls
  // such as set_sounds_off must come after initialize.
  state = CacheState{};
  // Another kind of content manager gives null here; initialize still succeeds, and Content throws
  // on first use.
  state.content = dynamic_cast<MyContentManager*>(services.content);
  state.device = services.graphics_device;
  // Without a device the placeholder stays null, and failed texture loads then return null.
  if (state.device) state.blank = TextureFactory::MakeTexture(*state.device, 2, 2, kBlankName);
  for (const char* folder : kFolders) state.registry.insert_or_assign(folder, std::make_unique<Folder>());
}

void Cache::Reset() { Cached() = CacheState{}; }

Cache::Folder* Cache::FolderOf(const std::string& folder) {
  // The argument is put into lower case but the registered names are not, so a folder constant
  // with a capital letter would not be found.
  auto found = Cached().registry.find(Ext_Generic::ToLowerInvariant(folder));
  return found == Cached().registry.end() ? nullptr : found->second.get();
}

Cache::Texture Cache::Face(const std::string& name) {
  Texture face = Lookup(kFacesFolder, name);
  // An empty name gives null from the lookup and therefore ends at the default face too. If that
  // is missing as well, the result is the placeholder.
  return Found(face) ? face : Lookup(kFacesFolder, kDefaultFace);
}

// The sources are tried in order: special names, a drawn picture, the characters folder, the
// battlers folder. `fromBattlers` becomes true for the last one alone, and is reset first so that
// no earlier value survives an early return.
Cache::Texture Cache::Character(const std::string& name, bool& fromBattlers) {
  fromBattlers = false;
  const std::string plain = Dollars(name);
  if (plain == kShadowCharacter) return SpecialTexture(kShadowSheetSpecial);
  if (plain == kEmptyCharacter) return SpecialTexture(kEmptySheetSpecial);
  // A drawn picture takes precedence over a file of the same name; once disposed it is passed over
  // and the file is used.
  if (auto drawn = Cached().drawn_characters.find(plain);
      drawn != Cached().drawn_characters.end() && !drawn->second->IsDisposed())
    return drawn->second;
  Texture sheet = Lookup(kCharactersFolder, plain);
  if (Found(sheet) || plain.empty()) return sheet;
  Texture battler = Lookup(kBattlersFolder, plain);
  if (!Found(battler)) return sheet;
  fromBattlers = true;
  return battler;
}

Cache::Texture Cache::System(const std::string& name) { return Lookup(kSystemFolder, name); }
Cache::Texture Cache::Picture(const std::string& name) { return Lookup(kPicturesFolder, name); }
Cache::Texture Cache::Parallax(const std::string& name) { return Lookup(kParallaxesFolder, name); }

// The hue reaches just the pictures loaded from a folder; special and drawn ones come back as they
// are.
Cache::Texture Cache::Battler(const std::string& name, int32_t hue) {
  const std::string plain = Dollars(name);
  if (plain == kShadowCharacter || plain == kEmptyCharacter) return SpecialTexture(kEmptyBattlerSpecial);
  if (plain == kUnknownBattler) return SpecialTexture(kUnknownBattlerSpecial);
  if (auto drawn = Cached().drawn_battlers.find(plain);
      drawn != Cached().drawn_battlers.end() && !drawn->second->IsDisposed())
    return drawn->second;
  // rfind from position 0 tests the start of the name alone. Such a name is looked up among the
  // characters with the prefix still on it.
  const bool walking = plain.rfind(kCharacterPrefix, 0) == 0;
  return Lookup(walking ? kCharactersFolder : kBattlersFolder, plain, hue);
}

Cache::Texture Cache::Animation(const std::string& name, int32_t hue) {
  if (name.empty()) return nullptr;
  // The prefix becomes part of the key, so flipping the switch leads to separate entries and not
  // to pictures loaded under the other setting.
  return Lookup(kAnimationsFolder, Cached().animation_prefix ? kAnimationPrefix + name : name, hue);
}

std::shared_ptr<platform::SpriteFont> Cache::Font(const std::string& name) {
  // The default character is set on every call. It is the space, 32, less the font's shift: a
  // shift of 16 gives 16, and one of 40 is capped at 32 and gives 0, so the unsigned subtraction
  // cannot wrap.
  std::shared_ptr<platform::SpriteFont> font = LoadFontResource(kFontsFolder, FolderAt(kFontsFolder), name);
  // Characters a font lacks draw as its blank; a number font keeps that below the space too.
  if (font) font->SetDefaultCharacter(U' ' - std::min<char32_t>(font->GlyphShift(), U' '));
  return font;
}

// The folder is fixed by the function called, not by the path, of which just the name part counts.
// A path with fewer than three parts gives an empty name and so null; BGS, BGM and ME work alike.
std::shared_ptr<platform::SoundEffect> Cache::SE(const std::string& path) {
  return LoadAudioResource(kSoundEffectsFolder, FolderAt(kSoundEffectsFolder), SoundName(path));
}
std::shared_ptr<platform::SoundEffect> Cache::BGS(const std::string& path) {
  return LoadAudioResource(kAmbienceFolder, FolderAt(kAmbienceFolder), SoundName(path));
}
std::shared_ptr<platform::Song> Cache::BGM(const std::string& path) {
  return LoadSongResource(kMusicFolder, FolderAt(kMusicFolder), SoundName(path));
}
std::shared_ptr<platform::Song> Cache::ME(const std::string& path) {
  return LoadSongResource(kJinglesFolder, FolderAt(kJinglesFolder), SoundName(path));
}

namespace {

// Tiles of one layer a map may have: far more than any map of the game, few enough that code
// going over every tile of a map stays quick.
constexpr int64_t kMaxMapTiles = int64_t(1) << 22;
// Tile layers of a map file.
constexpr int32_t kMapLayers = 3;

// The map's size and its tile table agree, so that whatever goes over the map by its size stays
// inside the table, and the size is sane.
void CheckMapSize(const RPG::Map& map) {
  const RPG::ShortTable& data = map.data;
  // The product is taken in 64 bits so that two large sizes cannot overflow. A map of 20 x 15
  // needs a table of 20 x 15 x 3 with 900 cells; the cells are counted separately because a
  // table's sizes do not prove how many it holds.
  const int64_t tiles = int64_t(map.width) * map.height;
  if (map.width < 1 || map.height < 1 || tiles > kMaxMapTiles || data.xsize() != map.width ||
      data.ysize() != map.height || data.zsize() != kMapLayers ||
      int64_t(data.cells().size()) != tiles * kMapLayers)
    throw Common::FormatError("the map's tile table (" + std::to_string(data.xsize()) + " x " +
                              std::to_string(data.ysize()) + " x " + std::to_string(data.zsize()) + ", " +
                              std::to_string(data.cells().size()) + " tiles) does not fit its size " +
                              std::to_string(map.width) + " x " + std::to_string(map.height));
}

}  // namespace

// Each call makes a new map owned by the caller. Ids from kSerialMapId upwards read no file: that
// id itself gives a 16 x 512 map, and kSerialMapId + 5 builds Map(5).
std::unique_ptr<RPG::Map> Cache::Map(int32_t id) {
  if (id == kSerialMapId) return std::make_unique<RPG::Map>(kSerialMapWidth, kSerialMapHeight);
  if (id > kSerialMapId) return std::make_unique<RPG::Map>(id - kSerialMapId);
  char file[24];
  // Three digits at least: id 7 gives "0/Map007" and id 123 gives "1/Map123". The buffer has room
  // for the longest int32.
  std::snprintf(file, sizeof file, "Map%03d", static_cast<int>(id));
  const std::string database_name = Join(std::to_string(id / 100), file);
  auto map = std::make_unique<RPG::Map>(Content().Load_Binary<RPG::Map>(kMapsFolder, database_name));
  // The size check comes first, so DigestParameters runs on a map whose table fits its size.
  ContentError::Reading(MyContentManager::DatabaseFile(kMapsFolder, database_name), [&] {
    CheckMapSize(*map);
    map->DigestParameters();
  });
  return map;
}

Common::LocalDictionary Cache::LoadDictionary(const std::string& name) {
  return Content().Load_Binary<Common::LocalDictionary>("", name);
}

Common::LocalDictionary Cache::LoadDictionary(const std::string& name, const std::string& fallback) {
  // Whatever fails in the first load leads to the fallback, not just an absent file; a failure of
  // the fallback reaches the caller.
  try {
    return LoadDictionary(name);
  } catch (const std::exception&) {
    return LoadDictionary(fallback);
  }
}

// System pictures and fonts are left out, so they stay until they are released or the cache is
// reset.
void Cache::Step() {
  Age({kFacesFolder, kCharactersFolder, kPicturesFolder, kAnimationsFolder, kBattlersFolder, kParallaxesFolder,
       kTilesetsFolder, kSoundEffectsFolder, kMusicFolder, kAmbienceFolder, kJinglesFolder});
}

// Tilesets are spared here as well, unlike in Step.
void Cache::Clear() {
  Age({kFacesFolder, kCharactersFolder, kPicturesFolder, kAnimationsFolder, kBattlersFolder, kParallaxesFolder,
       kSoundEffectsFolder, kMusicFolder, kAmbienceFolder, kJinglesFolder});
}

void Cache::ClearBattle() { Age({kAnimationsFolder, kBattlersFolder}); }

void Cache::ReleaseFile(const std::string& folder, const std::string& name) {
  Folder* dictionary = FolderOf(folder);
  if (!dictionary) return;
  std::vector<std::string> keys;
  // Keys under the graphics root carry a hue, so every hue of the name is gathered; in other
  // folders the name itself is the key.
  if (Ext_Generic::ToLowerInvariant(folder).rfind(kGraphicsRoot, 0) == 0) {
    for (const auto& [key, entry] : *dictionary)
      if (IsHueOf(key, name)) keys.push_back(key);
  } else if (dictionary->contains(name)) {
    keys.push_back(name);
  }
  for (const std::string& key : keys) {
    // Ageing just erases an entry; here Dispose is called on the resource first.
    dictionary->at(key).Dispose();
    dictionary->erase(key);
  }
}

void Cache::ReleaseSystem(const std::string& name) { ReleaseFile(kSystemFolder, name); }

// The reference leads to the live list, which later failures extend and MissingFilesFixed empties.
const std::vector<std::string>& Cache::MissingFiles() { return Cached().missing; }
void Cache::MissingFilesFixed() { Cached().missing.clear(); }

Cache::Texture Cache::TryLoadTexture(const std::string& path) {
  try {
    return Content().Load<platform::Texture2D>(path);
  } catch (const std::exception&) {
    std::vector<std::string>& missing = Cached().missing;
    // A path is listed once however often it fails, while the message below is sent each time.
    if (std::find(missing.begin(), missing.end(), path) == missing.end()) missing.push_back(path);
    InsightsPool::AddMessage(std::make_exception_ptr(platform::ContentLoadException(kMissingReport + path)));
  }
  // A missing file of the pictures folder is replaced by the fallback picture. Comparing the path
  // with the fallback's own ends the recursion when that is missing too; other folders go straight
  // to the placeholder.
  const std::string pictures = Join(kPicturesFolder, "");
  if (path.rfind(pictures, 0) == 0 && path != kFallbackPicture) return TryLoadTexture(kFallbackPicture);
  return Cached().blank;
}

template <typename T>
std::shared_ptr<T> Cache::TryLoad(const std::string& path) {
  try {
    return Content().Load<T>(path);
  } catch (const std::exception&) {
    return nullptr;
  }
}
// The template's body is in this source file, so this line is what lets other source files link to
// the font version.
template std::shared_ptr<platform::SpriteFont> Cache::TryLoad<platform::SpriteFont>(const std::string&);

std::shared_ptr<platform::SoundEffect> Cache::TryLoadSound(const std::string& path) {
  if (Cached().sounds_off) return nullptr;
  if (auto effect = TryLoad<platform::SoundEffect>(path)) return effect;
  // The fallback is sought beside the missing sound: "audio/se/hit" leads to "audio/se/" followed
  // by kFallbackSound. The slash is kept in the folder part.
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return TryLoad<platform::SoundEffect>(folder + kFallbackSound);
}

std::shared_ptr<platform::Song> Cache::TryLoadSong(const std::string& path) {
  if (Cached().sounds_off) return nullptr;
  // A song has no fallback: a failed load gives null.
  try {
    return Content().LoadSong(path);
  } catch (const std::exception&) {
    return nullptr;
  }
}

Cache::Texture Cache::LoadTextureResource(const std::string& folder, Folder& dictionary, const std::string& name,
                                          int32_t hue) {
  if (name.empty()) return nullptr;
  const std::string key = TextureKey(name, hue);
  auto found = dictionary.find(key);
  // An entry whose texture is no longer live is loaded anew and overwritten, so a disposed picture
  // does not stay in the cache.
  if (found == dictionary.end() || !found->second.HoldsLiveTexture()) {
    Texture texture = TryLoadTexture(Join(folder, name));
    // The shared placeholder is neither shifted nor renamed.
    if (Found(texture)) {
      if (hue != 0) texture = ImageTools::ModifyHue(float(hue), *texture);
      texture->Name = key;
    }
    // The placeholder is stored under the key as well, which spares a missing file a new load on
    // each request.
    dictionary.insert_or_assign(key, Resource(name, folder, texture, hue));
  }
  return dictionary.at(key).GetAsTexture();
}

std::shared_ptr<platform::SpriteFont> Cache::LoadFontResource(const std::string& folder, Folder& dictionary,
                                                              const std::string& name) {
  return LoadStored<platform::SpriteFont>(folder, dictionary, name, Join(folder, name), &TryLoad<platform::SpriteFont>,
                                          &Resource::GetAsFont);
}

std::shared_ptr<platform::SoundEffect> Cache::LoadAudioResource(const std::string& folder, Folder& dictionary,
                                                                const std::string& name) {
  if (name.empty()) return nullptr;
  if (!dictionary.contains(name)) {
    std::shared_ptr<platform::SoundEffect> effect = TryLoadSound(Join(folder, name));
    // Null is not stored, so a sound asked for while sounds are off is tried again next time. A
    // fallback effect is stored under the requested name.
    if (!effect) return nullptr;
    effect->SetName(name);
    dictionary.insert_or_assign(name, Resource(name, folder, effect));
  }
  return dictionary.at(name).GetAsSoundEffect();
}

std::shared_ptr<platform::Song> Cache::LoadSongResource(const std::string& folder, Folder& dictionary,
                                                        const std::string& name) {
  return LoadStored<platform::Song>(folder, dictionary, name, Join(folder, name), &TryLoadSong, &Resource::GetAsSong);
}

const Cache::Texture& Cache::blank_texture() { return Cached().blank; }

// A null texture removes the entry, after which Character goes back to the files;
// set_drawn_battler does the same for Battler.
void Cache::set_drawn_character(const std::string& name, Texture texture) {
  if (texture)
    Cached().drawn_characters.insert_or_assign(Dollars(name), std::move(texture));
  else
    Cached().drawn_characters.erase(Dollars(name));
}

void Cache::set_drawn_battler(const std::string& name, Texture texture) {
  if (texture)
    Cached().drawn_battlers.insert_or_assign(Dollars(name), std::move(texture));
  else
    Cached().drawn_battlers.erase(Dollars(name));
}

void Cache::set_special_textures(Texture shadow_character, Texture empty_character, Texture empty_battler,
                                 Texture unknown_battler) {
  // A null argument leaves its slot empty, and SpecialTexture then loads the file on the next
  // request.
  Cached().specials = {std::move(shadow_character), std::move(empty_character), std::move(empty_battler),
                      std::move(unknown_battler)};
}

// Throws when there is no content manager, while the switches below work in any state and last
// until the next initialize or Reset.
void Cache::set_PrioritizeLocalContent(bool on) { Content().set_prioritize_local(on); }
bool Cache::sounds_off() { return Cached().sounds_off; }
void Cache::set_sounds_off(bool off) { Cached().sounds_off = off; }
bool Cache::animation_prefix() { return Cached().animation_prefix; }
void Cache::set_animation_prefix(bool on) { Cached().animation_prefix = on; }

}  // namespace RPG
