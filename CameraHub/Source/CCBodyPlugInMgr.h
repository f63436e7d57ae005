// The camera-body plug-ins: the built-in body "NoBodyPlugin" first, then the
// plug-ins found in the folder the layer callback names, bound, started and
// admitted when every type they list has a type code and a name. A type that
// an earlier plug-in already serves is logged; the earlier one answers it.
#pragma once

#include "CCExport.h"
#include "QVPData.h"

#include <memory>
#include <vector>

class CCBodyPlugIn;
class TKPlugin;

class CC_EXPORT CCBodyPlugInMgr {
public:
    // The process-wide instance; the first call loads the plug-ins.
    static CCBodyPlugInMgr& GetInstance();
    CCBodyPlugInMgr(const CCBodyPlugInMgr&) = delete;
    CCBodyPlugInMgr& operator=(const CCBodyPlugInMgr&) = delete;
    virtual ~CCBodyPlugInMgr();

    UInt32 GetNumPlugIns() const;
    // Null when the index is out of range.
    CCBodyPlugIn* GetPlugIn(UInt32 index) const;
    // Exit and unload every plug-in, the built-in body included.
    void DestroyBodyPlugIns();
    bool CheckPlugIn(CCBodyPlugIn* plugIn) const;

private:
    CCBodyPlugInMgr();
    bool Admit(std::unique_ptr<TKPlugin> bundle);

    std::vector<std::unique_ptr<CCBodyPlugIn>> mPlugIns;
};
