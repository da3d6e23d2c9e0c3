/*
 * Runs the two ways of disposal over one shared queue, which holds a reference to each waiting
 * texture and so keeps it alive until Update reaches it.
 */
#include "data/mc.h"

#include <algorithm>

#include "platform/texture.h"

namespace RPG {

void MC::Dispose(const std::shared_ptr<platform::Texture2D>& texture) {
  if (texture) texture->Dispose();
}

void MC::Dispose(const std::shared_ptr<platform::Texture2D>& texture, bool immediately) {
  if (immediately) {
    Dispose(texture);
    return;
  }
  if (texture && std::find(queue_.begin(), queue_.end(), texture) == queue_.end()) queue_.push_back(texture);
}

void MC::Update() {
  if (queue_.empty()) return;
  // Moved out before the pop, so the texture is still referenced when it is disposed.
  std::shared_ptr<platform::Texture2D> oldest = std::move(queue_.front());
  queue_.pop_front();
  oldest->Dispose();
}

}  // namespace RPG
