// The entry-point shell of a back plug-in, built into a probe plug-in with a
// scripted manager, and the invalid back.
#include "CameraPlugInEntries.h"
#include "EntryPointNames.h"
#include "InvalidBack.h"
#include "LodenDebug.h"
#include "TestSupport.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

const std::string kProbe = std::string(TARVIK_PLUGIN_DIR) + "/loden-tests/LodenShellProbe.bundle/LodenShellProbe.so";

class Probe : public ::testing::Test {
protected:
    void SetUp() override
    {
        mHandle = dlopen(kProbe.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (mHandle)
            dlclose(mHandle);
    }
    template <class F>
    F Get(const char* name)
    {
        void* symbol = dlsym(mHandle, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<F>(symbol);
    }
    void* mHandle = nullptr;
};

QVPHandle H(std::uintptr_t n)
{
    return reinterpret_cast<QVPHandle>(n);
}

const UInt16 kRefPath[] = {'/', 'p', 'r', 'o', 'b', 'e', '/', 'r', 'e', 'f', '.', 'R', 'E', 'F', 0};

int gConnected = 0;
void OnConnect(ConnectionData* data, bool attached, void*)
{
    gConnected = attached && data && data->guid == 42 ? gConnected + 1 : -1;
}

} // namespace

TEST_F(Probe, ExportsTheTwentyThreeEntryPointsAndNothingOfItsClasses)
{
    for (const char* name : kBackEntryPoints)
        EXPECT_NE(dlsym(mHandle, name), nullptr) << name;
    EXPECT_EQ(dlsym(mHandle, "_ZN11InvalidBack11GetInstanceEv"), nullptr);
    EXPECT_EQ(dlsym(mHandle, "_ZN10BackMgrIF9sInstanceE"), nullptr);
    EXPECT_EQ(dlsym(mHandle, "_ZN12Image_Loden6ResizeEjjii"), nullptr);
}

TEST_F(Probe, EveryFailureBecomesTheStatusOfItsExport)
{
    using HandleFn = TKStatus (*)(QVPHandle);
    struct Case {
        const char* name;
        TKStatus success;
    };
    const Case handleCalls[] = {{"PrepareAcquisition", 15}, {"DisableAcquisition", 17}, {"AbortAcquisition", 20}};
    for (const Case& c : handleCalls) {
        const auto call = Get<HandleFn>(c.name);
        EXPECT_EQ(call(H(7)), c.success) << c.name;
        // The back's own failure keeps its code; any other becomes -50.
        EXPECT_EQ(call(H(1)), 77) << c.name;
        for (std::uintptr_t failing : {2, 3})
            EXPECT_EQ(call(H(failing)), -50) << c.name << " " << failing;
    }
    const auto disconnect = Get<HandleFn>("BackDisconnect");
    EXPECT_EQ(disconnect(H(7)), 0);
    EXPECT_EQ(disconnect(H(1)), 77);
    EXPECT_EQ(disconnect(H(2)), 1);
    EXPECT_EQ(disconnect(H(3)), 1);

    const auto version = Get<PIGetSupportedDataVersionFn>("GetSupportedDataVersion");
    EXPECT_EQ(version(H(7), 0, 0), 1u);
    EXPECT_EQ(version(H(2), 0, 0), 0u);
    const auto hasData = Get<PIHasDataFn>("HasData");
    EXPECT_FALSE(hasData(H(3), 0, 0));
    const auto getData = Get<PIDataFn>("GetData");
    EXPECT_EQ(getData(H(7), nullptr, nullptr, nullptr), 12);
    EXPECT_EQ(getData(H(1), nullptr, nullptr, nullptr), 77);
    EXPECT_EQ(getData(H(2), nullptr, nullptr, nullptr), -50);
    const auto capture = Get<PICaptureFn>("Capture");
    EXPECT_EQ(capture(H(7), 0), 21);
    EXPECT_EQ(capture(H(2), 0), -50);

    const auto probe = Get<bool (*)(UInt64)>("BackProbe");
    EXPECT_TRUE(probe(42));
    EXPECT_FALSE(probe(43));
    const auto connect = Get<PIBackConnectFn>("BackConnect");
    EXPECT_EQ(connect(42, nullptr), H(0x1234));
    EXPECT_EQ(connect(43, nullptr), nullptr);

    // Nothing escapes the calls without a result.
    Get<PIExitFn>("Exit")();
    Get<PIDisconnectAndReconnectFn>("DisconnectAndReconnectCurrentBack")();
    gConnected = 0;
    Get<PIBackInitFn>("BackInit")(&OnConnect, &gConnected);
    EXPECT_EQ(gConnected, 1);
    Get<PIBackInitFn>("BackInit")(&OnConnect, nullptr);
}

TEST_F(Probe, AStoppedFailureIsWrittenToTheDebugLogOfThePlugIn)
{
    const DebugLogToFile log;
    const bool created = CreateDebugContext(LodenDebug::kContext) == 1;
    const auto prepare = Get<TKStatus (*)(QVPHandle)>("PrepareAcquisition");
    EXPECT_EQ(prepare(H(1)), 77);
    EXPECT_EQ(prepare(H(3)), -50);
    Get<PIDisconnectAndReconnectFn>("DisconnectAndReconnectCurrentBack")();
    if (created)
        CloseDebugContext(LodenDebug::kContext);

    const std::string text = log.contents();
    EXPECT_NE(text.find(") : Exception (function FireC_Probe failes with error 77)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(") : Exception (probe)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(") : Exception (no back)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Source/CameraBackPlugin("), std::string::npos) << text;
}

TEST_F(Probe, OutValuesReachTheCallerAlsoWhenTheManagerFails)
{
    const auto detect = Get<PIAutoDetectBodyFn>("AutoDetectBody");
    TKType body = 0;
    EXPECT_EQ(detect(H(7), &body), 13);
    EXPECT_EQ(body, 5u);
    body = 0;
    EXPECT_EQ(detect(H(1), &body), 0);
    EXPECT_EQ(body, 5u);
    EXPECT_EQ(detect(H(1), nullptr), 0);

    const auto enable = Get<PIEnableAcquisitionFn>("EnableAcquisition");
    UInt32 value = 0;
    EXPECT_EQ(enable(H(2), &value), -50);
    EXPECT_EQ(value, 9u);
}

TEST_F(Probe, PathsBecomePathsAndMissingRecordsAreRefused)
{
    const auto load = Get<PILoadWhiteRefFn>("LoadWhiteRef");
    EXPECT_EQ(load(H(7), nullptr, 0, kRefPath), 0);
    EXPECT_EQ(load(H(7), nullptr, 0, nullptr), -50);
    EXPECT_EQ(load(H(1), nullptr, 0, kRefPath), 77);
    EXPECT_EQ(load(H(2), nullptr, 0, kRefPath), -50);
    const auto folder = Get<PIPathProgressFn>("SetCameraDataPath");
    EXPECT_EQ(folder(H(7), kRefPath, nullptr, nullptr), 0);
    EXPECT_EQ(folder(H(7), nullptr, nullptr, nullptr), -50);
    EXPECT_EQ(Get<PIPathProgressFn>("CopyCameraData")(H(7), nullptr, nullptr, nullptr), -50);

    const auto save = Get<PISaveWhiteRefFn>("SaveWhiteRef");
    const PIImageInfo info{};
    const PIMetaData meta{};
    EXPECT_EQ(save(H(7), nullptr, 0, &info, &meta, kRefPath), 0);
    EXPECT_EQ(save(H(7), nullptr, 0, &info, nullptr, kRefPath), -50);
    EXPECT_EQ(save(H(7), nullptr, 0, nullptr, &meta, kRefPath), -50);
}

TEST(LodenInvalidBack, IsOneInstanceThatRefusesEverythingButItsValidity)
{
    InvalidBack& back = InvalidBack::GetInstance();
    EXPECT_EQ(&back, &InvalidBack::GetInstance());
    EXPECT_EQ(&back, InvalidBack::sInstance);
    EXPECT_FALSE(back.IsValid());
    try {
        back.GetGUID();
        FAIL() << "GetGUID answered";
    } catch (const XAssertion& assertion) {
        EXPECT_STREQ(assertion.what(), "IsValid()");
    }
    UInt32 body = 77;
    EXPECT_THROW(back.AutoDetectBody(body), XAssertion);
    EXPECT_EQ(body, 77u);
}
