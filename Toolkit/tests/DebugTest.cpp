#include "TKLogFile.h"
#include "TKFileSystem.h"
#include "XDebug.h"
#include "XDebugLogFile.h"
#include "XErr.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DebugContexts, RegisterLookUpAndFree)
{
    const DebugLogToFile log;
    EXPECT_EQ(GetDebugContext(tk_fourcc("NONE")), 0u);
    ASSERT_EQ(CreateDebugContext(tk_fourcc("CCOR")), 1);
    const unsigned slot = GetDebugContext(tk_fourcc("CCOR"));
    EXPECT_GE(slot, 1u);
    EXPECT_EQ(CreateDebugContext(tk_fourcc("CCOR")), 0);
    EXPECT_EQ(GetDebugContext(tk_fourcc("CCOR")), slot);
    EXPECT_EQ(GetDebugChannel(slot, 1), 0);
    EXPECT_TRUE(tk_debug_on(slot, 0));
    EXPECT_FALSE(tk_debug_on(slot, 5));

    const std::string text = log.contents();
    EXPECT_TRUE(hasShape(text.substr(0, bannerShape().size()), bannerShape())) << text;
    EXPECT_NE(text.find("Added debug context 'CCOR'(1128484690) at index " + std::to_string(slot) + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Failed to create debug context 'CCOR'(1128484690). The debug contexts already exists.\n"),
              std::string::npos);
    CloseDebugContext(tk_fourcc("CCOR"));
    EXPECT_EQ(GetDebugContext(tk_fourcc("CCOR")), 0u);
}

TEST(DebugContexts, SixtyThreeSlotsAtMost)
{
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < 70; ++i) {
        const unsigned id = 0x10000 + i;
        if (CreateDebugContext(id) == 1)
            ids.push_back(id);
    }
    EXPECT_LE(ids.size(), 63u);
    EXPECT_EQ(CreateDebugContext(0x20000), 0);
    CloseDebugContext(ids.back());
    EXPECT_EQ(CreateDebugContext(0x20000), 1);
    // A reused slot starts with channel 0 on and the rest off.
    const unsigned slot = GetDebugContext(0x20000);
    EXPECT_TRUE(tk_debug_on(slot, 0));
    EXPECT_EQ(GetDebugChannel(slot, 3), 0);
    CloseDebugContext(0x20000);
    for (unsigned id : ids)
        CloseDebugContext(id);
}

TEST(DebugLevels, RangesAreChecked)
{
    const unsigned id = tk_fourcc("LVLS");
    ASSERT_EQ(CreateDebugContext(id), 1);
    const unsigned slot = GetDebugContext(id);
    SetDebugChannel(slot, 0, 0);
    SetDebugChannel(slot, 32, 1);
    EXPECT_TRUE(tk_debug_on(slot, 0));
    EXPECT_EQ(GetDebugChannel(slot, 0), 0);
    EXPECT_EQ(GetDebugChannel(64, 1), 0);
    SetDebugChannel(slot, 3, 2);
    EXPECT_EQ(GetDebugChannel(slot, 3), 2);
    SetDebugLevel(int(slot << 5) + 4, 1);
    EXPECT_EQ(GetDebugChannel(slot, 4), 1);
    for (int bad : {0, 2048, -1}) {
        try {
            SetDebugLevel(bad, 1);
            FAIL() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Debug level is out of range");
        }
    }
    CloseDebugContext(id);
}

TEST(DebugLog, OpensBelowANewFolderAndMarksItsType)
{
    TempFolder tmp;
    const std::string file = tmp / "fresh/debug.log";
    SetDebugLogFile(pathOf(file));
    DebugStream() << "hello " << 5 << "\n";
    ASSERT_NE(XDebugLogFile::GetInstance(), nullptr);
    EXPECT_TRUE(XDebugLogFile::GetInstance()->IsOpen());
    const std::string text = readFile(file);
    EXPECT_TRUE(hasShape(text, bannerShape() + "hello 5\n")) << text;
    if (supportsUserAttributes(tmp.path())) {
        EXPECT_EQ(TKFSGetFileType(pathOf(file)), tk_fourcc("ttxt"));
    }
    // A folder two levels down is not created: the open fails with the status.
    try {
        SetDebugLogFile(pathOf(tmp / "a/b/debug.log"));
        FAIL();
    } catch (const XOSErr& e) {
        EXPECT_EQ(e.GetStatus(), -43);
    }
    SetDebugLogFile(TKPath());
}

TEST(DebugLog, StreamStaysUsableAfterClosing)
{
    CloseDebugLogFile();
    EXPECT_EQ(XDebugLogFile::GetInstance(), nullptr);
    testing::internal::CaptureStderr();
    DebugStream() << "after close\n";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("after close\n"), std::string::npos);
    SetDebugLogFile(TKPath());
    testing::internal::CaptureStderr();
    DebugStream() << "to stderr\n";
    const std::string banner = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(hasShape(banner, bannerShape() + "to stderr\n")) << banner;
}
