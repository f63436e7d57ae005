// Damping table: n + 1 entries that stay near 0 for small indices and run
// into the identity toward n, so small differences are damped strongly and
// large ones pass almost unchanged. The noise filters of the library share
// one object and rebuild it when their parameters change.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT DaempfungsLut000
{
public:
    DaempfungsLut000();
    virtual ~DaempfungsLut000();
    DaempfungsLut000(const DaempfungsLut000&) = delete;
    DaempfungsLut000& operator=(const DaempfungsLut000&) = delete;

    // Rebuilds the table when n differs from the stored size or there is no
    // table yet. Returns the result of CreateLutDaempfung, or 0.
    virtual int UpdateLutDaempfung(int n);
    // A new table of n + 1 entries: the identity for n <= 16, otherwise two
    // Bezier segments meeting at n / 8 with the value n / 32, each entry at
    // most its index. The old table is freed once the new one is built.
    // Returns 0; -1 and nothing changed for n < 0; throws the int 2 when
    // memory is short.
    virtual int CreateLutDaempfung(int n);

    int Size;             // n; 0 after construction
    unsigned short* Lut;  // n + 1 entries, owned; null after construction
};

namespace darkroom {

// The damping curve into table[0 ... n]: the identity for n <= 16, otherwise
// a Bezier segment from (0, 0) to (knee, kneeValue) with the slopes s0 and
// s1 and one from there to (n, n) with s1 and s2, each entry then lowered to
// at most its index. The knee is limited to 0 ... n.
void DampingCurve(int n, int knee, int kneeValue, float s0, float s1, float s2, unsigned short* table);

}  // namespace darkroom
