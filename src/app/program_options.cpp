#include "app/program_options.h"

#include <charconv>

namespace {

bool ParseInt(const std::string& text, int64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* ProgramOptions::Usage() {
  return "usage: rpg [options]\n"
         "  --headless          run without a window (offscreen drawing, no sound device)\n"
         "  --frames N          run N updates, then exit\n"
         "  --screenshot PATH   write the last drawn frame as a PNG at exit\n"
         "  --data DIR          game content root (default: the sample game next to the program)\n"
         "  --save-dir DIR      where saves, options and logs go (default: the user's data folder)\n"
         "  --device MODEL      run as on that device model (e.g. Phone1,1 draws 30 frames a second\n"
         "                      with two updates per frame)\n"
         "  --replay FILE       play back a gameplay recording (FILE.rec with its .sav snapshot beside it)\n"
         "  --fullscreen        start in full screen (F11 or Alt+Enter toggles)\n"
         "  --developer         start in developer mode (the pause menu saves to and loads from any file)\n"
         "  --help              this text\n";
}

bool ProgramOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--fullscreen") {
      full_screen = true;
    } else if (arg == "--developer") {
      developer = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      if (!ParseInt(text, frames) || frames < 0) {
        error = "--frames needs a number of updates, not '" + text + "'";
        return false;
      }
    } else if (arg == "--device") {
      if (!value(device)) return false;
    } else if (arg == "--screenshot") {
      if (!value(screenshot)) return false;
    } else if (arg == "--data") {
      if (!value(data_dir)) return false;
    } else if (arg == "--save-dir") {
      if (!value(save_dir)) return false;
    } else if (arg == "--replay") {
      if (!value(replay)) return false;
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}
