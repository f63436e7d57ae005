// The simulated bus seen from a host: a run loop on its own thread stands in
// for the host's event thread.
#include "SimBus.h"
#include "SimCamera.h"
#include "SimFrameFeatures.h"
#include "SimWire.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SimBusHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimBus::Instance().Reset();
        SimBus::Instance().SetTimeScale(0.01);
        thread = std::thread([this] { loop.Run(); });
        platform = FwPlatform::Get();
        ASSERT_NE(platform, nullptr);
        std::vector<FwObjectRef> adapters;
        cards = platform->AddMatchingNotification(FwObjectClass::LocalNode, loop, [](const FwObjectRef&) {}, adapters);
        ASSERT_EQ(adapters.size(), 1u);
        adapter = platform->CreateDeviceInterface(adapters[0]);
        ASSERT_TRUE(adapter);
        ASSERT_EQ(adapter->AddCallbackDispatcherToRunLoop(loop), kFwSuccess);
        ASSERT_EQ(adapter->AddIsochCallbackDispatcherToRunLoop(loop), kFwSuccess);
    }
    void TearDown() override
    {
        adapter.reset();
        cards.reset();
        SimBus::Instance().Reset();
        loop.Stop();
        thread.join();
    }

    RunLoop loop;
    std::thread thread;
    FwPlatform* platform = nullptr;
    std::unique_ptr<FwNotification> cards;
    std::shared_ptr<FwDeviceInterface> adapter;
};

// A device that writes what it is told into the host's ranges.
class Echo : public SimNode {
public:
    using SimNode::SimNode;
    void Send(std::uint64_t address, std::vector<std::uint8_t> data)
    {
        std::lock_guard<std::recursive_mutex> lock(Bus().Mutex());
        Bus().WriteToHostLocked(*this, address, std::move(data));
    }
    void Stream(SimPacketRun run)
    {
        std::lock_guard<std::recursive_mutex> lock(Bus().Mutex());
        Bus().StreamLocked(*this, std::move(run));
    }
};

TEST_F(SimBusHost, DeviceWritesArriveInOrderOnTheLoopThreadAndEachIsCompleted)
{
    auto echo = std::make_shared<Echo>(0x0000F46000020001ull);
    SimBus::Instance().Plug(echo);
    auto space = adapter->CreatePseudoAddressSpace(64, nullptr, 32768, nullptr, 0);
    ASSERT_TRUE(space);
    std::mutex m;
    std::vector<std::uint8_t> seen;
    std::atomic<bool> onLoop{true};
    std::atomic<std::uint16_t> source{0};
    space->SetWriteHandler([&](FwPseudoAddressSpace& s, FwCommandID command, std::uint32_t length, const void* data,
                               std::uint16_t src, std::uint32_t, std::uint32_t, void*) {
        if (!loop.IsLoopThread())
            onLoop = false;
        source = src;
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(static_cast<const std::uint8_t*>(data)[0]);
        EXPECT_EQ(length, 4u);
        s.ClientCommandIsComplete(command, kFwSuccess);
    });
    ASSERT_EQ(space->TurnOnNotification(), kFwSuccess);
    const FwAddress a = space->GetFWAddress();
    const std::uint64_t address = (std::uint64_t(a.addressHi) << 32) | a.addressLo;
    const std::uint64_t completedBefore = SimBus::Instance().CompletedCommands();
    for (std::uint8_t i = 0; i < 50; ++i)
        echo->Send(address + 4 * (i % 16), {i, 0, 0, 0});
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return seen.size() == 50;
    }));
    for (std::uint8_t i = 0; i < 50; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(onLoop);
    EXPECT_EQ(source.load(), SimBus::Instance().NodeIDOf(echo->GUID()));
    EXPECT_EQ(SimBus::Instance().CompletedCommands() - completedBefore, 50u);
    // A write past the range, or into a released range, reaches nobody.
    const std::uint64_t dropped = SimBus::Instance().DroppedWrites();
    echo->Send(address + 62, {1, 2, 3, 4});
    space.reset();
    echo->Send(address, {1, 2, 3, 4});
    EXPECT_EQ(SimBus::Instance().DroppedWrites(), dropped + 2);
}

struct Ring {
    static constexpr std::uint32_t kSlots = 8, kPayload = 16, kSlotSize = kPayload + 8;
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kSlots * kSlotSize, 0);
    FwReceiveProgram Program(std::function<void(std::uint32_t)> proc)
    {
        FwReceiveProgram program;
        for (std::uint32_t k = 0; k < kSlots; ++k)
            program.slots.push_back(memory.data() + k * kSlotSize);
        program.slotSize = kSlotSize;
        program.packetsPerCallback = 4;
        program.callProc = std::move(proc);
        return program;
    }
    std::uint8_t* Slot(std::uint32_t k) { return memory.data() + k * kSlotSize; }
    // As a host frees a slot: its header quadlet zeroed last, with release order.
    void Free(std::uint32_t k) { __atomic_store_n(reinterpret_cast<std::uint32_t*>(Slot(k)), 0u, __ATOMIC_RELEASE); }
};

class SimBusIsochHost : public SimBusHost {
protected:
    // Builds a listener on channel 7 whose call-procedure runs `proc`.
    void Listen(std::function<void(std::uint32_t)> proc)
    {
        talker = adapter->CreateRemoteIsochPort(true);
        FwRemotePortCallbacks callbacks;
        callbacks.getSupported = [](int& speed, std::uint64_t& channels) {
            speed = 2;
            channels = 1ull << (63 - 7);
            return kFwSuccess;
        };
        talker->SetCallbacks(callbacks);
        listener = adapter->CreateLocalIsochPort(false, ring.Program(std::move(proc)));
        ASSERT_TRUE(listener);
        ASSERT_EQ(listener->SetFinalizeCallback([this] { ++finalized; }), kFwSuccess);
        channel = adapter->CreateIsochChannel(false, Ring::kPayload, 2);
        ASSERT_EQ(channel->AddListener(*listener), kFwSuccess);
        ASSERT_EQ(channel->SetTalker(*talker), kFwSuccess);
        ASSERT_EQ(channel->AllocateChannel(), kFwSuccess);
        ASSERT_EQ(channel->Start(), kFwSuccess);
    }
    void TearDown() override
    {
        channel.reset();
        listener.reset();
        talker.reset();
        SimBusHost::TearDown();
    }
    SimPacketRun Run(std::shared_ptr<std::vector<std::uint8_t>> frame, std::uint32_t count)
    {
        SimPacketRun run;
        run.frame = std::move(frame);
        run.payload = Ring::kPayload;
        run.count = count;
        run.channel = run.headerChannel = 7;
        return run;
    }

    Ring ring;
    std::unique_ptr<FwRemoteIsochPort> talker;
    std::unique_ptr<FwLocalIsochPort> listener;
    std::unique_ptr<FwIsochChannel> channel;
    std::atomic<int> finalized{0};
};

TEST_F(SimBusIsochHost, TheBusFillsTheRingOnItsOwnAndLosesWhatAStalledHostHasNoRoomFor)
{
    auto echo = std::make_shared<Echo>(0x0000F46000020002ull);
    SimBus::Instance().Plug(echo);
    std::atomic<int> groups{0};
    Listen([&](std::uint32_t) { ++groups; }); // takes nothing: no slot is freed
    auto frame = std::make_shared<std::vector<std::uint8_t>>(12 * Ring::kPayload);
    for (std::size_t i = 0; i < frame->size(); ++i)
        (*frame)[i] = std::uint8_t(i / Ring::kPayload);
    {
        // The host's loop is held throughout: the packets go in without it.
        const auto stall = SimBus::Instance().StallReceivers();
        echo->Stream(Run(frame, 12));
        ASSERT_TRUE(WaitUntil([] { return SimBus::Instance().PacketsLost() == 4; }));
        EXPECT_EQ(SimBus::Instance().PacketsDelivered(), 8u);
        EXPECT_EQ(groups, 0);
        // Header in bus byte order: length 16, tag 1, channel 7, code 0xA;
        // sync 1 marks the frame's first packet only.
        const std::uint8_t first[4] = {0x00, 0x10, 0x47, 0xA1};
        const std::uint8_t later[4] = {0x00, 0x10, 0x47, 0xA0};
        EXPECT_EQ(std::memcmp(ring.Slot(0), first, 4), 0);
        EXPECT_EQ(std::memcmp(ring.Slot(1), later, 4), 0);
        EXPECT_EQ(ring.Slot(5)[4], 5);
    }
    // Released, the host gets the call-procedure of both groups.
    ASSERT_TRUE(WaitUntil([&] { return groups == 2; }));

    // The ring stayed at the slot that was not free: once the host frees two
    // slots, the next run's first two packets go there and the third is lost.
    loop.Post([&] {
        ring.Free(0);
        ring.Free(1);
    });
    std::atomic<int> freed{0};
    loop.Post([&] { freed = 1; });
    ASSERT_TRUE(WaitUntil([&] { return freed == 1; }));
    SimPacketRun again = Run(frame, 3);
    again.first = 9;
    echo->Stream(again);
    ASSERT_TRUE(WaitUntil([] { return SimBus::Instance().PacketsLost() == 5; }));
    EXPECT_EQ(SimBus::Instance().PacketsDelivered(), 10u);
    std::atomic<int> first{0}, second{0};
    loop.Post([&] {
        first = ring.Slot(0)[4];
        second = ring.Slot(1)[4];
    });
    ASSERT_TRUE(WaitUntil([&] { return first == 9 && second == 10; }));
    ASSERT_EQ(channel->Stop(), kFwSuccess);
    ASSERT_TRUE(WaitUntil([&] { return finalized == 1; }));
}

// The host takes every packet at once; what is measured is the simulated
// time from the stream to the end of its last packet's cycle.
TEST_F(SimBusIsochHost, PacketsTakeACycleEachAndWaitForTheRowsTheyCarry)
{
    struct Case {
        const char* name;
        std::uint32_t runs;
        std::uint32_t packets; // per run
        SimReadoutPace readout;
        double atLeast; // simulated seconds
    };
    SimReadoutPace rows;
    rows.leadBytes = Ring::kPayload; // the first packet is a header
    rows.rowBytes = Ring::kPayload / 2;
    rows.rows = 16;
    rows.rowSeconds = 2e-3;
    const Case cases[] = {
        {"one run", 1, 64, {}, 63 * SimBus::kCycleSeconds},
        {"two runs back to back", 2, 32, {}, 63 * SimBus::kCycleSeconds},
        {"rows slower than the bus", 1, 9, rows, 16 * 2e-3},
    };
    auto echo = std::make_shared<Echo>(0x0000F46000020004ull);
    SimBus::Instance().Plug(echo);
    Listen([&](std::uint32_t group) {
        for (std::uint32_t k = 0; k < Ring::kSlots / 2; ++k)
            ring.Free(group * (Ring::kSlots / 2) + k);
    });
    auto frame = std::make_shared<std::vector<std::uint8_t>>(64 * Ring::kPayload);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<double> ended{0};
        const double start = SimBus::Instance().Now();
        {
            std::lock_guard<std::recursive_mutex> lock(SimBus::Instance().Mutex());
            for (std::uint32_t r = 0; r < c.runs; ++r) {
                SimPacketRun run = Run(frame, c.packets);
                run.first = r * c.packets;
                run.readout = c.readout;
                echo->Stream(run);
            }
            SimBus::Instance().AfterDeliveryLocked(*echo, [&] { ended = SimBus::Instance().Now(); });
        }
        ASSERT_TRUE(WaitUntil([&] { return ended.load() > 0; }));
        EXPECT_GE(ended.load() - start, c.atLeast);
    }
}

TEST_F(SimBusIsochHost, SkippedPacketsAndReversedHeadersAreAsAsked)
{
    auto echo = std::make_shared<Echo>(0x0000F46000020003ull);
    SimBus::Instance().Plug(echo);
    std::atomic<int> groups{0};
    Listen([&](std::uint32_t) { ++groups; });
    auto frame = std::make_shared<std::vector<std::uint8_t>>(6 * Ring::kPayload);
    for (std::size_t i = 0; i < frame->size(); ++i)
        (*frame)[i] = std::uint8_t(i / Ring::kPayload);
    SimPacketRun run = Run(frame, 6);
    run.skipped = {1, 3};
    run.reversedHeaders = true;
    echo->Stream(run);
    ASSERT_TRUE(WaitUntil([&] { return groups == 1; }));
    std::uint8_t payloads[4] = {};
    std::uint8_t header[4] = {};
    std::atomic<bool> read{false};
    loop.Post([&] {
        for (int k = 0; k < 4; ++k)
            payloads[k] = ring.Slot(k)[4];
        std::memcpy(header, ring.Slot(0), 4);
        read = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return read.load(); }));
    EXPECT_EQ(payloads[0], 0);
    EXPECT_EQ(payloads[1], 2);
    EXPECT_EQ(payloads[2], 4);
    EXPECT_EQ(payloads[3], 5);
    const std::uint8_t reversed[4] = {0xA1, 0x47, 0x10, 0x00};
    EXPECT_EQ(std::memcmp(header, reversed, 4), 0);
}

// Jitter far above the latency: answers of requests sent in a burst still
// come in the order of the requests, and none before the latency.
TEST_F(SimBusHost, AnswersComeAfterTheLatencyWithJitterInTheOrderOfTheirRequests)
{
    auto camera = std::make_shared<SimCamera>(0x0000F46000020006ull);
    SimCamera::Config config = camera->GetConfig();
    config.answerLatency = 1e-3;
    config.answerJitter = 20e-3;
    camera->SetConfig(config);
    SimBus::Instance().Plug(camera);
    std::vector<FwObjectRef> present;
    auto nodes = platform->AddMatchingNotification(FwObjectClass::Device, loop, [](const FwObjectRef&) {}, present);
    ASSERT_EQ(present.size(), 1u);
    auto device = platform->CreateDeviceInterface(present[0]);
    ASSERT_TRUE(device);
    ASSERT_EQ(device->Open(), kFwSuccess);

    constexpr std::uint16_t kRequests = 20;
    std::mutex m;
    std::vector<std::pair<std::uint16_t, double>> answers; // unique id, simulated time
    auto space = adapter->CreatePseudoAddressSpace(132, nullptr, 32768, nullptr, 0);
    space->SetWriteHandler([&](FwPseudoAddressSpace& s, FwCommandID command, std::uint32_t, const void* data,
                               std::uint16_t, std::uint32_t, std::uint32_t, void*) {
        const double now = SimBus::Instance().Now();
        std::lock_guard<std::mutex> lock(m);
        answers.emplace_back(std::uint16_t(SimWire::ReadBE32(static_cast<const std::uint8_t*>(data)) >> 16), now);
        s.ClientCommandIsComplete(command, kFwSuccess);
    });
    ASSERT_EQ(space->TurnOnNotification(), kFwSuccess);
    const FwAddress range = space->GetFWAddress();
    const auto write = [&](std::uint64_t offset, const std::vector<std::uint32_t>& words) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t w : words)
            SimWire::PutBE32(bytes, w);
        const FwAddress at(std::uint16_t((SimCamera::kRequestBlock + offset) >> 32),
                           std::uint32_t(SimCamera::kRequestBlock + offset));
        return device->Write(at, bytes.data(), std::uint32_t(bytes.size()), false, 0);
    };
    // Operate answers (range type 1) go to the space.
    ASSERT_EQ(write(SimCamera::kHostAddress, {range.addressLo, (1u << 16) | range.addressHi}), kFwSuccess);
    std::vector<double> sent;
    for (std::uint16_t id = 1; id <= kRequests; ++id) {
        sent.push_back(SimBus::Instance().Now());
        ASSERT_EQ(write(SimCamera::kCommand, {std::uint32_t(id) << 16, 1, 0, 0, 0, 0, 0, 0, 0}), kFwSuccess);
    }
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return answers.size() == kRequests;
    }));
    for (std::uint16_t k = 0; k < kRequests; ++k) {
        EXPECT_EQ(answers[k].first, k + 1);
        EXPECT_GE(answers[k].second - sent[k], config.answerLatency) << k;
    }
    space.reset();
    std::atomic<bool> done{false};
    loop.Post([&] {
        nodes.reset();
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
}

TEST_F(SimBusHost, PlugUnplugAndBusResetReachTheInterestedHost)
{
    std::mutex m;
    std::vector<std::string> events;
    const auto note = [&](std::string e) {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(std::move(e));
    };
    std::vector<std::unique_ptr<FwNotification>> interests;
    std::vector<FwObjectRef> present;
    auto nodes = platform->AddMatchingNotification(
        FwObjectClass::Device, loop,
        [&](const FwObjectRef& object) {
            FwObjectInfo info;
            ASSERT_EQ(platform->GetObjectInfo(object, info), kFwSuccess);
            interests.push_back(platform->AddInterestNotification(object, loop, [&](std::uint32_t message) {
                note(message == kFwMessageServiceIsTerminated   ? "terminated"
                     : message == kFwMessageServiceIsSuspended  ? "suspended"
                     : message == kFwMessageServiceIsResumed    ? "resumed"
                     : message == kFwMessageTopologyChanged     ? "topology"
                                                               : "other");
            }));
            // Noted only once the interest is registered: the test changes
            // the bus as soon as it sees this, and must not outrun it.
            note(info.generationKnown ? "published" : "published unplaced");
        },
        present);
    EXPECT_TRUE(present.empty());
    const std::uint64_t guid = 0x0000F46000020004ull;
    SimBus::Instance().Plug(std::make_shared<SimCamera>(guid), false);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return events.size() == 1;
    }));
    EXPECT_EQ(SimBus::Instance().NodeIDOf(guid), kFwNoNodeID);
    SimBus::Instance().Place(guid);
    SimBus::Instance().BusReset();
    SimBus::Instance().Unplug(guid);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return events.size() == 5;
    }));
    const std::vector<std::string> expected{"published unplaced", "topology", "suspended", "resumed", "terminated"};
    EXPECT_EQ(events, expected);
    // Run the removal of the notifications on the loop thread, where they are delivered.
    std::atomic<bool> done{false};
    loop.Post([&] {
        interests.clear();
        nodes.reset();
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
}

// A host that registers its interest only after the object was pulled would
// never hear of its end: such a registration is refused, while one made
// before the pull gets the termination.
TEST_F(SimBusHost, InterestInAPulledObjectIsRefused)
{
    const std::uint64_t guid = 0x0000F46000020005ull;
    SimBus::Instance().Plug(std::make_shared<SimCamera>(guid), true);
    std::vector<FwObjectRef> present;
    auto nodes = platform->AddMatchingNotification(FwObjectClass::Device, loop, [](const FwObjectRef&) {}, present);
    ASSERT_EQ(present.size(), 1u);
    std::atomic<int> terminations{0};
    auto before = platform->AddInterestNotification(present[0], loop, [&](std::uint32_t message) {
        terminations += message == kFwMessageServiceIsTerminated;
    });
    ASSERT_TRUE(before);
    SimBus::Instance().Unplug(guid);
    EXPECT_EQ(platform->AddInterestNotification(present[0], loop, [](std::uint32_t) {}), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return terminations.load() == 1; }));
    std::atomic<bool> done{false};
    loop.Post([&] {
        before.reset();
        nodes.reset();
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
}

TEST(SimFrameFeatures, AppliedSetsAreLoggedAndRefusedOnesAreNot)
{
    SimFrameFeatures features;
    SimFrameFeatures::Feature feature;
    feature.id = 5;
    feature.max = 100;
    feature.mask = 0x00FF;
    features.Add(feature);
    EXPECT_EQ(features.Set(1, {{5, 50}}), SimFrameFeatures::kOk);
    EXPECT_EQ(features.Set(1, {{5, 200}}), SimFrameFeatures::kParamMax);
    EXPECT_EQ(features.Set(1, {{6, 1}}), SimFrameFeatures::kCodeInvalid);
    ASSERT_EQ(features.Writes().size(), 1u);
    EXPECT_EQ(features.Writes()[0].frame, 1);
    EXPECT_EQ(features.Writes()[0].values, (std::vector<std::pair<std::uint8_t, std::uint16_t>>{{5, 50}}));
    features.ClearWrites();
    EXPECT_TRUE(features.Writes().empty());
}

TEST(SimWire, EachKindOfTrafficKeepsItsByteOrder)
{
    std::uint8_t guid[8];
    SimWire::WriteGUID(guid, 0x0011223344556677ull);
    EXPECT_EQ(guid[0], 0x00);
    EXPECT_EQ(guid[7], 0x77);
    EXPECT_EQ(SimWire::ReadGUID(guid), 0x0011223344556677ull);
    EXPECT_EQ(SimWire::AddressFromWords(0x89ABCDEF, 0x0000FFFF), 0x0000FFFF89ABCDEFull);
    EXPECT_EQ(SimWire::ReverseQuadlets({1, 2, 3, 4, 5, 6, 7, 8}), (std::vector<std::uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
    std::uint32_t words[2] = {};
    SimWire::SetWordU16(words, 3, 0xBEEF);
    EXPECT_EQ(words[0], 0xEF000000u);
    EXPECT_EQ(words[1], 0x000000BEu);
    EXPECT_EQ(SimWire::WordU16(words, 3), 0xBEEF);
    const std::uint8_t block[8] = {0, 0, 0, 1, 0xA0, 0, 0, 2};
    EXPECT_EQ(SimWire::BatchWord(block, 1), 0xA0000002u);
}

} // namespace
