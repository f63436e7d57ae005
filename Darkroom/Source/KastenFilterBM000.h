// Box mean of a Bayer mosaic over the (2c + 1) x (2c + 1) pixels of the same
// colour around each pixel (every second row and column), each colour phase
// mirrored about its own first and last pixel. Only the even numbers of rows
// and columns are filtered; an odd last row or column is copied. The running
// sums are those of the plane box filters (KastenFilter.h), with one set of
// column sums per row parity; there is no progress monitor.
//
// KastenMittelung returns 1, or -1 when the sizes differ (or an image is
// missing or overlaps in part), -2 for c < 1, -3 for fewer than 4c + 2
// columns and -4 for fewer than 4c + 2 rows, with nothing written; it throws
// 2 for exhausted memory.
#pragma once

#include "BayerMatrix.h"
#include "BoxRing.h"
#include "DarkroomExport.h"

#include <cstdint>

class DARKROOM_EXPORT KastenFilterBM000
{
public:
    KastenFilterBM000();
    virtual ~KastenFilterBM000();
    KastenFilterBM000(const KastenFilterBM000&) = delete;
    KastenFilterBM000& operator=(const KastenFilterBM000&) = delete;

    virtual int KastenMittelung(int c, CI2Matrix* source, CI2Matrix* destination);
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    // The row steps of the plane filters on the column sums of the current
    // row's parity. The argument is that parity's sums while they are held
    // in 32 bits, null for windows whose sums need 64 (c above 90); the
    // steps take the parity from the run either way.
    virtual int ZeilenFilter0(int* sums);
    virtual int ZeilenFilter1(int* sums);
    virtual int ZeilenFilter2(int* sums);
    virtual int ZeilenFilter3(int* sums);
    // Copy the source's last row, or its last column of every row, into the
    // destination. Return 1.
    virtual int CopyLetzteZeile();
    virtual int CopyLetzteSpalte();

private:
    CI2Matrix* source_;
    CI2Matrix* destination_;
    int radius_;
    int area_;
    darkroom::BoxRun<unsigned short, std::uint32_t, std::int64_t, darkroom::OddWindow> run_;
};
