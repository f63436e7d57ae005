// Square-root tables of grey values 0 ... max: a root table that grows with
// sqrt(j) and is 2^r at the knee, and an inverse-root table that is 2^q below
// the knee and falls with 1 / sqrt(j) above it. The noise filters of the
// library share one object and rebuild it when their parameters change; they
// read both table pointers after each rebuild.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT WurzelLuts000
{
public:
    WurzelLuts000();
    virtual ~WurzelLuts000();
    WurzelLuts000(const WurzelLuts000&) = delete;
    WurzelLuts000& operator=(const WurzelLuts000&) = delete;

    // Rebuilds the tables when an argument differs from the stored one or
    // there are no tables yet. Returns the result of CreateLutWurzel, or 0.
    virtual int UpdateLutWurzel(int knee, int r, int q, int max);
    // Stores the four values and builds both tables of max + 1 entries:
    // root(j) = trunc(2^r sqrt(j / knee) + 0.5), inverse(j) = 2^q below the
    // knee and trunc(2^q sqrt(knee / j) + 0.5) from it on, clamped to
    // 0 ... 65535; a knee below 1 counts as 1. The old tables are freed once
    // the new ones are built. Returns 0; -1 and nothing changed for max < 0;
    // throws the int 2 when memory is short.
    virtual int CreateLutWurzel(int knee, int r, int q, int max);

    int Knee;
    int RootExponent;
    int InverseExponent;
    unsigned short* RootLut;         // max + 1 entries, owned
    unsigned short* InverseRootLut;  // max + 1 entries, owned
    int MaxGrey;                     // 16383 after construction
};
