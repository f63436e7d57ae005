// Frame parameters, frame transfer, acquisitions and the isochronous receive
// against a simulated back, with the back's and the bus's faults.
#include "IsoCamTestBus.h"
#include "KeepUpPace.h"

#include <atomic>
#include <deque>
#include <future>
#include <utility>
#include <thread>

namespace {

class IsoCamFrame : public IsoCamBus {
protected:
    void SetUp() override
    {
        IsoCamBus::SetUp();
        camera = PlugAndConnect(BackGuid(1));
    }
    void Faults(const std::function<void(SimFaults&)>& change) { camera->UpdateFaults(change); }
    void WithBack(const std::function<void(SimBasicBack&)>& change)
    {
        camera->WithPersonality([&](SimPersonality& p) { change(dynamic_cast<SimBasicBack&>(p)); });
    }
    void Payload(fuint payload)
    {
        SimCamera::Config config = camera->GetConfig();
        config.payload = payload;
        camera->SetConfig(config);
    }
    fuint FrameRequests() { return camera->GetCounters().frameRequests; }
    std::vector<fuint> Statuses()
    {
        std::vector<fuint> out;
        for (const auto& e : events.Of(Event::Frame))
            out.push_back(e.status);
        return out;
    }
    // Frames of index 0 into one buffer of its size, kept by the fixture.
    const std::vector<std::vector<fuint8>>& StartOne(fint repeat = 1)
    {
        const auto sizes = Open(BackGuid(1), {0});
        held.push_back({std::vector<fuint8>(sizes.at(0))});
        EXPECT_EQ(Start(BackGuid(1), held.back(), repeat), FireC_RES_OK);
        return held.back();
    }
    void FrameTimeout(fint ms) { ASSERT_EQ(FireC_InternConfig(BackGuid(1), &ms, 8), FireC_RES_OK); }

    std::shared_ptr<SimCamera> camera;
    // Buffers stay alive until the library is shut down.
    std::deque<std::vector<std::vector<fuint8>>> held;
};

struct FeatureRecord {
    explicit FeatureRecord(fuint count) : record(FireC_Alloc_FRAME_FEATURES(count)) { record->count = count; }
    ~FeatureRecord() { FireC_Free(record); }
    FireC_FRAME_FEATURES* operator->() { return record; }
    FireC_FRAME_FEATURES* get() { return record; }
    FireC_FRAME_FEATURES* record;
};

TEST_F(IsoCamFrame, FrameParametersAreSetAndQueriedWithTheBacksCodes)
{
    WithBack([](SimBasicBack& back) {
        back.features.Clear();
        for (std::uint8_t id = 0; id < 60; ++id) {
            SimFrameFeatures::Feature feature;
            feature.id = id;
            feature.min = 1;
            feature.max = 1000;
            feature.mask = 0x0FFF;
            feature.value[0] = feature.value[1] = feature.value[2] = std::uint16_t(10 + id);
            back.features.Add(feature);
        }
    });
    FeatureRecord set(12);
    set->control = 1;
    for (fuint i = 0; i < 12; ++i)
        set->features[i] = FireC_FRAME_FEATURE{i + 1, 100 + i};
    const fuint before = FrameRequests();
    EXPECT_EQ(FireC_ConfigureFrame(BackGuid(1), set.get()), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FrameRequests(), before);
    set->count = 11;
    ASSERT_EQ(FireC_ConfigureFrameInterim(BackGuid(1), set.get()), FireC_RES_OK);
    EXPECT_EQ(camera->GetCounters().lastFrameRequest.size(), 48u);
    EXPECT_EQ(camera->GetCounters().lastFrameRequest[3], 1u); // mode

    struct Row {
        FireC_FRAME_FEATURE feature;
        fuint frame;
        FireC_RES expected;
    };
    const Row rows[] = {
        {{5, 1001}, 0, FireC_RES_FRAME_FEATURE_PARAM_MAX},
        {{5, 0}, 0, FireC_RES_FRAME_FEATURE_PARAM_MIN},
        {{5, 0x1000 | 15}, 0, FireC_RES_FRAME_FEATURE_PARAM_MAX},
        {{200, 5}, 0, FireC_RES_FRAME_FEATURE_CODE_INVALID},
        {{5, 20}, 3, FireC_RES_FRAME_FEATURE_FALSE_NUMBER},
        {{5, 20}, 2, FireC_RES_OK},
    };
    for (const Row& row : rows) {
        FeatureRecord one(1);
        one->control = row.frame;
        one->features[0] = row.feature;
        EXPECT_EQ(FireC_ConfigureFrameEx(BackGuid(1), one.get(), 0), row.expected) << row.feature.id << "=" << row.feature.value;
    }

    // Values of frame 1, then minimum, maximum and mask.
    FeatureRecord values(3);
    for (const auto& [kind, expected] : std::vector<std::pair<fuint, fuint>>{{0, 101}, {1, 1}, {2, 1000}, {3, 0x0FFF}}) {
        values->control = (kind << 24) | (kind == 0 ? 1 : 0);
        values->features[0] = FireC_FRAME_FEATURE{2, 0};
        values->features[1] = FireC_FRAME_FEATURE{40, 0};
        values->features[2] = FireC_FRAME_FEATURE{59, 0};
        ASSERT_EQ(FireC_QueryFrame(BackGuid(1), values.get()), FireC_RES_OK) << kind;
        EXPECT_EQ(values->features[0].id, 2u);
        EXPECT_EQ(values->features[0].value, expected) << kind;
        EXPECT_EQ(values->features[2].id, 59u);
    }
    EXPECT_EQ(camera->GetCounters().lastFrameRequest[1], 4u); // three ids, rounded up

    FeatureRecord inquiry(1);
    inquiry->control = 10u << 24;
    ASSERT_EQ(FireC_QueryFrame(BackGuid(1), inquiry.get()), FireC_RES_OK);
    EXPECT_EQ(inquiry->features[0].id, 60u);
    EXPECT_EQ(inquiry->features[0].value, 2u);

    FeatureRecord all(60);
    all->control = 11u << 24;
    ASSERT_EQ(FireC_QueryFrame(BackGuid(1), all.get()), FireC_RES_OK);
    EXPECT_EQ(all->features[0].value, 60u);
    EXPECT_EQ(all->features[46].id, 46u);
    EXPECT_EQ(all->features[47].id, 47u);
    EXPECT_EQ(all->features[59].id, 59u);
    EXPECT_EQ(all->features[59].value, 10u + 59);

    // A length byte past the answer area is cut to what is there.
    Faults([](SimFaults& f) { f.frameAnswerLength = 0xFF; });
    FeatureRecord subActions(200);
    subActions->control = 17u << 24;
    ASSERT_EQ(FireC_QueryFrame(BackGuid(1), subActions.get()), FireC_RES_OK);
    EXPECT_EQ(subActions->features[0].value, 188u);
    EXPECT_EQ(subActions->features[0].id, 10u);
    ASSERT_EQ(FireC_QueryFrame(BackGuid(1), all.get()), FireC_RES_OK);
    EXPECT_LE(all->features[0].value, 60u);
    Faults([](SimFaults& f) { f.frameAnswerLength = 0; });

    FeatureRecord tooMany(45);
    tooMany->control = 0;
    EXPECT_EQ(FireC_QueryFrame(BackGuid(1), tooMany.get()), FireC_RES_ILLEGAL_PARAMETER);
    FeatureRecord none(0);
    EXPECT_EQ(FireC_QueryFrame(BackGuid(1), none.get()), FireC_RES_ILLEGAL_PARAMETER);
}

TEST_F(IsoCamFrame, OpeningReportsFrameSizesAndTurnsRefusalsIntoChannelCodes)
{
    Payload(4096);
    WithBack([](SimBasicBack& back) { back.frameBytes = {{0, 409600}, {1, 409600}, {2, 409600}}; });
    EXPECT_EQ(Open(BackGuid(1), {0, 1, 2}), (std::vector<fuint>{409600, 409600, 409600}));
    fint payload = 0;
    FireC_InternConfig(BackGuid(1), &payload, 2);
    EXPECT_EQ(payload, 4096);

    const FaultRow rows[] = {
        {"no channel", [](SimFaults& f) { f.frameSuccess = 2; }, FireC_RES_FRAME_NO_CHANNEL},
        {"no answer", [](SimFaults& f) { f.dropFrameAnswers = 1; }, FireC_RES_FRAME_CHANNEL_CANCEL_ERROR},
        {"odd payload", [](SimFaults& f) { f.openPayload = 4098; }, FireC_RES_FRAME_COURSE_MISMATCHED},
        {"huge payload", [](SimFaults& f) { f.openPayload = 8192; }, FireC_RES_FRAME_COURSE_MISMATCHED},
        {"no payload", [](SimFaults& f) { f.openPayload = 0xFFFF0000; }, FireC_RES_FRAME_COURSE_MISMATCHED},
    };
    FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(45);
    for (const FaultRow& row : rows) {
        ASSERT_EQ(FireC_CloseFrameTransfer(BackGuid(1)), FireC_RES_OK);
        Faults(row.fault);
        sequence->count = 1;
        sequence->frames[0] = FireC_FRAME_SEQUENCE_ENTRY{0, 0, 0};
        EXPECT_EQ(FireC_OpenFrameTransfer(BackGuid(1), sequence), row.expected) << row.name;
        Faults([](SimFaults& f) { f.openPayload = 0; });
    }
    sequence->count = 45;
    for (fuint i = 0; i < 45; ++i)
        sequence->frames[i] = FireC_FRAME_SEQUENCE_ENTRY{0, 0, 0};
    EXPECT_EQ(FireC_OpenFrameTransfer(BackGuid(1), sequence), FireC_RES_ILLEGAL_PARAMETER);
    sequence->count = 1;
    sequence->frames[0].index = 40;
    EXPECT_EQ(FireC_OpenFrameTransfer(BackGuid(1), sequence), FireC_RES_ILLEGAL_PARAMETER);
    FireC_Free(sequence);
    EXPECT_EQ(FireC_OpenFrameTransfer(BackGuid(1), nullptr), FireC_RES_ILLEGAL_PARAMETER);
}

TEST_F(IsoCamFrame, StartChecksItsParametersAndNeedsAnOpenTransfer)
{
    std::vector<std::vector<fuint8>> buffers{std::vector<fuint8>(64 * 1024)};
    EXPECT_EQ(Start(BackGuid(1), buffers, 1), FireC_RES_FRAME_NO_CHANNEL);
    EXPECT_EQ(Start(BackGuid(1), buffers, 256), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(Start(BackGuid(1), buffers, -2), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(Start(BackGuid(1), buffers, 1, {40}), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FireC_StartAcquisition(BackGuid(1), nullptr), FireC_RES_ILLEGAL_PARAMETER);
    const fuint before = FrameRequests();
    EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FrameRequests(), before);

    // A long exposure: no frame comes while the requests are looked at.
    WithBack([](SimBasicBack& back) { back.exposure = 1000; });
    Open(BackGuid(1), {0, 1});
    ASSERT_EQ(Start(BackGuid(1), buffers, -1), FireC_RES_OK);
    std::vector<fuint8> request = camera->GetCounters().lastFrameRequest;
    EXPECT_EQ(request[2], 0u);
    EXPECT_EQ(request[3], 0x12u);
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(1)), 1);
    EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(1)), -1);
    ASSERT_EQ(Start(BackGuid(1), buffers, -1, {1, 0}), FireC_RES_OK);
    request = camera->GetCounters().lastFrameRequest;
    EXPECT_EQ(request[1], 2u);
    EXPECT_EQ(request[3], 0x13u);
    EXPECT_EQ(request[4], 1u);
    EXPECT_EQ(request[5], 0u);
    // An abort answered with success 0x21 and action 10 counts as success.
    Faults([](SimFaults& f) { f.frameSuccess = 0x21; });
    EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_CloseFrameTransfer(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(Start(BackGuid(1), buffers, 1), FireC_RES_FRAME_NO_CHANNEL);
}

// While the bus is busy (as while the back renders a frame) a request waits
// for it longer than its whole answer time; the back then answers at once.
// The answer counts: the time-out runs only from when the request was sent.
TEST_F(IsoCamFrame, ARequestTheBusTakesLateStillGetsItsWholeAnswerTime)
{
    SimCamera::Config config = camera->GetConfig();
    // Longer than the driver's time-out tick, so that a request already out
    // of time would be ended before its answer comes.
    config.answerLatency = 0.05;
    camera->SetConfig(config);
    WithBack([](SimBasicBack& back) { back.exposure = 1000; });
    StartOne(-1);

    struct Case {
        const char* name;
        std::function<FireC_RES()> call;
    };
    const Case cases[] = {
        {"operate command",
         [] {
             FireC_VERSION version{};
             return FireC_GetCameraVersion(BackGuid(1), &version);
         }},
        {"abort", [] { return FireC_AbortAcquisition(BackGuid(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<void> busy;
        std::thread bus([&] {
            camera->WithPersonality([&](SimPersonality&) {
                busy.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            });
        });
        busy.get_future().wait();
        EXPECT_EQ(c.call(), FireC_RES_OK);
        bus.join();
    }
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(1)), -1);
}

// The back takes its time to read a frame out: meanwhile the bus carries
// the host's requests and the back answers them, the abort among them.
TEST_F(IsoCamFrame, TheBackAnswersAnAbortWhileItReadsAFrameOut)
{
    std::promise<void> reading;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    WithBack([&](SimBasicBack& back) {
        back.readout = [&reading, released] {
            reading.set_value();
            released.wait();
        };
    });
    // The readout ends once the abort is answered, or else after the hang
    // guard: a back that held the bus while reading out would stall the test.
    std::atomic<bool> answered{false};
    bool heldUntilAnswered = false;
    std::thread guard([&] {
        heldUntilAnswered = WaitUntil([&] { return answered.load(); });
        release.set_value();
    });
    StartOne(1);
    const bool underWay = reading.get_future().wait_for(kHangGuard) == std::future_status::ready;
    EXPECT_TRUE(underWay);
    if (underWay) {
        EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    }
    answered = true;
    guard.join();
    EXPECT_TRUE(heldUntilAnswered);
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(1)), -1);
}

struct StreamCase {
    const char* name;
    fuint payload;
    fuint frameBytes;
    std::function<void(SimFaults&)> fault;
    fuint expected;
};

TEST_F(IsoCamFrame, FramesArriveByteExactWhateverTheOrderAndHeaders)
{
    const StreamCase cases[] = {
        {"plain", 2048, 64 * 1024, [](SimFaults&) {}, 5},
        {"packets not a multiple of 50", 1600, 37 * 1600 + 100, [](SimFaults&) {}, 5},
        {"large packets", 4096, 301 * 4096, [](SimFaults&) {}, 5},
        {"status before the last packet", 2048, 80 * 2048, [](SimFaults& f) { f.statusBeforeLastPacket = true; }, 5},
        {"reversed headers", 1024, 120 * 1024, [](SimFaults& f) { f.reversedHeaders = true; }, 5},
        {"wrong channel in headers", 1024, 60 * 1024, [](SimFaults& f) { f.wrongChannelHeaders = true; }, 5},
        {"no frame start marks", 2048, 80 * 2048, [](SimFaults& f) { f.unmarkedFrames = true; }, 5},
        {"status from status2", 2048, 10 * 2048, [](SimFaults& f) { f.frameStatus = 254, f.frameStatus2 = 9; }, 9},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.Clear();
        Payload(c.payload);
        WithBack([&](SimBasicBack& back) { back.frameBytes[0] = c.frameBytes; });
        camera->UpdateFaults([&](SimFaults& f) {
            f = SimFaults();
            c.fault(f);
        });
        const auto& buffers = StartOne();
        ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
        const auto frames = events.Of(Event::Frame);
        const auto sent = camera->SentFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(frames[0].status, c.expected);
        EXPECT_EQ(frames[0].pointer, buffers[0].data());
        EXPECT_TRUE(frames[0].data == *sent[0].data);
        EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    }
}

TEST_F(IsoCamFrame, FramePlanFollowsRepetitionsThroughTheBufferRing)
{
    WithBack([](SimBasicBack& back) {
        back.frameBytes = {{0, 20 * 2048}, {1, 30 * 2048}};
        back.frameRepetitions = {{0, 3}, {1, 1}};
    });
    const auto sizes = Open(BackGuid(1), {0, 1});
    held.emplace_back(8, std::vector<fuint8>(std::max(sizes[0], sizes[1])));
    auto& buffers = held.back();
    ASSERT_EQ(Start(BackGuid(1), buffers, 2), FireC_RES_OK);
    ASSERT_TRUE(events.WaitCount(Event::Frame, 8));
    const auto frames = events.Of(Event::Frame);
    const auto sent = camera->SentFrames();
    ASSERT_EQ(sent.size(), 8u);
    const fuint plan[8] = {0, 0, 0, 1, 0, 0, 0, 1};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(sent[i].frameIndex, plan[i]) << i;
        EXPECT_EQ(frames[i].status, 5u) << i;
        EXPECT_EQ(frames[i].pointer, buffers[i].data()) << i;
        EXPECT_TRUE(std::equal(sent[i].data->begin(), sent[i].data->end(), frames[i].data.begin())) << i;
    }
}

TEST_F(IsoCamFrame, EachStartOfAnOpenTransferDeliversItsFrameWithoutAnAbortBetween)
{
    WithBack([](SimBasicBack& back) { back.frameBytes = {{0, 20 * 2048}}; });
    const auto sizes = Open(BackGuid(1), {0});
    for (int round = 1; round <= 3; ++round) {
        held.push_back({std::vector<fuint8>(sizes.at(0))});
        ASSERT_EQ(Start(BackGuid(1), held.back(), 1), FireC_RES_OK);
        ASSERT_TRUE(events.WaitCount(Event::Frame, std::size_t(round)));
        EXPECT_EQ(events.Of(Event::Frame).back().status, 5u) << round;
        EXPECT_TRUE(events.Of(Event::Frame).back().data == *camera->SentFrames().back().data) << round;
    }
}

TEST_F(IsoCamFrame, ProgressReportsPassAtOnceAndUndeliveredFramesStaySilent)
{
    Faults([](SimFaults& f) { f.progressStatuses = {33}; });
    StartOne();
    ASSERT_TRUE(events.WaitCount(Event::Frame, 2));
    EXPECT_EQ(Statuses(), (std::vector<fuint>{33, 5}));
    FireC_AbortAcquisition(BackGuid(1));

    events.Clear();
    FrameTimeout(20);
    Faults([](SimFaults& f) { f.progressStatuses = {}, f.frameStatus = 255, f.frameStatus2 = 5; });
    StartOne(2);
    ASSERT_TRUE(WaitUntil([&] { return camera->SentFrames().size() == 2 && !camera->Streaming(); }));
    // Well past the frame time-out: no frame, and no watchdog report either.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return MsSince(start) > 200; }));
    EXPECT_TRUE(Statuses().empty());
}

TEST_F(IsoCamFrame, StalledOrIncompleteFramesFailOnceAfterTheFrameTimeOut)
{
    const StreamCase cases[] = {
        {"stalled stream", 2048, 100 * 2048, [](SimFaults& f) { f.stallAfterPackets = 60; }, 7},
        {"skipped packets", 2048, 100 * 2048, [](SimFaults& f) { f.skipPackets = {3, 77}; }, 7},
        {"no frame status", 2048, 100 * 2048, [](SimFaults& f) { f.noFrameStatus = true; }, 7},
        {"short frame status", 2048, 100 * 2048, [](SimFaults& f) { f.frameStatusLength = 4; }, 7},
        {"long frame status", 2048, 100 * 2048, [](SimFaults& f) { f.frameStatusLength = 12; }, 7},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.Clear();
        FrameTimeout(40);
        Payload(c.payload);
        WithBack([&](SimBasicBack& back) { back.frameBytes[0] = c.frameBytes; });
        camera->UpdateFaults([&](SimFaults& f) {
            f = SimFaults();
            c.fault(f);
        });
        const auto start = std::chrono::steady_clock::now();
        StartOne();
        ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
        EXPECT_GE(MsSince(start), 40);
        EXPECT_EQ(Statuses(), std::vector<fuint>{c.expected});
        // Reported once: after several more time-outs nothing else came.
        const auto reported = std::chrono::steady_clock::now();
        ASSERT_TRUE(WaitUntil([&] { return MsSince(reported) > 150; }));
        EXPECT_EQ(Statuses().size(), 1u);
        EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    }
}

// The frame time-out keeps its default of 2000 ms: 201 ticks of 10 ms.
TEST_F(IsoCamFrame, DefaultWatchdogFiresAfterTwoSecondsAndTenMilliseconds)
{
    Faults([](SimFaults& f) { f.stallAfterPackets = 10; });
    const auto start = std::chrono::steady_clock::now();
    StartOne();
    ASSERT_TRUE(WaitUntil([&] { return !camera->Streaming(); }));
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1, std::chrono::seconds(15)));
    EXPECT_GE(MsSince(start), 2010);
    EXPECT_EQ(Statuses(), std::vector<fuint>{7});
}

TEST_F(IsoCamFrame, BusResetMidFrameAbortsItAndHoldsOpeningUntilTheResetEnds)
{
    Faults([](SimFaults& f) { f.busResetAfterPackets = 10; });
    StartOne();
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    EXPECT_EQ(Statuses(), std::vector<fuint>{6});
    ASSERT_TRUE(events.WaitCount(Event::General, 2)); // the bus reset itself
    ASSERT_TRUE(WaitUntil([&] { return FireC_GetFrameTransferMode(BackGuid(1)) == -1; }));

    SimBus::Instance().BusResetBegin();
    FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(1);
    sequence->count = 1;
    sequence->frames[0] = FireC_FRAME_SEQUENCE_ENTRY{0, 0, 0};
    ASSERT_TRUE(WaitUntil([&] { return FireC_OpenFrameTransfer(BackGuid(1), sequence) == FireC_RES_FRAME_NO_CHANNEL; }));
    SimBus::Instance().BusResetEnd();
    ASSERT_TRUE(WaitUntil([&] { return FireC_OpenFrameTransfer(BackGuid(1), sequence) == FireC_RES_OK; }));
    FireC_Free(sequence);
    events.Clear();
    held.push_back({std::vector<fuint8>(64 * 1024)});
    ASSERT_EQ(Start(BackGuid(1), held.back(), 1), FireC_RES_OK);
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    EXPECT_EQ(Statuses(), std::vector<fuint>{5});
}

TEST_F(IsoCamFrame, AbortReportedByTheBackTurnsLaterFramesIntoErrors)
{
    Faults([](SimFaults& f) { f.noFrameStatus = true; });
    StartOne(2);
    ASSERT_TRUE(WaitUntil([&] { return camera->SentFrames().size() == 2 && !camera->Streaming(); }));
    ASSERT_TRUE(WaitUntil([&] { return SimBus::Instance().PacketsDelivered() >= 2 * 32; }));
    camera->SendFrameStatus(6, 0, 1, 0);
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    camera->SendFrameStatus(5, 0, 1, 0);
    ASSERT_TRUE(events.WaitCount(Event::Frame, 2));
    EXPECT_EQ(Statuses(), (std::vector<fuint>{6, 7}));
}

TEST_F(IsoCamFrame, AStalledHostLosesTheFrameReportsItOnceAndTakesTheNextOneWhole)
{
    // More packets than the host's ring has slots.
    FrameTimeout(40);
    WithBack([](SimBasicBack& back) {
        back.frameBytes[0] = 6000 * 2048;
        back.holdFrames = true;
    });
    const auto sizes = Open(BackGuid(1), {0});
    held.push_back({std::vector<fuint8>(sizes.at(0))});
    ASSERT_EQ(Start(BackGuid(1), held.back(), 1), FireC_RES_OK);
    const auto holding = [this] {
        std::size_t n = 0;
        WithBack([&n](SimBasicBack& back) { n = back.HeldFrames(); });
        return n == 1;
    };
    ASSERT_TRUE(WaitUntil(holding));
    {
        const auto stall = SimBus::Instance().StallReceivers();
        WithBack([](SimBasicBack& back) { back.ReleaseFrames(); });
        ASSERT_TRUE(WaitUntil([] { return SimBus::Instance().PacketsLost() > 0; }));
    }
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    ASSERT_TRUE(WaitUntil([&] { return !camera->Streaming(); }));
    const auto reported = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return MsSince(reported) > 150; }));
    EXPECT_EQ(Statuses(), std::vector<fuint>{7});

    // The next start, with no abort between, is not failed by the lost
    // frame; at kKeepUpPace the host keeps up with the bus.
    SimBus::Instance().SetTimeScale(kKeepUpPace);
    WithBack([](SimBasicBack& back) { back.holdFrames = false; });
    events.Clear();
    const std::uint64_t lost = SimBus::Instance().PacketsLost();
    held.push_back({std::vector<fuint8>(sizes.at(0))});
    ASSERT_EQ(Start(BackGuid(1), held.back(), 1), FireC_RES_OK);
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    EXPECT_EQ(Statuses(), std::vector<fuint>{5});
    EXPECT_EQ(SimBus::Instance().PacketsLost(), lost);
    EXPECT_TRUE(events.Of(Event::Frame).back().data == *camera->SentFrames().back().data);
}

// A live acquisition stepped frame by frame (the back holds each frame until
// the test lets it go) while the host is held: the bus loses what the host's
// ring of 4000 slots has no room for.
struct LiveLossCase {
    const char* name;   // what is lost
    fuint packets;      // per frame
    double pace;        // the bus's time scale while the host is held
    fuint framesHeldIn; // frames sent whole while the host is held
    bool lastCutShort;  // then one more, the host let go at that frame's first lost packet
    bool unmarked;      // a back that does not mark frame starts
    std::size_t failures;
};

void PrintTo(const LiveLossCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case runs frames at the real pace: one CTest entry per case keeps
// every entry short and lets them run side by side.
class IsoCamLiveLoss : public IsoCamFrame, public ::testing::WithParamInterface<LiveLossCase> {
};

TEST_P(IsoCamLiveLoss, IsReportedOnceAndTheFramesDeliveredWholeAreTheBacks)
{
    const LiveLossCase& c = GetParam();
    // The watchdog stays out of it: only the stream itself tells a loss.
    FrameTimeout(3600 * 1000);
    const auto holding = [this] {
        std::size_t n = 0;
        WithBack([&n](SimBasicBack& back) { n = back.HeldFrames(); });
        return n == 1;
    };
    const auto release = [this] { WithBack([](SimBasicBack& back) { back.ReleaseFrames(); }); };
    {
        SimBus::Instance().SetTimeScale(c.pace);
        Faults([&](SimFaults& f) { f.unmarkedFrames = c.unmarked; });
        WithBack([&](SimBasicBack& back) {
            back.frameBytes[0] = c.packets * 2048;
            back.holdFrames = true;
        });
        const auto sizes = Open(BackGuid(1), {0});
        held.push_back(std::vector<std::vector<fuint8>>(6, std::vector<fuint8>(sizes.at(0))));
        events.Clear();
        ASSERT_EQ(Start(BackGuid(1), held.back(), -1), FireC_RES_OK);
        ASSERT_TRUE(WaitUntil(holding));
        if (c.framesHeldIn || c.lastCutShort) {
            const std::uint64_t lost = SimBus::Instance().PacketsLost();
            const auto stall = SimBus::Instance().StallReceivers();
            for (fuint k = 0; k < c.framesHeldIn; ++k) {
                release();
                ASSERT_TRUE(WaitUntil(holding));
            }
            if (c.lastCutShort) {
                const std::uint64_t before = SimBus::Instance().PacketsLost();
                release();
                ASSERT_TRUE(WaitUntil([&] { return SimBus::Instance().PacketsLost() > before; }));
            }
            ASSERT_GT(SimBus::Instance().PacketsLost(), lost);
        }
        // Reports so far: failures, and frames delivered after the last one.
        const auto tally = [this] {
            std::pair<std::size_t, std::size_t> counts{0, 0};
            for (const Event& frame : events.Of(Event::Frame))
                counts = frame.status == 7 ? std::make_pair(counts.first + 1, std::size_t(0))
                                           : std::make_pair(counts.first, counts.second + 1);
            return counts;
        };
        // The frames that follow come at kKeepUpPace, which the host keeps
        // up with, one at a time, each once the one before has reached the
        // client, so that no buffer is reused early; frames held in before
        // may still be reported meanwhile, so the back goes on until three
        // frames have followed the failure.
        SimBus::Instance().SetTimeScale(kKeepUpPace);
        for (int k = 0; k < 12 && (tally().first < c.failures || tally().second < 3); ++k) {
            ASSERT_TRUE(WaitUntil(holding));
            const std::size_t before = events.Of(Event::Frame).size();
            release();
            ASSERT_TRUE(WaitUntil([&] { return events.Of(Event::Frame).size() > before; }));
        }
        EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);

        const auto sent = camera->SentFrames();
        std::size_t next = 0; // frames are the back's, in its order, each once
        for (const Event& frame : events.Of(Event::Frame)) {
            if (frame.status == 7)
                continue;
            EXPECT_EQ(frame.status, 5u);
            while (next < sent.size() && frame.data != *sent[next].data)
                ++next;
            EXPECT_LT(next, sent.size()) << "a frame delivered whole is none of the back's";
            ++next;
        }
        EXPECT_EQ(tally().first, c.failures) << ::testing::PrintToString(Statuses());
        EXPECT_GE(tally().second, 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(LostPackets, IsoCamLiveLoss, ::testing::Values(
        LiveLossCase{"TheLastPacketsOfAFrame", 1500, 0.01, 3, false, false, 1},
        LiveLossCase{"AWholeFrameAndTheEndOfTheOneBefore", 1500, 0.01, 4, false, false, 1},
        LiveLossCase{"TheFirstPacketsOfAFrame", 2000, 1.0, 2, true, false, 1},
        LiveLossCase{"TheEndOfAFrameAndTheStartOfTheNext", 1336, 1.0, 3, true, false, 1},
        LiveLossCase{"TheMiddleOfAFrameLargerThanTheRing", 4500, 1.0, 0, true, false, 1},
        LiveLossCase{"NothingFromABackThatDoesNotMarkFrameStarts", 100, 0.01, 0, false, true, 0}),
    [](const ::testing::TestParamInfo<LiveLossCase>& row) { return std::string(row.param.name); });

TEST_F(IsoCamFrame, ClosingAfterTheCameraWentStillSucceeds)
{
    StartOne();
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    SimBus::Instance().Unplug(BackGuid(1));
    ASSERT_TRUE(events.WaitCount(Event::Device, 1));
    EXPECT_EQ(FireC_AbortAcquisition(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_CloseFrameTransfer(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(1)), FireC_RES_OK);
}

TEST_F(IsoCamFrame, MessagesAndFramesReachTheClientInTheirOrder)
{
    std::vector<fuint8> message(128);
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = fuint8(i);
    camera->SendMessage(std::vector<fuint8>(message.begin(), message.begin() + 8));
    camera->SendMessage(message);
    StartOne();
    ASSERT_TRUE(events.WaitCount(Event::Frame, 1));
    std::vector<Event> all;
    for (const auto& e : events.Events())
        if (e.kind != Event::General)
            all.push_back(e);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].kind, Event::Device);
    EXPECT_EQ(all[1].kind, Event::Device);
    EXPECT_EQ(all[2].kind, Event::Frame);
    // Host quadlet order: each quadlet's bytes reversed; a short message is padded with zeros.
    const std::vector<fuint8> first{3, 2, 1, 0, 7, 6, 5, 4};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all[0].data.begin()));
    EXPECT_EQ(all[0].data[8], 0u);
    ASSERT_EQ(all[1].data.size(), 128u);
    EXPECT_EQ(all[1].data[127], 124u);
}

TEST_F(IsoCamFrame, DisconnectDropsTheCamerasQueuedCallbacksButNotGeneralOnes)
{
    std::mutex gate;
    std::unique_lock<std::mutex> closed(gate);
    std::atomic<bool> blocked{false};
    events.SetHook([&](const Event& e) {
        if (e.kind == Event::Device && !blocked.exchange(true))
            std::lock_guard<std::mutex> wait(gate); // holds the callback thread up
    });
    camera->SendMessage(std::vector<fuint8>(8, 1));
    ASSERT_TRUE(WaitUntil([&] { return blocked.load(); }));
    StartOne(3);
    ASSERT_TRUE(WaitUntil([&] { return camera->SentFrames().size() == 3 && !camera->Streaming(); }));
    Plug(kUnsupportedGuid);
    ASSERT_TRUE(WaitUntil([] { return FireC_GetInternalInfo()->callbacksQueued >= 4; }));
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(1)), FireC_RES_OK);
    EXPECT_EQ(FireC_GetInternalInfo()->callbacksQueued, 1);
    closed.unlock();
    ASSERT_TRUE(WaitUntil([&] { return events.Of(Event::General).size() == 4; }));
    EXPECT_EQ(events.Of(Event::General).back().guid, kUnsupportedGuid);
    EXPECT_EQ(events.Of(Event::Device).size(), 1u);
    EXPECT_TRUE(events.Of(Event::Frame).empty());
    events.SetHook(nullptr);
}

} // namespace
