// The layer over the Loden back plug-in and the camera core's test body for
// the acquisition programs over simulated Loden backs: the manager's reports
// of the program over the shared end-to-end helpers, and a back of a given
// model plugged and connected.
#pragma once

#include "EndToEndSupport.h"

#include <cstdint>
#include <memory>

// The program's manager reports.
inline ManagerReports gReports;

// Plugs the back with the GUID of its model and this serial, waits for its
// camera, connects it and selects the test body.
inline PluggedBack PlugAndConnect(std::unique_ptr<SimLodenBack> back, SimLodenBack::Model model, std::uint16_t serial)
{
    back->Rebuild();
    PluggedBack plugged;
    plugged.guid = SimLodenBack::Guid(model, serial);
    plugged.sim = std::make_shared<SimCamera>(plugged.guid, std::move(back));
    const std::size_t before = gReports.NewCount();
    SimBus::Instance().Plug(plugged.sim);
    plugged.camera = &HCCamera::GetCamera(gReports.WaitForNew(before + 1));
    EXPECT_EQ(plugged.camera->GetGUID(), plugged.guid);
    EXPECT_TRUE(plugged.camera->Connect());
    EXPECT_EQ(plugged.camera->SelectBody(tk_fourcc("TBDY")), 0);
    return plugged;
}
