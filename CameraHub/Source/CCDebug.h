// The camera core's debug context 'CCOR' and its channels: 0 failures and
// the text handler, 1 layer calls, 2 camera manager, 3 back plug-in manager,
// 4 body plug-in manager and the built-in body, 5 camera details, 6 capture
// status reports.
#pragma once

#include "CCExport.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

// The context's slot; 0 (the default context) until the layer starts.
CC_EXPORT extern std::atomic<unsigned int> gCCDebugContext;

inline bool CCDebugOn(unsigned int channel)
{
    return tk_debug_on(gCCDebugContext.load(std::memory_order_relaxed), channel);
}

// Writes " (0x<guid>)" into the current debug line.
inline void CCLogGUID(std::uint64_t guid)
{
    char text[32];
    std::snprintf(text, sizeof text, " (0x%llx)", static_cast<unsigned long long>(guid));
    DebugStream() << text;
}
