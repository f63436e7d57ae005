// A test fixture that runs IsoCam on the simulated bus: cameras on the bus,
// a recorder for every callback, and helpers for the usual sequences.
#pragma once

#include "IsoCam.h"
#include "SimBasicBack.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// GUIDs of supported backs (vendor 3910, model 2) and of an unsupported model.
constexpr fuint64 kBackGuid = (0xF46ull << 40) | (2ull << 16);
inline fuint64 BackGuid(fuint serial)
{
    return kBackGuid | serial;
}
constexpr fuint64 kUnsupportedGuid = (0x44Cull << 40) | (3ull << 16) | 7;

// A row of a table of back faults and the result each one must give.
struct FaultRow {
    const char* name;
    std::function<void(SimFaults&)> fault;
    FireC_RES expected;
};

struct Event {
    enum Kind { General, Device, Frame, Response };
    explicit Event(Kind k) : kind(k) {}
    Kind kind;
    fuint status = 0;
    fuint a = 0;
    fuint b = 0;
    fuint64 guid = 0;
    std::vector<fuint8> data;
    void* pointer = nullptr;
};

// Collects callbacks from IsoCam's callback thread.
class Recorder {
public:
    void Add(Event event);
    std::vector<Event> Events();
    std::vector<Event> Of(Event::Kind kind);
    // Waits until at least count events of the kind were recorded.
    bool WaitCount(Event::Kind kind, std::size_t count, std::chrono::milliseconds limit = kHangGuard);
    void Clear();
    // A hook run inside each callback (on IsoCam's callback thread).
    void SetHook(std::function<void(const Event&)> hook);

    static void General(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid);
    static void DeviceCallback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message);
    static void FrameCallback(fuint status, fusrval user, PFireC_BUFFER buffer);
    static void ResponseCallback(FireC_RESP_STATUS status, fusrval user, FireC_REQUEST* command);

private:
    std::mutex mMutex;
    std::condition_variable mCond;
    std::vector<Event> mEvents;
    std::function<void(const Event&)> mHook;
};

class IsoCamBus : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    SimBus& Bus() { return SimBus::Instance(); }
    std::shared_ptr<SimCamera> Plug(fuint64 guid, bool placed = true);
    // Plugs a back, initialises the library and connects the back.
    std::shared_ptr<SimCamera> PlugAndConnect(fuint64 guid);
    // FireC_Init with the recorder as general callback.
    void Init();
    // Finds and connects a camera with the recorder as device callback.
    void Connect(fuint64 guid);
    // Orders the frame indices and returns the sizes the camera reported.
    std::vector<fuint> Open(fuint64 guid, const std::vector<fuint>& indices);
    // Starts an acquisition into buffers of the given sizes.
    FireC_RES Start(fuint64 guid, std::vector<std::vector<fuint8>>& buffers, fint repeat,
                    const std::vector<fuint>& frames = {});

    Recorder events;
    bool initialised = false;
    std::vector<FireC_BUFFER> bufferRecords;
    std::vector<FireC_BUFFER*> bufferPointers;
};

// Milliseconds since a start.
inline long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
