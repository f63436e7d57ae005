// Tests of the device handle run IsoCam, through its front library, on the
// simulated bus with one simulated Loden back plugged in.
#pragma once

#include "Camera.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"
#include "TKPath.h"
#include "TKString.h"
#include "TestSupport.h"
#include "WaitUntil.h"
#include "XDebug.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class LodenBack : public ::testing::Test {
public:
    static constexpr std::uint16_t kSerial = 0x0042;

    void SetUp() override;
    void TearDown() override;

    // Plugs a back of the model, its content changed first (data sets are
    // rebuilt afterwards), and waits until IsoCam lists it.
    void Plug(SimLodenBack::Model model = SimLodenBack::Model::L75H,
              const std::function<void(SimLodenBack&)>& change = {});
    // Ends the handle, pulls the back and waits until IsoCam no longer lists it.
    void Unplug();
    // Changes the plugged back, with the bus lock held.
    void Edit(const std::function<void(SimLodenBack&)>& change);
    // A handle for the plugged back (not connected).
    Camera& Handle();
    // Plugs, makes the handle and connects it.
    void Connected(SimLodenBack::Model model = SimLodenBack::Model::L75H,
                   const std::function<void(SimLodenBack&)>& change = {});

    std::shared_ptr<SimCamera> sim;
    std::uint64_t guid = 0;
    std::unique_ptr<Camera> camera;
    bool initialised = false;

protected:
    // The personality of the next back plugged.
    virtual std::unique_ptr<SimLodenBack> MakeBack(SimLodenBack::Model model)
    {
        return std::make_unique<SimLodenBack>(model);
    }

private:
    std::uint16_t mPlugged = 0;
    void* mFireWire = nullptr; // this client's handle of the front library
};

// The Loden plug-in's debug context with its channels on, and the debug log
// in a file, for as long as it lives.
class LodenLog {
public:
    LodenLog();
    ~LodenLog();
    std::string Contents() const { return readFile(mFile); }

private:
    TempFolder mFolder;
    std::string mFile;
};

inline TKPath PathOf(const std::string& path)
{
    return TKPath(TKString(path.c_str()));
}
