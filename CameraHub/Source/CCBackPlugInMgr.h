// The camera-back plug-ins: found in the folder the layer callback names,
// bound, started and admitted when their type and name check out. Back
// plug-ins report attached and removed backs through ConnectCallback, which
// the manager turns into cameras of the camera manager.
//
// A plug-in reports from BackInit on, before its admission is decided; its
// reports are held until then and dropped when it is refused, so no camera
// ever points into a refused plug-in.
#pragma once

#include "CCExport.h"
#include "CameraPlugInEntries.h"

#include <memory>
#include <vector>

class CCBackPlugIn;
class TKPlugin;

class CC_EXPORT CCBackPlugInMgr {
public:
    // The process-wide instance; the first call loads the plug-ins.
    static CCBackPlugInMgr& GetInstance();
    CCBackPlugInMgr(const CCBackPlugInMgr&) = delete;
    CCBackPlugInMgr& operator=(const CCBackPlugInMgr&) = delete;
    virtual ~CCBackPlugInMgr();

    UInt32 GetNumPlugIns() const;
    // Null when the index is out of range.
    CCBackPlugIn* GetPlugIn(UInt32 index) const;
    // Exit and unload every plug-in, in list order.
    void DestroyBackPlugIns();
    // The admission test: a type and a name at index 0, a type no plug-in in
    // the list has.
    bool CheckPlugIn(CCBackPlugIn* plugIn) const;

    // Handed to every back plug-in's BackInit; user is the plug-in object.
    static void ConnectCallback(ConnectionData* data, bool attached, void* user);

private:
    CCBackPlugInMgr();
    bool Admit(std::unique_ptr<TKPlugin> bundle);

    std::vector<std::unique_ptr<CCBackPlugIn>> mPlugIns;
};
