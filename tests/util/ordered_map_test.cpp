#include "util/ordered_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "util/fixed_list.h"

using Common::OrderedMap;

namespace {
std::vector<std::string> keys(const OrderedMap<std::string, int>& map) {
  std::vector<std::string> out;
  for (const auto& [k, v] : map) out.push_back(k);
  return out;
}
}  // namespace

TEST(OrderedMap, EnumeratesInInsertionOrderAndReusesTheLatestFreedPlace) {
  OrderedMap<std::string, int> map;
  for (const char* k : {"zeta", "alpha", "mid", "beta"}) map[k] = int(map.size());
  EXPECT_EQ(keys(map), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));

  EXPECT_TRUE(map.erase("alpha"));
  EXPECT_TRUE(map.erase("beta"));
  EXPECT_FALSE(map.erase("alpha"));
  map.add("first", 10);   // takes beta's place, the latest freed
  map.add("second", 11);  // takes alpha's place
  map.add("third", 12);   // appended
  EXPECT_EQ(keys(map), (std::vector<std::string>{"zeta", "second", "mid", "first", "third"}));
  EXPECT_EQ(map.size(), 5u);
  EXPECT_EQ(map.at("second"), 11);
}

TEST(OrderedMap, AssigningKeepsThePlaceAndAddingARepeatedKeyFails) {
  OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}};
  map.insert_or_assign("a", 5);
  EXPECT_EQ(keys(map), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(map.at("a"), 5);
  EXPECT_THROW(map.add("b", 3), std::invalid_argument);
  EXPECT_THROW(map.at("c"), std::out_of_range);
  EXPECT_EQ(map.find("c"), map.end());
  map.clear();
  map.add("c", 1);
  EXPECT_EQ(keys(map), (std::vector<std::string>{"c"}));
}

// A few entries are found by looking through the slots, many through an index: a map that grows
// from the one to the other, with holes on both sides of the change, finds, replaces and removes
// every key as a small one does, and keeps its places.
TEST(OrderedMap, AGrowingMapFindsEveryKeyBeforeAndAfterItsIndexIsMade) {
  OrderedMap<int, int> map;
  // The keys in their places, -1 for a hole, and the holes, latest last.
  std::vector<int> places;
  std::vector<size_t> holes;
  for (int k = 0; k < 40; ++k) {
    map[k * 7] = k;
    if (holes.empty()) {
      places.push_back(k * 7);
    } else {
      places[holes.back()] = k * 7;
      holes.pop_back();
    }
    if (k % 5 == 2) {
      EXPECT_TRUE(map.erase((k - 1) * 7));
      const auto gone = std::find(places.begin(), places.end(), (k - 1) * 7);
      *gone = -1;
      holes.push_back(static_cast<size_t>(gone - places.begin()));
      EXPECT_FALSE(map.contains((k - 1) * 7));
    }
    std::vector<int> live;
    for (int key : places) {
      if (key >= 0) live.push_back(key);
    }
    std::vector<int> listed;
    for (const auto& [key, value] : map) listed.push_back(key);
    ASSERT_EQ(listed, live) << "after key " << k * 7;
    ASSERT_EQ(map.size(), live.size());
    for (int key : live) ASSERT_EQ(map.at(key), key / 7) << key;
    EXPECT_FALSE(map.contains(k * 7 + 1));
  }
  // Holes among the first places, made after the index: filled latest first.
  EXPECT_TRUE(map.erase(0));
  EXPECT_TRUE(map.erase(14));
  map.add(1000, 1);
  map.add(1001, 2);
  std::vector<int> listed;
  for (const auto& [key, value] : map) listed.push_back(key);
  EXPECT_EQ(listed[0], 1001);
  EXPECT_EQ(listed[2], 1000);
  EXPECT_EQ(map.at(1000), 1);
  EXPECT_EQ(map.size(), 32u);
  map.insert_or_assign(70, -5);
  EXPECT_EQ(map.at(70), -5);
  EXPECT_THROW(map.add(70, 1), std::invalid_argument);
  const OrderedMap<int, int> copy = map;
  EXPECT_TRUE(copy == map);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(70), map.end());
  map.add(3, 3);
  EXPECT_EQ(map.size(), 1u);
}

TEST(FixedList, DropsItsOldestItems) {
  FixedList<int> three(3);
  for (int i = 1; i <= 5; ++i) three.Add(i);
  EXPECT_EQ(three.items(), (std::vector<int>{3, 4, 5}));

  FixedList<int> none(0);
  none.Add(1);
  none.Add(2);
  EXPECT_TRUE(none.empty());
}
