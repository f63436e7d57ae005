// The layer over the Loden back plug-in and the camera core's test body for
// the acquisition programs over simulated Loden backs: the manager's reports
// of the program over the shared end-to-end helpers, and a back of a given
// model plugged and connected.
#pragma once

#include "EndToEndSupport.h"

#include <cstdint>
#include <memory>
#include <utility>

// The program's manager reports.
inline ManagerReports gReports;

// Plugs the back as PlugAndConnect does, reporting to the program's manager
// reports.
inline PluggedBack PlugAndConnect(std::unique_ptr<SimLodenBack> back, SimLodenBack::Model model, std::uint16_t serial)
{
    return PlugAndConnect(gReports, std::move(back), model, serial);
}
