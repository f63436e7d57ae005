// The boundary every host function that a plug-in calls goes through: no
// exception travels back into the plug-in's thread. An exception is logged
// with the given source location and the neutral answer is given instead.
#pragma once

#include "XErr.h"


template <class R, class Body>
R CCGuarded(R neutral, const char* file, int line, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        LogCaughtException(file, line);
    }
    return neutral;
}

template <class Body>
void CCGuarded(const char* file, int line, Body&& body) noexcept
{
    CCGuarded(0, file, line, [&] {
        body();
        return 0;
    });
}
