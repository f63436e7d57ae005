#include "TKTsm.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string gReceived;
int gCalls = 0;
void first(const char* message)
{
    gReceived = std::string("first:") + message;
    ++gCalls;
}
void second(const char* message) { gReceived = std::string("second:") + message; }
} // namespace

TEST(TKTsm, HandlersAreFoundByNameRegardlessOfCase)
{
    gCalls = 0;
    EXPECT_TRUE(TKTsmInstallHandler("CC", &first));
    EXPECT_FALSE(TKTsmInstallHandler("cc", &second));
    EXPECT_EQ(TKTsmGetHandler("Cc"), &first);
    EXPECT_TRUE(TKTsmSendMessage("cc", "list"));
    EXPECT_EQ(gReceived, "first:list");
    EXPECT_FALSE(TKTsmSendMessage("never", "x"));
    EXPECT_EQ(gCalls, 1);
    EXPECT_TRUE(TKTsmRemoveHandler("CC"));
    EXPECT_FALSE(TKTsmRemoveHandler("CC"));
    EXPECT_FALSE(TKTsmSendMessage("CC", "x"));
    EXPECT_EQ(TKTsmGetHandler("CC"), nullptr);
    EXPECT_TRUE(TKTsmInstallHandler("CC", &second));
    EXPECT_TRUE(TKTsmSendMessage("CC", "y"));
    EXPECT_EQ(gReceived, "second:y");
    TKTsmRemoveHandler("CC");
}
