#pragma once
// The program's command line.
#include <cstdint>
#include <string>
#include <vector>

struct ProgramOptions {
  bool headless = false;
  int64_t frames = -1;       // run this many updates, then exit
  std::string screenshot;    // PNG of the last drawn frame, written at exit
  std::string data_dir;      // content root; empty: the sample game built next to the program
  std::string save_dir;      // saves, options and logs; empty: the user's data folder
  std::string device;        // hardware identifier of the device model to run as; empty: this computer
  std::string replay;        // a gameplay recording to play back once the game has loaded
  std::string replay_frames; // keep pictures of the replay in this folder, and quit when it ends
  std::string language;      // language code chosen on the command line; empty: the stored choice
  bool verbose = false;      // print what the local stand-ins of the platform services do
  bool full_screen = false;
  bool developer = false;    // developer mode from the start: the pause menu's save, load and log rows
  bool help = false;

  // Parses the arguments after the program name. Returns false with a message on bad input.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
