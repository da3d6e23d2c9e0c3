// Version lists as the content synchroniser reads them, and the names it lets into the content folder.
#include <gtest/gtest.h>

#include "online/cloud_sync.h"

namespace CloudSyncListsTest {

using RUVev::CloudSync;
using RUVev::VList;

TEST(CloudSyncLists, AcceptsEveryLineEndingAndRejectsBadLines) {
  VList list;
  const int rejected = list.ParseText(
      "a.txt,v1/a.txt,QUJD,3\r\n"      // CR LF
      "b.txt,v1/b.txt,,4,extra\r"      // CR, empty digest, a fifth field ignored
      "c.txt,v1/c.txt,x\n"             // three fields
      "\n"                             // an empty line
      "d.txt,v1/d.txt,x,big\n"         // no number
      "e.txt,v1/e.txt,x,99999999999\n"  // beyond 32 bits
      "a.txt,v2/a.txt,QUJD,3\n"        // a name already listed
      "f.txt,v1/f.txt,x,5");           // no line end
  EXPECT_EQ(rejected, 5);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.Find("a.txt")->location, "v1/a.txt");
  EXPECT_EQ(list.Find("b.txt")->md5, "");
  EXPECT_EQ(list.Find("b.txt")->size, 4);
  EXPECT_EQ(list.entries()[2].name, "f.txt");
  // Written back, the list reads the same.
  VList again;
  EXPECT_EQ(again.ParseText(list.ToText()), 0);
  EXPECT_EQ(again.ToText(), list.ToText());
}

TEST(CloudSyncLists, OnlyNamesInsideTheContentFolderAreLetIn) {
  CloudSync::contentFolder = "";
  CloudSync::platformIds = {0, 4};
  const std::pair<const char*, bool> cases[] = {
      {"news.txt", true},         {"Graphics/Pictures/x.png", true}, {"reload.txt", true},
      {"../evil.txt", false},     {"a/../../evil.txt", false},       {"/etc/passwd", false},
      {"C:/x.txt", false},        {"a\\..\\b.txt", false},          {"", false},
      {"a//b.txt", false},        {"./a.txt", false},                {"folder/", false},
      {"content.ver", false},     {"content.pending", false},        {"platform_4.vlist", false},
      {"x.txt.load", false},      {"line\nbreak", false},
  };
  for (const auto& [name, allowed] : cases) EXPECT_EQ(CloudSync::ConfinedPath(name).has_value(), allowed) << name;
  CloudSync::contentFolder = "dl";
  EXPECT_EQ(CloudSync::ConfinedPath("a/b.txt"), std::optional<std::string>("dl/a/b.txt"));
  CloudSync::contentFolder = "";
}

}  // namespace CloudSyncListsTest
