// Box filters of plain row-major buffers of T (unsigned short, short or int)
// over a (2r + 1) x (2r + 1) window, mirrored at the borders without
// repeating the edge element: TKastenFilter000 writes the window's mean
// (truncated toward zero), TKastenFilter001 its sum cut to the width of T.
// The running sums and row steps are those of the plane box filters
// (KastenFilter.h); source and destination may be the same buffer.
//
// KastenMittelung(radius, columns, rows, source, destination) returns 1, or
// -1 for a missing buffer, a negative size or buffers that overlap in part,
// -2 for radius < 1, -3 for a window wider than the columns and -4 for one
// taller than the rows, with nothing written; it throws 2 for exhausted
// memory.
#pragma once

#include "BoxRing.h"
#include "DarkroomExport.h"

#include <cstdint>

template <typename T>
class DARKROOM_EXPORT TKastenFilter000
{
public:
    TKastenFilter000();
    virtual ~TKastenFilter000();
    TKastenFilter000(const TKastenFilter000&) = delete;
    TKastenFilter000& operator=(const TKastenFilter000&) = delete;

    virtual int KastenMittelung(int radius, int columns, int rows, T* source, T* destination);
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    virtual int ZeilenFilter0();
    virtual int ZeilenFilter1();
    virtual int ZeilenFilter2();
    virtual int ZeilenFilter3();

protected:
    // Whether every window sum is wanted exactly (the mean) or only modulo
    // the width of T (the plain sum).
    explicit TKastenFilter000(bool exact);

    int radius_;
    long long area_;
    bool exact_;
    darkroom::BoxRun<T, std::uint32_t, std::int64_t, darkroom::OddWindow> run_;
};

template <typename T>
class DARKROOM_EXPORT TKastenFilter001 : public TKastenFilter000<T>
{
public:
    TKastenFilter001();
    ~TKastenFilter001() override;

    int ZeilenFilter0() override;
    int ZeilenFilter1() override;
    int ZeilenFilter2() override;
    int ZeilenFilter3() override;

private:
    auto Sum();
};

extern template class TKastenFilter000<unsigned short>;
extern template class TKastenFilter000<short>;
extern template class TKastenFilter000<int>;
extern template class TKastenFilter001<unsigned short>;
extern template class TKastenFilter001<short>;
extern template class TKastenFilter001<int>;
