/*
 * Keeps one cached asset in a variant and hands it out by kind through GetAs, which also restarts
 * the age that IncreaseCounter builds up. Dispose empties the variant, so later getters return
 * null while the names and hue stay readable.
 */
#include "data/resource.h"

#include "platform/texture.h"

namespace RPG {

Resource::Resource(std::string filename, std::string dirname, Value value, int32_t hue)
    : value_(std::move(value)), filename_(std::move(filename)), dirname_(std::move(dirname)), hue_(hue) {}

template <typename T>
std::shared_ptr<T> Resource::GetAs() {
  // The reset comes before the kind check, so a request for the wrong kind also makes the entry
  // young.
  counter_ = 0;
  const auto* held = std::get_if<std::shared_ptr<T>>(&value_);
  return held ? *held : nullptr;
}

std::shared_ptr<platform::Texture2D> Resource::GetAsTexture() { return GetAs<platform::Texture2D>(); }
std::shared_ptr<platform::SoundEffect> Resource::GetAsSoundEffect() { return GetAs<platform::SoundEffect>(); }
std::shared_ptr<platform::Song> Resource::GetAsSong() { return GetAs<platform::Song>(); }
std::shared_ptr<platform::SpriteFont> Resource::GetAsFont() { return GetAs<platform::SpriteFont>(); }

bool Resource::HoldsLiveTexture() const {
  const auto* texture = std::get_if<std::shared_ptr<platform::Texture2D>>(&value_);
  return texture && *texture && !(*texture)->IsDisposed();
}

void Resource::Dispose() {
  value_ = std::monostate();
  disposed_ = true;
}

}  // namespace RPG
