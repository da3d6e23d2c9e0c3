#pragma once
// The pictures of the particle effects and floating messages: the campfire's ember and smoke
// particles (named by the particle records) and the speech balloon skin.
#include <string>

namespace samplegame {

void WriteSampleParticles(const std::string& content_root);

}  // namespace samplegame
