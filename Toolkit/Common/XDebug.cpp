#include "XDebug.h"

#include "TKLogFile.h"
#include "XDebugLogFile.h"

#include <stdexcept>

std::atomic<int> gDBGFLAG{1};
std::atomic<int> gDBGLEVELFLAGS[2048];
const int MAX_DEBUG_CHANNEL_BITS = 5;
const int MAX_DEBUG_CHANNELS = 32;

namespace {

constexpr unsigned int kSlots = 64;
std::atomic<unsigned int> sContexts[kSlots];

std::atomic<int>& level(unsigned int slot, unsigned int channel)
{
    return gDBGLEVELFLAGS[(slot << MAX_DEBUG_CHANNEL_BITS) + channel];
}

// A debug log without a file, for output after CloseDebugLogFile: callers
// always get a usable stream. Never destroyed, so late loggers are safe.
TKLogFile& fallbackLog()
{
    static auto* log = new XDebugLogFile(TKPath());
    return *log;
}

struct DebugInit {
    DebugInit()
    {
        XDebugLogFile::Create(TKPath());
        sContexts[0].store(tk_fourcc("dflt"), std::memory_order_relaxed);
        for (auto& entry : gDBGLEVELFLAGS)
            entry.store(1, std::memory_order_relaxed);
    }
};

// Runs before the library's other static objects, which may log.
__attribute__((init_priority(101))) DebugInit sDebugInit;

} // namespace

int CreateDebugContext(unsigned int id)
{
    for (unsigned int slot = 1; slot < kSlots; ++slot) {
        if (sContexts[slot].load(std::memory_order_relaxed) == id) {
            if (tk_debug_on(0, 1))
                DebugStream() << "Failed to create debug context " << id << ". The debug contexts already exists."
                              << "\n";
            return 0;
        }
    }
    for (unsigned int slot = 0; slot < kSlots; ++slot) {
        unsigned int expected = 0;
        if (sContexts[slot].compare_exchange_strong(expected, id, std::memory_order_relaxed)) {
            if (tk_debug_on(0, 1))
                DebugStream() << "Added debug context " << id << " at index " << slot << "\n";
            level(slot, 0).store(1, std::memory_order_relaxed);
            for (unsigned int channel = 1; channel < unsigned(MAX_DEBUG_CHANNELS); ++channel)
                level(slot, channel).store(0, std::memory_order_relaxed);
            return 1;
        }
    }
    if (tk_debug_on(0, 0))
        DebugStream() << "Failed to create debug context " << id << ". Max. Number of debug contexts reached." << "\n";
    return 0;
}

void CloseDebugContext(unsigned int id)
{
    for (unsigned int slot = 1; slot < kSlots; ++slot) {
        unsigned int expected = id;
        if (sContexts[slot].compare_exchange_strong(expected, 0, std::memory_order_relaxed))
            return;
    }
}

unsigned int GetDebugContext(unsigned int id)
{
    for (unsigned int slot = 1; slot < kSlots; ++slot) {
        if (sContexts[slot].load(std::memory_order_relaxed) == id)
            return slot;
    }
    return 0;
}

void SetDebugChannel(unsigned int slot, unsigned int channel, int value)
{
    if (slot < kSlots && channel >= 1 && channel < unsigned(MAX_DEBUG_CHANNELS))
        level(slot, channel).store(value, std::memory_order_relaxed);
}

int GetDebugChannel(unsigned int slot, unsigned int channel)
{
    if (slot < kSlots && channel >= 1 && channel < unsigned(MAX_DEBUG_CHANNELS))
        return level(slot, channel).load(std::memory_order_relaxed);
    return 0;
}

void SetDebugLevel(int index, int value)
{
    if (index < 1 || index > 2047)
        throw std::out_of_range("Debug level is out of range");
    gDBGLEVELFLAGS[index].store(value, std::memory_order_relaxed);
}

int SetDebugLogFile(const TKPath& path) { return XDebugLogFile::Create(path); }

void CloseDebugLogFile() { XDebugLogFile::Destroy(); }

TKLogFile& DebugStream()
{
    XDebugLogFile* log = XDebugLogFile::GetInstance();
    return log ? *log : fallbackLog();
}
