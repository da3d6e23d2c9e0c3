/*
 * Asks SDL for the program's directory, falling back to the working directory.
 */
#include "platform/program_folder.h"

#include <SDL.h>

namespace platform {

std::string ProgramFolder() {
  char* base = SDL_GetBasePath();
  const std::string dir = base ? base : "./";
  SDL_free(base);
  return dir;
}

}  // namespace platform
