// Frame-feature sets, frame transfer and acquisitions, and the IsoCam
// callbacks of the device handle.
#include "FrameCallbacks.h"
#include "LodenBackFixture.h"

#include "SimWire.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Writes = std::vector<SimFrameFeatures::Write>;
using Values = std::vector<std::pair<std::uint8_t, std::uint16_t>>;

Writes WritesOf(LodenBack& test)
{
    Writes writes;
    test.Edit([&writes](SimLodenBack& b) { writes = b.features.Writes(); });
    return writes;
}

void ClearWrites(LodenBack& test)
{
    test.Edit([](SimLodenBack& b) { b.features.ClearWrites(); });
}

TKList<Camera::FrameFeature> ListOf(const std::vector<std::pair<std::uint32_t, std::uint16_t>>& values)
{
    TKList<Camera::FrameFeature> list;
    for (const auto& [id, value] : values)
        list.Append(Camera::FrameFeature{id, value, 0, 0, 0});
    return list;
}

std::uint16_t Cached(Camera& camera, std::uint32_t frame, std::uint32_t id)
{
    TKList<Camera::FrameFeature> list = ListOf({{id, 0}});
    EXPECT_EQ(camera.GetFrameFeatures(list, frame), FireC_RES_OK);
    return list.Get(0)->value;
}

// Opens the frame transfer and answers a buffer of the frame's size.
std::vector<std::uint8_t> FrameBuffer(Camera& camera, std::uint32_t frame)
{
    std::uint32_t size = 0;
    EXPECT_EQ(camera.OpenFrameTransfer(), FireC_RES_OK);
    EXPECT_EQ(camera.GetBufLen(size, frame), FireC_RES_OK);
    return std::vector<std::uint8_t>(size);
}

// Exposes the handle's hooks and counts the storage notifications.
class HookedCamera : public Camera {
public:
    using Camera::Camera;
    using Camera::DoFrameCallback;
    void DoStorageChangedCallback() override { ++storageChanges; }
    std::atomic<int> storageChanges{0};
};

struct DeviceEvents {
    std::mutex lock;
    std::vector<std::pair<fuint, std::uint8_t>> events; // status, first message byte
    static void Callback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message)
    {
        auto* self = static_cast<DeviceEvents*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        self->events.emplace_back(status, message ? (*message)[0] : 0);
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events.size();
    }
};

} // namespace

TEST_F(LodenBack, ConnectWritesOnlyTheCommonSettingsThatDiffer)
{
    Connected();
    const Writes writes = WritesOf(*this);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].frame, 0);
    EXPECT_EQ(writes[0].values, (Values{{0, 0x0340}}));
    EXPECT_EQ(writes[1].values, (Values{{0, 0x0260}, {2, 0x0200}, {65, 200}, {67, 200}}));
    EXPECT_EQ(writes[2].values,
              (Values{{0, 0x0260}, {2, 0x0200}, {76, 0x0081}, {77, 0x0009}, {64, 12}, {65, 4980}, {67, 6660}}));
}

TEST_F(LodenBack, SetFrameFeaturesSendsOnlyChangesInChunksOfEleven)
{
    Connected();
    Camera& c = *camera;
    ClearWrites(*this);

    // The cache as it stands: nothing to send.
    TKList<Camera::FrameFeature> same;
    ASSERT_EQ(c.GetFrameFeatures(same, 0), FireC_RES_OK);
    const std::uint32_t requests = sim->GetCounters().frameRequests;
    EXPECT_EQ(c.SetFrameFeatures(same, 0), FireC_RES_OK);
    EXPECT_EQ(sim->GetCounters().frameRequests, requests);

    // Twenty-three changed registers (modes, block words, positions and
    // delays), one unchanged.
    const std::uint32_t ids[] = {1,  5,  7,  24, 26, 28, 32, 42, 43, 46, 47, 48,
                                 49, 50, 51, 54, 55, 56, 57, 60, 61, 62, 63};
    std::vector<std::pair<std::uint32_t, std::uint16_t>> values;
    for (const std::uint32_t id : ids)
        values.emplace_back(id, std::uint16_t(0x100 + id));
    values.emplace_back(52, 1);
    TKList<Camera::FrameFeature> list = ListOf(values);
    ASSERT_EQ(c.SetFrameFeatures(list, 2), FireC_RES_OK);
    const Writes writes = WritesOf(*this);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].values.size(), 11u);
    EXPECT_EQ(writes[1].values.size(), 11u);
    EXPECT_EQ(writes[2].values, (Values{{63, 0x100 + 63}}));
    EXPECT_EQ(writes[2].frame, 2);
    // Only the last record's value enters the cache; the back holds all.
    EXPECT_EQ(Cached(c, 2, 63), 0x100 + 63);
    EXPECT_EQ(Cached(c, 2, 42), 0);
    Edit([](SimLodenBack& b) { EXPECT_EQ(b.features.Find(42)->value[2], 0x100 + 42); });

    // Twelve changes: eleven, then one.
    ClearWrites(*this);
    values.resize(12);
    for (auto& v : values)
        v.second = std::uint16_t(v.second + 1);
    TKList<Camera::FrameFeature> twelve = ListOf(values);
    ASSERT_EQ(c.SetFrameFeatures(twelve, 1), FireC_RES_OK);
    const Writes second = WritesOf(*this);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].values.size(), 1u);

    TKList<Camera::FrameFeature> unknown = ListOf({{42, 1}, {44, 1}});
    EXPECT_EQ(c.SetFrameFeatures(unknown, 0), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.GetFrameFeatures(unknown, 0), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(unknown.Get(0)->max, 0xFFFF); // filled before the missing id
    EXPECT_EQ(c.GetFrameFeatures(unknown, 3), FireC_RES_ILLEGAL_PARAMETER);
    TKList<Camera::FrameFeature> empty;
    EXPECT_EQ(c.SetFrameFeatures(empty, 0), FireC_RES_ILLEGAL_PARAMETER);
    // A value the back refuses comes back with its code; the cache stays.
    TKList<Camera::FrameFeature> tooLarge = ListOf({{65, 6000}});
    EXPECT_EQ(c.SetFrameFeatures(tooLarge, 0), FireC_RES_FRAME_FEATURE_PARAM_MAX);
    EXPECT_EQ(Cached(c, 0, 65), 4992);
}

TEST_F(LodenBack, FrameTransferAndItsSizes)
{
    Connected();
    Camera& c = *camera;
    std::uint32_t size = 99;
    EXPECT_EQ(c.GetBufLen(size, 1), FireC_RES_FAILED);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(c.GetBufLen(size, 3), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.CloseFrameTransfer(), FireC_RES_FRAME_SEQUENCE_NOT_PREPARED);

    ASSERT_EQ(c.OpenFrameTransfer(), FireC_RES_OK);
    EXPECT_EQ(c.OpenFrameTransfer(), FireC_RES_ACQUISITION_ALREADY_STARTED);
    ASSERT_EQ(c.GetBufLen(size, 0), FireC_RES_OK);
    EXPECT_EQ(size, (4992u * 6668 * 2 + 72 + 2047) / 2048 * 2048);
    ASSERT_EQ(c.GetBufLen(size, 1), FireC_RES_OK);
    EXPECT_EQ(size, (200u * 200 + 72 + 2047) / 2048 * 2048);
    ASSERT_EQ(c.GetBufLen(size, 2), FireC_RES_OK);
    EXPECT_EQ(size, (552u * 740 + 72 + 2047) / 2048 * 2048);

    // Tethered, the transfer stays open over closes.
    EXPECT_EQ(c.EndTethered(), FireC_RES_FRAME_SEQUENCE_NOT_PREPARED);
    ASSERT_EQ(c.CloseFrameTransfer(), FireC_RES_OK);
    ASSERT_EQ(c.StartTethered(), FireC_RES_OK);
    EXPECT_EQ(c.StartTethered(), FireC_RES_ACQUISITION_ALREADY_STARTED);
    EXPECT_EQ(c.CloseFrameTransfer(), FireC_RES_OK);
    EXPECT_TRUE(c.IsTransferOpen());
    ASSERT_EQ(c.EndTethered(), FireC_RES_OK);
    EXPECT_FALSE(c.IsTransferOpen());
    EXPECT_EQ(c.GetTetheredFlag(), 0u);
}

TEST_F(LodenBack, AcquisitionFillsTheBufferAndEndsWithItsFrame)
{
    Connected();
    Camera& c = *camera;
    Frames frames;
    frames.camera = &c;
    std::vector<std::uint8_t> buffer = FrameBuffer(c, 1);
    const auto size = std::uint32_t(buffer.size());

    // One byte short: refused without traffic.
    const std::uint32_t requests = sim->GetCounters().frameRequests;
    EXPECT_EQ(c.StartAcquisition(buffer.data(), size - 1, &Frames::Callback, &frames, 1), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.StartAcquisition(nullptr, size, &Frames::Callback, &frames, 1), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, 3), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(sim->GetCounters().frameRequests, requests);

    // While an acquisition runs (here held by a long exposure), another start
    // is refused.
    Edit([](SimLodenBack& b) { b.exposure = 100.0; });
    ASSERT_EQ(c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, 1), FireC_RES_OK);
    EXPECT_EQ(c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, 1),
              FireC_RES_ACQUISITION_ALREADY_STARTED);
    ASSERT_EQ(c.AbortAcquisition(), FireC_RES_OK);
    Edit([](SimLodenBack& b) { b.exposure = 0.001; });
    frames.Clear();

    ASSERT_EQ(c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, 1), FireC_RES_OK);
    ASSERT_TRUE(frames.WaitFor(1));
    EXPECT_EQ(frames.statuses.back(), 5u);
    EXPECT_FALSE(frames.acquiringSeen.back());
    EXPECT_FALSE(c.IsAcquiring());
    EXPECT_EQ(c.GetLastFrameStatus(), 5u);
    // The detail frame as the back sent it, its header naming the frame.
    ASSERT_EQ(frames.firstBytes.size(), size);
    const auto sent = sim->SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(frames.firstBytes == *sent[0].data);
    EXPECT_EQ(frames.firstBytes[0], 1);
    EXPECT_EQ(c.AbortAcquisition(), FireC_RES_FAILED);
}

TEST_F(LodenBack, AbortEndsARunningAcquisition)
{
    Connected();
    Edit([](SimLodenBack& b) { b.exposure = 100.0; });
    Camera& c = *camera;
    Frames frames;
    std::vector<std::uint8_t> buffer = FrameBuffer(c, 2);
    ASSERT_EQ(c.StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), &Frames::Callback, &frames, 2),
              FireC_RES_OK);
    EXPECT_TRUE(c.IsAcquiring());
    EXPECT_EQ(c.CloseFrameTransfer(), FireC_RES_ACQUISITION_ALREADY_STARTED);
    ASSERT_EQ(c.AbortAcquisition(), FireC_RES_OK);
    EXPECT_FALSE(c.IsAcquiring());
    EXPECT_EQ(c.CloseFrameTransfer(), FireC_RES_OK);
}

TEST_F(LodenBack, BlockStatusesKeepTheAcquisitionAndTheLastBlockEndsIt)
{
    Plug();
    auto hooked = std::make_unique<HookedCamera>(guid);
    HookedCamera& c = *hooked;
    ASSERT_EQ(c.Connect(nullptr, nullptr), FireC_RES_OK);
    Edit([](SimLodenBack& b) { b.exposure = 100.0; });
    Frames frames;
    frames.camera = &c;
    std::vector<std::uint8_t> buffer = FrameBuffer(c, 1);
    ASSERT_EQ(c.StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), &Frames::Callback, &frames, 1),
              FireC_RES_OK);
    c.DoFrameCallback(33, nullptr);
    EXPECT_TRUE(c.IsAcquiring());
    c.DoFrameCallback(FireC_FRAME_STATUS_BLOCK20, nullptr);
    EXPECT_FALSE(c.IsAcquiring());
    ASSERT_EQ(frames.statuses, (std::vector<fuint>{33, 52}));
    EXPECT_EQ(frames.acquiringSeen, (std::vector<bool>{true, false}));
    hooked.reset();
}

TEST_F(LodenBack, MessagesReachTheStorageHookAndTheClient)
{
    Plug();
    auto hooked = std::make_unique<HookedCamera>(guid);
    DeviceEvents events;
    ASSERT_EQ(hooked->Connect(&DeviceEvents::Callback, &events), FireC_RES_OK);
    std::vector<std::uint8_t> message(128, 0);
    // A message travels as quadlets, like an answer.
    message[0] = '1';
    sim->SendMessage(SimWire::ReverseQuadlets(message));
    ASSERT_TRUE(WaitUntil([&] { return events.Count() == 1; }));
    EXPECT_EQ(hooked->storageChanges.load(), 0);
    message[0] = '0';
    sim->SendMessage(SimWire::ReverseQuadlets(message));
    ASSERT_TRUE(WaitUntil([&] { return events.Count() == 2; }));
    EXPECT_EQ(hooked->storageChanges.load(), 1);
    std::lock_guard<std::mutex> guard(events.lock);
    EXPECT_EQ(events.events[1], std::make_pair(fuint(FireC_DEV_STATUS_MESSAGE), std::uint8_t('0')));
}

TEST_F(LodenBack, ALostConnectionDropsTheFrameSetsAndAResumedOneRebuildsThem)
{
    Plug();
    DeviceEvents events;
    ASSERT_EQ(Handle().Connect(&DeviceEvents::Callback, &events), FireC_RES_OK);
    ASSERT_EQ(camera->OpenFrameTransfer(), FireC_RES_OK);
    Edit([](SimLodenBack& b) { b.partition.ccdBoardNr = "CC00099"; b.Rebuild(); });

    SimBus::Instance().Unplug(guid);
    ASSERT_TRUE(WaitUntil([&] { return events.Count() == 1; }));
    EXPECT_EQ(camera->GetFrameSetCount(), 0u);
    EXPECT_TRUE(camera->IsConnected());

    // Powered off, the back forgot the common settings of its frames.
    Edit([](SimLodenBack& b) {
        SimFrameFeatures::Feature general = *b.features.Find(0);
        general.value[0] = general.value[1] = general.value[2] = 0x0144;
        b.features.Add(general);
        b.features.ClearWrites();
    });
    SimBus::Instance().Plug(sim);
    ASSERT_TRUE(WaitUntil([&] { return events.Count() == 2; }));
    EXPECT_EQ(camera->GetFrameSetCount(), 3u);
    EXPECT_STREQ(camera->GetCCDBoardNr(), "CC00099");
    {
        std::lock_guard<std::mutex> guard(events.lock);
        EXPECT_EQ(events.events[0].first, fuint(FireC_DEV_STATUS_CONNECTION_LOST));
        EXPECT_EQ(events.events[1].first, fuint(FireC_DEV_STATUS_CONNECTION_RESUMED));
    }
    // The handle wrote them again, and only them.
    const Writes writes = WritesOf(*this);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].values, (Values{{0, 0x0340}}));
    EXPECT_EQ(writes[2].values, (Values{{0, 0x0260}}));
}

TEST_F(LodenBack, CallbacksForAnUnknownInstanceAreDropped)
{
    testing::internal::CaptureStderr();
    Camera::FrameCallback(5, reinterpret_cast<fusrval>(std::uintptr_t(0x1234)), nullptr);
    Camera::DeviceCallback(0, nullptr, nullptr);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("Source/Camera("), std::string::npos);
    EXPECT_NE(text.find("static void Camera::FrameCallback(fuint, fusrval, PFireC_BUFFER): detected invalid camera "
                        "instance"),
              std::string::npos);
    EXPECT_NE(text.find("static void Camera::DeviceCallback(FireC_DEV_STATUS, fusrval, PFireC_MSG)"),
              std::string::npos);
    EXPECT_EQ(Camera::FindInstance(reinterpret_cast<void*>(std::uintptr_t(0x1234))), nullptr);
}

TEST_F(LodenBack, ThreadsShareTheHandleWhileFramesArriveAndItGoesAway)
{
    Connected();
    Camera& c = *camera;
    std::vector<std::uint8_t> buffer = FrameBuffer(c, 1);
    const auto size = std::uint32_t(buffer.size());
    Frames frames;
    std::atomic<bool> stop{false};
    std::thread features([&] {
        std::uint16_t value = 0;
        while (!stop) {
            TKList<Camera::FrameFeature> list = ListOf({{48, value++}, {49, 1}});
            c.SetFrameFeatures(list, 0);
            TKList<Camera::FrameFeature> all;
            c.GetFrameFeatures(all, 2);
        }
    });
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, 1), FireC_RES_OK);
        ASSERT_TRUE(frames.WaitFor(std::size_t(round + 1)));
        ASSERT_TRUE(WaitUntil([&] { return !c.IsAcquiring(); }));
    }
    // Gone while an acquisition runs.
    ASSERT_EQ(c.StartAcquisition(buffer.data(), size, &Frames::Callback, &frames, 1), FireC_RES_OK);
    stop = true;
    features.join();
    camera.reset();
    EXPECT_FALSE(sim->Streaming());
}
