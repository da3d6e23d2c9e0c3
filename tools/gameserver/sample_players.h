#pragma once
// The players of the local server's sample world, shared by the server's seed and the sample game,
// which writes their public party records.
#include <array>

namespace SamplePlayers {

inline constexpr std::array<const char*, 26> kNames = {
    "Hero", "Aria", "Bram", "Cora", "Dain",  "Elsa", "Finn",  "Gwen",   "Hugo",  "Isla", "Joss", "Kira", "Lorn",
    "Mira", "Nils", "Orla", "Pike", "Quinn", "Rhea", "Soren", "Tamsin", "Ulric", "Vera", "Wren", "Xan",  "Yara"};
// The folder of the content root that holds their records, "<name>.pub".
inline constexpr const char* kRecordsFolder = "public_records";

}  // namespace SamplePlayers
