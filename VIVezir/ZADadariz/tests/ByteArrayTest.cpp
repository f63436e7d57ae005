#include "ByteArray.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ByteArray, BuildsCopiesAndCuts)
{
    const ByteArray text("abc");
    EXPECT_EQ(text.length(), 4u); // the NUL included
    ByteArray grown(text);
    ASSERT_TRUE(grown.append(grown)); // appending itself doubles it
    EXPECT_EQ(std::memcmp(grown.data(), "abc\0abc\0", 8), 0);
    EXPECT_EQ(grown.indexOf('c', 3), 6u);
    EXPECT_EQ(grown.indexOf('x'), 0xFFFFFFFFu);
    EXPECT_EQ(grown.mid(4, 3), ByteArray("abc", 3));
    EXPECT_EQ(grown.mid(6).length(), 2u);  // beyond the end: the rest
    EXPECT_EQ(grown.mid(6, -1).length(), 2u);
    EXPECT_TRUE(grown.mid(8).isEmpty());
    ASSERT_TRUE(grown.resize(2));
    EXPECT_EQ(grown, ByteArray("ab", 2));
    grown.clear();
    EXPECT_EQ(grown, ByteArray(2, 0));
    EXPECT_EQ(ByteArray(), ByteArray(nullptr, 0)); // both hold nothing
    EXPECT_NE(ByteArray("a"), ByteArray("b"));
}

TEST(ByteArray, IndexesBeyondTheEndFailInsteadOfReading)
{
    const ByteArray bytes("xy", 2);
    EXPECT_EQ(bytes.at(1), 'y');
    EXPECT_EQ(bytes.at(2), 0);
    EXPECT_EQ(bytes.indexOf('x', 3), 0xFFFFFFFFu);
    EXPECT_TRUE(bytes.mid(3).isEmpty());
}
