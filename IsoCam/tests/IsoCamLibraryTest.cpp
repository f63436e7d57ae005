// The library state and the functions that need no camera protocol.
#include "IsoCamTestBus.h"

#include <dlfcn.h>
#include <string>

namespace {

class IsoCamLibrary : public IsoCamBus {
};

TEST_F(IsoCamLibrary, WithoutInitCallsAnswerInitFailedAndInfoIsAllMinusOne)
{
    EXPECT_EQ(FireC_Exit(), FireC_RES_OK);
    fuint count = 4;
    fuint64 guids[4] = {};
    FireC_REQUEST request{};
    FireC_VERSION version{};
    EXPECT_EQ(FireC_FindCameras(0, &count, guids), FireC_RES_INIT_FAILED);
    EXPECT_EQ(FireC_ConnectCamera(kBackGuid, nullptr, nullptr), FireC_RES_INIT_FAILED);
    EXPECT_EQ(FireC_OperateCommand(kBackGuid, &request), FireC_RES_INIT_FAILED);
    EXPECT_EQ(FireC_GetVersion(0, &version), FireC_RES_INIT_FAILED);
    EXPECT_EQ(FireC_InternConfig(kBackGuid, nullptr, 8), FireC_RES_INIT_FAILED);
    const FireC_INTERNAL_INFO* info = FireC_GetInternalInfo();
    const fint* fields = &info->nodes;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(fields[i], -1) << "counter " << i;
}

TEST_F(IsoCamLibrary, CanHandleNeedsAListedVendorAndModelWhateverTheSerial)
{
    struct Row {
        fuint64 guid;
        FireC_RES expected;
    };
    const Row rows[] = {
        {(0x44Cull << 40) | (1ull << 16) | 0xFFFF, FireC_RES_OK},
        {(0x44Cull << 40) | (3ull << 16), FireC_RES_FAILED},
        {(0x44Cull << 40) | (0xFFFFFFull << 16), FireC_RES_OK},
        {(0xDBAull << 40) | (10ull << 16) | 1, FireC_RES_OK},
        {(0xDBAull << 40) | (11ull << 16), FireC_RES_FAILED},
        {(0xF46ull << 40) | (7ull << 16) | 42, FireC_RES_OK},
        {(0x11D1ull << 40) | (2ull << 16), FireC_RES_OK},
        {(0x11D2ull << 40) | (2ull << 16), FireC_RES_FAILED},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FireC_CanHandle(row.guid), row.expected) << std::hex << row.guid;
}

TEST_F(IsoCamLibrary, InitTwiceKeepsOneStateAndVersionIsOneEight)
{
    Init();
    Recorder other;
    EXPECT_EQ(FireC_Init(&Recorder::General, &other), FireC_RES_OK);
    FireC_VERSION version{};
    EXPECT_EQ(FireC_GetVersion(1, &version), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FireC_GetVersion(0, nullptr), FireC_RES_ILLEGAL_PARAMETER);
    ASSERT_EQ(FireC_GetVersion(0, &version), FireC_RES_OK);
    EXPECT_EQ(version.major, 1u);
    EXPECT_EQ(version.minor, 8u);
    EXPECT_GT(std::string(version.text).size(), 0u);
    EXPECT_GE(version.month, 1u);
    EXPECT_LE(version.month, 12u);
    EXPECT_GE(version.year, 2023u);
    // The adapter is announced to the first callback only.
    ASSERT_TRUE(events.WaitCount(Event::General, 1));
    EXPECT_EQ(events.Of(Event::General)[0].status, FireC_GEN_STATUS_NEW_DEVICE);
    EXPECT_EQ(events.Of(Event::General)[0].guid, SimBus::Instance().AdapterGUID());
    EXPECT_TRUE(other.Events().empty());
}

struct TraceLine {
    fuint area;
    fuint level;
    std::string text;
};

void Collect(fuint area, fuint level, const signed char* text, void* user)
{
    static_cast<std::vector<TraceLine>*>(user)->push_back({area, level, reinterpret_cast<const char*>(text)});
}

TEST_F(IsoCamLibrary, TraceLinesFollowMaskAndVerbosity)
{
    EXPECT_EQ(FireC_SetErrorCallback(&Collect, ~0u, 2, nullptr), FireC_RES_INIT_FAILED);
    Init();
    std::vector<TraceLine> lines;
    fuint count = 1;
    fuint64 guid = 0;
    ASSERT_EQ(FireC_SetErrorCallback(&Collect, ~0u, 1, &lines), FireC_RES_OK);
    FireC_FindCameras(0, &count, &guid);
    EXPECT_TRUE(lines.empty());

    ASSERT_EQ(FireC_SetErrorCallback(&Collect, 16, 2, &lines), FireC_RES_OK);
    count = 1;
    FireC_FindCameras(0, &count, &guid);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "FireC_FindCameras()");
    EXPECT_EQ(lines[0].area, 16u);
    EXPECT_EQ(lines[0].level, 2u);
    for (const auto& line : lines)
        EXPECT_TRUE(line.area == 16 && line.level <= 2) << line.text;

    lines.clear();
    ASSERT_EQ(FireC_SetErrorCallback(&Collect, 1, 5, &lines), FireC_RES_OK);
    count = 1;
    FireC_FindCameras(0, &count, &guid);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(FireC_SetErrorCallback(nullptr, ~0u, 5, nullptr), FireC_RES_OK);
}

TEST_F(IsoCamLibrary, RecordsAllocateAndBuffersLockOrRefuse)
{
    FireC_FRAME_FEATURES* features = FireC_Alloc_FRAME_FEATURES(60);
    ASSERT_NE(features, nullptr);
    features->features[59].id = 1; // room for 60 entries
    FireC_Free(features);
    FireC_Free(FireC_Alloc_FRAME_SEQUENCE(44));
    FireC_Free(FireC_Alloc_ACQPARA(0));
    FireC_Free(nullptr);

    EXPECT_EQ(FireC_LockBuffer(nullptr), 1u);
    FireC_BUFFER empty{nullptr, 16};
    EXPECT_EQ(FireC_LockBuffer(&empty), 1u);
    EXPECT_EQ(FireC_UnlockBuffer(&empty), 1u);
    std::vector<fuint8> bytes(4096);
    FireC_BUFFER buffer{bytes.data(), fuint(bytes.size())};
    if (FireC_LockBuffer(&buffer) == 0) {
        EXPECT_EQ(FireC_UnlockBuffer(&buffer), 0u);
    }
}

TEST_F(IsoCamLibrary, InternConfigReadsAndSetsTheCameraFigures)
{
    auto camera = Plug(BackGuid(3));
    Init();
    fint value = 123;
    EXPECT_EQ(FireC_InternConfig(BackGuid(3), &value, 8), FireC_RES_CAMERA_DISCONNECTED);
    Connect(BackGuid(3));
    EXPECT_EQ(FireC_InternConfig(BackGuid(3), &value, 10), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FireC_InternConfig(BackGuid(3), &value, 3), FireC_RES_OK);
    EXPECT_EQ(value, 123);
    EXPECT_EQ(FireC_InternConfig(BackGuid(3), nullptr, 2), FireC_RES_OK);
    Open(BackGuid(3), {0});
    ASSERT_EQ(FireC_InternConfig(BackGuid(3), &value, 2), FireC_RES_OK);
    EXPECT_EQ(value, fint(camera->GetConfig().payload));
    ASSERT_EQ(FireC_InternConfig(BackGuid(3), &value, 9), FireC_RES_OK);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(3)), -1);
    EXPECT_EQ(FireC_GetFrameTransferMode(BackGuid(4)), -2);
}

TEST_F(IsoCamLibrary, InternalInfoCountsNodesCardsAndCameras)
{
    Plug(BackGuid(5));
    Plug(kUnsupportedGuid);
    Init();
    ASSERT_TRUE(events.WaitCount(Event::General, 4));
    Connect(BackGuid(5));
    const FireC_INTERNAL_INFO info = *FireC_GetInternalInfo();
    EXPECT_EQ(info.nodes, 3);
    EXPECT_EQ(info.nodesPresent, 3);
    EXPECT_EQ(info.cards, 1);
    EXPECT_EQ(info.cameras, 1);
    EXPECT_EQ(info.camerasPresent, 1);
    EXPECT_EQ(info.activations, 0);
    EXPECT_EQ(info.operatePending, 0);
}

TEST_F(IsoCamLibrary, ExitReleasesEveryConnectedCamera)
{
    auto first = Plug(BackGuid(6));
    auto second = Plug(BackGuid(7));
    Init();
    Connect(BackGuid(6));
    Connect(BackGuid(7));
    EXPECT_EQ(first->ValidMark(), SimCamera::kHeldMark);
    EXPECT_EQ(second->ValidMark(), SimCamera::kHeldMark);
    EXPECT_EQ(first->HostGUID(), SimBus::Instance().AdapterGUID());
    ASSERT_EQ(FireC_Exit(), FireC_RES_OK);
    initialised = false;
    EXPECT_EQ(first->ValidMark(), SimCamera::kReleasedMark);
    EXPECT_EQ(second->ValidMark(), SimCamera::kReleasedMark);
    EXPECT_EQ(SimBus::Instance().LiveAddressSpaces(), 0u);
    EXPECT_EQ(SimBus::Instance().OpenInterfaces(), 0u);
}

TEST(IsoCamSharedLibrary, ExportsEveryFunctionByName)
{
    void* library = dlopen(ISOCAM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const char* const names[] = {
        "FireC_SetErrorCallback", "FireC_GetVersion", "FireC_Init", "FireC_Exit", "FireC_FindCameras",
        "FireC_ConnectCamera", "FireC_ConnectLoader", "FireC_GetCameraVersion", "FireC_DisconnectCamera",
        "FireC_GetFPGAStatus", "FireC_GetFPGALoadCapabilities", "FireC_OperateCommand", "FireC_SendCommands",
        "FireC_WriteDataToCamera", "FireC_ReadDataFromCamera", "FireC_ConfigureFrame", "FireC_ConfigureFrameInterim",
        "FireC_ConfigureFrameEx", "FireC_QueryFrame", "FireC_OpenFrameTransfer", "FireC_CloseFrameTransfer",
        "FireC_StartAcquisition", "FireC_AbortAcquisition", "FireC_InternConfig", "FireC_GetFrameTransferMode",
        "FireC_Alloc_FRAME_FEATURES", "FireC_Alloc_FRAME_SEQUENCE", "FireC_Alloc_ACQPARA", "FireC_Free",
        "FireC_GetInternalInfo", "FireC_LockBuffer", "FireC_UnlockBuffer", "FireC_CanHandle"};
    for (const char* name : names)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    using CanHandle = FireC_RES (*)(fuint64);
    const auto canHandle = reinterpret_cast<CanHandle>(dlsym(library, "FireC_CanHandle"));
    ASSERT_NE(canHandle, nullptr);
    EXPECT_EQ(canHandle(kBackGuid), FireC_RES_OK);
    dlclose(library);
}

} // namespace
