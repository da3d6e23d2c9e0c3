#pragma once
// The game's resource cache: every texture, sound effect, song and sprite font the game draws or
// plays is asked for here by folder and name, plus the map records and the language dictionaries.
//
// One dictionary per content folder holds the loaded assets. Texture entries are keyed by name and
// hue (a hue-shifted copy is made once and kept). Every map change ages the entries (`Step`): an
// entry not asked for during two consecutive steps is dropped. System textures and fonts never
// age; they stay until released. Missing pictures give a placeholder and are listed once; missing
// sounds give the folder's fallback sound or nothing.
//
// Assets are shared: what the cache drops stays alive for as long as a sprite or a sound still
// holds it. Game thread only, except `Map` and `LoadDictionary`, which use nothing but the content
// manager and are also called by the database-loading thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/resource.h"
#include "util/ordered_map.h"

namespace Common {
class LocalDictionary;
}
namespace platform {
class GraphicsDevice;
class SpriteBatch;
}  // namespace platform

namespace RPG {

class Map;
class MyContentManager;
struct GameServices;

class Cache {
 public:
  using Texture = std::shared_ptr<platform::Texture2D>;
  using Folder = Common::OrderedMap<std::string, Resource>;

  // Content folders, relative to the content root. Registered folder paths are lower case.
  static constexpr const char* kGraphicsRoot = "graphics";
  static constexpr const char* kAudioRoot = "audio";
  static constexpr const char* kFacesFolder = "graphics/faces";
  static constexpr const char* kCharactersFolder = "graphics/characters";
  static constexpr const char* kSystemFolder = "graphics/system";
  static constexpr const char* kPicturesFolder = "graphics/pictures";
  static constexpr const char* kAnimationsFolder = "graphics/animations";
  static constexpr const char* kBattlersFolder = "graphics/battlers";
  static constexpr const char* kParallaxesFolder = "graphics/parallaxes";
  // The fonts sit beside the graphics, where the start-up code also finds them; being outside the
  // graphics root, a font is released by its plain name.
  static constexpr const char* kFontsFolder = "fonts";
  // Tile sheets: aged like the other pictures but kept through `Clear`; reached through
  // LoadTextureResource(kTilesetsFolder, ...).
  static constexpr const char* kTilesetsFolder = "graphics/tilesets";
  static constexpr const char* kSoundEffectsFolder = "audio/se";
  static constexpr const char* kMusicFolder = "audio/bgm";
  static constexpr const char* kAmbienceFolder = "audio/bgs";
  static constexpr const char* kJinglesFolder = "audio/me";

  // Placeholders: the face shown for a face with no name, the picture shown for any missing
  // picture of the pictures folder, and the sound played for a missing sound of a folder.
  static constexpr const char* kDefaultFace = "default";
  static constexpr const char* kFallbackPicture = "graphics/pictures/missing";
  static constexpr const char* kFallbackSound = "fallback";

  // Special names ("$" in a name reads as "_"). The two character specials draw a sheet that only
  // holds a ground shadow and an empty sheet; asked for as battlers, both give the empty battler.
  // The unknown battler is the silhouette of a foe not met yet.
  static constexpr const char* kShadowCharacter = "_shadow";
  static constexpr const char* kEmptyCharacter = "_empty";
  static constexpr const char* kUnknownBattler = "_unknown";
  // A battler name with this prefix is a walking sheet of the characters folder.
  static constexpr const char* kCharacterPrefix = "char_";
  // The pictures the special textures are read from on first use, in the system folder.
  static constexpr const char* kShadowCharacterPicture = "special_shadow";
  static constexpr const char* kEmptyCharacterPicture = "special_empty";
  static constexpr const char* kEmptyBattlerPicture = "special_empty_battler";
  static constexpr const char* kUnknownBattlerPicture = "special_unknown_battler";
  // Put in front of animation names while the animation prefix switch is on.
  static constexpr const char* kAnimationPrefix = "hd_";

  // Texture keys are the name, this separator and the hue in decimal.
  static constexpr const char* kHueSeparator = "|";
  // Map files: maps/<id / 100>/Map<id, three digits>.
  static constexpr const char* kMapsFolder = "maps";
  static constexpr int32_t kSerialMapId = 1000;  // a generated 16 x 512 map; above it random maps

  // Takes the device and the game's content manager from the services and creates every folder
  // dictionary afresh (forgetting all entries) and the blank placeholder.
  // The sprite batch is the hub's; the cache draws nothing with it (hue shifts run on the CPU).
  static void initialize(const GameServices& services, platform::SpriteBatch* sprite_batch);
  // Forgets everything, as before initialize (tests).
  static void Reset();

  static Texture Face(const std::string& name);
  // The walking sheet; a name found only among the battlers gives the battler and sets the flag.
  static Texture Character(const std::string& name, bool& fromBattlers);
  static Texture System(const std::string& name);
  static Texture Picture(const std::string& name);
  static Texture Battler(const std::string& name, int32_t hue);
  // Nothing for an empty name.
  static Texture Animation(const std::string& name, int32_t hue);
  static Texture Parallax(const std::string& name);
  // The font, its default character set to the space.
  static std::shared_ptr<platform::SpriteFont> Font(const std::string& name);
  // Sound paths have at least three parts separated by "/" or "\"; the third is the name.
  static std::shared_ptr<platform::SoundEffect> SE(const std::string& path);
  static std::shared_ptr<platform::SoundEffect> BGS(const std::string& path);
  static std::shared_ptr<platform::Song> BGM(const std::string& path);
  static std::shared_ptr<platform::Song> ME(const std::string& path);

  // A new map record on every call: 1000 a serial 16 x 512 map, above 1000 a random map of seed
  // id - 1000, otherwise the map file, digested. A failed load throws.
  static std::unique_ptr<RPG::Map> Map(int32_t id);
  // The dictionary file of that name under the content root; a failed load throws.
  static Common::LocalDictionary LoadDictionary(const std::string& name);
  // The first name, or the fallback when the first fails for any reason.
  static Common::LocalDictionary LoadDictionary(const std::string& name, const std::string& fallback);

  // Ages every entry except system pictures and fonts; drops those unused for two steps.
  static void Step();
  // The same on every folder but system, fonts and tile sheets.
  static void Clear();
  // The same on animations and battlers.
  static void ClearBattle();
  // Releases the named file of a folder now: a picture with every hue of it (only that name:
  // releasing "Hero" keeps "Hero2"), a sound or font by its name.
  static void ReleaseFile(const std::string& folder, const std::string& name);
  static void ReleaseSystem(const std::string& name);

  // Content paths of pictures that failed to load, each once, in order of failure.
  static const std::vector<std::string>& MissingFiles();
  static void MissingFilesFixed();

  // The picture at a content path; when missing, the fallback picture for a missing picture of
  // the pictures folder, else the blank placeholder.
  static Texture TryLoadTexture(const std::string& path);
  // Fonts; nothing when missing.
  template <typename T>
  static std::shared_ptr<T> TryLoad(const std::string& path);
  // Nothing while sounds are off; a missing effect gives the fallback sound of its folder.
  static std::shared_ptr<platform::SoundEffect> TryLoadSound(const std::string& path);
  static std::shared_ptr<platform::Song> TryLoadSong(const std::string& path);

  // The lookups behind the getters: the cached asset, loaded on a miss. Nothing for an empty name.
  static Texture LoadTextureResource(const std::string& folder, Folder& dictionary, const std::string& name,
                                     int32_t hue);
  static std::shared_ptr<platform::SpriteFont> LoadFontResource(const std::string& folder, Folder& dictionary,
                                                                const std::string& name);
  static std::shared_ptr<platform::SoundEffect> LoadAudioResource(const std::string& folder, Folder& dictionary,
                                                                  const std::string& name);
  static std::shared_ptr<platform::Song> LoadSongResource(const std::string& folder, Folder& dictionary,
                                                          const std::string& name);

  // The dictionary registered for a folder path (any case); null when there is none.
  static Folder* FolderOf(const std::string& folder);

  // The 2 x 2 placeholder of missing pictures; never released.
  static const Texture& blank_texture();
  // A texture drawn at run time that `Character` serves under that name ahead of the files,
  // through ageing and clearing (the party's class graphics); null forgets the name.
  static void set_drawn_character(const std::string& name, Texture texture);
  // The same for `Battler` (the online opponent's heroes in their costumes).
  static void set_drawn_battler(const std::string& name, Texture texture);
  // The special textures (code that builds its own sheet for a special name may replace them).
  static void set_special_textures(Texture shadow_character, Texture empty_character, Texture empty_battler,
                                   Texture unknown_battler);

  static void set_PrioritizeLocalContent(bool on);
  static bool sounds_off();
  static void set_sounds_off(bool off);
  static bool animation_prefix();
  static void set_animation_prefix(bool on);
};

}  // namespace RPG
