#include "HCLayer.h"

#include "CCLayer.h"
#include "HCCCLayerCallback.h"
#include "HCCameraMgr.h"
#include "HCDebug.h"
#include "HCMemoryMgr.h"
#include "TKFileSystem.h"
#include "TKFourCC.h"
#include "TKGestalt.h"
#include "TKPath.h"
#include "XDebug.h"
#include "XErr.h"

#include <stdexcept>
#include <string>

namespace {

constexpr unsigned kDebugContextId = tk_fourcc("HCOR");
constexpr unsigned kTemporaryFolderType = tk_fourcc("temp");

[[noreturn]] void raiseMisuse(const char* function, const char* text, const char* file, int line)
{
    tk_raise(std::logic_error(std::string(function) + text), file, line);
}

void closeDebugContext()
{
    CloseDebugContext(kDebugContextId);
    HCLayer::sDebugContext = 0;
}

} // namespace

bool HCLayer::sInitialized = false;
std::atomic<unsigned int> HCLayer::sDebugContext{0};

HCLayer::HCSettings::HCSettings()
    : mNumCorrectionThreads(static_cast<std::uint64_t>(TKGetNumAvailableCPUs()))
{
    TKPath folder;
    if (TKFSFindFolder(folder, kTemporaryFolderType, kLocalDomain, 1) == 0)
        folder.GetFilePath(mTemporaryFolder);
}

HCLayer::HCLayer()
{
    HCRaiseAssertion("0", __FILE__, __LINE__);
}

HCLayer::~HCLayer() noexcept(false)
{
    HCRaiseAssertion("0", __FILE__, __LINE__);
}

HCLayer::HCSettings& HCLayer::GetSettings()
{
    // Made on first use, so the defaults are readable before any Init.
    static HCSettings sSettings;
    return sSettings;
}

HCLayer::HCSettings HCLayer::GetDefaultSettings()
{
    return HCSettings();
}

bool HCLayer::Initialized()
{
    return sInitialized;
}

void HCLayer::Init(HCLayerCallbackIF& callback, const HCSettings& settings)
{
    if (sInitialized)
        raiseMisuse("static void HCLayer::Init(HCLayerCallbackIF &, const HCLayer::HCSettings &)",
                    ": HCLayer allready initialized!", __FILE__, __LINE__);
    GetSettings() = settings;
    bool coreStarted = false;
    try {
        CreateDebugContext(kDebugContextId);
        sDebugContext = GetDebugContext(kDebugContextId);
        HCCCLayerCallback::GetInstance().SetCallback(&callback);
        CCLayer::Init(HCCCLayerCallback::GetInstance());
        coreStarted = true;
        HCCameraMgr::GetInstance();
        HCMemoryMgr::GetInstance();
    } catch (...) {
        // Undo in the order of Exit, so a later Init starts from nothing.
        HCCameraMgr::DestroyInstance();
        HCMemoryMgr::DestroyInstance();
        if (coreStarted)
            CCLayer::Exit();
        HCCCLayerCallback::DestroyInstance();
        closeDebugContext();
        throw;
    }
    sInitialized = true;
}

void HCLayer::Exit()
{
    if (!sInitialized)
        raiseMisuse("static void HCLayer::Exit()", ": could not exit, HCLayer is not initialized!", __FILE__, __LINE__);
    HCCCLayerCallback::GetInstance().SetCallback(nullptr);
    sInitialized = false;
    HCCameraMgr::DestroyInstance();
    HCMemoryMgr::DestroyInstance();
    CCLayer::Exit();
    HCCCLayerCallback::DestroyInstance();
    closeDebugContext();
}

HCCameraMgrIF& HCLayer::GetCameraMgr()
{
    if (!sInitialized)
        raiseMisuse("static HCCameraMgrIF &HCLayer::GetCameraMgr()",
                    ": HCLayer isn't initialized, call HCLayer::Init() before!", __FILE__, __LINE__);
    return HCCameraMgr::GetInstance();
}

HCMemoryMgrIF& HCLayer::GetMemoryMgr()
{
    if (!sInitialized)
        raiseMisuse("static HCMemoryMgrIF &HCLayer::GetMemoryMgr()",
                    ": HCLayer isn't initialized, call HCLayer::Init() before!", __FILE__, __LINE__);
    return HCMemoryMgr::GetInstance();
}

void HCLayer::DisconnectAndReconnectCurrentBack()
{
    CCLayer::DisconnectAndReconnectCurrentBack();
}
