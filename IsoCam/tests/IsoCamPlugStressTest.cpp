// Devices plugged and pulled every millisecond or two while the library is
// started and stopped: whatever the timing, each session hears of every
// device as alternately arriving and leaving, and once the bus is quiet its
// counts are those of the bus.
#include "IsoCamTestBus.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Three backs and a device of another maker.
const std::vector<fuint64> kDevices = {BackGuid(21), BackGuid(22), BackGuid(23), kUnsupportedGuid};

bool IsBack(fuint64 guid)
{
    return guid != kUnsupportedGuid;
}

std::string Describe(const std::vector<Event>& events)
{
    std::ostringstream out;
    for (const Event& e : events)
        out << "\n  status " << e.status << " nodes " << e.a << " cameras " << e.b << " guid 0x" << std::hex << e.guid
            << std::dec;
    return out.str();
}

// What a session's general events say is on the bus, and the first broken
// rule, if any: per device, arrivals and removals alternate, starting with an
// arrival; every event carries the node count the events so far add up to.
struct Picture {
    std::set<fuint64> devices;
    std::set<fuint64> cameras;
    std::string fault;

    static Picture Of(const std::vector<Event>& events)
    {
        Picture p;
        int nodes = 0;
        for (std::size_t i = 0; i < events.size() && p.fault.empty(); ++i) {
            const Event& e = events[i];
            const auto broken = [&](const char* what) {
                std::ostringstream out;
                out << what << " at event " << i << " (guid 0x" << std::hex << e.guid << ")";
                p.fault = out.str();
            };
            switch (e.status) {
            case FireC_GEN_STATUS_NEW_DEVICE:
                if (!p.devices.insert(e.guid).second)
                    broken("device announced twice");
                ++nodes;
                break;
            case FireC_GEN_STATUS_DEVICE_REMOVED:
                if (p.devices.erase(e.guid) != 1)
                    broken("device removed that was not announced");
                --nodes;
                break;
            case FireC_GEN_STATUS_NEW_CAMERA:
                if (!p.devices.count(e.guid) || !p.cameras.insert(e.guid).second)
                    broken("camera announced twice or before its device");
                break;
            case FireC_GEN_STATUS_CAMERA_REMOVED:
                if (p.devices.count(e.guid) || p.cameras.erase(e.guid) != 1)
                    broken("camera removed that was not announced or before its device");
                break;
            default:
                break;
            }
            if (p.fault.empty() && fuint(nodes) != e.a)
                broken("node count differs from the devices announced");
        }
        return p;
    }
};

class IsoCamPlugStress : public IsoCamBus {
protected:
    // Toggles random devices with pauses of 0 to 2 ms until told to stop or
    // `steps` toggles are done; `plugged` follows what is on the bus.
    void Plugger(int steps, const std::atomic<bool>& stop)
    {
        std::mt19937 random(11);
        std::vector<std::shared_ptr<SimCamera>> devices;
        for (const fuint64 guid : kDevices)
            devices.push_back(std::make_shared<SimCamera>(guid));
        for (int step = 0; step < steps && !stop; ++step) {
            const std::size_t i = random() % devices.size();
            const fuint64 guid = kDevices[i];
            std::lock_guard<std::mutex> lock(pluggedMutex);
            if (plugged.erase(guid))
                Bus().Unplug(guid);
            else {
                Bus().Plug(devices[i], true);
                plugged.insert(guid);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
    }

    std::set<fuint64> Plugged()
    {
        std::lock_guard<std::mutex> lock(pluggedMutex);
        return plugged;
    }

    std::mutex pluggedMutex;
    std::set<fuint64> plugged;
};

TEST_F(IsoCamPlugStress, EachDeviceAlternatesBetweenArrivingAndLeavingAndCountsSettle)
{
    std::atomic<bool> stop{false};
    std::thread plugger([&] { Plugger(1500, stop); });
    // Stops the plugging also when an assertion ends the test early.
    struct Joiner {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joiner()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } joiner{stop, plugger};
    std::mt19937 random(5);
    // Sessions of 0 to 30 ms, each with its own recorder, for about a second.
    std::deque<Recorder> sessions;
    const auto start = std::chrono::steady_clock::now();
    while (MsSince(start) < 1000) {
        sessions.emplace_back();
        ASSERT_EQ(FireC_Init(&Recorder::General, &sessions.back()), FireC_RES_OK);
        initialised = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
        ASSERT_EQ(FireC_Exit(), FireC_RES_OK);
        initialised = false;
    }
    // The last session outlives the plugging; events dropped at an exit only
    // shorten a session's history, so every prefix must still be sound.
    Init();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    plugger.join();

    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const auto history = sessions[s].Of(Event::General);
        EXPECT_EQ(Picture::Of(history).fault, "") << "session " << s << Describe(history);
    }

    const std::set<fuint64> onBus = Plugged();
    std::set<fuint64> backs;
    std::copy_if(onBus.begin(), onBus.end(), std::inserter(backs, backs.end()), IsBack);
    std::set<fuint64> expectedDevices = onBus;
    expectedDevices.insert(Bus().AdapterGUID());
    const bool settled = WaitUntil(
        [&] {
            const auto history = events.Of(Event::General);
            const Picture p = Picture::Of(history);
            return !p.fault.empty() ||
                   (p.devices == expectedDevices && p.cameras == backs && history.back().a == expectedDevices.size() &&
                    history.back().b == backs.size());
        },
        std::chrono::seconds(3));
    const auto history = events.Of(Event::General);
    EXPECT_EQ(Picture::Of(history).fault, "") << Describe(history);
    EXPECT_TRUE(settled) << onBus.size() << " devices on the bus" << Describe(history);

    fuint count = 8;
    std::vector<fuint64> found(count, 0);
    ASSERT_EQ(FireC_FindCameras(0, &count, found.data()), FireC_RES_OK);
    found.resize(count);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, std::vector<fuint64>(backs.begin(), backs.end()));
}

} // namespace
