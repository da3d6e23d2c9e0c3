#include "samplegame/sample_fonts.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace samplegame {

namespace fs = std::filesystem;

namespace {

struct FontFace {
  const char* name;  // asset name under fonts/
  const char* file;
  int size;
  // Number fonts only: the colour of the figures ("" for the plain faces).
  const char* colour = "";
  // Number fonts only: pairs of a character and the face's glyph drawn for it.
  const char* glyph_map = "";
};

// Floating numbers shift their characters 16 code points down; their fonts keep the glyphs there.
constexpr int kNumberGlyphShift = 16;
constexpr int kNumberOutline = 2;

constexpr FontFace kFaces[] = {
    {"title", "DejaVuSans-Bold.ttf", 28},
    {"body", "DejaVuSans.ttf", 18},
    {"small", "DejaVuSans.ttf", 14},
    // The faces of the language that draws condensed (Vocab::kOwnFontsSuffix).
    {"title_condensed", "DejaVuSansCondensed-Bold.ttf", 28},
    {"body_condensed", "DejaVuSansCondensed.ttf", 18},
    {"small_condensed", "DejaVuSansCondensed.ttf", 14},
    // The floating numbers, by the index the battle gives them: hp gained, hp lost, mp gained, mp
    // lost, gold; then the same four, bigger, for critical hits.
    {"numbers_hp_gain", "DejaVuSans-Bold.ttf", 20, "#6CF07A"},
    {"numbers_hp_loss", "DejaVuSans-Bold.ttf", 20, "#FFFFFF"},
    {"numbers_mp_gain", "DejaVuSans-Bold.ttf", 20, "#74B4FF"},
    {"numbers_mp_loss", "DejaVuSans-Bold.ttf", 20, "#D69CFF"},
    // Gold gained on the map is the amount and a coin (the game writes ":" after the figures).
    {"numbers_gold", "DejaVuSans-Bold.ttf", 20, "#FFD84A", ":\u26AB"},
    {"numbers_hp_gain_big", "DejaVuSans-Bold.ttf", 30, "#6CF07A"},
    {"numbers_hp_loss_big", "DejaVuSans-Bold.ttf", 30, "#FFE04A"},
    {"numbers_mp_gain_big", "DejaVuSans-Bold.ttf", 30, "#74B4FF"},
    {"numbers_mp_loss_big", "DejaVuSans-Bold.ttf", 30, "#D69CFF"},
};

}  // namespace

void WriteSampleFonts(const std::string& content_root, const std::string& dejavu_folder) {
  const fs::path folder = fs::path(content_root) / "fonts";
  fs::create_directories(folder);
  for (const FontFace& face : kFaces) {
    const fs::path source = fs::path(dejavu_folder) / face.file;
    if (!fs::exists(source)) throw std::runtime_error("font not found: " + source.string());
    fs::copy_file(source, folder / face.file, fs::copy_options::overwrite_existing);
    std::ofstream out(folder / (std::string(face.name) + ".font"));
    out << "<font file=\"" << face.file << "\" size=\"" << face.size << "\"";
    if (*face.colour) {
      // The default character is shifted too: "/" draws the face's "?".
      out << " glyph-shift=\"" << kNumberGlyphShift << "\" color=\"" << face.colour << "\" outline=\"" << kNumberOutline
          << "\" default-character=\"/\"";
      if (*face.glyph_map) out << " glyph-map=\"" << face.glyph_map << "\"";
      out << "/>\n";
    } else {
      out << " default-character=\"?\"/>\n";
    }
    if (!out) throw std::runtime_error(std::string("could not write font descriptor ") + face.name);
  }
}

}  // namespace samplegame
