// The camera layer's start and stop and its "CC" text commands.
#include "CameraHubTestSupport.h"

TEST(CameraHubLayer, RefusesToStartTwiceOrStopUnstarted)
{
    const LogCapture log;
    EXPECT_EQ(LogicErrorOf([] { CCLayer::GetCallback(); }), "CCLayer is not yet initialized");
    EXPECT_EQ(LogicErrorOf([] { CCLayer::Exit(); }), "Multiple calls to CCLayer::Exit().");
    TestLayerCallback first("", "");
    TestLayerCallback second("", "");
    CCLayer::Init(first);
    EXPECT_EQ(LogicErrorOf([&] { CCLayer::Init(second); }), "Multiple calls to CCLayer::Init().");
    EXPECT_EQ(CCLayer::GetCallback(), &first);
    EXPECT_NE(GetDebugContext(tk_fourcc("CCOR")), 0u);
    EXPECT_NE(TKTsmGetHandler("CC"), nullptr);
    CCLayer::Exit();
    EXPECT_EQ(GetDebugContext(tk_fourcc("CCOR")), 0u);
    EXPECT_EQ(TKTsmGetHandler("CC"), nullptr);
    EXPECT_TRUE(log.Contains("Source/CCLayer("));
}

TEST(CameraHubLayer, DebugCommandsSwitchChannels)
{
    TestLayerCallback callback("", "");
    CCLayer::Init(callback);
    const unsigned int slot = gCCDebugContext.load();
    const auto channels = [slot] {
        std::string on;
        for (unsigned int c = 1; c <= 9; ++c)
            on += GetDebugChannel(slot, c) != 0 ? '1' : '0';
        return on;
    };
    const struct {
        const char* message;
        const char* channels;
    } steps[] = {
        {"debug on", "111110000"},      {"debug 3 off", "110110000"},      {"  debug   2  off ", "100110000"},
        {"debug 9 on", "100110001"},    {"Debug off", "100110001"},        {"debug", "100110001"},
        {"debug off", "000000001"},     {"debug 9 OFF", "000000000"},      {"other 1 on", "000000000"},
        // A channel number past the int range names no channel, not the one
        // its low bits would give (4294967298 = 2^32 + 2).
        {"debug 4294967298 on", "000000000"}, {"debug -4294967294 on", "000000000"},
    };
    for (const auto& step : steps) {
        TKTsmSendMessage("CC", step.message);
        EXPECT_EQ(channels(), step.channels) << step.message;
    }
    CCLayer::Exit();
}

TEST(CameraHubLayer, AnIncompleteDebugCommandLogsTheUsage)
{
    const LogCapture log;
    TestLayerCallback callback("", "");
    CCLayer::Init(callback);
    TKTsmSendMessage("CC", "debug");
    TKTsmSendMessage("CC", "debug 4 maybe");
    CCLayer::Exit();
    const std::string text = log.Contents();
    EXPECT_NE(text.find("static void CCLayer::CCTSMHandler(const char *) debug 4 maybe\n"), std::string::npos);
    std::size_t usages = 0;
    for (std::size_t at = text.find("Usage: debug [1..5] on | off\n"); at != std::string::npos;
         at = text.find("Usage: debug [1..5] on | off\n", at + 1))
        ++usages;
    EXPECT_EQ(usages, 2u);
}

TEST(CameraHubLayer, AsksEveryBackToReconnect)
{
    PlugInFolders folders;
    const std::string back = folders.AddBack("CCTestBack", "Back");
    TestLayerCallback callback(folders.Backs(), folders.Bodies());
    CCLayer::Init(callback);
    CCLayer::DisconnectAndReconnectCurrentBack();
    EXPECT_EQ(CountCalls(ControlOf(back), "DisconnectAndReconnectCurrentBack"), 1u);
    CCLayer::Exit();
}
