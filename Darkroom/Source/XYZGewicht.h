// Per-patch fit weights, one per output channel, and the ways of making,
// reshaping and masking them.
//
// Results: the makers and the masking return 1 (masking: -1 end < first, -2
// end beyond the count); the multiplying operations return 0, or 1 with
// nothing changed when the counts differ. A missing argument gives -1 with
// nothing written.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

#include <vector>

class DARKROOM_EXPORT XYZGewicht
{
public:
    XYZGewicht();
    XYZGewicht(double wx, double wy, double wz);
    XYZGewicht(const XYZGewicht&) = default;
    XYZGewicht& operator=(const XYZGewicht&) = default;
    virtual ~XYZGewicht();

    double weightX;
    double weightY;
    double weightZ;
};

class DARKROOM_EXPORT XYZGewichtVektor
{
public:
    static constexpr int kGrowth = 250;

    explicit XYZGewichtVektor(int n);
    virtual ~XYZGewichtVektor();

    // Storage of n records (those below n kept); count is clamped to the new
    // capacity. n < 0: capacity 0, storage untouched. Returns the capacity.
    int Create(int n);
    // Appends a record; returns the new count.
    int AddGewicht(double wx, double wy, double wz);
    // Record i for 0 <= i < count, else record 0; null without storage.
    XYZGewicht* GetElement(int i);

    int capacity;
    int count;
    std::vector<XYZGewicht> items;
};

DARKROOM_EXPORT int CreateGewichtungsvektor000(int n, XYZGewichtVektor* v);
// Per patch the Lab distance that a step of 2 in X, in Y and in Z causes.
DARKROOM_EXPORT int CreateGewichtungsvektorLab(CIE_XYZVektor* ref, CIE_XYZ* white, XYZGewichtVektor* v);
// Per (x, Y, y) patch: sensitivity to steps of 0.1 in x and y (against the
// white's chromaticity) and the lightness change of a step of 2 in Y.
DARKROOM_EXPORT int CreateGewichtungsvektorLab(CIE_xYyVektor* ref, CIE_XYZ* white, XYZGewichtVektor* v);
DARKROOM_EXPORT int MultipliziereGewichtungsvektor000(XYZGewichtVektor* v, XYZGewichtVektor* w);
// As 000 with every channel of w floored at its largest value / r.
DARKROOM_EXPORT int MultipliziereGewichtungsvektor001(XYZGewichtVektor* v, XYZGewichtVektor* w, double r);
// Patches whose error exceeds r times the spread get (error / spread)².
DARKROOM_EXPORT int MultipliziereGewichtungsvektor002(XYZGewichtVektor* v, CIE_LabVektor* d, double r);
// Patches whose error exceeds twice the spread get the factor f.
DARKROOM_EXPORT int MultipliziereGewichtungsvektor003(XYZGewichtVektor* v, CIE_LabVektor* d, double f);
DARKROOM_EXPORT int GewichtungsvektorAusblendung(XYZGewichtVektor* v, int first, int end);
DARKROOM_EXPORT int GewichtungsvektorAusblendung(XYZGewichtVektor* v, IVektor* mask);
