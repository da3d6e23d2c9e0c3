/*
 * Turns the argument list into the option fields in one pass from left to right, then checks the
 * one rule that involves two options. Parsing stops at the first error and leaves the fields set
 * so far as they are, so a caller should use them only after a true result. When an option is
 * repeated, the last value wins.
 */
#include "app/program_options.h"

#include <algorithm>
#include <charconv>

#include "data/preferences.h"

namespace {

// Accepts only text that is a number from end to end: "12" passes, while "", "12x", "+5" and a
// value too large for 64 bits fail.
bool ParseInt(const std::string& text, int64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// This text is kept by hand, separately from the comparisons in Parse, so a new option has to be
// added in both places.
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
         "  --replay-frames DIR keep a picture of the replay every 3 seconds and of its end in DIR,\n"
         "                      then quit\n"
         "  --language CODE     play in this language (en, it or es) instead of asking on a first start\n"
         "  --fullscreen        start in full screen (F11 or Alt+Enter toggles)\n"
         "  --developer         start in developer mode (the pause menu saves to and loads from any file)\n"
         "  --verbose           print what the local stand-ins of the platform services (analytics,\n"
         "                      crash reports, notifications) do; they send nothing anywhere\n"
         "  --help              this text\n";
}

bool ProgramOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. Whatever comes next is taken, even if it starts with dashes. The arg
    // reference stays on the option's own name, which the error message uses.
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
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      // Zero is accepted. Negative numbers parse but are refused, since the field's default of -1
      // stands for no limit given.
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
    } else if (arg == "--replay-frames") {
      if (!value(replay_frames)) return false;
    } else if (arg == "--language") {
      if (!value(language)) return false;
      const auto& codes = RPG::Preferences::kLanguageCodes;
      // The code must match a list entry exactly, including its case.
      if (std::find(codes.begin(), codes.end(), language) == codes.end()) {
        error = "--language takes en, it or es, not '" + language + "'";
        return false;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // Checked after the loop so that the two options can come in either order.
  if (!replay_frames.empty() && replay.empty()) {
    error = "--replay-frames needs --replay";
    return false;
  }
  return true;
}
