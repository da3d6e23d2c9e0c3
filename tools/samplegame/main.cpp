// Writes the sample game into a content root: fonts, generated pictures, synthesised sounds and
// the database files and the language dictionaries.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "samplegame/battler_sheets.h"
#include "samplegame/sample_battle_map.h"
#include "samplegame/sample_class_costumes.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_dictionaries.h"
#include "samplegame/sample_fonts.h"
#include "samplegame/sample_graphics.h"
#include "samplegame/sample_harbour_map.h"
#include "samplegame/sample_mine_lights.h"
#include "samplegame/sample_save_point.h"
#include "samplegame/sample_particles.h"
#include "samplegame/sample_public_records.h"
#include "samplegame/sample_sounds.h"
#include "samplegame/sprite_content.h"

// Returns 0 when everything was written, 1 when a writer throws and 2 when the command line is
// wrong, so a calling script can tell a failed run from a mistyped one.
int main(int argc, char** argv) {
  std::string out;
  std::string fonts = "/usr/share/fonts/truetype/dejavu";
  // Options are read as name and value pairs, and a last name without a value is passed over: a
  // lone --out leaves the folder empty and ends at the usage text. When an option is repeated, its
  // last value counts.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out") {
      out = argv[i + 1];
    } else if (arg == "--fonts") {
      fonts = argv[i + 1];
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: samplegame --out CONTENT_DIR [--fonts DEJAVU_DIR]\n");
    return 2;
  }
  try {
    // Inside the try block, so that a folder that cannot be made is reported like a failing
    // writer.
    std::filesystem::create_directories(out);
    samplegame::WriteSampleFonts(out, fonts);
    samplegame::WriteSampleGraphics(out);
    samplegame::WriteCharacterSheets(out);
    samplegame::WriteSpritePictures(out);
    samplegame::WriteLightPicture(out);
    samplegame::WriteSavePointPictures(out);
    samplegame::WriteClassCostumes(out);
    samplegame::WriteSamplePublicRecords(out);
    samplegame::WriteBattlerSheets(out);
    samplegame::WriteSampleParticles(out);
    WriteSampleSounds(out);
    samplegame::WriteSampleDatabase(out);
    samplegame::WriteHarbourMap(out);
    samplegame::WriteBattlefieldMap(out);
    samplegame::WriteSampleDictionaries(out);
  } catch (const std::exception& e) {
    // The first failure skips the remaining writers; what the earlier ones wrote stays on disk.
    std::fprintf(stderr, "samplegame: %s\n", e.what());
    return 1;
  }
  return 0;
}
