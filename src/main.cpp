// The program: reads the command line and hands over to the application.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game1.h"
#include "app/gameplay_recorder.h"
#include "app/program.h"
#include "app/program_options.h"
#include "platform/content_manager.h"
#include "platform/device_info.h"
#include "platform/folders.h"
#include "platform/program_folder.h"
#include "platform/service_log.h"
#include "ui/scene_base.h"

// Settings are applied before the application starts, and each early exit has its status: 2 for a
// command line that does not parse, 0 after help, 1 for missing content or a missing recording.
int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), ProgramOptions::Usage());
    return 2;
  }
  // Help is answered before the content check, so it works without the game's content.
  if (options.help) {
    std::fputs(ProgramOptions::Usage(), stdout);
    return 0;
  }
  // No separator is added here, so the program folder has to end with one.
  const std::string content_root = options.data_dir.empty() ? platform::ProgramFolder() + "content" : options.data_dir;
  if (!std::filesystem::is_directory(content_root)) {
    std::fprintf(stderr, "no game content at %s\n", content_root.c_str());
    return 1;
  }
  platform::TitleContainer::SetRoot(content_root);
  if (!options.save_dir.empty()) platform::SetFoldersRoot(options.save_dir);
  if (!options.device.empty()) platform::DeviceInfo::SetHardwareIdentifier(options.device);
  Scene_Base::developer_mode = options.developer;
  platform::ServiceLog::SetVerbose(options.verbose);
  Game1::start_language = options.language;
  // The recording is loaded only when a path was given, and after the save folder, device and
  // language options have been applied.
  if (!options.replay.empty() && !Game_Gameplay_Recording::ReplayFromFile(options.replay)) {
    std::fprintf(stderr, "no recording at %s (or no snapshot beside it)\n", options.replay.c_str());
    return 1;
  }

  platform::GameOptions game_options;
  game_options.title = "RPG";
  game_options.headless = options.headless;
  game_options.full_screen = options.full_screen;
  game_options.max_updates = options.frames;
  // Frames are captured if either output was asked for, a screenshot or replay frames.
  game_options.capture_frames = !options.screenshot.empty() || !options.replay_frames.empty();
  try {
    // The program's result becomes the exit status; a standard exception that escapes it is
    // reported and gives 1.
    return Program::Main(game_options, options.screenshot, options.replay_frames);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the game stopped: %s\n", e.what());
    return 1;
  }
}
