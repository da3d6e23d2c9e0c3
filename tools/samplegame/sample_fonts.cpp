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
};

constexpr FontFace kFaces[] = {
    {"title", "DejaVuSans-Bold.ttf", 28},
    {"body", "DejaVuSans.ttf", 18},
    {"small", "DejaVuSans.ttf", 14},
    // The faces of the language that draws condensed (Vocab::kOwnFontsSuffix).
    {"title_condensed", "DejaVuSansCondensed-Bold.ttf", 28},
    {"body_condensed", "DejaVuSansCondensed.ttf", 18},
    {"small_condensed", "DejaVuSansCondensed.ttf", 14},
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
    out << "<font file=\"" << face.file << "\" size=\"" << face.size << "\" default-character=\"?\"/>\n";
    if (!out) throw std::runtime_error(std::string("could not write font descriptor ") + face.name);
  }
}

}  // namespace samplegame
