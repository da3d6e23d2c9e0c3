#pragma once
// The system pictures the game keeps loaded from start-up on, each held by the code that draws
// with it. A picture that is missing or does not read is reported as damaged content, naming the
// file, and the blank placeholder stands in: the game goes on without it.
#include <array>
#include <memory>

namespace platform {
class Texture2D;
}

namespace SystemPictures {

// The ground shadow under the battle characters (a dark ellipse; shadow point at its bottom
// centre).
inline constexpr const char* kBattlerShadow = "battler_shadow";
// In loading order: the gameplay messages' balloon skin, the window skin, the base window's sheet
// of numbers, the game log's status icons, the light box of the light map and tile map, the battle
// characters' shadow and the message window's dim band.
extern const std::array<const char*, 7> kNames;

// Loads the seven through the resource cache into their holders.
void Load();
// Lets go of the seven (they belong to the device of the game that loaded them).
void Release();

// The battle characters draw their shadow with it.
extern std::shared_ptr<platform::Texture2D> battler_shadow;

}  // namespace SystemPictures
