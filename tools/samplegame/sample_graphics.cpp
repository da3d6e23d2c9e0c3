#include "sample_graphics.h"

#include <filesystem>
#include <stdexcept>

#include "canvas.h"
#include "icon_sheet.h"
#include "window_skin.h"

namespace samplegame {

namespace {

void Save(const Canvas& canvas, const std::filesystem::path& path) {
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteSampleGraphics(const std::string& content_root) {
  const std::filesystem::path folder = std::filesystem::path(content_root) / kSystemGraphicsFolder;
  std::filesystem::create_directories(folder);
  Save(DrawWindowSkin(), folder / kWindowSkinFile);
  Save(DrawIconSheet(), folder / kIconSheetFile);
}

}  // namespace samplegame
