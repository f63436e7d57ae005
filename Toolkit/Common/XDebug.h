// Debug contexts, channels and the process-wide debug log.
//
// A library registers one context under a four-character id when it starts and
// keeps the slot GetDebugContext answers (0, the default context, when the
// registration failed). Before a message on channel c it tests gDBGFLAG and
// the level-table entry of (slot << MAX_DEBUG_CHANNEL_BITS) + c, and only then
// writes one chain of operator<< on DebugStream() ending in "\n":
//
//     if (tk_debug_on(gSlot, 2))
//         DebugStream() << "Back::Connect() " << guid << "\n";
//
// Channel 0 of a new context is on, channels 1 to 31 are off. The level table
// is read and written with relaxed atomics, so levels may change at any time.
#pragma once

#include "TKExport.h"

#include <atomic>

class TKLogFile;
class TKPath;

DIAG_EXPORT extern std::atomic<int> gDBGFLAG;
DIAG_EXPORT extern std::atomic<int> gDBGLEVELFLAGS[2048];
DIAG_EXPORT extern const int MAX_DEBUG_CHANNEL_BITS;
DIAG_EXPORT extern const int MAX_DEBUG_CHANNELS;

DIAG_EXPORT int CreateDebugContext(unsigned int id);
DIAG_EXPORT void CloseDebugContext(unsigned int id);
DIAG_EXPORT unsigned int GetDebugContext(unsigned int id);
DIAG_EXPORT void SetDebugChannel(unsigned int slot, unsigned int channel, int level);
DIAG_EXPORT int GetDebugChannel(unsigned int slot, unsigned int channel);
// Sets one entry by its flat index 1..2047; any other index throws
// std::out_of_range("Debug level is out of range").
DIAG_EXPORT void SetDebugLevel(int index, int level);
// Makes a new debug log writing to the file (standard error for an empty
// path). Throws XFileOpenErr when the file cannot be opened.
DIAG_EXPORT int SetDebugLogFile(const TKPath& path);
DIAG_EXPORT void CloseDebugLogFile();
// The current debug log; always a usable stream (standard error while none is
// set).
DIAG_EXPORT TKLogFile& DebugStream();

inline bool tk_debug_on(unsigned int slot, unsigned int channel)
{
    return gDBGFLAG.load(std::memory_order_relaxed) != 0 &&
           gDBGLEVELFLAGS[((slot & 63u) << 5) + (channel & 31u)].load(std::memory_order_relaxed) != 0;
}
