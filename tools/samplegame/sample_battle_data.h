#pragma once
// The sample game's party and battle data: actors, classes, enemies, troops, states, secrets,
// areas, the system record, animations, battle clips and graphics, and particles.
#include <string>

namespace samplegame {

// Database files under kDataFolder (sample_database.h).
inline constexpr const char* kActorsFile = "Actors";
inline constexpr const char* kClassesFile = "Classes";
inline constexpr const char* kEnemiesFile = "Enemies";
inline constexpr const char* kTroopsFile = "Troops";
inline constexpr const char* kStatesFile = "States";
inline constexpr const char* kSecretsFile = "Secrets";
inline constexpr const char* kAreasFile = "Areas";
inline constexpr const char* kSystemFile = "System";
inline constexpr const char* kAnimationsFile = "Animations";
inline constexpr const char* kAnimationEventsFile = "AnimationEvents";
inline constexpr const char* kBattleClipsFile = "BattleClips";
inline constexpr const char* kBattleGraphicsFile = "BattleGraphics";
inline constexpr const char* kParticlesFile = "Particles";
inline constexpr const char* kParticleGeneratorsFile = "ParticleGenerators";

// Writes every file above; throws Common::IOError when a file cannot be written.
void WriteSampleBattleData(const std::string& content_root);

}  // namespace samplegame
