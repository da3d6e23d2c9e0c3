// Kept lists: calls nested in one another each get a list of their own, and a list handed back
// comes again empty with its room kept.
#include <gtest/gtest.h>

#include <vector>

#include "util/kept_lists.h"

namespace {

TEST(KeptLists, NestedCallsHaveListsOfTheirOwnAndHandedBackListsComeAgainEmpty) {
  KeptLists<int> pool;
  const std::vector<int>* first = nullptr;
  {
    const auto outer = pool.take();
    outer->assign({1, 2, 3});
    first = &*outer;
    // Deeper calls, more than the pool held: the outer list neither moves nor changes.
    std::vector<const std::vector<int>*> seen;
    const auto depth = [&](auto& self, int left) -> void {
      if (left == 0) return;
      const auto inner = pool.take();
      EXPECT_TRUE(inner->empty());
      inner->push_back(left);
      seen.push_back(&*inner);
      self(self, left - 1);
      EXPECT_EQ(*inner, std::vector<int>{left});
    };
    depth(depth, 5);
    EXPECT_EQ(&*outer, first);
    EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
    for (const std::vector<int>* list : seen) EXPECT_NE(list, first);
  }
  const auto again = pool.take();
  EXPECT_EQ(&*again, first);
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 3u);
}

}  // namespace
