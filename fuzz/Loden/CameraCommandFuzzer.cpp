// The device handle's operate commands answered with arbitrary words: each
// answer travels from the simulated back through IsoCam to the handle, which
// reads versions, states, pins, sensor parameters and the sizes of the data
// sets it then fetches.
//
// Input: a count byte, that many request bytes (each picks a request of the
// handle), then the answers in the order the back is asked: an error byte
// and 128 answer bytes each (a short last answer is padded with zeros).
// Requests asked past the scripted answers get the back's own.
#include "DebugLogOff.h"
#include "LodenBackFixture.h"
#include "StartedFixture.h"

#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

// A Loden back whose next operate answers are scripted.
class ScriptedBack : public SimLodenBack {
public:
    struct Answer {
        std::uint8_t error = 0;
        std::uint32_t words[32] = {};
    };
    using SimLodenBack::SimLodenBack;

    std::uint8_t Operate(const std::uint32_t (&command)[8], std::uint32_t (&answer)[32]) override
    {
        if (script.empty())
            return SimLodenBack::Operate(command, answer);
        const Answer next = script.front();
        script.pop_front();
        std::copy(std::begin(next.words), std::end(next.words), answer);
        return next.error;
    }

    std::deque<Answer> script;
};

class ScriptedBackFixture : public LodenBack {
protected:
    std::unique_ptr<SimLodenBack> MakeBack(SimLodenBack::Model model) override
    {
        return std::make_unique<ScriptedBack>(model);
    }
};

StartedFixture<ScriptedBackFixture>& World()
{
    static StartedFixture<ScriptedBackFixture> world([](ScriptedBackFixture& w) { w.Connected(); });
    world.Require(world.camera && world.camera->IsConnected());
    return world;
}

using Request = std::function<void(Camera&)>;

const Request kRequests[] = {
    [](Camera& c) {
        std::uint8_t a, b, d, m, v2;
        std::uint16_t y, w6, v2minor;
        std::uint64_t n;
        char text[128];
        c.GetVersion(a, b, d, m, y, text, n, w6, v2, v2minor);
        c.GetFirmwareVersion(a, b, d, m, y, text, n, w6, v2, v2minor);
    },
    [](Camera& c) {
        std::uint8_t a, b, d, m, state;
        std::uint16_t y, w6;
        char text[128];
        c.GetFPGAVersion(a, b, d, m, y, text, state);
        c.GetLoaderVersion(a, b, d, m, y, text, w6);
    },
    [](Camera& c) {
        std::uint32_t f1;
        std::int32_t f2, f3, f4;
        c.GetHWSupProp(f1, f2, f3, f4);
    },
    [](Camera& c) {
        std::uint8_t s1;
        std::uint16_t s2, s3, s4;
        std::uint32_t s5, s6;
        Camera::FPGACapabilities caps;
        c.GetCameraState(s1, s2, s3, s4, s5, s6, caps);
    },
    [](Camera& c) {
        std::uint32_t a, b, size, n;
        c.GetDataRequestInfo(84, a, b, size);
        c.GetNumberOfImages(n);
    },
    [](Camera& c) {
        std::uint8_t a, b;
        std::uint16_t n;
        c.GetImageMetaDataInfo(a, b, n);
        std::uint16_t flash[4];
        c.SetupFlash(1, 2, 100, flash);
    },
    [](Camera& c) {
        std::uint16_t gain, offset, body, fan;
        c.GetGainOffset(1, gain, offset);
        c.GetBody(body);
        c.GetFan(fan);
    },
    [](Camera& c) {
        std::uint8_t status[14];
        c.GetSensorStatus(status);
        std::uint16_t x, y;
        std::int32_t flag;
        c.GetScanner(x, y, flag);
    },
    [](Camera& c) {
        Camera::tPinArray pins[16];
        c.GetInputPins(pins);
        c.GetOutputPins(pins);
        std::int32_t state;
        c.GetPower(1, state);
    },
    [](Camera& c) {
        c.UpdateOrientationParam();
        double a, b;
        c.GetOrientation(a, b);
    },
    [](Camera& c) {
        c.UpdateTemperatureParam();
        double t;
        c.GetTemperature(t);
    },
    [](Camera& c) { c.UpdatePartitionData(); },
    [](Camera& c) { c.UpdateBlemishData(); },
    [](Camera& c) { c.UpdateLinearizationData(); },
    [](Camera& c) { c.UpdateFlashInfo(); },
    [](Camera& c) { c.UpdateWhiteRefInfo(); },
    [](Camera& c) { c.UpdateScannerParam(); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    auto& world = World();
    const std::size_t count = std::min<std::size_t>(1 + data[0] % 4, size - 1);
    const std::uint8_t* requests = data + 1;
    std::deque<ScriptedBack::Answer> script;
    for (std::size_t at = 1 + count; at < size; at += 129) {
        ScriptedBack::Answer answer;
        answer.error = data[at];
        std::memcpy(answer.words, data + at + 1, std::min<std::size_t>(128, size - at - 1));
        script.push_back(answer);
    }
    world.Edit([&](SimLodenBack& back) { static_cast<ScriptedBack&>(back).script = script; });
    for (std::size_t i = 0; i < count; ++i)
        kRequests[requests[i] % std::size(kRequests)](*world.camera);
    world.Edit([](SimLodenBack& back) { static_cast<ScriptedBack&>(back).script.clear(); });
    return 0;
}
