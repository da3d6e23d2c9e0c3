#pragma once
// The sample game's sounds, synthesised into 16-bit PCM WAV files under the content root:
//   audio/se   the system sounds (cursor, decision, cancel, buzzer, ...) and a fallback
//   audio/bgm  looping music: "town" and "battle"
//   audio/me   the "victory" jingle
//   audio/bgs  the looping "wind" ambience and a fallback
#include <string>

void WriteSampleSounds(const std::string& content_root);
