// Pieces that the live loops (the overview and the details) share: the log
// line of an exception caught at a loop's edge, the on/off switch of their
// console commands and its help lines, the moving offsets of the emulators'
// test patterns, and the three frame buffers a loop acquires into.
#pragma once

#include "HCDebug.h"
#include "TKList.h"
#include "TKString.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class HCMemoryIF;

// Logs the exception being handled, after the signature of the operation
// that caught it, on the "Allways" channel. Call only inside a catch block.
HC_EXPORT void HCLogCaught(const char* signature) noexcept;

HC_EXPORT const char* HCOnOff(int value);

// Reads the words of an on/off command: "on" or "1" and "off" or "0" (case
// ignored), the last one deciding. False for any other word, and `value`
// is then left alone; without words it keeps its value.
HC_EXPORT bool HCReadSwitch(const TKList<TKString>& params, int& value);

// Moves an emulator's pattern offset by `step` (unsigned: a step of -1
// wraps), modulo `modulus`, for any number of threads at once.
HC_EXPORT void HCAdvanceOffset(std::atomic<std::uint32_t>& offset, std::uint32_t step, std::uint32_t modulus);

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
    // A free buffer, retained for the caller, or null when none is; a
    // missing buffer fails with `missing`.
    HCMemoryIF* TakeFree(const char* missing);
    std::array<const void*, 3> Addresses() const;

private:
    static constexpr std::uint32_t kFreeBelowRetainCount = 3;
    mutable std::recursive_mutex mLock;
    std::array<HCMemoryIF*, 3> mBuffers{};
};
