// Curvature smoothing of one 16-bit plane: for every pixel the 3-point means
// along several directions, each weighted by the curvature |2p - a - b| of
// the other direction of its pair (capped at 4095), so that means along flat
// directions count most and lines and edges keep their shape.
//
// CKrmGltFilter000 owns the frame (area, border copy, row walk); 001 ... 008
// derive from it and replace only the per-pixel rule GlaettungPur. Image
// border pixels inside the area are copied unchanged; area pixel (r0 + i,
// c0 + j) lands at output pixel (i, j).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT CKrmGltFilter000
{
public:
    CKrmGltFilter000();
    virtual ~CKrmGltFilter000();

    // Smooths the area of in into out. 0, or -1 with nothing written when
    // the area leaves the input, the output is smaller than the area, or
    // the two planes share pixels.
    virtual int Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out);
    // The whole input as the area.
    virtual int Glaettung(CI2Matrix* in, CI2Matrix* out);
    // The checks above; then prepares the walk and copies the image border
    // pixels that lie in the area. 0, or -1 before anything is written.
    virtual int ParameterInitUndCheck();
    // Writes one result per interior pixel of the area. Axis rule: the
    // horizontal and vertical means (2p + a + b) >> 2, each weighted by the
    // other's curvature; (mh + mv) / 2 where both curvatures are 0.
    virtual int GlaettungPur();

protected:
    // Walks the prepared interior pixels: out = rule(p, input row length).
    template <typename Rule>
    void Walk(Rule rule);

    CI2Matrix* input_;
    CI2Matrix* output_;
    int inputRows_;
    int inputRowLength_;
    int outputRowLength_;
    CBereich area_;
    // The interior rectangle of input pixels that the rule computes.
    int firstRow_;
    int lastRow_;
    int firstColumn_;
    int lastColumn_;
};

// The axis rule where the larger diagonal curvature lies below the larger
// axis curvature shifted right by Shift (taken modulo 32); elsewhere p.
class DARKROOM_EXPORT CKrmGltFilter001 : public CKrmGltFilter000
{
public:
    CKrmGltFilter001();
    int GlaettungPur() override;

    int Shift;
};

// Two pairs (diagonals, axes): each pair's estimate weights its two means by
// the crossed curvatures, its weight is the harmonic mean 2 k1 k2 / (k1 +
// k2) (estimate p and weight 0 for a flat pair); the result weights each
// pair's estimate by the other pair's weight.
class DARKROOM_EXPORT CKrmGltFilter002 : public CKrmGltFilter000
{
public:
    int GlaettungPur() override;
};

// As 002 with the slope |a - b| added to every curvature.
class DARKROOM_EXPORT CKrmGltFilter003 : public CKrmGltFilter000
{
public:
    int GlaettungPur() override;
};

// As 002 with the means (2p + 3a + 3b) >> 3.
class DARKROOM_EXPORT CKrmGltFilter004 : public CKrmGltFilter000
{
public:
    int GlaettungPur() override;
};

// As 003 with the means (2p + 3a + 3b) >> 3.
class DARKROOM_EXPORT CKrmGltFilter005 : public CKrmGltFilter000
{
public:
    int GlaettungPur() override;
};

// As 002 with max(Constant, 1) added to every curvature, always blended.
class DARKROOM_EXPORT CKrmGltFilter006 : public CKrmGltFilter000
{
public:
    explicit CKrmGltFilter006(int constant);
    int GlaettungPur() override;

    int Constant;
};

// As 002 with the means (a + b) >> 1.
class DARKROOM_EXPORT CKrmGltFilter007 : public CKrmGltFilter000
{
public:
    int GlaettungPur() override;
};

// As 006 with the means (a + b) >> 1.
class DARKROOM_EXPORT CKrmGltFilter008 : public CKrmGltFilter000
{
public:
    explicit CKrmGltFilter008(int constant);
    int GlaettungPur() override;

    int Constant;
};
