#include "IsoCamTestBus.h"

#include <cstring>

namespace {

class Smoke : public IsoCamBus {
};

TEST_F(Smoke, ConnectOperateAndOneFrame)
{
    auto camera = Plug(BackGuid(1));
    Init();
    Connect(BackGuid(1));
    FireC_VERSION version{};
    ASSERT_EQ(FireC_GetCameraVersion(BackGuid(1), &version), FireC_RES_OK);
    EXPECT_EQ(version.major, 2u);
    EXPECT_STREQ(version.text, "simulated back firmware");
    const auto sizes = Open(BackGuid(1), {0});
    ASSERT_EQ(sizes.size(), 1u);
    std::vector<std::vector<fuint8>> buffers{std::vector<fuint8>(sizes[0])};
    ASSERT_EQ(Start(BackGuid(1), buffers, 1), FireC_RES_OK);
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    const auto frames = events.Of(Event::Frame);
    EXPECT_EQ(frames[0].status, 5u);
    const auto sent = camera->SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(frames[0].data == *sent[0].data);
    EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_CloseFrameTransfer(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(1)), FireC_RES_OK);
}

} // namespace
