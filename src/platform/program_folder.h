#pragma once
#include <string>

namespace platform {

// The folder of the running program, ending in a path separator.
std::string ProgramFolder();

}  // namespace platform
