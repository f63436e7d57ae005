// Device discovery, bus events, finding, claiming and releasing cameras.
#include "IsoCamTestBus.h"

namespace {

class IsoCamDiscovery : public IsoCamBus {
protected:
    // The general events as (status, guid) pairs.
    std::vector<std::pair<fuint, fuint64>> General()
    {
        std::vector<std::pair<fuint, fuint64>> out;
        for (const auto& e : events.Of(Event::General))
            out.emplace_back(e.status, e.guid);
        return out;
    }
    std::vector<fuint> DeviceStatuses()
    {
        std::vector<fuint> out;
        for (const auto& e : events.Of(Event::Device))
            out.push_back(e.status);
        return out;
    }
    std::vector<fuint64> Find(fuint64 mask, fuint64 pattern, fuint room)
    {
        std::vector<fuint64> guids(room, 0);
        guids[0] = pattern;
        fuint count = room;
        EXPECT_EQ(FireC_FindCameras(mask, &count, guids.data()), FireC_RES_OK);
        guids.resize(count);
        return guids;
    }
};

using Pairs = std::vector<std::pair<fuint, fuint64>>;
// Answer-range type of the frame status, the last one a connection announces.
constexpr fuint ARM_TAG_CODE_FRAME_STATUS_TYPE = 4;

TEST_F(IsoCamDiscovery, DevicesPresentAtInitAreAnnouncedWithCounts)
{
    Plug(BackGuid(1));
    Plug(kUnsupportedGuid);
    Init();
    ASSERT_TRUE(events.WaitCount(Event::General, 4));
    const fuint64 adapter = SimBus::Instance().AdapterGUID();
    EXPECT_EQ(General(), (Pairs{{FireC_GEN_STATUS_NEW_DEVICE, adapter},
                                {FireC_GEN_STATUS_NEW_DEVICE, BackGuid(1)},
                                {FireC_GEN_STATUS_NEW_CAMERA, BackGuid(1)},
                                {FireC_GEN_STATUS_NEW_DEVICE, kUnsupportedGuid}}));
    const auto last = events.Of(Event::General).back();
    EXPECT_EQ(last.a, 3u); // nodes
    EXPECT_EQ(last.b, 1u); // cameras
    EXPECT_EQ(Find(0, 0, 8), std::vector<fuint64>{BackGuid(1)});
}

TEST_F(IsoCamDiscovery, FindCamerasFiltersByMaskAndStopsAtTheRoomGiven)
{
    Init();
    for (fuint serial : {1, 2, 3})
        Plug(BackGuid(serial));
    Plug((0x44Cull << 40) | (20ull << 16) | 9);
    ASSERT_TRUE(WaitUntil([&] { return Find(0, 0, 8).size() == 4; }));
    EXPECT_EQ(Find(0, 0, 1), std::vector<fuint64>{BackGuid(1)});
    EXPECT_EQ(Find(~0ull, BackGuid(2), 4), std::vector<fuint64>{BackGuid(2)});
    EXPECT_EQ(Find(0xFFFFFFull << 40, BackGuid(0), 8), (std::vector<fuint64>{BackGuid(1), BackGuid(2), BackGuid(3)}));
    EXPECT_TRUE(Find(~0ull, BackGuid(9), 4).empty());
    fuint zero = 0;
    fuint64 guid = 0;
    EXPECT_EQ(FireC_FindCameras(0, &zero, &guid), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FireC_FindCameras(0, nullptr, &guid), FireC_RES_ILLEGAL_PARAMETER);
}

TEST_F(IsoCamDiscovery, RemovingACameraKeepsTheOrderOfTheOthers)
{
    Init();
    for (fuint serial : {1, 2, 3})
        Plug(BackGuid(serial));
    ASSERT_TRUE(events.WaitCount(Event::General, 1 + 6));
    SimBus::Instance().Unplug(BackGuid(2));
    ASSERT_TRUE(events.WaitCount(Event::General, 1 + 6 + 2));
    EXPECT_EQ(Find(0, 0, 8), (std::vector<fuint64>{BackGuid(1), BackGuid(3)}));
    const auto removal = events.Of(Event::General);
    EXPECT_EQ(removal[removal.size() - 2].status, FireC_GEN_STATUS_DEVICE_REMOVED);
    EXPECT_EQ(removal.back().status, FireC_GEN_STATUS_CAMERA_REMOVED);
    EXPECT_EQ(removal.back().a, 3u); // adapter and two cameras
}

TEST_F(IsoCamDiscovery, UnplacedNodeStaysSilentUntilItGetsANodeId)
{
    Init();
    ASSERT_TRUE(events.WaitCount(Event::General, 1));
    Plug(BackGuid(4), false);
    // A bus reset afterwards shows the unplaced node produced nothing.
    SimBus::Instance().BusReset();
    ASSERT_TRUE(events.WaitCount(Event::General, 2));
    EXPECT_EQ(General().back(), (std::pair<fuint, fuint64>{FireC_GEN_STATUS_1394_BUS_RESET, 0}));
    EXPECT_TRUE(Find(0, 0, 8).empty());
    EXPECT_EQ(FireC_ConnectLoader(BackGuid(4)), FireC_RES_ILLEGAL_PARAMETER);

    SimBus::Instance().Place(BackGuid(4));
    ASSERT_TRUE(events.WaitCount(Event::General, 4));
    const Pairs all = General();
    const Pairs tail(all.end() - 2, all.end());
    EXPECT_EQ(tail, (Pairs{{FireC_GEN_STATUS_NEW_DEVICE, BackGuid(4)}, {FireC_GEN_STATUS_NEW_CAMERA, BackGuid(4)}}));
    Connect(BackGuid(4));
}

TEST_F(IsoCamDiscovery, UnsupportedNodeIsADeviceButNeverACamera)
{
    Init();
    Plug(kUnsupportedGuid);
    ASSERT_TRUE(events.WaitCount(Event::General, 2));
    EXPECT_EQ(General().back(), (std::pair<fuint, fuint64>{FireC_GEN_STATUS_NEW_DEVICE, kUnsupportedGuid}));
    EXPECT_TRUE(Find(0, 0, 8).empty());
    EXPECT_EQ(FireC_ConnectLoader(kUnsupportedGuid), FireC_RES_ILLEGAL_PARAMETER);
    SimBus::Instance().Unplug(kUnsupportedGuid);
    ASSERT_TRUE(events.WaitCount(Event::General, 3));
    EXPECT_EQ(General().back(), (std::pair<fuint, fuint64>{FireC_GEN_STATUS_DEVICE_REMOVED, kUnsupportedGuid}));
}

TEST_F(IsoCamDiscovery, ClaimingSetsHostGuidAndMarkAndAnnouncesTheRanges)
{
    auto camera = Plug(BackGuid(1));
    Init();
    EXPECT_EQ(FireC_ConnectLoader(BackGuid(9)), FireC_RES_ILLEGAL_PARAMETER);
    Connect(BackGuid(1));
    EXPECT_EQ(camera->HostGUID(), SimBus::Instance().AdapterGUID());
    EXPECT_EQ(camera->ValidMark(), SimCamera::kHeldMark);
    for (fuint type = 1; type <= 5; ++type)
        EXPECT_NE(camera->AnswerRange(type), 0u) << type;
    EXPECT_EQ(camera->GetCounters().hostAddressWrites, 5u);
    EXPECT_EQ(FireC_ConnectLoader(BackGuid(1)), FireC_RES_CAMERA_ALREADY_CONNECTED);

    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(camera->ValidMark(), SimCamera::kReleasedMark);
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(SimBus::Instance().LiveAddressSpaces(), 0u);

    // A loader connection announces response A only, and can be claimed again.
    EXPECT_EQ(FireC_ConnectLoader(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(camera->GetCounters().hostAddressWrites, 6u);
    EXPECT_EQ(SimBus::Instance().LiveAddressSpaces(), 1u);
}

TEST_F(IsoCamDiscovery, CameraHeldByAnotherHostIsRefusedButOursIsClaimedAgain)
{
    auto camera = Plug(BackGuid(2));
    Init();
    ASSERT_TRUE(WaitUntil([&] { return Find(0, 0, 4).size() == 1; }));
    camera->SetHolder(0x0000123400000001ull, SimCamera::kHeldMark);
    EXPECT_EQ(FireC_ConnectCamera(BackGuid(2), &Recorder::DeviceCallback, &events), FireC_RES_CAMERA_DISCONNECTED);
    EXPECT_EQ(camera->HostGUID(), 0x0000123400000001ull);
    EXPECT_EQ(SimBus::Instance().OpenInterfaces(), 1u); // the adapter's only

    camera->SetHolder(SimBus::Instance().AdapterGUID(), SimCamera::kHeldMark);
    EXPECT_EQ(FireC_ConnectCamera(BackGuid(2), &Recorder::DeviceCallback, &events), FireC_RES_OK);
    FireC_DisconnectCamera(BackGuid(2));
    EXPECT_EQ(FireC_ConnectCamera(BackGuid(2), &Recorder::DeviceCallback, &events), FireC_RES_OK);
}

TEST_F(IsoCamDiscovery, RefusedRangeAnnouncementLeavesTheCameraReleased)
{
    auto camera = Plug(BackGuid(6));
    Init();
    ASSERT_TRUE(WaitUntil([&] { return Find(0, 0, 4).size() == 1; }));
    camera->UpdateFaults([](SimFaults& f) { f.refuseRangeType = ARM_TAG_CODE_FRAME_STATUS_TYPE; });
    EXPECT_EQ(FireC_ConnectCamera(BackGuid(6), &Recorder::DeviceCallback, &events), FireC_RES_CAMERA_DISCONNECTED);
    EXPECT_EQ(FireC_GetInternalInfo()->cameras, 0);
    EXPECT_EQ(camera->ValidMark(), SimCamera::kReleasedMark);
    EXPECT_EQ(SimBus::Instance().LiveAddressSpaces(), 0u);
    camera->UpdateFaults([](SimFaults& f) { f.refuseRangeType = 0; });
    EXPECT_EQ(FireC_ConnectCamera(BackGuid(6), &Recorder::DeviceCallback, &events), FireC_RES_OK);
}

TEST_F(IsoCamDiscovery, PulledAndReturnedCameraIsReportedAndClaimedAgain)
{
    auto camera = Plug(BackGuid(3));
    Init();
    Connect(BackGuid(3));
    ASSERT_TRUE(events.WaitCount(Event::General, 3));
    const std::size_t before = events.Of(Event::General).size();
    SimBus::Instance().Unplug(BackGuid(3));
    ASSERT_TRUE(events.WaitCount(Event::Device, 1));
    EXPECT_EQ(DeviceStatuses(), std::vector<fuint>{FireC_DEV_STATUS_CONNECTION_LOST});
    Pairs all = General();
    const Pairs removed(all.begin() + long(before), all.end());
    EXPECT_EQ(removed, (Pairs{{FireC_GEN_STATUS_DEVICE_REMOVED, BackGuid(3)},
                              {FireC_GEN_STATUS_CAMERA_REMOVED, BackGuid(3)}}));
    EXPECT_EQ(camera->ValidMark(), 0u); // the pulled device lost its registers
    FireC_VERSION version{};
    EXPECT_EQ(FireC_GetCameraVersion(BackGuid(3), &version), FireC_RES_CAMERA_DISCONNECTED);
    EXPECT_EQ(FireC_GetInternalInfo()->camerasAbsent, 1);

    SimBus::Instance().Plug(camera);
    ASSERT_TRUE(events.WaitCount(Event::Device, 2));
    EXPECT_EQ(DeviceStatuses(), (std::vector<fuint>{FireC_DEV_STATUS_CONNECTION_LOST, FireC_DEV_STATUS_CONNECTION_RESUMED}));
    all = General();
    const Pairs back(all.begin() + long(before) + 2, all.end());
    EXPECT_EQ(back, (Pairs{{FireC_GEN_STATUS_NEW_DEVICE, BackGuid(3)}, {FireC_GEN_STATUS_NEW_CAMERA, BackGuid(3)}}));
    // Claimed and answering again without a new FireC_ConnectCamera.
    EXPECT_EQ(camera->ValidMark(), SimCamera::kHeldMark);
    EXPECT_EQ(camera->HostGUID(), SimBus::Instance().AdapterGUID());
    for (fuint type = 1; type <= 5; ++type)
        EXPECT_NE(camera->AnswerRange(type), 0u) << type;
    EXPECT_EQ(FireC_GetCameraVersion(BackGuid(3), &version), FireC_RES_OK);
    EXPECT_EQ(FireC_ConnectLoader(BackGuid(3)), FireC_RES_CAMERA_ALREADY_CONNECTED);
}

// A pulled back leaves a gone node record behind until the timer sweeps it; a
// new back with the same GUID must be claimable as soon as it is found,
// whether or not the sweep has run. The client releases the old back before
// the pull in even rounds and after it in odd ones.
TEST_F(IsoCamDiscovery, NewBackWithTheGuidOfAPulledOneIsClaimedAsSoonAsItIsFound)
{
    const fuint64 guid = BackGuid(7);
    auto camera = Plug(guid);
    Init();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const bool releaseFirst = round % 2 == 0;
        Connect(guid);
        if (releaseFirst) {
            ASSERT_EQ(FireC_DisconnectCamera(guid), FireC_RES_OK);
            EXPECT_EQ(camera->ValidMark(), SimCamera::kReleasedMark);
        }
        SimBus::Instance().Unplug(guid);
        ASSERT_TRUE(WaitUntil([&] { return Find(~0ull, guid, 1).empty(); }));
        if (!releaseFirst) {
            ASSERT_EQ(FireC_DisconnectCamera(guid), FireC_RES_OK);
        }
        camera = Plug(guid);
        ASSERT_TRUE(WaitUntil([&] { return Find(~0ull, guid, 1).size() == 1; }));
        ASSERT_EQ(FireC_ConnectCamera(guid, &Recorder::DeviceCallback, &events), FireC_RES_OK);
        EXPECT_EQ(camera->ValidMark(), SimCamera::kHeldMark);
        EXPECT_EQ(camera->HostGUID(), SimBus::Instance().AdapterGUID());
        FireC_VERSION version{};
        EXPECT_EQ(FireC_GetCameraVersion(guid, &version), FireC_RES_OK);
        ASSERT_EQ(FireC_DisconnectCamera(guid), FireC_RES_OK);
    }
}

TEST_F(IsoCamDiscovery, TopologyChangeKeepsAConnectedCameraAnswering)
{
    auto camera = Plug(BackGuid(4));
    Init();
    Connect(BackGuid(4));
    ASSERT_TRUE(events.WaitCount(Event::General, 3));
    const std::uint16_t before = SimBus::Instance().NodeIDOf(BackGuid(4));
    const std::size_t general = events.Of(Event::General).size();
    SimBus::Instance().ChangeTopology();
    EXPECT_NE(SimBus::Instance().NodeIDOf(BackGuid(4)), before);
    // The new node id is learnt before the next answer is matched to it.
    ASSERT_TRUE(WaitUntil([&] {
        FireC_VERSION version{};
        return FireC_GetCameraVersion(BackGuid(4), &version) == FireC_RES_OK;
    }));
    EXPECT_EQ(events.Of(Event::General).size(), general); // nothing changed placement
    EXPECT_TRUE(events.Of(Event::Device).empty());
}

TEST_F(IsoCamDiscovery, RequestToCloseTheCameraClosesItsInterface)
{
    Plug(BackGuid(5));
    Init();
    Connect(BackGuid(5));
    const std::size_t open = SimBus::Instance().OpenInterfaces();
    SimBus::Instance().RequestClose(BackGuid(5));
    ASSERT_TRUE(WaitUntil([&] { return SimBus::Instance().OpenInterfaces() == open - 1; }));
    FireC_VERSION version{};
    EXPECT_EQ(FireC_GetCameraVersion(BackGuid(5), &version), FireC_RES_TRANSFER_ERROR);
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(5)), FireC_RES_OK);
}

} // namespace
