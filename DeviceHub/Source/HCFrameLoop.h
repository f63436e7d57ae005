// Pieces that the live loops (the overview and the details) share: the log
// line of an exception caught at a loop's edge, the on/off switch of their
// console commands, its help lines and the "Emulate" command, the check of
// a reported frame, the start of a frame's correction (which the scanner
// calibration's shots share), an emulator's tick and the moving offsets of
// its test pattern, the three frame buffers a loop acquires into, and the
// thread that ends a loop for the console.
#pragma once

#include "HCDebug.h"
#include "HCRecords.h"
#include "TKList.h"
#include "TKString.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class HCCamera;
class HCCorrectionCallbackIF;
class HCImage;
class HCMemoryIF;

// Logs the exception being handled, after the signature of the operation
// that caught it, on the "Allways" channel. Call only inside a catch block.
HC_EXPORT void HCLogCaught(const char* signature) noexcept;

HC_EXPORT const char* HCOnOff(int value);

// Reads the words of an on/off command: "on" or "1" and "off" or "0" (case
// ignored), the last one deciding. False for any other word, and `value`
// is then left alone; without words it keeps its value.
HC_EXPORT bool HCReadSwitch(const TKList<TKString>& params, int& value);

// A sample of the emulators' test pattern at pattern column x and row yy of
// its tile row: a ramp across each tile plus one down it, each mirrored in
// every other tile, from 0 to 30 times `scale` for tiles of at most 16 by 16
// pixels. Larger tiles would leave that range and are held within 0 to
// `highest`.
inline int HCPatternSample(std::uint32_t x, std::uint32_t yy, std::uint32_t tileWidth, double scale, int highest)
{
    const std::uint32_t q = x / tileWidth;
    const auto m = int(x % tileWidth);
    const int a = (q & 1) != 0 ? 15 - m : m;
    const int b = (q & 2) != 0 ? 15 - int(yy) : int(yy);
    // Held before the conversion, which would be undefined out of range.
    return int(std::clamp(double(a + b) * scale, 0.0, double(highest)));
}

// Moves an emulator's pattern offset by `step` (unsigned: a step of -1
// wraps), modulo `modulus`, for any number of threads at once.
HC_EXPORT void HCAdvanceOffset(std::atomic<std::uint32_t>& offset, std::uint32_t step, std::uint32_t modulus);

// Starts the correction of a frame at live priority on the camera's queue:
// the result goes into internal memory, the job reports to `callback`, and
// the camera's correction part owns the job from then on.
HC_EXPORT void HCStartLiveCorrection(HCCamera& camera, HCImage& image, const TKList<unsigned int>& subActions,
                                     HCCorrectionCallbackIF& callback, std::uint64_t context = 0);

// The status a reported frame counts with: a frame without width, height
// or bits per pixel is logged ("<owner> detected invalid image on status
// ...") and counts as failed (0x10000).
HC_EXPORT UInt32 HCCheckFrame(const char* owner, const HCRawImage_v1& image, UInt32 status);

// One tick of an emulator: paints the buffer (the caller's reference, which
// this ends), marks it valid, wraps it as an image of the info and hands
// the image's raw record on. The buffer and the image are released also
// when painting or handing on fails.
HC_EXPORT void HCEmulateFrame(HCMemoryIF& buffer, const HCImageInfo_v1& info,
                              const std::function<void(HCMemoryIF&)>& draw,
                              const std::function<void(const HCRawImage_v1&)>& deliver);

// The help lines of an object's command table: the object's own heading and
// base help, then one line per command.
template <class T>
void HCPrintCommandHelp(T& object, const char* heading, const TKList<HCDebug::Command<T>>& table,
                        const TKList<TKString>& params, int level)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    HCDebug::PrintLine(level, heading);
    object.HCDebug::Help(params, level + 1);
    for (std::uint64_t i = 0; i < table.Count(); ++i) {
        const HCDebug::Command<T>* const command = table.Get(i);
        if (command == nullptr)
            HCRaiseAssertion("theCommand", __FILE__, __LINE__);
        HCDebug::PrintLine(level + 1,
                           TKString("HC ") + object.GetClass() + "|" + object.GetName() + "|* " + command->mHelp);
    }
}

// The three buffers of a frame loop, made by the memory manager and locked
// from their making until they go. A buffer is free while only its owner
// and the manager hold it.
class HC_EXPORT HCFrameBuffers {
public:
    HCFrameBuffers() = default;
    ~HCFrameBuffers() { Destroy(); }
    HCFrameBuffers(const HCFrameBuffers&) = delete;
    HCFrameBuffers& operator=(const HCFrameBuffers&) = delete;

    // Replaces the buffers by three new ones of that size and memory type.
    void Create(std::uint64_t size, int type);
    void Destroy();
    // A free buffer, retained for the caller, or null when none is. A
    // missing buffer (none made yet, or a making that failed) met before a
    // free one sets `missing`: the caller fails as it reports that.
    HCMemoryIF* TakeFree(bool& missing);
    std::array<const void*, 3> Addresses() const;

private:
    static constexpr std::uint32_t kFreeBelowRetainCount = 3;
    mutable std::recursive_mutex mLock;
    std::array<HCMemoryIF*, 3> mBuffers{};
};

// Ends a running loop on a short-lived thread of its own. The console runs
// its commands under its lock, which the loop's threads need to make their
// images: a command that waited there for the loop to end could wait
// forever. The owner joins the thread before it starts or stops the loop
// again and before it goes.
class HC_EXPORT HCLoopStopper {
public:
    HCLoopStopper() = default;
    ~HCLoopStopper() { Join(); }
    HCLoopStopper(const HCLoopStopper&) = delete;
    HCLoopStopper& operator=(const HCLoopStopper&) = delete;

    // Marks the loop stopped at once (`active` cleared), then runs `end` on
    // the thread. A thread of an earlier stop is joined first; its owner has
    // already joined it before restarting the loop, so this does not wait.
    void Stop(std::atomic<int>& active, std::function<void()> end);
    // Waits until the thread of the last stop, if any, has ended the loop.
    void Join();

private:
    std::mutex mLock;
    std::thread mThread;
};

// The console's "Emulate [0|1|on|off]" of a live loop. Without words it logs
// "<class>: Emulator is on|off,Overview is on|off". A word it does not know
// writes the object's help and changes nothing. A new source ends a running
// loop through the stopper, so the loop stays stopped until it is enabled
// again, and is stored.
HC_EXPORT void HCEmulateCommand(HCDebug& object, const TKList<TKString>& params, std::atomic<int>& emulating,
                                std::atomic<int>& active, HCLoopStopper& stopper, std::function<void()> end);
