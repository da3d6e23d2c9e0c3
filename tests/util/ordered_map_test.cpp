#include "util/ordered_map.h"

#include <gtest/gtest.h>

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

TEST(FixedList, DropsItsOldestItems) {
  FixedList<int> three(3);
  for (int i = 1; i <= 5; ++i) three.Add(i);
  EXPECT_EQ(three.items(), (std::vector<int>{3, 4, 5}));

  FixedList<int> none(0);
  none.Add(1);
  none.Add(2);
  EXPECT_TRUE(none.empty());
}
