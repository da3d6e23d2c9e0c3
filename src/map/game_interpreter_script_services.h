#pragma once
// Text helpers shared by the script services of Game_Interpreter.
#include <string>
#include <vector>

namespace ScriptServices {

// The pieces between the separators, empty pieces included.
std::vector<std::string> split(const std::string& text, char separator);

}  // namespace ScriptServices
