#pragma once
// One entry of the resource cache: a loaded texture, sound effect, song or font, the name and
// folder it was asked for by, the hue of a texture, and its age in ageing steps since it was last
// asked for.
//
// The cache shares its assets with whoever draws or plays them: releasing an entry drops the
// cache's hold, and the asset itself goes away when its last holder lets go, so a sprite never
// draws a texture that was freed under it.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace platform {
class Song;
class SoundEffect;
class SpriteFont;
class Texture2D;
}  // namespace platform

namespace RPG {

class Resource {
 public:
  // Empty for a song or font that failed to load.
  using Value = std::variant<std::monostate, std::shared_ptr<platform::Texture2D>,
                             std::shared_ptr<platform::SoundEffect>, std::shared_ptr<platform::Song>,
                             std::shared_ptr<platform::SpriteFont>>;

  Resource(std::string filename, std::string dirname, Value value, int32_t hue = 0);

  void IncreaseCounter() { ++counter_; }
  int32_t get_Counter() const { return counter_; }

  // Each makes the entry young again and gives its value when it is of that kind, else nothing.
  std::shared_ptr<platform::Texture2D> GetAsTexture();
  std::shared_ptr<platform::SoundEffect> GetAsSoundEffect();
  std::shared_ptr<platform::Song> GetAsSong();
  std::shared_ptr<platform::SpriteFont> GetAsFont();

  // A texture value that has not been disposed behind the cache's back.
  bool HoldsLiveTexture() const;

  const std::string& filename() const { return filename_; }
  void set_filename(std::string filename) { filename_ = std::move(filename); }
  const std::string& dirname() const { return dirname_; }
  void set_dirname(std::string dirname) { dirname_ = std::move(dirname); }
  int32_t hue() const { return hue_; }
  bool disposed() const { return disposed_; }

  // Drops the value and marks the entry released.
  void Dispose();

 private:
  template <typename T>
  std::shared_ptr<T> GetAs();

  Value value_;
  std::string filename_;
  std::string dirname_;
  int32_t hue_;
  int32_t counter_ = 0;
  bool disposed_ = false;
};

}  // namespace RPG
