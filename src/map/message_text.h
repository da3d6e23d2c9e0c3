#pragma once
// Small text helpers shared by the message model's code passes.
#include <cstdint>
#include <functional>
#include <regex>
#include <string>

namespace MessageText {

// The decimal number of a matched group; 0 when it does not fit.
int32_t ToId(const std::string& digits);
// A number clamped and zero-padded to the parameter width of a control code (2 or 4 digits).
std::string Digits(int32_t value, int width);
// Every match of the pattern replaced by what the evaluator makes of it.
std::string ReplaceEach(const std::string& text, const std::regex& pattern,
                        const std::function<std::string(const std::smatch&)>& evaluate);

}  // namespace MessageText
