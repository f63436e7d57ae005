#pragma once

#include "TKLogFile.h"
#include "XDebug.h"

#include <atomic>

// The plug-in's debug context "DNG ": channel 0 errors (on), channel 1
// information (off at start).
extern std::atomic<unsigned int> gDebugContext;

inline bool DNGLogOn(unsigned int channel)
{
    return tk_debug_on(gDebugContext.load(std::memory_order_relaxed), channel);
}
