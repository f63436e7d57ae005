// A millisecond stopwatch for timing logs; it measures the monotonic clock, so
// that changes of the wall clock do not show in its times. Belongs to one
// thread.
#pragma once

#include "TKExport.h"

class TK_EXPORT TKTimeKeeper {
public:
    TKTimeKeeper();
    virtual ~TKTimeKeeper();
    void Start();
    // Milliseconds since the start.
    double Elapsed() const;

private:
    double mStart;
};
