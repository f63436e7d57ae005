// The debug log of a fuzz target goes nowhere: lines logged for every input
// would slow the fuzzer and bury its own report.
#pragma once

#include "TKPath.h"
#include "TKString.h"
#include "XDebug.h"

inline const bool gDebugLogOff = [] {
    SetDebugLogFile(TKPath(TKString("/dev/null")));
    return true;
}();
