#pragma once
// Disposal of textures and render targets: at once, or queued and disposed one per frame so that
// releasing many at a time does not stall a frame. Game thread only.
#include <deque>
#include <memory>

namespace platform {
class Texture2D;
}

namespace RPG {

class MC {
 public:
  // Disposes at once; nothing for an absent texture.
  static void Dispose(const std::shared_ptr<platform::Texture2D>& texture);
  // At once when `immediately`, else queued (once, however often it is asked).
  static void Dispose(const std::shared_ptr<platform::Texture2D>& texture, bool immediately);
  // Called once per frame update: disposes the oldest queued texture, if any.
  static void Update();

  static size_t QueuedCount() { return queue_.size(); }
  // Forgets the queue without disposing (tests).
  static void Reset() { queue_.clear(); }

 private:
  static inline std::deque<std::shared_ptr<platform::Texture2D>> queue_;
};

}  // namespace RPG
