// The Loden plug-in's debug context 'lDnB' and its channels. The back
// manager creates the context; until it exists nothing is written.
#pragma once

#include "TKFourCC.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

namespace LodenDebug {

constexpr unsigned int kContext = tk_fourcc("lDnB");
enum Channel : unsigned int { kAllways = 0, kBackMgr = 1, kBack = 2, kInfo = 3 };

inline bool On(unsigned int channel)
{
    const unsigned int slot = GetDebugContext(kContext);
    return slot != 0 && tk_debug_on(slot, channel);
}

// Logs the exception being handled by a boundary that stops it (an entry
// point, a callback thread, a destructor) on the always-on channel. Call only
// from inside a catch block.
inline void LogCaught(const char* source, int line) noexcept
{
    if (On(kAllways))
        LogCaughtException(source, line);
}

} // namespace LodenDebug
