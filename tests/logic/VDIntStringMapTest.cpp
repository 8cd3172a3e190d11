// The keyed array of texts: missing keys come in empty, in the order they are first asked for,
// and a copy keeps its own texts.
#include <gtest/gtest.h>

#include "pages/VDIntStringMap.h"

TEST(VDIntStringMap, AMissingKeyIsAppendedEmptyAndAKnownOneGivesItsText)
{
    VDIntStringMap map;
    EXPECT_FALSE(map.HasKey(10546));
    EXPECT_TRUE(map[10546].IsEmpty());
    EXPECT_EQ(map.GetCount(), 1);
    map[10546] = "12.5";
    map[-3] = "negative";
    map[0] = "zero";
    EXPECT_EQ(map[10546], "12.5");
    EXPECT_EQ(map[-3], "negative");
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.GetKey(0), 10546);
    EXPECT_EQ(map.GetKey(1), -3);
    EXPECT_EQ(map.GetKey(2), 0);

    VDIntStringMap copy = map;
    copy[10546] = "7";
    copy[99] = "new";
    EXPECT_EQ(map[10546], "12.5");
    EXPECT_FALSE(map.HasKey(99));
    EXPECT_EQ(copy[10546], "7");
}
