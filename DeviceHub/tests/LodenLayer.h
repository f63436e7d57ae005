// The layer over the Loden back plug-in folder, and a manager callback that
// records its reports, for the tests over the simulated Loden back.
#pragma once

#include "CameraDoubles.h"
#include "HCCameraMgrIF.h"
#include "HCLayerCallbackIF.h"

#include <atomic>
#include <string>

class BackFolder final : public HCLayerCallbackIF {
public:
    bool GetPathForCameraBackPlugIns(TKString& path) const override
    {
        path = TKString((std::string(TARVIK_PLUGIN_DIR) + "/CameraBacks").c_str());
        return true;
    }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override
    {
        path.Clear();
        return false;
    }
};

// Records the manager's reports by name, with the last camera reported.
class WaitingMgrCallback final : public HCCameraMgrCallbackIF {
public:
    void NewCamera(HCCameraIF& camera) override
    {
        last = &camera;
        events.Add("NewCamera");
    }
    void CameraRemoved(HCCameraIF& camera) override
    {
        last = &camera;
        events.Add("CameraRemoved");
    }
    EventLog events;
    std::atomic<HCCameraIF*> last{nullptr};
};

