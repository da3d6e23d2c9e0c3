#pragma once
// The languages players translate together (beta languages) and the languages the game knows.
// Entry 0 of the beta list stands for no beta language; entry i uses flag icon 240 - i. A beta
// language gets a flag on the translation page only when the known list has its code too.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace BetaLanguages {

// The code of "no beta language" (string variable 1011 holds it when none is chosen).
inline constexpr std::string_view kNone = "";
inline constexpr std::array<std::string_view, 5> kCodes = {kNone, "de", "fr", "pt", "nl"};
// Shown in each language's own words; entry 0 is drawn from the vocabulary instead.
inline constexpr std::array<std::string_view, 5> kNames = {"", "Deutsch", "Français", "Português", "Nederlands"};
// Every language code the game knows (Portuguese is not among them yet, so it gets no flag).
inline constexpr std::array<std::string_view, 7> kKnown = {kNone, "en", "it", "es", "de", "fr", "nl"};
inline constexpr int32_t kFirstFlagIcon = 240;

// The index of `code` in the beta list, or -1.
inline int32_t IndexOf(std::string_view code) {
  const auto found = std::find(kCodes.begin(), kCodes.end(), code);
  return found == kCodes.end() ? -1 : static_cast<int32_t>(found - kCodes.begin());
}

inline bool IsKnown(std::string_view code) { return std::find(kKnown.begin(), kKnown.end(), code) != kKnown.end(); }

inline int32_t FlagIcon(int32_t index) { return kFirstFlagIcon - index; }

}  // namespace BetaLanguages
