/*
 * Draws the window skin and the icon sheet and saves them as PNG files in the system graphics
 * folder, then passes the content root to one writer for each other group of pictures. The steps
 * run in sequence, so an exception in one leaves the later pictures unwritten.
 */
#include "sample_graphics.h"

#include <filesystem>
#include <stdexcept>

#include "battle_bar_pictures.h"
#include "cursor_pictures.h"
#include "cache_pictures.h"
#include "canvas.h"
#include "icon_sheet.h"
#include "input_overlay.h"
#include "main_menu_icons.h"
#include "menu_pictures.h"
#include "quest_bar_pictures.h"
#include "journal_pictures.h"
#include "startup_pictures.h"
#include "tile_sheets.h"
#include "window_pictures.h"
#include "window_skin.h"

namespace samplegame {

namespace {

// Turns a false result from SavePng into an exception that names the path.
void Save(const Canvas& canvas, const std::filesystem::path& path) {
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteSampleGraphics(const std::string& content_root) {
  const std::filesystem::path folder = std::filesystem::path(content_root) / kSystemGraphicsFolder;
  std::filesystem::create_directories(folder);
  Save(DrawWindowSkin(), folder / kWindowSkinFile);
  // Kept in a variable because WriteWindowPictures below needs the same canvas after it is saved.
  const Canvas icons = DrawIconSheet();
  Save(icons, folder / kIconSheetFile);
  WriteCachePictures(content_root);
  WriteInputOverlay(content_root);
  WriteWindowPictures(content_root, icons);
  WriteBattleBarPictures(content_root);
  WriteQuestBarPictures(content_root);
  WriteCursorPictures(content_root);
  WriteStartupPictures(content_root);
  WriteTileSheets(content_root);
  WriteMenuPictures(content_root);
  WriteMainMenuIcons(content_root);
  // The journal page.
  WriteJournalPictures(content_root);
}

}  // namespace samplegame
