#include "samplegame/sample_party.h"

#include <array>
#include <string>
#include <utility>

#include "app/graphics_management.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/usable_item.h"

namespace samplegame {

namespace {

constexpr int32_t kClassesPerHero = 10;
constexpr int32_t kFirstCrystal = 218;
constexpr int32_t kLastCrystal = 238;
constexpr int32_t kCrystalIcon = 220;

RPG::Actor MakeActor(int32_t id, const char* name, int32_t face_index, int32_t hp_bonus, int32_t start) {
  RPG::Actor actor;
  actor.id = id;
  actor.name = name;
  actor.class_id = kClassesPerHero * (id - 1) + start + 1;
  actor.character_name = GraphicsManagement::kClassesSheet;
  actor.character_index = id - 1;
  actor.face_name = "faces";
  actor.face_index = face_index;
  for (int32_t level = 0; level < RPG::Actor::kLevels; ++level) {
    actor.parameters.set(0, level, 0, actor.parameters.get(0, level) + hp_bonus * level);
  }
  return actor;
}

RPG::Class MakeClass(int32_t id, const std::string& name, std::vector<std::pair<int32_t, int32_t>> learnings) {
  RPG::Class cls;
  cls.id = id;
  cls.name = name;
  cls.element_ranks = RPG::Table(4);
  for (int32_t element = 0; element < 4; ++element) cls.element_ranks.set(element, 0, 0, 3);
  for (const auto& [level, skill_id] : learnings) {
    RPG::Learning learning;
    learning.level = level;
    learning.skill_id = skill_id;
    cls.learnings.push_back(learning);
  }
  return cls;
}

// The sample skills: 1 Fire and 2 Heal (active), 3 Counter (passive, for the slot that opens later),
// 10 Flee (active, the rangers' first slot).
constexpr int32_t kPassiveSkill = 3;
constexpr int32_t kPassiveLevel = 5;
constexpr int32_t kFleeSkill = 10;
// The class level at which the second active slot opens.
constexpr int32_t kSecondSlotLevel = 2;
// 11 Ember Volley (active, paid with gold: the fencers' second slot).
constexpr int32_t kVolleySkill = 11;
constexpr int32_t kFencerPath = 0;
constexpr int32_t kRangerPath = 2;

struct HeroClasses {
  std::array<const char*, kClassesPerHero> names;
  // The place in the path of the class the hero starts in.
  int32_t start;
  // The active skill the hero's starting class learns at class level 1.
  int32_t first_skill;
};

// The game tags the first four classes of each hero's range and its last one (Hero, Fighter,
// Archer, Mage, Healer, Thief; Physical or Magical), so each path puts there the classes those
// tags describe: the fencer starts as a physical fighter, the mage in the range's one magical
// fighter, the ranger in a fighter who casts Fire; the mage's physical classes are the staff's,
// the ranger's range opens with the healer and the spellcaster of the wilds and its thief is the
// scout. The classes past the fourth carry no tags.
const std::array<HeroClasses, 3> kHeroes = {{
    {{"Fencer", "Marksman", "Spellblade", "Knight", "Duelist", "Paladin", "Warden", "Blade Dancer", "Stormblade",
      "Squire"},
     0,
     1},
    {{"Monk", "Mage", "Templar", "Warpriest", "Sorceress", "Pyromancer", "Sage", "Oracle", "Archmage", "Apprentice"},
     1,
     2},
    {{"Druid", "Shaman", "Ranger", "Scout", "Hunter", "Trapper", "Sharpshooter", "Stalker", "Pathfinder", "Novice"},
     2,
     1},
}};

// Crystal names by element kind (0 plain, 1 to 6 the class elements) and tier.
const std::array<const char*, 7> kCrystalElements = {"Plain", "Fire", "Ember", "Water", "Mist", "Earth", "Dust"};
const std::array<const char*, 3> kCrystalTiers = {"Shard", "Crystal", "Heart"};

}  // namespace

std::vector<RPG::Actor> PartyActors() {
  return {MakeActor(1, "Aren", 0, 10, kHeroes[0].start), MakeActor(2, "Mira", 1, 0, kHeroes[1].start),
          MakeActor(3, "Tobin", 2, 5, kHeroes[2].start)};
}

std::vector<RPG::Class> PartyClasses() {
  std::vector<RPG::Class> classes;
  for (int32_t hero = 0; hero < static_cast<int32_t>(kHeroes.size()); ++hero) {
    const HeroClasses& path = kHeroes[static_cast<size_t>(hero)];
    for (int32_t n = 0; n < kClassesPerHero; ++n) {
      // The classes of a path take turns in which active skill comes first, counted from the
      // starting class; the other follows at class level 3 and the passive skill at level 5.
      const int32_t first = (path.first_skill + n - path.start + kClassesPerHero - 1) % 2 + 1;
      const int32_t second = first % 2 + 1;
      std::vector<std::pair<int32_t, int32_t>> learnings = {{1, first}, {3, second}, {kPassiveLevel, kPassiveSkill}};
      // Rangers can flee from the start: Flee takes their first slot, and their first spell comes
      // as the second slot opens.
      if (hero == kRangerPath) {
        learnings.front().first = kSecondSlotLevel;
        learnings.insert(learnings.begin(), {1, kFleeSkill});
      }
      // Fencers learn a volley paid with the party's embers.
      if (hero == kFencerPath) learnings.insert(learnings.begin() + 1, {kSecondSlotLevel, kVolleySkill});
      classes.push_back(
          MakeClass(kClassesPerHero * hero + n + 1, path.names[static_cast<size_t>(n)], std::move(learnings)));
    }
  }
  return classes;
}

void AddClassCrystals(std::vector<RPG::Item>& items) {
  while (static_cast<int32_t>(items.size()) < kFirstCrystal - 1) {
    RPG::Item& blank = items.emplace_back();
    blank.id = static_cast<int32_t>(items.size());
    blank.occasion = 3;
  }
  for (int32_t id = kFirstCrystal; id <= kLastCrystal; ++id) {
    const int32_t n = id - kFirstCrystal;
    const std::string name = std::string(kCrystalElements[static_cast<size_t>(n / 3)]) + " " +
                             kCrystalTiers[static_cast<size_t>(n % 3)];
    RPG::Item& crystal = items.emplace_back(name, kCrystalIcon);
    crystal.id = id;
    crystal.description = "Raises a class level.";
    crystal.occasion = 3;
  }
}

}  // namespace samplegame
