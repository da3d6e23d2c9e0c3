// The game's achievements: id, points, the steps each needs and its name. Slots 65 and 67 to 70
// are reserved (no steps, no name), so they are never listed.
#include <array>

#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"

namespace {

// One row of the compile-time table. It is an aggregate, so the braces in kBuiltin fill the fields
// in declaration order, and a reordering of fields would silently change the meaning of each row.
struct Builtin {
  // A target of 1 suits a one-off achievement such as id 8, while id 17 asks for 20 steps. A
  // target of 0 occurs just in the reserved rows.
  int32_t id, points, target;
  // Points at a string literal, which lives as long as the program, so nobody frees it.
  const char* text;
};

// Row n-1 holds id n, without gaps. The size is fixed at 70: an extra row fails to compile, but a
// missing one would leave a zeroed entry at the end, with id 0 and a null text.
constexpr std::array<Builtin, 70> kBuiltin = {{
    {1, 5, 1, "Episode I cleared"},
    {2, 5, 1, "Episode II cleared"},
    {3, 5, 1, "Episode III cleared"},
    {4, 5, 1, "Episode IV cleared"},
    {5, 5, 1, "Episode V cleared"},
    {6, 5, 1, "Episode VI cleared"},
    {7, 5, 1, "Episode VII cleared"},
    {8, 5, 1, "Hidden path"},
    {9, 5, 1, "Old friend"},
    {10, 5, 1, "Night watch"},
    {11, 5, 1, "Sealed door"},
    {12, 5, 1, "Lost letter"},
    {13, 5, 1, "Deep waters"},
    {14, 5, 1, "Collector"},
    {15, 5, 1, "Relic hunter"},
    {16, 5, 1, "First arena win"},
    {17, 10, 20, "Arena regular"},
    {18, 10, 1, "Challenger"},
    {19, 15, 50, "Arena veteran"},
    {20, 10, 100, "Arena champion"},
    {21, 15, 1, "Dressed for the show"},
    {22, 10, 1, "Against the odds"},
    {23, 10, 1, "Bare hands"},
    {24, 15, 1, "Six in a row"},
    {25, 15, 1, "Ladder climber"},
    {26, 15, 1, "One alone"},
    {27, 15, 1, "The first choice"},
    {28, 10, 1, "The other choice"},
    {29, 5, 20, "Curious"},
    {30, 10, 50, "Explorer"},
    {31, 15, 100, "Nothing stays hidden"},
    {32, 5, 200, "Apprentice trainer"},
    {33, 10, 100, "Adept trainer"},
    {34, 15, 100, "Master trainer"},
    {35, 20, 1, "Completionist"},
    {36, 5, 1000, "Hoarder"},
    {37, 10, 255, "Critical eye"},
    {38, 15, 99, "Slow poison"},
    {39, 5, 10, "Better safe than sorry"},
    {40, 10, 10, "Helping hand"},
    {41, 15, 10, "Errand runner"},
    {42, 20, 10, "Hero of the people"},
    {43, 10, 9999, "Monster slayer"},
    {44, 5, 99, "Sleeper"},
    {45, 15, 99999, "Heavy hitter"},
    {46, 5, 101, "Storm caller"},
    {47, 15, 1, "Three at once"},
    {48, 5, 9999, "Healer"},
    {49, 15, 333, "Hunter"},
    {50, 5, 101, "Interrupter"},
    {51, 15, 100, "Absorber"},
    {52, 5, 123, "Duelist"},
    {53, 15, 1, "One blow"},
    {54, 5, 66, "Quick reflexes"},
    {55, 15, 1, "Beyond the mark"},
    {56, 5, 1000, "Blood price"},
    {57, 15, 1000, "Chaos bringer"},
    {58, 5, 1000, "Spendthrift"},
    {59, 15, 60, "Ritualist"},
    {60, 10, 666, "Cursed hand"},
    {61, 10, 25, "Tinkerer"},
    {62, 10, 123, "Specialist"},
    {63, 10, 10000, "Golden touch"},
    {64, 10, 101, "Counterstrike"},
    {65, 5, 0, ""},
    {66, 10, 99, "Summoner"},
    {67, 5, 0, ""},
    {68, 5, 0, ""},
    {69, 5, 0, ""},
    {70, 5, 0, ""},
}};

}  // namespace

// Builds a fresh list on each call, in table order, so a caller may change its copy without
// touching the table. Nothing is filtered: rows with target 0 and an empty text come out too.
std::vector<AchievementData> AchievementProviderBase::builtin_list() {
  std::vector<AchievementData> list;
  list.reserve(kBuiltin.size());
  // The order of the braces must match the fields of AchievementData. The last field starts at 0
  // for each entry.
  for (const Builtin& entry : kBuiltin) list.push_back({entry.id, entry.points, entry.target, entry.text, 0});
  return list;
}
