#include "battle/game_battle_event.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;  // the address checker must see every block come and go
#else
constexpr bool kKeepBlocks = true;
#endif

// The blocks of one size this thread gave back, up to a bound; the rest go back to the heap.
// Set once the thread's list is gone: blocks given back later go straight to the heap.
thread_local bool blocks_gone = false;

class KeptBlocks {
 public:
  static constexpr size_t kKept = 1024;
  KeptBlocks() { free_.reserve(kKept); }
  ~KeptBlocks() {
    blocks_gone = true;
    for (void* block : free_) ::operator delete(block);
  }
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;

  void* take(size_t size) {
    if (free_.empty()) return ::operator new(size);
    void* block = free_.back();
    free_.pop_back();
    return block;
  }
  void give(void* block) {
    if (free_.size() < kKept) {
      free_.push_back(block);
    } else {
      ::operator delete(block);
    }
  }

 private:
  std::vector<void*> free_;
};

// The allocator of an entry and its count, in one block of one size.
template <class T>
struct EntryAllocator {
  using value_type = T;
  EntryAllocator() = default;
  template <class U>
  EntryAllocator(const EntryAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding

  static KeptBlocks& blocks() {
    static thread_local KeptBlocks kept;
    return kept;
  }
  T* allocate(size_t n) {
    if (!kKeepBlocks || n != 1 || blocks_gone) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(blocks().take(sizeof(T)));
  }
  void deallocate(T* block, size_t n) {
    if (!kKeepBlocks || n != 1 || blocks_gone) {
      ::operator delete(block);
      return;
    }
    blocks().give(block);
  }
  template <class U>
  bool operator==(const EntryAllocator<U>&) const {
    return true;
  }
};

}  // namespace

std::shared_ptr<Game_BattleEvent> MakeBattleEvent(float time, int32_t battler_index, BattleEvent_Type kind,
                                                  int32_t parameter, float full_value) {
  return std::allocate_shared<Game_BattleEvent>(EntryAllocator<Game_BattleEvent>(), time, battler_index, kind,
                                                parameter, full_value);
}

const char* BattleEvent_TypeName(BattleEvent_Type kind) {
  static constexpr std::array<const char*, 12> kNames = {
      "BattlerTurn",      "StateRemoval",  "Escape",        "SkillEffect",     "SkillReturn", "TriggeredEffects",
      "PreviewActive",    "PreviewTarget", "SlipDamage",    "InterruptReturn", "ForcedSkill", "Death"};
  const auto index = static_cast<uint32_t>(kind);
  return index < kNames.size() ? kNames[index] : "?";
}

std::string Game_BattleEvent::ToString() const {
  char text[128];
  std::snprintf(text, sizeof text, "%.4f #%d %s %d %g", static_cast<double>(turn), battler, BattleEvent_TypeName(type),
                param, static_cast<double>(value));
  return text;
}
