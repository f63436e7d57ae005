#include "HCLogCapture.h"
#include "HCTestObjects.h"

#include "TKTsm.h"

#include <cstdio>
#include <string>

namespace {

std::string joined(const TKList<TKString>& tokens)
{
    std::string text;
    for (std::uint64_t i = 0; i < tokens.Count(); ++i)
        text += std::string(i ? "|" : "") + tokens.Get(i)->GetCString();
    return text;
}

TEST(Console, TokensAndNamedIntegers)
{
    struct Row {
        const char* text;
        const char* tokens;
    };
    const Row tokenRows[] = {
        {"  a   b\tc ", "a|b|c"},
        {"'one two' x", "one two|x"},
        {"a\\ b", "a b"},
        {"\\\"q", "\"q"},
        {"\"in\\side\"", "in\\side"},
        {"'say \"hi\"'", "say \"hi\""},
        {"\"it's done\" x", "its done\" x"},
        {"\\tx\\n", "\tx\n"},
        {"'' \"\"", ""},
        {"ab'cd'ef", "abcdef"},
    };
    for (const Row& row : tokenRows) {
        TKList<TKString> tokens;
        HCDebug::String2List(row.text, tokens);
        EXPECT_EQ(joined(tokens), row.tokens) << row.text;
    }

    struct NamedRow {
        const char* text;
        const char* expected; // name0=value0,name1=value1 count
    };
    const NamedRow namedRows[] = {
        {"x=100,y=200", "x=100,y=200 2"},
        {"100,200", "x=100,y=200 2"},
        {"y=0x10", "y=16,y=2 1"},
        {"x=abc", "x=1,y=2 1"},
        {"010", "x=8,y=2 1"},
        {"1,2,3", "x=1,y=2 3"},
        {"1,", "x=1,y=2 1"},
    };
    for (const NamedRow& row : namedRows) {
        TKString names[2] = {"x", "y"};
        unsigned values[2] = {1, 2};
        unsigned count = 2;
        HCDebug::String2NamedIntegerParams(row.text, names, values, count);
        char text[128];
        std::snprintf(text, sizeof text, "%s=%u,%s=%u %u", names[0].GetCString(), values[0], names[1].GetCString(),
                      values[1], count);
        EXPECT_EQ(std::string(text), row.expected) << row.text;
    }
}

const char* const kGlobalHelp = "HC:\n"
                                "\tHC Print                      - print layer info\n"
                                "\tHC ?                          - prints help to TSM commands\n"
                                "\tHC Debug [<channel>] [on|off] - switch debug channel on/off, prints state\n";

using ConsoleLog = LogCapture;

TEST_F(ConsoleLog, DebugSwitchesAndReportsChannels)
{
    LifeCounts counts;
    auto* keeper = new TestLink(counts); // keeps the handler installed
    Take();
    SetInfo(false);
    ASSERT_TRUE(TKTsmSendMessage("HC", "Debug on"));
    EXPECT_EQ(Take(), "Debug-Channel[11]=1 - Info\nDebug-Channel[12]=1 - PerfTimes\n");

    ASSERT_TRUE(TKTsmSendMessage("HC", "Debug off"));
    std::string expected;
    const char* const names[] = {"Allways",   "Layer",  "CameraMgr", "Capture",  "Acquisition", "Correction",
                                 "MemoryMgr", "Memory", "Camera",    "Download", "Storage"};
    for (int c = 0; c <= 10; ++c)
        expected += "Debug-Channel[" + std::to_string(c) + "]=" + (c == 0 ? "1" : "0") + " - " + names[c] + "\n";
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(GetDebugChannel(HCLayer::sDebugContext, eHCDebugInfo), 0);
    EXPECT_NE(gDBGLEVELFLAGS[HCLayer::sDebugContext.load() << 5].load(), 0);

    SetInfo(true);
    struct Row {
        const char* message;
        const char* log;
        int cameraState;
    };
    const Row rows[] = {
        {"Debug camera on", "Debug-Channel[8]=1 - Camera\n", 1},
        {"Debug 8 on off", "Debug-Channel[8]=0 - Camera\n", 0},
        {"Debug on 8", "Debug-Channel[8]=1 - Camera\n", 1},
        {"Debug Allways off", "Debug-Channel[0]=1 - Allways\n", 1},
        {"Debug 13 off", kGlobalHelp, 1},
        {"Debug -1", kGlobalHelp, 1},
        {"Debug nonsense", kGlobalHelp, 1},
        {"Debug 8 99 off", "", 1},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(TKTsmSendMessage("HC", row.message));
        EXPECT_EQ(Take(), row.log) << row.message;
        EXPECT_EQ(GetDebugChannel(HCLayer::sDebugContext, eHCDebugCamera), row.cameraState) << row.message;
    }
    keeper->Release();
}

TEST_F(ConsoleLog, MessagesAddressObjectsByNameAddressOrStar)
{
    LifeCounts counts;
    auto* first = new TestLink(counts);
    auto* second = new TestLink(counts);
    second->SetName("second");
    Take();

    const auto printed = [](const HCDebug& object) {
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&object));
        return std::string("\tHCDebug@") + address + "={mClass=\"TestLink\",mName=\"" + object.GetName().GetCString()
            + "\",}\n";
    };

    TKTsmSendMessage("HC", "");
    EXPECT_EQ(Take(), kGlobalHelp);
    TKTsmSendMessage("HC", "   ");
    EXPECT_EQ(Take(), kGlobalHelp);
    TKTsmSendMessage("HC", "print");
    EXPECT_EQ(Take(), "");
    TKTsmSendMessage("HC", "Camera Print");
    EXPECT_EQ(Take(), kGlobalHelp);

    // By name: only the second object; its Print is the retain count's.
    TKTsmSendMessage("HC", "SECOND Print");
    std::string log = Take();
    EXPECT_NE(log.find(printed(*second)), std::string::npos) << log;
    EXPECT_EQ(log.find(printed(*first)), std::string::npos) << log;
    EXPECT_NE(log.find("\tmRetainCount=1,\n\tmIsAlive=1,\n}\n"), std::string::npos) << log;

    // By address, as "%p" prints the object's debug part.
    char target[64];
    std::snprintf(target, sizeof target, "%p Print", static_cast<const void*>(static_cast<HCDebug*>(first)));
    TKTsmSendMessage("HC", target);
    log = Take();
    EXPECT_NE(log.find(printed(*first)), std::string::npos) << log;
    EXPECT_EQ(log.find(printed(*second)), std::string::npos) << log;

    // Every object; an unknown command word gives each object's help.
    TKTsmSendMessage("HC", "* Print");
    log = Take();
    EXPECT_NE(log.find(printed(*first)), std::string::npos);
    EXPECT_NE(log.find(printed(*second)), std::string::npos);
    TKTsmSendMessage("HC", "testlink nothing");
    EXPECT_EQ(Take(),
              "\tHCDebug:\n\tHC TestLink||* Print - prints member vars\n\tHC TestLink||* ?     - prints help to TSM "
              "commands\n"
              "\tHCDebug:\n\tHC TestLink|second|* Print - prints member vars\n"
              "\tHC TestLink|second|* ?     - prints help to TSM commands\n");

    // Nothing without "Info"; the command still runs.
    SetInfo(false);
    TKTsmSendMessage("HC", "* Print");
    TKTsmSendMessage("HC", "?");
    EXPECT_EQ(Take(), "");
    first->Release();
    second->Release();
}

TEST(Console, HandlerLivesWithTheLastDebugObject)
{
    ASSERT_EQ(HCDebug::RegisteredCount(), 0u);
    EXPECT_FALSE(TKTsmSendMessage("HC", "?"));
    LifeCounts counts;
    auto* a = new TestLink(counts);
    auto* b = new TestLink(counts);
    EXPECT_TRUE(TKTsmSendMessage("HC", "?"));
    a->Release();
    EXPECT_TRUE(TKTsmSendMessage("HC", "?"));
    b->Release();
    EXPECT_FALSE(TKTsmSendMessage("HC", "?"));
    auto* c = new TestLink(counts);
    EXPECT_TRUE(TKTsmSendMessage("HC", "?"));
    c->Release();
}

} // namespace
