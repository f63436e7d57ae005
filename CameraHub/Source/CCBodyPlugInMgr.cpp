#include "CCBodyPlugInMgr.h"

#include "CCBodyPlugIn.h"
#include "CCDebug.h"
#include "CCLayerCallbackIF.h"
#include "CCPlugInFolder.h"
#include "TKLogFile.h"
#include "TKPlugin.h"

namespace {
constexpr const char* kFunction = "CCBodyPlugInMgr::CCBodyPlugInMgr()";
constexpr const char* kCheck = "bool CCBodyPlugInMgr::CheckPlugIn(CCBodyPlugIn *)";

constexpr CCPlugInFolderTexts kFolderTexts{
    kFunction,
    " Could not load any body plug ins, camera body plugin path is not available!",
    " Camera body plugin path: ",
    " Camera body plugin ",
    " inserted!",
    " not inserted (check failed)!",
    " not inserted (caught exception)! ",
    4};

bool Fail(const char* reason)
{
    if (CCDebugOn(0))
        DebugStream() << kCheck << " Camera body plugin check failed, reason: " << reason << "\n";
    return false;
}

} // namespace

CCBodyPlugInMgr& CCBodyPlugInMgr::GetInstance()
{
    static CCBodyPlugInMgr instance;
    return instance;
}

CCBodyPlugInMgr::CCBodyPlugInMgr()
{
    auto noBody = std::make_unique<CCBodyPlugIn>();
    noBody->Init();
    const UInt32 count = noBody->GetNumPlugInTypes();
    for (UInt32 i = 0; i < count; ++i) {
        UInt32 type = 0;
        TKString name;
        noBody->GetPlugInType(&type, i);
        noBody->GetPlugInName(name, i);
        if (CCDebugOn(4))
            DebugStream() << kFunction << " Camera body plugin loaded! Type: " << TKFourCharCode(type) << ", name "
                          << name << "\n";
    }
    mPlugIns.push_back(std::move(noBody));
    CCLoadPlugInFolder(&CCLayerCallbackIF::GetPathForCameraBodyPlugIns, kFolderTexts,
                       [this](std::unique_ptr<TKPlugin> bundle) { return Admit(std::move(bundle)); });
}

CCBodyPlugInMgr::~CCBodyPlugInMgr()
{
    if (!mPlugIns.empty())
        DestroyBodyPlugIns();
}

bool CCBodyPlugInMgr::Admit(std::unique_ptr<TKPlugin> bundle)
{
    auto plugIn = std::make_unique<CCBodyPlugIn>(std::move(bundle));
    plugIn->Init();
    if (!CheckPlugIn(plugIn.get()))
        return false;
    mPlugIns.push_back(std::move(plugIn));
    return true;
}

UInt32 CCBodyPlugInMgr::GetNumPlugIns() const { return static_cast<UInt32>(mPlugIns.size()); }

CCBodyPlugIn* CCBodyPlugInMgr::GetPlugIn(UInt32 index) const
{
    return index < mPlugIns.size() ? mPlugIns[index].get() : nullptr;
}

void CCBodyPlugInMgr::DestroyBodyPlugIns()
{
    const std::size_t count = mPlugIns.size();
    for (auto& plugIn : mPlugIns)
        plugIn.reset();
    mPlugIns.clear();
    if (CCDebugOn(4))
        DebugStream() << "void CCBodyPlugInMgr::DestroyBodyPlugIns() " << static_cast<unsigned long>(count)
                      << " body plugin(s) destroyed\n";
}

bool CCBodyPlugInMgr::CheckPlugIn(CCBodyPlugIn* plugIn) const
{
    const UInt32 count = plugIn->GetNumPlugInTypes();
    if (count == 0)
        return Fail("could not get number of plugin types!");
    for (UInt32 i = 0; i < count; ++i) {
        UInt32 type = 0;
        if (!plugIn->GetPlugInType(&type, i))
            return Fail("could not get plugin type!");
        if (type == 0)
            return Fail("plugin type is empty!");
        TKString name;
        if (!plugIn->GetPlugInName(name, i))
            return Fail("could not get plugin name!");
        if (name.IsEmpty())
            return Fail("plugin name is empty!");
        if (CCDebugOn(4))
            DebugStream() << kCheck << " Camera body plugin check ok! Type: " << TKFourCharCode(type) << "\n"
                          << kCheck << " Camera body plugin check ok! Name: " << name << "\n";
        for (const auto& other : mPlugIns) {
            const UInt32 otherCount = other->GetNumPlugInTypes();
            for (UInt32 j = 0; j < otherCount; ++j) {
                UInt32 otherType = 0;
                if (other->GetPlugInType(&otherType, j) && otherType == type && CCDebugOn(0))
                    DebugStream() << kCheck << " Camera body plugin check with problem, reason: plugin type already in list: "
                                  << TKFourCharCode(type) << "\n"
                                  << kCheck << " Camera body plugin will be loded but not used!\n";
            }
        }
    }
    return true;
}
