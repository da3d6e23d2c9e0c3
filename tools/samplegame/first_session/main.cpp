// Records the sample game's first session into the content folder:
//   record_first_session --content DIR
// writes DIR/first_session.rec and DIR/first_session.sav (the game's storages live in a scratch
// folder beside them while it plays, removed afterwards).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "samplegame/first_session.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--content") {
    std::fprintf(stderr, "usage: record_first_session --content DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path content = argv[2];
  const fs::path scratch = content.parent_path() / "first-session-saves";
  try {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string record = samplegame::RecordFirstSession(content.string(), scratch.string(), content.string());
    fs::remove_all(scratch);
    std::printf("first session recorded in %s\n", record.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the first session could not be recorded: %s\n", e.what());
    return 1;
  }
}
