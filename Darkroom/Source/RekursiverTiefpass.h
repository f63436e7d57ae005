// Recursive low-pass filters over a sequence of images: each new image I is
// blended pixel by pixel with a reference R (the previous result). The
// reference's share falls as the difference d = |x - y| of the two pixels
// (x from R, y from I, both clamped to MAX = 2^p0 - 1) grows, and reaches 0 at
// a threshold A[j] that grows with the square root of the grey value j;
// pixels at or above the threshold are left alone.
//
// The six classes differ in the grey value j that looks up the tables (x, y
// or their mean), in a second blend (003), and in the reference's weight:
// the strength a (000 ... 003) or a per-pixel weight image T that grows
// while a pixel stays within its threshold (004), passed through a damping
// table in 005. Each class's operations hide those of its base; callers
// reach a base class's blend through that class.
//
// Filterung2 writes the blend into I, Filterung2_1 into R (and y into R
// where the threshold is passed), Filterung2_2 into both; Filterung uses one
// final shift and keeps the unclamped result's low 16 bits. All return 0, or
// -1 with nothing changed when the images differ in size, are missing, or
// (004, 005) T differs or the weight table is missing, or (005) there is no
// damping table.
#pragma once

#include "BayerMatrix.h"
#include "DaempfungsLut000.h"
#include "DarkroomExport.h"

#include <memory>

class DARKROOM_EXPORT RekursiverTiefpassmDW000
{
public:
    // Init(14, 10, 1, 10, 8); no weight or damping table yet.
    RekursiverTiefpassmDW000();
    ~RekursiverTiefpassmDW000();
    RekursiverTiefpassmDW000(const RekursiverTiefpassmDW000&) = delete;
    RekursiverTiefpassmDW000& operator=(const RekursiverTiefpassmDW000&) = delete;

    // Parameters p0 (bit depth), p1 (threshold exponent), p2 (knee
    // numerator), p3 (knee shift), p4 (weight bits): knee i0 = (p2 2^p0) >>
    // p3, D = p0 - p1, W = 2^p4. Threshold table A[j] = Ah for j < i0, else
    // trunc(Ah sqrt(j / i0)); factor table B[j] = Bh, else trunc(Bh sqrt(i0 /
    // j)); the full scale of the blend factor G = 2^(s + D). Init takes
    // Ah = 2^p1, s = 30 - 2 p0 + p1 - p4; Init2 takes Ah = 2^D, s = p3. Both
    // build the new tables before they free the old ones. 0; -1 and nothing
    // changed unless 1 <= p0 <= 16, 0 <= p4, 0 <= D, 0 <= s, i0 >= 1,
    // p4 + s + D <= 30 and p4 + p0 <= 30 (the ranges in which the blend's
    // products stay within 32 bits).
    int Init(int p0, int p1, int p2, int p3, int p4);
    int Init2(int p0, int p1, int p2, int p3, int p4);
    // Weight table of W entries: entry i = W^2 / (2W - i), kept apart from i
    // and below W, so that a pixel's weight follows a running mean. 0.
    int InitLutTP();
    // InitLutTP, then every pixel of T = entry 0 (W / 2). 0; -1 without T.
    int InitTPBild(CI2Matrix* T);
    // Creates the damping object if needed and rebuilds its table with size
    // G. 0.
    int InitLutD();

    int Filterung(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I);

    // The tables and scales the blends read.
    struct Tables
    {
        int max;        // MAX = 2^p0 - 1
        int shift;      // s + D
        long long g;    // G
        int weightBits;  // p4
        const int* threshold;
        const int* factor;
        const unsigned short* weights;  // W entries, null before InitLutTP
        const unsigned short* damping;  // G + 1 entries, null before InitLutD
    };
    Tables GetTables() const;

protected:
    int p0_;
    int p1_;
    int p2_;
    int p3_;
    int p4_;
    int s_;
    std::unique_ptr<int[]> thresholds_;
    std::unique_ptr<int[]> factors_;
    std::unique_ptr<unsigned short[]> weights_;
    std::unique_ptr<DaempfungsLut000> damping_;
    const unsigned short* dampingLut_;  // the damping object's table

private:
    int Build(int p0, int p1, int p2, int p3, int p4, int thresholdExponent, int s);
};

// The tables looked up at the image's grey value.
class DARKROOM_EXPORT RekursiverTiefpassmDW001 : public RekursiverTiefpassmDW000
{
public:
    int Filterung(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I);
};

// The tables looked up at the mean of both grey values.
class DARKROOM_EXPORT RekursiverTiefpassmDW002 : public RekursiverTiefpassmDW001
{
public:
    int Filterung(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I);
};

// As 002, the blended value then blended with the image once more.
class DARKROOM_EXPORT RekursiverTiefpassmDW003 : public RekursiverTiefpassmDW002
{
public:
    int Filterung(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I);
};

// As 002 with the weight image T in place of the strength: a blended pixel's
// weight becomes the weight-table entry of its share, a pixel at or above
// its threshold restarts at entry 0.
class DARKROOM_EXPORT RekursiverTiefpassmDW004 : public RekursiverTiefpassmDW003
{
public:
    int Filterung(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
    int Filterung2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_1(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
};

// As 004 with the difference passed through the damping table and the
// share rounded to the nearest integer.
class DARKROOM_EXPORT RekursiverTiefpassmDW005 : public RekursiverTiefpassmDW004
{
public:
    int Filterung(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
    int Filterung2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_1(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
    int Filterung2_2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I);
};
