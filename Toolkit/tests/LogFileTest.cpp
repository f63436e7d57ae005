#include "TKLogFile.h"
#include "TKFileSystem.h"
#include "XErr.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Writes through a fresh log file and answers what reached the disk.
template <typename Write>
std::string logged(Write write)
{
    TempFolder tmp;
    TKLogFile log(pathOf(tmp / "log.txt"));
    log.Create();
    write(log);
    log.Close();
    return readFile(tmp / "log.txt");
}

std::string numberedLines(int from, int to)
{
    std::ostringstream out;
    for (int i = from; i <= to; ++i)
        out << "line " << i << "\n";
    return out.str();
}

} // namespace

TEST(TKLogFile, TypedWritersFormats)
{
    struct Case {
        const char* name;
        std::string expected;
        std::function<void(TKLogFile&)> write;
    };
    const std::vector<Case> cases = {
        {"printable int", "'CAPL'(1128353868)", [](TKLogFile& l) { l << int(0x4341504C); }},
        {"small int", "5", [](TKLogFile& l) { l << 5; }},
        {"blank code", "'    '(538976288)", [](TKLogFile& l) { l << int(0x20202020); }},
        {"negative int", "-50", [](TKLogFile& l) { l << -50; }},
        {"unsigned code", "'CCOR'(1128484690)", [](TKLogFile& l) { l << 1128484690u; }},
        {"long long", "1128353868", [](TKLogFile& l) { l << 1128353868ll; }},
        {"four-char code", "'AB\\001B'", [](TKLogFile& l) { l << TKFourCharCode(0x41420142); }},
        {"error code", "(CAPL,1013)", [](TKLogFile& l) { l << TKError(tk_fourcc("CAPL"), 1013); }},
        {"error number", "(0x00000007,-50)", [](TKLogFile& l) { l << TKError(7, -50); }},
        {"hex radix", "0xff 0xffffffffffffffff",
         [](TKLogFile& l) {
             l.radix = 16;
             l << 255ll << " " << -1ll;
         }},
        {"octal radix", "010", [](TKLogFile& l) { l.radix = 8, l << 8ull; }},
        {"double", "1.500000", [](TKLogFile& l) { l << 1.5; }},
        {"texts", "abc-de/x/y", [](TKLogFile& l) {
             const unsigned char pascal[] = {2, 'd', 'e'};
             l << "abc" << '-' << pascal << TKPath(TKString("/x/y"));
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logged(c.write), c.expected) << c.name;
    EXPECT_EQ(logged([](TKLogFile& l) { l.printf("%s=%d", "n", 3); }), "n=3");
}

TEST(TKLogFile, ClosedLogDropsWrites)
{
    TempFolder tmp;
    TKLogFile log(pathOf(tmp / "never"));
    log << "dropped" << 5;
    EXPECT_EQ(log.PutBytes("x", 1), 1);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(log.Exist());
}

TEST(TKLogFile, TailKeepsTheLastLines)
{
    TempFolder tmp;
    writeFile(tmp / "big", numberedLines(1, 700));
    writeFile(tmp / "small", numberedLines(1, 300));
    for (const char* name : {"big", "small"}) {
        TKLogFile log(pathOf(tmp / name));
        log.Open();
        log.Tail(500);
        log.Close();
    }
    EXPECT_EQ(readFile(tmp / "big"), numberedLines(201, 700));
    EXPECT_EQ(readFile(tmp / "small"), numberedLines(1, 300));
}

TEST(TKLogFile, LongLinesCountInPiecesOf255Bytes)
{
    // Tail reads with gets and a 256-byte buffer: a 300-byte line comes back as
    // 255 bytes, then 45 bytes with the newline; a last line without a newline
    // comes back whole.
    TempFolder tmp;
    writeFile(tmp / "long", std::string(300, 'x') + "\na\nb");
    TKLogFile log(pathOf(tmp / "long"));
    log.Open();
    log.Tail(3);
    log.Close();
    EXPECT_EQ(readFile(tmp / "long"), std::string(45, 'x') + "\na\nb");
}

TEST(TKLogFile, AppendCopiesAnotherFile)
{
    TempFolder tmp;
    writeFile(tmp / "other", "appended\n");
    EXPECT_EQ(logged([&](TKLogFile& l) {
                  l << "first\n";
                  l.Append(pathOf(tmp / "other"));
              }),
              "first\nappended\n");
    TKLogFile closed(pathOf(tmp / "closed"));
    EXPECT_THROW(closed.Append(pathOf(tmp / "other")), XFileWriteErr);
    EXPECT_THROW(closed.Append(pathOf(tmp / "missing")), XFileOpenErr);
}

TEST(TKLogFile, CreateCutsAndOpenAppends)
{
    TempFolder tmp;
    writeFile(tmp / "log", "old\n");
    {
        TKLogFile log(pathOf(tmp / "log"));
        log.Open();
        log << "more\n";
        log.Close();
    }
    EXPECT_EQ(readFile(tmp / "log"), "old\nmore\n");
    {
        TKLogFile log(pathOf(tmp / "log"));
        log.Create();
        log << "new\n";
        log.Close();
    }
    EXPECT_EQ(readFile(tmp / "log"), "new\n");
    TKLogFile nowhere(pathOf(tmp / "no/such/log"));
    try {
        nowhere.Open();
        FAIL() << "opening in a missing folder must throw";
    } catch (const XFileOpenErr& e) {
        EXPECT_EQ(e.GetStatus(), -43);
    }
    EXPECT_THROW(nowhere.Create(), XFileCreateErr);
}

TEST(TKLogFile, TimeStampLine)
{
    const std::string line = logged([](TKLogFile& l) { l.LogTimeStamp(); });
    EXPECT_TRUE(hasShape(line, "9999, Aaa, 99, 99:99:99\n")) << line;
}

TEST(TKLogFileItem, BuildsTheSameTexts)
{
    TKLogFileItem item;
    item << "n=" << 5 << ' ' << 7u << ' ' << -3ll << ' ' << 2.5 << ' ' << TKError(tk_fourcc("CAPL"), 1013) << ' '
         << TKFourCharCode(tk_fourcc("ttxt")) << ' ' << TKPath(TKString("/a/b"));
    EXPECT_STREQ(item.GetCString(), "n=5 7 -3 2.500000 (CAPL,1013) 'ttxt' /a/b");
}
