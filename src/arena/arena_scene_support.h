#pragma once
// Small helpers the ladder, the opponent choice and the online results share: vocabulary entries
// by number, the kelvstones the party owns, the waiting animation's text, sounds and the token that
// lets a reply queued for the game thread know whether its scene is still there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ArenaScenes {

// The arena currency.
inline constexpr int32_t kKelvstoneItem = 100;
inline constexpr int32_t kKelvstoneIcon = 86;

// Entry i of a vocabulary list; empty when the list is shorter.
std::string Entry(const std::vector<std::string>& list, size_t i);
// The waiting text that goes with this frame count (three texts, one second each).
std::string WaitingText(int32_t frames);
int32_t Kelvstones();
// Adds n kelvstones (negative removes), through the party's item rules when the item exists.
void GainKelvstones(int32_t n);
// The player's name on the ladder.
std::string DisplayName();
void PlayBuzzer();
void PlayCancel();
void PlayDecision();

// Held by a scene; a queued reply keeps a weak copy and does nothing once the scene is gone.
using AliveToken = std::shared_ptr<bool>;
inline AliveToken MakeAliveToken() { return std::make_shared<bool>(true); }

// Unix seconds of the network-compensated clock.
int64_t NowUnixSeconds();

}  // namespace ArenaScenes
