// The front library over a stand-in IsoCam: shared initialisation, client
// handles, the fan-out and replay of general events, forwarding, a missing
// name, shut-down, and a front library with no IsoCam beside it.
#include "ClientLog.h"
#include "FrontCopy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

constexpr fuint64 kGuidA = 0x000F460000020001ull;
constexpr fuint64 kGuidB = 0x000F460000020002ull;
constexpr fuint64 kGuidC = 0x00044C0000030007ull;
constexpr fuint64 kNeverAnnounced = 0x0000000000ABCDEFull;

void* HandleOf(std::uint64_t id)
{
    return reinterpret_cast<void*>(std::uintptr_t(id));
}

class IsoCamXFront : public ::testing::Test {
protected:
    explicit IsoCamXFront(const char* isoCam = FAKE_ISOCAM) : front(isoCam), fake(front.Fake()) {}

    // Registers a client and answers its handle.
    void* Register(Client& client)
    {
        void* handle = nullptr;
        EXPECT_EQ(init(&handle, &ClientLog::Callback, &client), FireC_RES_OK);
        return handle;
    }

    FrontCopy front;
    FakeIsoCam& fake;
    decltype(&FireC_Init) init = front.Get(&FireC_Init, "FireC_Init");
    decltype(&FireC_Exit) exit = front.Get(&FireC_Exit, "FireC_Exit");
    ClientLog log;
};

TEST_F(IsoCamXFront, ClientsShareOneInitialisationOfIsoCam)
{
    Client first(log), second(log);
    void* one = Register(first);
    void* two = Register(second);
    EXPECT_EQ(one, HandleOf(1));
    EXPECT_EQ(two, HandleOf(2));
    EXPECT_EQ(fake.Count("FireC_Init"), 1u);

    EXPECT_EQ(exit(one), FireC_RES_OK);
    EXPECT_EQ(fake.Count("FireC_Exit"), 0u);
    EXPECT_TRUE(fake.Running());
    EXPECT_EQ(exit(one), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(exit(nullptr), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(exit(HandleOf(7)), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(fake.Count("FireC_Exit"), 0u);

    EXPECT_EQ(exit(two), FireC_RES_OK);
    EXPECT_EQ(fake.Count("FireC_Exit"), 1u);
    EXPECT_FALSE(fake.Running());

    // A new first client initialises IsoCam anew; handles are never reused.
    Client third(log);
    void* three = Register(third);
    EXPECT_EQ(three, HandleOf(3));
    EXPECT_EQ(fake.Count("FireC_Init"), 2u);
    EXPECT_TRUE(fake.Running());
    EXPECT_EQ(exit(three), FireC_RES_OK);
}

TEST_F(IsoCamXFront, EveryInitAdvancesTheHandleCounter)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(init(nullptr, &ClientLog::Callback, nullptr), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(fake.Count("FireC_Init"), 0u);
    Client client(log);
    void* handle = Register(client);
    EXPECT_EQ(handle, HandleOf(4));
    EXPECT_EQ(exit(handle), FireC_RES_OK);
}

TEST_F(IsoCamXFront, FailedFirstInitRegistersNobodyAndTheNextClientRetries)
{
    fake.SetInitResult(FireC_RES_NO_SYSTEM_SUPPORTED);
    Client failed(log);
    void* untouched = HandleOf(0xDEAD);
    void* handle = untouched;
    EXPECT_EQ(init(&handle, &ClientLog::Callback, &failed), FireC_RES_NO_SYSTEM_SUPPORTED);
    EXPECT_EQ(handle, untouched);
    EXPECT_FALSE(fake.Running());
    EXPECT_EQ(exit(HandleOf(1)), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(fake.Count("FireC_Exit"), 0u);

    fake.SetInitResult(FireC_RES_OK);
    Client next(log);
    void* nextHandle = Register(next);
    EXPECT_EQ(nextHandle, HandleOf(2));
    EXPECT_EQ(fake.Count("FireC_Init"), 2u);
    ASSERT_TRUE(fake.Running());

    ASSERT_TRUE(fake.Emit(FireC_GEN_STATUS_NEW_DEVICE, 1, 0, kGuidA));
    EXPECT_TRUE(log.Of(failed).empty());
    EXPECT_EQ(log.Of(next).size(), 1u);
    EXPECT_EQ(exit(nextHandle), FireC_RES_OK);
    EXPECT_EQ(fake.Count("FireC_Exit"), 1u);
}

TEST_F(IsoCamXFront, GeneralEventsReachEveryClientUnchangedInRegistrationOrder)
{
    Client a(log), b(log);
    void* ha = Register(a);
    void* silent = nullptr;
    ASSERT_EQ(init(&silent, nullptr, nullptr), FireC_RES_OK);
    void* hb = Register(b);

    const GeneralEvent sent[] = {
        {nullptr, FireC_GEN_STATUS_1394_BUS_RESET, 3, 0, 0},
        {nullptr, FireC_GEN_STATUS_NEW_DEVICE, 4, 1, kGuidA},
        {nullptr, FireC_GEN_STATUS_NEW_CAMERA, 4, 1, kGuidA},
        {nullptr, FireC_GEN_STATUS_CAMERA_REMOVED, 2, 5, kNeverAnnounced},
        {nullptr, FireC_GEN_STATUS_DEVICE_REMOVED, 9, 9, kNeverAnnounced},
        {nullptr, FireC_GEN_STATUS_ON_USER_ENTRY_SET_ONDISCONNECT, 7, 8, kGuidB},
        {nullptr, 1, 0, 0, 0},
        {nullptr, 77, 0xFFFFFFFFu, 0xFFFFFFFFu, ~0ull},
    };
    std::vector<GeneralEvent> expected;
    for (const GeneralEvent& e : sent) {
        ASSERT_TRUE(fake.Emit(e.status, e.nodes, e.cameras, e.guid));
        for (const Client* client : {&a, &b}) {
            GeneralEvent copy = e;
            copy.client = client;
            expected.push_back(copy);
        }
    }
    EXPECT_EQ(log.Events(), expected);
    EXPECT_EQ(exit(ha), FireC_RES_OK);
    EXPECT_EQ(exit(silent), FireC_RES_OK);
    EXPECT_EQ(exit(hb), FireC_RES_OK);
}

TEST_F(IsoCamXFront, LateClientGetsTheDevicesAnnouncedSoFar)
{
    struct Announcement {
        fuint status;
        fuint64 guid;
    };
    struct Replayed {
        fuint status;
        fuint64 guid;
    };
    struct Case {
        const char* name;
        std::vector<Announcement> events;
        std::vector<Replayed> replay;
        fuint devices;
        fuint cameras;
    };
    const fuint kDevice = FireC_GEN_STATUS_NEW_DEVICE, kCamera = FireC_GEN_STATUS_NEW_CAMERA;
    const Case cases[] = {
        {"device, then camera", {{kDevice, kGuidA}, {kCamera, kGuidA}}, {{kDevice, kGuidA}, {kCamera, kGuidA}}, 1, 1},
        {"camera, then device: stays a camera",
         {{kCamera, kGuidA}, {kDevice, kGuidA}},
         {{kDevice, kGuidA}, {kCamera, kGuidA}},
         1,
         1},
        {"in order of arrival",
         {{kDevice, kGuidC}, {kDevice, kGuidA}, {kCamera, kGuidA}, {kCamera, kGuidB}},
         {{kDevice, kGuidC}, {kDevice, kGuidA}, {kCamera, kGuidA}, {kDevice, kGuidB}, {kCamera, kGuidB}},
         3,
         2},
        {"repeated announcements count once",
         {{kCamera, kGuidA}, {kCamera, kGuidA}, {kDevice, kGuidA}},
         {{kDevice, kGuidA}, {kCamera, kGuidA}},
         1,
         1},
        {"camera removed",
         {{kCamera, kGuidA}, {kDevice, kGuidB}, {FireC_GEN_STATUS_CAMERA_REMOVED, kGuidA}},
         {{kDevice, kGuidB}},
         1,
         0},
        {"device removal takes a camera too",
         {{kCamera, kGuidA}, {FireC_GEN_STATUS_DEVICE_REMOVED, kGuidA}},
         {},
         0,
         0},
        {"removal of an unknown GUID changes nothing",
         {{kDevice, kGuidA},
          {FireC_GEN_STATUS_CAMERA_REMOVED, kNeverAnnounced},
          {FireC_GEN_STATUS_DEVICE_REMOVED, kNeverAnnounced}},
         {{kDevice, kGuidA}},
         1,
         0},
        {"other statuses leave the list alone",
         {{FireC_GEN_STATUS_1394_BUS_RESET, kGuidA},
          {1, kGuidA},
          {FireC_GEN_STATUS_ON_USER_ENTRY_GET_ONCONNECT, kGuidA},
          {FireC_GEN_STATUS_ON_USER_ENTRY_SET_ONDISCONNECT, kGuidA},
          {10, kGuidA}},
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Client early(log), late(log);
        void* he = Register(early);
        for (const Announcement& a : c.events)
            ASSERT_TRUE(fake.Emit(a.status, 50, 60, a.guid));
        void* hl = Register(late);
        std::vector<GeneralEvent> expected;
        for (const Replayed& r : c.replay)
            expected.push_back(GeneralEvent{&late, r.status, c.devices, c.cameras, r.guid});
        EXPECT_EQ(log.Of(late), expected);
        EXPECT_EQ(log.Of(early).size(), c.events.size());
        // The last client's exit forgets the devices for the next case.
        EXPECT_EQ(exit(he), FireC_RES_OK);
        EXPECT_EQ(exit(hl), FireC_RES_OK);
    }
}

TEST_F(IsoCamXFront, ClientRemovedDuringAFanOutIsNotCalledAgain)
{
    Client a(log), b(log), c(log);
    void* ha = Register(a);
    void* hb = Register(b);
    void* hc = Register(c);
    bool removed = false;
    a.hook = [&](const GeneralEvent&) {
        if (!removed) {
            EXPECT_EQ(exit(hb), FireC_RES_OK);
        }
        removed = true;
    };
    ASSERT_TRUE(fake.Emit(FireC_GEN_STATUS_1394_BUS_RESET, 1, 0, 0));
    ASSERT_TRUE(fake.Emit(FireC_GEN_STATUS_NEW_DEVICE, 1, 0, kGuidA));
    std::vector<const void*> called;
    for (const GeneralEvent& e : log.Events())
        called.push_back(e.client);
    EXPECT_EQ(called, (std::vector<const void*>{&a, &c, &a, &c}));
    EXPECT_EQ(exit(ha), FireC_RES_OK);
    EXPECT_EQ(exit(hc), FireC_RES_OK);
    EXPECT_EQ(fake.Count("FireC_Exit"), 1u);
}

// IsoCam's FireC_Exit joins its callback thread, which may be about to fan an
// event out; a client registering meanwhile waits until IsoCam is down and
// then starts it anew.
TEST_F(IsoCamXFront, LastExitLetsIsoCamFinishItsCallbacksAndHoldsNewClientsOff)
{
    Client first(log), late(log);
    void* handle = Register(first);
    ASSERT_TRUE(fake.Emit(FireC_GEN_STATUS_NEW_CAMERA, 1, 1, kGuidA));

    std::promise<FireC_RES> lateResult;
    std::thread lateThread;
    void* lateHandle = nullptr;
    std::atomic<bool> lastEventDelivered{false};
    // The action refers to this scope: gone with it, also when an assertion fails.
    struct ClearAction {
        FakeIsoCam& fake;
        ~ClearAction() { fake.SetExitAction(nullptr); }
    } clearAction{fake};
    fake.SetExitAction([&] {
        lateThread = std::thread([&] { lateResult.set_value(init(&lateHandle, &ClientLog::Callback, &late)); });
        // The callback thread's last event, delivered and joined.
        std::promise<void> delivered;
        std::thread callbackThread([&] {
            fake.Emit(FireC_GEN_STATUS_1394_BUS_RESET, 1, 0, 0);
            delivered.set_value();
        });
        const bool joined = delivered.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!joined) {
            callbackThread.detach();
            return FireC_RES(FireC_RES_FAILED);
        }
        callbackThread.join();
        lastEventDelivered = true;
        // Give a wrongly admitted registration the time to reach IsoCam.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return FireC_RES(FireC_RES_OK);
    });

    EXPECT_EQ(exit(handle), FireC_RES_OK);
    EXPECT_TRUE(lastEventDelivered);
    ASSERT_TRUE(lateThread.joinable());
    lateThread.join();
    EXPECT_EQ(lateResult.get_future().get(), FireC_RES_OK);
    EXPECT_EQ(lateHandle, HandleOf(2));

    std::vector<std::string> order;
    for (const FakeCall& call : fake.Calls())
        if (call.name.rfind("FireC_Init", 0) == 0 || call.name.rfind("FireC_Exit", 0) == 0)
            order.push_back(call.name);
    EXPECT_EQ(order, (std::vector<std::string>{"FireC_Init", "FireC_Exit", "FireC_Exit done", "FireC_Init"}));
    EXPECT_TRUE(fake.Running());
    // The event during the shut-down reached nobody; the devices were forgotten.
    EXPECT_EQ(log.Of(first).size(), 1u);
    EXPECT_TRUE(log.Of(late).empty());

    fake.SetExitAction(nullptr);
    EXPECT_EQ(exit(lateHandle), FireC_RES_OK);
}

std::uint64_t Bits(const void* pointer)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer));
}

template <class Function>
std::uint64_t FunctionBits(Function function)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(function));
}

void TraceSink(fuint, fuint, const signed char*, void*) {}
void DeviceSink(FireC_DEV_STATUS, fusrval, PFireC_MSG) {}
void ResponseSink(FireC_RESP_STATUS, fusrval, FireC_REQUEST*) {}

TEST_F(IsoCamXFront, ForwardsEveryCallWithItsArgumentsAndResultUnchanged)
{
    FireC_VERSION version{};
    fuint word = 0;
    fuint64 guids[2] = {};
    FireC_REQUEST request{};
    FireC_REQUEST* requests[1] = {&request};
    fuint8 data[16] = {};
    fuint8 parameter[8] = {};
    FireC_FRAME_FEATURES features{};
    FireC_FRAME_SEQUENCE sequence{};
    FireC_ACQPARA parameters{};
    int value = 0;
    const fuint64 guid = 0x0123456789ABCDEFull;

    struct Row {
        const char* name;
        std::function<std::uint64_t()> call;
        std::vector<std::uint64_t> arguments;
        std::uint64_t result;
    };
    const auto code = [](std::size_t position) { return std::uint64_t(FakeIsoCam::ResultOf(position)); };
    const FrontCopy& f = front;
    const Row rows[] = {
        {"FireC_SetErrorCallback",
         [&] { return f.Get(&FireC_SetErrorCallback, "FireC_SetErrorCallback")(&TraceSink, 0x1F, 3, &value); },
         {FunctionBits(&TraceSink), 0x1F, 3, Bits(&value)},
         code(0)},
        {"FireC_GetVersion",
         [&] { return f.Get(&FireC_GetVersion, "FireC_GetVersion")(4, &version); },
         {4, Bits(&version)},
         code(1)},
        {"FireC_FindCameras",
         [&] { return f.Get(&FireC_FindCameras, "FireC_FindCameras")(~0ull - 1, &word, guids); },
         {~0ull - 1, Bits(&word), Bits(guids)},
         code(4)},
        {"FireC_ConnectCamera",
         [&] { return f.Get(&FireC_ConnectCamera, "FireC_ConnectCamera")(guid, &DeviceSink, &value); },
         {guid, FunctionBits(&DeviceSink), Bits(&value)},
         code(5)},
        {"FireC_ConnectLoader", [&] { return f.Get(&FireC_ConnectLoader, "FireC_ConnectLoader")(guid); }, {guid}, code(6)},
        {"FireC_GetCameraVersion",
         [&] { return f.Get(&FireC_GetCameraVersion, "FireC_GetCameraVersion")(guid, &version); },
         {guid, Bits(&version)},
         code(7)},
        {"FireC_DisconnectCamera",
         [&] { return f.Get(&FireC_DisconnectCamera, "FireC_DisconnectCamera")(guid); },
         {guid},
         code(8)},
        {"FireC_GetFPGAStatus",
         [&] { return f.Get(&FireC_GetFPGAStatus, "FireC_GetFPGAStatus")(guid, &word); },
         {guid, Bits(&word)},
         code(9)},
        {"FireC_GetFPGALoadCapabilities",
         [&] { return f.Get(&FireC_GetFPGALoadCapabilities, "FireC_GetFPGALoadCapabilities")(guid, &word); },
         {guid, Bits(&word)},
         code(10)},
        {"FireC_OperateCommand",
         [&] { return f.Get(&FireC_OperateCommand, "FireC_OperateCommand")(guid, &request); },
         {guid, Bits(&request)},
         code(11)},
        {"FireC_SendCommands",
         [&] { return f.Get(&FireC_SendCommands, "FireC_SendCommands")(guid, 1, requests, &ResponseSink, &value); },
         {guid, 1, Bits(requests), FunctionBits(&ResponseSink), Bits(&value)},
         code(12)},
        {"FireC_WriteDataToCamera",
         [&] {
             return f.Get(&FireC_WriteDataToCamera, "FireC_WriteDataToCamera")(guid, 16, data, 0x21, 3, parameter, 900);
         },
         {guid, 16, Bits(data), 0x21, 3, Bits(parameter), 900},
         code(13)},
        {"FireC_ReadDataFromCamera",
         [&] {
             return f.Get(&FireC_ReadDataFromCamera, "FireC_ReadDataFromCamera")(guid, 12, data, 0x22, 4, parameter,
                                                                                  1500);
         },
         {guid, 12, Bits(data), 0x22, 4, Bits(parameter), 1500},
         code(14)},
        {"FireC_ConfigureFrame",
         [&] { return f.Get(&FireC_ConfigureFrame, "FireC_ConfigureFrame")(guid, &features); },
         {guid, Bits(&features)},
         code(15)},
        {"FireC_ConfigureFrameInterim",
         [&] { return f.Get(&FireC_ConfigureFrameInterim, "FireC_ConfigureFrameInterim")(guid, &features); },
         {guid, Bits(&features)},
         code(16)},
        {"FireC_ConfigureFrameEx",
         [&] { return f.Get(&FireC_ConfigureFrameEx, "FireC_ConfigureFrameEx")(guid, &features, 2); },
         {guid, Bits(&features), 2},
         code(17)},
        {"FireC_QueryFrame",
         [&] { return f.Get(&FireC_QueryFrame, "FireC_QueryFrame")(guid, &features); },
         {guid, Bits(&features)},
         code(18)},
        {"FireC_OpenFrameTransfer",
         [&] { return f.Get(&FireC_OpenFrameTransfer, "FireC_OpenFrameTransfer")(guid, &sequence); },
         {guid, Bits(&sequence)},
         code(19)},
        {"FireC_CloseFrameTransfer",
         [&] { return f.Get(&FireC_CloseFrameTransfer, "FireC_CloseFrameTransfer")(guid); },
         {guid},
         code(20)},
        {"FireC_StartAcquisition",
         [&] { return f.Get(&FireC_StartAcquisition, "FireC_StartAcquisition")(guid, &parameters); },
         {guid, Bits(&parameters)},
         code(21)},
        {"FireC_AbortAcquisition",
         [&] { return f.Get(&FireC_AbortAcquisition, "FireC_AbortAcquisition")(guid); },
         {guid},
         code(22)},
        {"FireC_InternConfig",
         [&] { return f.Get(&FireC_InternConfig, "FireC_InternConfig")(guid, &value, 8); },
         {guid, Bits(&value), 8},
         code(23)},
        {"FireC_GetFrameTransferMode",
         [&] { return std::uint64_t(f.Get(&FireC_GetFrameTransferMode, "FireC_GetFrameTransferMode")(guid)); },
         {guid},
         std::uint64_t(-fint(code(24)))},
        {"FireC_Alloc_FRAME_FEATURES",
         [&] { return Bits(f.Get(&FireC_Alloc_FRAME_FEATURES, "FireC_Alloc_FRAME_FEATURES")(5)); },
         {5},
         Bits(&fake.features)},
        {"FireC_Alloc_FRAME_SEQUENCE",
         [&] { return Bits(f.Get(&FireC_Alloc_FRAME_SEQUENCE, "FireC_Alloc_FRAME_SEQUENCE")(6)); },
         {6},
         Bits(&fake.sequence)},
        {"FireC_Alloc_ACQPARA",
         [&] { return Bits(f.Get(&FireC_Alloc_ACQPARA, "FireC_Alloc_ACQPARA")(7)); },
         {7},
         Bits(&fake.parameters)},
        {"FireC_Free",
         [&] {
             f.Get(&FireC_Free, "FireC_Free")(&parameters);
             return std::uint64_t(0);
         },
         {Bits(&parameters)},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = fake.Calls().size();
        EXPECT_EQ(row.call(), row.result);
        const auto calls = fake.Calls();
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().name, row.name);
        EXPECT_EQ(calls.back().arguments, row.arguments);
    }
}

class IsoCamXMissingName : public IsoCamXFront {
protected:
    IsoCamXMissingName() : IsoCamXFront(PARTIAL_FAKE_ISOCAM) {}
};

TEST_F(IsoCamXMissingName, OnlyTheCallsThroughTheMissingNameAnswerNoDriver)
{
    FireC_FRAME_FEATURES features{};
    EXPECT_EQ(front.Get(&FireC_QueryFrame, "FireC_QueryFrame")(1, &features), FireC_RES_NO_DRIVER_INSTALLED);
    EXPECT_EQ(front.Get(&FireC_ConfigureFrame, "FireC_ConfigureFrame")(1, &features), FakeIsoCam::ResultOf(15));
    Client client(log);
    void* handle = Register(client);
    EXPECT_EQ(handle, HandleOf(1));
    EXPECT_EQ(exit(handle), FireC_RES_OK);
}

// In a child process: a copy of the front library alone in a folder, while
// IsoCam sits in the working folder and on the copy's library search path.
int CheckWithoutIsoCam()
{
    int failures = 0;
    const auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::cerr << "failed: " << what << "\n";
            ++failures;
        }
    };
    const std::string isoCamFolder = std::filesystem::path(ISOCAM_LIBRARY).parent_path().string();
    if (chdir(isoCamFolder.c_str()) != 0)
        return 100;
    FrontCopy front(nullptr);
    fuint count = 4;
    fuint64 guids[4] = {};
    FireC_VERSION version{};
    expect(front.Get(&FireC_FindCameras, "FireC_FindCameras")(0, &count, guids) == FireC_RES_NO_DRIVER_INSTALLED,
           "FindCameras");
    expect(front.Get(&FireC_GetVersion, "FireC_GetVersion")(0, &version) == FireC_RES_NO_DRIVER_INSTALLED, "GetVersion");
    expect(front.Get(&FireC_GetFrameTransferMode, "FireC_GetFrameTransferMode")(1) == FireC_RES_NO_DRIVER_INSTALLED,
           "GetFrameTransferMode");
    expect(front.Get(&FireC_Alloc_ACQPARA, "FireC_Alloc_ACQPARA")(1) == nullptr, "Alloc_ACQPARA");
    expect(front.Get(&FireC_Alloc_FRAME_FEATURES, "FireC_Alloc_FRAME_FEATURES")(1) == nullptr, "Alloc_FRAME_FEATURES");
    front.Get(&FireC_Free, "FireC_Free")(nullptr);
    void* handle = HandleOf(0xBEEF);
    expect(front.Get(&FireC_Init, "FireC_Init")(&handle, nullptr, nullptr) == FireC_RES_NO_DRIVER_INSTALLED, "Init");
    expect(handle == HandleOf(0xBEEF), "Init left the handle alone");
    expect(front.Get(&FireC_Init, "FireC_Init")(nullptr, nullptr, nullptr) == FireC_RES_NO_DRIVER_INSTALLED,
           "Init without a handle");
    expect(front.Get(&FireC_Exit, "FireC_Exit")(HandleOf(1)) == FireC_RES_NO_DRIVER_INSTALLED, "Exit");
    return failures;
}

TEST(IsoCamXWithoutIsoCam, EveryCallAnswersNoDriverInstalled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CheckWithoutIsoCam()), ::testing::ExitedWithCode(0), "");
}

} // namespace
