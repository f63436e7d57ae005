// Box filters of whole 16-bit planes over a (2r + 1) x (2r + 1) window, the
// plane mirrored at its borders without repeating the edge pixel. Running
// sums in a ring of rows make the cost per pixel independent of r.
//
// A run reads each source row once and writes output row y only after source
// row y + r has been summed, so source and destination may be the same image
// (a partial overlap is refused). KastenMittelung checks, allocates its
// buffers, runs its row steps through the virtual operations (a derived
// class changes a filter by overriding single steps) and frees the buffers
// however the run ends. With a monitor set, each output row after the first
// reports its pixels; the monitor may abort the run by throwing its code.
//
// Errors are thrown as ints: 8 when the destination's size differs from the
// source's (or an image is missing), 7 for a radius below 1 or a window wider
// than columns - 2 or taller than rows - 2, 2 for exhausted memory.
// KastenFilter002 returns -1 ... -4 for these instead.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"
#include "BoxRing.h"
#include "DarkroomExport.h"

#include <cstdint>

// The mean of the window, truncated.
class DARKROOM_EXPORT KastenFilter000
{
public:
    KastenFilter000();
    virtual ~KastenFilter000();
    KastenFilter000(const KastenFilter000&) = delete;
    KastenFilter000& operator=(const KastenFilter000&) = delete;

    // Filters source into destination. Returns 1.
    virtual int KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination);
    // Checks (throwing as above) and allocates the ring and the column sums.
    virtual int ParameterInitUndCheck();
    // Frees them. Returns 1.
    virtual int ParameterExit();
    // Sums the current source row into the ring and the column sums.
    virtual int ZeilenFilter0();
    // Sums source row r and writes output row 0 from the mirrored window.
    virtual int ZeilenFilter1();
    // Sums the current source row and writes the next output row.
    virtual int ZeilenFilter2();
    // Writes the next output row from a mirrored row's sums.
    virtual int ZeilenFilter3();

    AblaufUeberwachung* Ueberwachung;  // not owned; null after construction

protected:
    enum class Sums {
        Fitting,  // 32 bits where every window sum fits, 64 bits otherwise
        Wrapping,  // 32 bits always: only the low 16 bits of a sum are used
        Wide,      // 64 bits always
    };
    explicit KastenFilter000(Sums sums);

    CI2Matrix* source_;
    CI2Matrix* destination_;
    int radius_;
    int area_;
    Sums sums_;
    darkroom::BoxRun<unsigned short, std::uint32_t, std::int64_t, darkroom::OddWindow> run_;
};

// The window sum itself, stored as its low 16 bits.
class DARKROOM_EXPORT KastenFilter001 : public KastenFilter000
{
public:
    KastenFilter001();
    ~KastenFilter001() override;

    int ZeilenFilter0() override;
    int ZeilenFilter1() override;
    int ZeilenFilter2() override;
    int ZeilenFilter3() override;

private:
    auto Sum();
};

// min(16383, sqrt(sum of squares) / ((2r + 1)^2 - 1) * 10), truncated; the
// sums in single precision. Returns -1 sizes, -2 r < 1, -3 a window wider
// than columns - 2, -4 taller than rows - 2 instead of throwing, and 1.
class DARKROOM_EXPORT KastenFilter002
{
public:
    KastenFilter002();
    virtual ~KastenFilter002();
    KastenFilter002(const KastenFilter002&) = delete;
    KastenFilter002& operator=(const KastenFilter002&) = delete;

    virtual int KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination);
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    virtual int ZeilenFilter0();
    virtual int ZeilenFilter1();
    virtual int ZeilenFilter2();
    virtual int ZeilenFilter3();

    AblaufUeberwachung* Ueberwachung;  // not owned; null after construction

private:
    auto SquareTerm() const;
    auto Root();

    CI2Matrix* source_;
    CI2Matrix* destination_;
    int radius_;
    float area_;  // (2r + 1)^2 - 1
    darkroom::BoxRun<unsigned short, float, float, darkroom::OddWindow> run_;
};

// The window sum divided by the divisor image's pixel at the output position
// (truncated, low 16 bits); 0 where that pixel is 0. The divisor image must
// have the source's size (else 8); the three-image form, which names none, is
// refused with 8.
class DARKROOM_EXPORT KastenFilter003 : public KastenFilter000
{
public:
    KastenFilter003();
    ~KastenFilter003() override;

    int ParameterInitUndCheck() override;
    int ZeilenFilter0() override;
    int ZeilenFilter1() override;
    int ZeilenFilter2() override;
    int ZeilenFilter3() override;
    virtual int KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination, CI2Matrix* divisor);
    using KastenFilter000::KastenMittelung;

private:
    auto Quotient();

    CI2Matrix* divisor_;
};

// The window sum of source x weight divided by the divisor image's pixel at
// the output position (truncated, low 16 bits); where that pixel is 0 the
// output is GetOriginalPxlWert of the position. Divisor and weight images
// must have the source's size (else 8); the three-image form is refused.
class DARKROOM_EXPORT KastenFilter005 : public KastenFilter000
{
public:
    KastenFilter005();
    ~KastenFilter005() override;

    int ParameterInitUndCheck() override;
    int ZeilenFilter0() override;
    int ZeilenFilter1() override;
    int ZeilenFilter2() override;
    int ZeilenFilter3() override;
    virtual int KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination, CI2Matrix* divisor,
                                CI2Matrix* weight);
    using KastenFilter000::KastenMittelung;
    // The source pixel at the position of a destination pixel.
    virtual unsigned short GetOriginalPxlWert(unsigned short* destinationPixel);

private:
    auto WeightedTerm() const;
    auto Quotient();

    CI2Matrix* divisor_;
    CI2Matrix* weight_;
};
