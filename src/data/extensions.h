#pragma once
// Sequence and text helpers of the drawing code.
#include <cstdint>
#include <string>
#include <string_view>

namespace RPG {

class Extensions {
 public:
  // The mark that ends a text cut by LimitLength.
  static constexpr const char* kContinuationMark = "...";

  // The index (from 0) of the first element the predicate accepts; -1 when none does.
  template <class Sequence, class Predicate>
  static int32_t FindIndex(const Sequence& sequence, Predicate predicate) {
    int32_t index = 0;
    for (const auto& element : sequence) {
      if (predicate(element)) return index;
      ++index;
    }
    return -1;
  }

  // The text when it has at most `limit` characters (UTF-16 units); otherwise its first `limit`
  // characters, followed by the continuation mark when `mark` is set. A character that needs two
  // units is never split.
  static std::string LimitLength(std::string_view text, int32_t limit, bool mark);
};

}  // namespace RPG
