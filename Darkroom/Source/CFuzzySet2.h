// Fuzzy classification of a pixel by several measured quantities: a fuzzy
// set turns a signed measurement into a membership from low to high through
// a table with two ramps, a pixel classifier turns memberships into one or
// two crisp classes with weights (128 = 1.0) and combines the classes of
// several quantities into codes of one base-4 digit per quantity, and a rule
// row carries the values a table of such codes assigns.
//
// Every look-up is limited to its table: a measurement outside -N ... N - 1
// takes the nearest end, a membership outside 0 ... K2 the nearest class,
// and no more than 16 entries (two splits after the first quantity, the
// third quantity then taking only its primary class) are ever held.
#pragma once

#include "DarkroomExport.h"

#include <vector>

class DARKROOM_EXPORT CFuzzySet2
{
public:
    explicit CFuzzySet2(int halfSize);
    CFuzzySet2(int halfSize, int inner, int outer);
    virtual ~CFuzzySet2();

    // Rebuilds the table for the widths and the three values. Returns 1.
    int Init(int inner, int outer, int low, int mid, int high);
    // The membership of x.
    int operator()(long long x) const;

    int N;
    int Inner;
    int Outer;
    int Low;
    int Mid;
    int High;

private:
    std::vector<int> table_;
};

class DARKROOM_EXPORT RtgTabZeile
{
public:
    RtgTabZeile();
    virtual ~RtgTabZeile();
    int Set(int first, int order, int third, int correction);

    int Wert1;
    int Ordnung;
    int Wert3;
    int Korrektur;
};

class DARKROOM_EXPORT CIPPxlKls
{
public:
    static constexpr int kMaxEntries = 20;

    CIPPxlKls();
    virtual ~CIPPxlKls();

    // Class values K1 (middle) and K2 (high), 0 < K1 < K2 <= 256; others
    // are refused with 0 and the tables kept. Returns 1.
    int SetKlassenWerte(int k1, int k2);
    int Clear();
    int InitKlassifizierung(int v);
    int AddKlassifizierung(int v);
    // Sums over the entries of the rows' order weight, of values, and
    // whether any entry's row asks for a correction. rows and values need
    // an element for every code of the entries (up to 64 for three
    // quantities).
    int GetKlsOrdnung(RtgTabZeile* rows) const;
    int InterpolationsGuete(int* values) const;
    int KrlNotwendig(RtgTabZeile* rows) const;

    int Count;
    int Klasse[kMaxEntries];
    int Gewicht[kMaxEntries];
    int K1;
    int K2;

private:
    int Index(int v) const;
    std::vector<int> n_, q_, s_, r_, t_;
};
