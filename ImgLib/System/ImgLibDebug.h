// The image library's debug context and the helpers its sources log and
// raise through: channel 0 errors and leaks, 5 the trace of pages, 6 the
// memory statistic.
#pragma once

#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

extern unsigned int gImgLibDC;

inline bool ImgLogOn(unsigned int channel) { return tk_debug_on(gImgLibDC, channel); }

// Logs an exception under a source path and line, then throws it.
template <typename E>
[[noreturn]] void ImgRaise(const E& exception, const char* file, int line)
{
    tk_raise(exception, file, line);
}

// Checks a condition; on failure logs and throws an XAssertion with the text.
inline void ImgAssert(bool condition, const char* text, const char* file, int line)
{
    if (!condition)
        tk_raise_assertion(text, file, line);
}
