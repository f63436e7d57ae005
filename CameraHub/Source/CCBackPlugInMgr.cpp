#include "CCBackPlugInMgr.h"

#include "CCBackPlugIn.h"
#include "CCCameraMgr.h"
#include "CCDebug.h"
#include "CCGuard.h"
#include "CCLayerCallbackIF.h"
#include "CCPlugInFolder.h"
#include "TKLogFile.h"
#include "TKPlugin.h"
#include "XErr.h"

#include <map>
#include <mutex>
#include <utility>

namespace {
constexpr const char* kSourceFile = "Source/CCBackPlugInMgr";
constexpr const char* kFunction = "CCBackPlugInMgr::CCBackPlugInMgr()";

constexpr CCPlugInFolderTexts kFolderTexts{
    kFunction,
    " Could not load any back plug ins, camera back plugin path is not available!",
    " Camera back plugin path: ",
    " Camera back plugin ",
    " inserted.",
    " not inserted (check failed)!",
    " not inserted (caught exception)!",
    3};

// The reports of attached and removed backs, per started plug-in. A plug-in
// is known here from just before its BackInit until its destruction begins;
// until it is admitted its reports are held, in order, and replayed on
// admission. Reports of one plug-in are delivered one at a time.
class Reports {
public:
    static Reports& Instance()
    {
        static Reports reports;
        return reports;
    }

    void Start(CCBackPlugIn* plugIn)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mStarted[plugIn] = std::make_shared<Entry>(plugIn);
    }

    void Admit(CCBackPlugIn* plugIn)
    {
        const std::shared_ptr<Entry> entry = Find(plugIn);
        if (!entry)
            return;
        const std::lock_guard<std::recursive_mutex> lock(entry->lock);
        entry->admitted = true;
        const auto held = std::exchange(entry->held, {});
        for (const auto& [guid, attached] : held)
            Deliver(*entry->plugIn, guid, attached);
    }

    // Drops the plug-in and whatever it still holds; later reports from it
    // are refused.
    void Forget(CCBackPlugIn* plugIn)
    {
        std::shared_ptr<Entry> entry;
        {
            const std::lock_guard<std::mutex> lock(mLock);
            const auto it = mStarted.find(plugIn);
            if (it == mStarted.end())
                return;
            entry = it->second;
            mStarted.erase(it);
        }
        const std::lock_guard<std::recursive_mutex> lock(entry->lock);
        entry->forgotten = true;
        entry->held.clear();
    }

    void Report(const void* user, UInt64 guid, bool attached)
    {
        const std::shared_ptr<Entry> entry = Find(user);
        if (!entry) {
            if (CCDebugOn(0))
                DebugStream() << "CCBackPlugInMgr::ConnectCallback(ConnectionData *, bool, void *)"
                              << " report from a plug-in that is not running dropped\n";
            return;
        }
        const std::lock_guard<std::recursive_mutex> lock(entry->lock);
        if (entry->forgotten)
            return;
        if (entry->admitted)
            Deliver(*entry->plugIn, guid, attached);
        else
            entry->held.emplace_back(guid, attached);
    }

private:
    struct Entry {
        explicit Entry(CCBackPlugIn* p) : plugIn(p) {}
        CCBackPlugIn* plugIn;
        std::recursive_mutex lock;
        bool admitted = false;
        bool forgotten = false;
        std::vector<std::pair<UInt64, bool>> held;
    };

    std::shared_ptr<Entry> Find(const void* plugIn)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        const auto it = mStarted.find(plugIn);
        return it == mStarted.end() ? nullptr : it->second;
    }

    static void Deliver(CCBackPlugIn& plugIn, UInt64 guid, bool attached)
    {
        if (!attached) {
            if (CCDebugOn(3))
                DebugStream() << "CCBackPlugInMgr::ConnectCallback(ConnectionData *, bool, void *)"
                              << " Back plugin reports a removed back!\n";
            CCCameraMgr::GetInstance().CameraRemoved(guid);
            return;
        }
        TKString name;
        UInt32 type = 0;
        plugIn.GetPlugInName(name, 0);
        plugIn.GetPlugInType(&type, 0);
        if (CCDebugOn(3))
            DebugStream() << "CCBackPlugInMgr::ConnectCallback(ConnectionData *, bool, void *)"
                          << " Back plugin reports an attached back!" << " Back name: " << name << ", Back type: "
                          << TKFourCharCode(type) << "\n";
        CCCameraMgr::GetInstance().NewCamera(guid, plugIn);
    }

    std::mutex mLock;
    std::map<const void*, std::shared_ptr<Entry>> mStarted;
};

constexpr const char* kCheck = "bool CCBackPlugInMgr::CheckPlugIn(CCBackPlugIn *)";

// Logs why the admission test refused a plug-in; answers false.
bool Fail(const char* reason)
{
    if (CCDebugOn(0))
        DebugStream() << kCheck << " Camera back plugin check failed, reason: " << reason << "\n";
    return false;
}

} // namespace

CCBackPlugInMgr& CCBackPlugInMgr::GetInstance()
{
    static CCBackPlugInMgr instance;
    return instance;
}

CCBackPlugInMgr::CCBackPlugInMgr()
{
    Reports::Instance();
    CCLoadPlugInFolder(&CCLayerCallbackIF::GetPathForCameraBackPlugIns, kFolderTexts,
                       [this](std::unique_ptr<TKPlugin> bundle) { return Admit(std::move(bundle)); });
}

CCBackPlugInMgr::~CCBackPlugInMgr()
{
    if (!mPlugIns.empty())
        DestroyBackPlugIns();
}

bool CCBackPlugInMgr::Admit(std::unique_ptr<TKPlugin> bundle)
{
    auto plugIn = std::make_unique<CCBackPlugIn>(std::move(bundle));
    CCBackPlugIn* const started = plugIn.get();
    Reports::Instance().Start(started);
    try {
        started->Init(ConnectCallback);
        if (!CheckPlugIn(started)) {
            Reports::Instance().Forget(started);
            return false;
        }
    } catch (...) {
        Reports::Instance().Forget(started);
        throw;
    }
    mPlugIns.push_back(std::move(plugIn));
    Reports::Instance().Admit(started);
    return true;
}

UInt32 CCBackPlugInMgr::GetNumPlugIns() const { return static_cast<UInt32>(mPlugIns.size()); }

CCBackPlugIn* CCBackPlugInMgr::GetPlugIn(UInt32 index) const
{
    return index < mPlugIns.size() ? mPlugIns[index].get() : nullptr;
}

void CCBackPlugInMgr::DestroyBackPlugIns()
{
    const std::size_t count = mPlugIns.size();
    for (auto& plugIn : mPlugIns) {
        Reports::Instance().Forget(plugIn.get());
        plugIn.reset();
    }
    mPlugIns.clear();
    if (CCDebugOn(3))
        DebugStream() << "void CCBackPlugInMgr::DestroyBackPlugIns() " << static_cast<unsigned long>(count)
                      << " back plugin(s) destroyed\n";
}

bool CCBackPlugInMgr::CheckPlugIn(CCBackPlugIn* plugIn) const
{
    UInt32 type = 0;
    if (!plugIn->GetPlugInType(&type, 0))
        return Fail("could not get plugin type!");
    if (type == 0)
        return Fail("plugin type is empty!");
    if (CCDebugOn(3))
        DebugStream() << kCheck << " Camera back plugin check ok! Type: " << TKFourCharCode(type) << "\n";
    TKString name;
    if (!plugIn->GetPlugInName(name, 0))
        return Fail("could not get plugin name!");
    if (name.IsEmpty())
        return Fail("plugin name is empty!");
    if (CCDebugOn(3))
        DebugStream() << kCheck << " Camera back plugin check ok! Name: " << name << "\n";
    for (const auto& other : mPlugIns) {
        UInt32 otherType = 0;
        if (other->GetPlugInType(&otherType, 0) && otherType == type)
            return Fail("plugin type already in list!");
    }
    return true;
}

void CCBackPlugInMgr::ConnectCallback(ConnectionData* data, bool attached, void* user)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        if (user == nullptr) {
            LogAssertion(XAssertion("iUserData"), kSourceFile, __LINE__);
            return;
        }
        if (data == nullptr) {
            LogAssertion(XAssertion("iConnectionData"), kSourceFile, __LINE__);
            return;
        }
        Reports::Instance().Report(user, data->guid, attached);
    });
}
