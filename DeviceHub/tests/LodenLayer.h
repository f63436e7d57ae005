// The layer over the Loden back plug-in folder, and a manager callback that
// records its reports, for the tests over the simulated Loden back.
#pragma once

#include "CameraDoubles.h"
#include "HCCameraMgrIF.h"
#include "HCLayer.h"
#include "HCLayerCallbackIF.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <atomic>
#include <cstdint>
#include <memory>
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

// Starts the layer on a fresh bus running at a hundredth of real time, plugs
// a simulated Loden back of this model with this GUID and waits for its
// camera.
inline void StartWithPluggedBack(HCLayerCallbackIF& folder, WaitingMgrCallback& reports, std::uint64_t guid,
                                 SimLodenBack::Model model = SimLodenBack::Model::L75H)
{
    SimBus::Instance().Reset();
    SimBus::Instance().SetTimeScale(0.01);
    HCLayer::Init(folder, HCLayer::GetDefaultSettings());
    HCLayer::GetCameraMgr().SetCallback(&reports);
    SimBus::Instance().Plug(std::make_shared<SimCamera>(guid, std::make_unique<SimLodenBack>(model)));
    reports.events.WaitFor("NewCamera");
}
