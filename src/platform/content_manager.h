#pragma once
// Content access: the title container (files shipped with the game, under the content root) and
// the content manager that turns them into assets by name.
//
// Asset names are relative paths, normally without extension; the manager tries the extensions of
// the asset's kind in order: textures ".png"; sound effects ".wav", ".ogg"; songs ".ogg", ".wav";
// sprite fonts ".font" (an XML descriptor naming a TTF file beside it, its pixel size and options).
// Textures are premultiplied by alpha on loading.
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class GraphicsDevice;

class ContentLoadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TitleContainer {
 public:
  static void SetRoot(const std::string& root);
  static const std::string& Root();
  // Opens a file relative to the root; null when it is missing or the path leaves the root.
  static std::unique_ptr<std::istream> OpenStream(const std::string& relative_path);
};

std::vector<uint8_t> ReadAll(std::istream& stream);

class ContentManager {
 public:
  ContentManager(GraphicsDevice& device, std::string root_directory);
  virtual ~ContentManager();

  const std::string& RootDirectory() const { return root_directory_; }
  void SetRootDirectory(const std::string& root) { root_directory_ = root; }
  GraphicsDevice& Device() const { return *device_; }

  // A new asset on every call: the caller owns it. Throws ContentLoadException when missing or unreadable.
  template <typename T>
  std::shared_ptr<T> Load(const std::string& asset_name);

  // The stream of an asset path (with extension); null when missing. Subclasses may redirect it.
  virtual std::unique_ptr<std::istream> OpenStream(const std::string& asset_path);
  // The file-system path of an asset path.
  virtual std::string MakePathRooted(const std::string& asset_path) const;

 private:
  std::vector<uint8_t> ReadAsset(const std::string& asset_name, const std::vector<const char*>& extensions,
                                 std::string* resolved = nullptr);

  GraphicsDevice* device_;
  std::string root_directory_;
};

class Texture2D;
class SpriteFont;
class SoundEffect;
class Song;
template <> std::shared_ptr<Texture2D> ContentManager::Load<Texture2D>(const std::string&);
template <> std::shared_ptr<SpriteFont> ContentManager::Load<SpriteFont>(const std::string&);
template <> std::shared_ptr<SoundEffect> ContentManager::Load<SoundEffect>(const std::string&);
template <> std::shared_ptr<Song> ContentManager::Load<Song>(const std::string&);

}  // namespace platform
