#include "map/game_interpreter_script_services.h"

#include <ranges>

namespace ScriptServices {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  for (const auto piece : std::views::split(text, separator)) pieces.emplace_back(piece.begin(), piece.end());
  // An empty text is one empty piece.
  if (pieces.empty()) pieces.emplace_back();
  return pieces;
}

}  // namespace ScriptServices
