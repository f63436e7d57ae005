// The Loden plug-in's debug context 'lDnB' and its channels. The back
// manager creates the context; until it exists nothing is written.
#pragma once

#include "TKFourCC.h"
#include "TKLogFile.h"
#include "XDebug.h"

namespace LodenDebug {

constexpr unsigned int kContext = tk_fourcc("lDnB");
enum Channel : unsigned int { kAllways = 0, kBackMgr = 1, kBack = 2, kInfo = 3 };

inline bool On(unsigned int channel)
{
    const unsigned int slot = GetDebugContext(kContext);
    return slot != 0 && tk_debug_on(slot, channel);
}

} // namespace LodenDebug
