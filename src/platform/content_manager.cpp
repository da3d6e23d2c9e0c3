/*
 * Resolves asset names to files under one process-wide root, reads their bytes whole and builds
 * textures and fonts from them. Loading goes through ReadAsset, which tries candidate names with
 * the virtual OpenStream, so a subclass that redirects streams changes loading too. A single
 * missing stream is just a null pointer; only when no candidate opens does a ContentLoadException
 * follow. A font takes two reads: its XML descriptor, then the TTF file which that descriptor
 * names.
 */
#include "platform/content_manager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sprite_font.h"
#include "platform/texture.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The function-local static is built on first use, so the root can be set even while other globals
// are still being initialised.
std::string& RootPath() {
  static std::string root = ".";
  return root;
}

bool HasExtension(const std::string& name) { return fs::path(name).has_extension(); }

// When b is absolute the path operator drops a and yields b, which TitleContainer::OpenStream then
// refuses.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return (fs::path(a) / b).generic_string();
}

}  // namespace

void TitleContainer::SetRoot(const std::string& root) { RootPath() = root; }

const std::string& TitleContainer::Root() { return RootPath(); }

std::unique_ptr<std::istream> TitleContainer::OpenStream(const std::string& relative_path) {
  const fs::path rel = fs::path(relative_path).lexically_normal();
  // Normalising has folded inner dots: "a/../b" became "b" and passes, while "a/../../b" became
  // "../b" and is refused by its first element. The empty test must come before begin() is
  // dereferenced.
  if (rel.empty() || rel.is_absolute() || rel.has_root_name() || *rel.begin() == "..") return nullptr;
  auto stream = std::make_unique<std::ifstream>(fs::path(RootPath()) / rel, std::ios::binary);
  if (!*stream) return nullptr;
  return stream;
}

std::vector<uint8_t> ReadAll(std::istream& stream) {
  // In blocks: a character at a time costs a call per byte, which fonts and pictures of a few
  // hundred kilobytes feel in a build without optimisation.
  std::vector<uint8_t> bytes;
  char block[1 << 16];
  while (stream) {
    stream.read(block, sizeof block);
    // The last, short read sets the fail state but gcount still tells its length, so the tail is
    // kept: 70000 bytes arrive as 65536 and then 4464.
    bytes.insert(bytes.end(), block, block + stream.gcount());
  }
  return bytes;
}

ContentManager::ContentManager(GraphicsDevice& device, std::string root_directory)
    : device_(&device), root_directory_(std::move(root_directory)) {}

ContentManager::~ContentManager() = default;

std::unique_ptr<std::istream> ContentManager::OpenStream(const std::string& asset_path) {
  return TitleContainer::OpenStream(Join(root_directory_, asset_path));
}

// Only composes the text of the path; it does not check that the file exists.
std::string ContentManager::MakePathRooted(const std::string& asset_path) const {
  return (fs::path(TitleContainer::Root()) / Join(root_directory_, asset_path)).generic_string();
}

std::vector<uint8_t> ContentManager::ReadAsset(const std::string& asset_name,
                                               const std::vector<const char*>& extensions, std::string* resolved) {
  std::vector<std::string> candidates;
  // Anything after a dot counts as an extension: "hero.v2" is tried as given and then as
  // "hero.v2.png", while plain "hero" is only tried with an extension added.
  if (HasExtension(asset_name)) candidates.push_back(asset_name);
  for (const char* ext : extensions) candidates.push_back(asset_name + ext);
  for (const std::string& candidate : candidates) {
    if (std::unique_ptr<std::istream> stream = OpenStream(candidate)) {
      if (resolved) *resolved = candidate;
      return ReadAll(*stream);
    }
  }
  throw ContentLoadException("content not found: " + asset_name);
}

template <>
std::shared_ptr<Texture2D> ContentManager::Load<Texture2D>(const std::string& asset_name) {
  auto texture = Texture2D::FromMemory(*device_, ReadAsset(asset_name, {".png"}), true);
  if (!texture) throw ContentLoadException("not an image: " + asset_name);
  texture->Name = asset_name;
  return texture;
}

template <>
std::shared_ptr<SpriteFont> ContentManager::Load<SpriteFont>(const std::string& asset_name) {
  std::string descriptor_path;
  const std::vector<uint8_t> xml = ReadAsset(asset_name, {".font"}, &descriptor_path);
  pugi::xml_document doc;
  // A parse failure gives an empty node, so broken XML and a wrong root element are caught by the
  // same test below.
  const pugi::xml_node font = doc.load_buffer(xml.data(), xml.size()) ? doc.child("font") : pugi::xml_node();
  if (!font || !font.attribute("file")) throw ContentLoadException("not a font descriptor: " + asset_name);
  SpriteFontOptions options;
  options.pixel_size = font.attribute("size").as_int(16);
  options.bold = font.attribute("bold").as_bool(false);
  options.spacing = font.attribute("spacing").as_float(0);
  options.line_spacing = font.attribute("line-spacing").as_int(0);
  if (pugi::xml_attribute def = font.attribute("default-character")) {
    const std::string text = def.as_string();
    size_t i = 0;
    // Only the first code point of the text is used; an empty attribute leaves no default
    // character.
    options.default_character = text.empty() ? std::nullopt : std::optional<char32_t>(NextCodePoint(text, i));
  }
  // The number fonts: glyphs kept below their characters, drawn in a colour with a dark rim.
  options.glyph_shift = char32_t(std::clamp(font.attribute("glyph-shift").as_int(0), 0, 0xFFFF));
  // Pairs of characters: the first is drawn with the face's glyph of the second.
  if (pugi::xml_attribute map = font.attribute("glyph-map")) {
    const std::string text = map.as_string();
    std::vector<char32_t> points;
    // The loop has no increment of its own and relies on NextCodePoint to advance i.
    for (size_t i = 0; i < text.size();) points.push_back(NextCodePoint(text, i));
    if (points.size() % 2 != 0) throw ContentLoadException("glyph-map of font descriptor " + asset_name + " is not in pairs");
    // The text "abcd" maps a to b and c to d; a repeated first character takes its last pair.
    for (size_t i = 0; i < points.size(); i += 2) options.glyph_map[points[i]] = points[i + 1];
  }
  if (pugi::xml_attribute colour = font.attribute("color")) {
    const std::string text = colour.as_string();
    unsigned value = 0;
    // The digits are checked beforehand because stoul would accept a sign or stop quietly at the
    // first bad character.
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char ch) { return std::isxdigit(uint8_t(ch)) != 0; });
    if (!hex) throw ContentLoadException("not a colour in font descriptor " + asset_name + ": " + text);
    value = unsigned(std::stoul(text.substr(1), nullptr, 16));
    // Each cast keeps the low byte: "#FF8000" gives 255, 128, 0.
    options.color = Color(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255);
  }
  options.outline = std::clamp(font.attribute("outline").as_int(0), 0, 8);
  // The TTF path is relative to the descriptor that was found: "fonts/title.font" naming "a.ttf"
  // leads to "fonts/a.ttf".
  const std::string folder = fs::path(descriptor_path).parent_path().generic_string();
  // With no extensions to try, the descriptor must name the file with its own extension, or there
  // is no candidate and the load throws.
  std::vector<uint8_t> ttf = ReadAsset(Join(folder, font.attribute("file").as_string()), {});
  try {
    return std::make_shared<SpriteFont>(*device_, std::move(ttf), options);
  } catch (const std::runtime_error& e) {
    throw ContentLoadException(asset_name + ": " + e.what());
  }
}

}  // namespace platform
