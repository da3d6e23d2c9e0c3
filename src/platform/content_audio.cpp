// Sound assets of the content manager.
#include "platform/content_manager.h"
#include "platform/media_player.h"
#include "platform/sound_effect.h"

namespace platform {

// Bytes that cannot be turned into a sound throw, so the caller never gets a null pointer and the
// name can be set without a further check.
template <>
std::shared_ptr<SoundEffect> ContentManager::Load<SoundEffect>(const std::string& asset_name) {
  auto effect = SoundEffect::FromMemory(ReadAsset(asset_name, {".wav", ".ogg"}));
  if (!effect) throw ContentLoadException("not a sound: " + asset_name);
  effect->SetName(asset_name);
  return effect;
}

// Keeps the same rule as sound effects: a null result becomes an exception naming the asset.
template <>
std::shared_ptr<Song> ContentManager::Load<Song>(const std::string& asset_name) {
  auto song = Song::FromMemory(ReadAsset(asset_name, {".ogg", ".wav"}));
  if (!song) throw ContentLoadException("not a song: " + asset_name);
  return song;
}

}  // namespace platform
