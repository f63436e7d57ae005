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

// An error line of the bridge road on channel 0: the method's signature
// text, the message and, where given, a status.
inline void LogError(const char* signature, const char* message)
{
    if (DNGLogOn(0))
        DebugStream() << signature << message << "\n";
}

inline void LogError(const char* signature, const char* message, int status)
{
    if (DNGLogOn(0))
        DebugStream() << signature << message << status << "\n";
}
