// The defect corrections that the interpolation interface holds, with the
// positions of the defect-correction block each takes: ints 0 and 1 are the
// row and column offsets of the list's coordinates (the image's first row
// and column in the list's frame). Every record kind, rows included, is
// addressed at its list position minus the offsets; records outside the
// image are skipped or clipped.
//
// The corrections work in place. Each returns 1, or -1 without touching
// the image when the image or list is missing or too small to correct.
#pragma once

#include "MemberAlgorithm.h"

class CI2Matrix;
class CBlemishPixel;
class CBlemishPixel1;
class CBlemishPixel2;
class SpaltenDefektVektor;

// A correction that keeps ints 0 and 1 of the block as its offsets.
class DARKROOM_EXPORT BlemishOffsetAlgorithm : public MemberAlgorithm
{
public:
    using MemberAlgorithm::MemberAlgorithm;
    int SetParameter(int* ints, double* doubles) override;

protected:
    int ZeilenOffset = 0;
    int SpaltenOffset = 0;
};

// Point, column and row defects: points from their row and column,
// columns along their row, rows along their column.
class DARKROOM_EXPORT BlemishKorrektur000 : public BlemishOffsetAlgorithm
{
public:
    BlemishKorrektur000();

    virtual int Korrektur(CI2Matrix* image, CBlemishPixel* list);
    // Prepares single-pixel corrections without a list; -1 for an unusable image.
    virtual int KorrekturBildInit(CI2Matrix* image);
    // Record i of its kind: 1 when corrected, 0 when outside the image.
    virtual int PunktdefektKorrektur(int i);
    virtual int SpaltendefektKorrektur(int i);
    virtual int ZeilendefektKorrektur(int i);

    int MinGrau = 1;

protected:
    // Smallest image the estimators of the class read safely.
    virtual int MinRows() const { return 6; }
    bool Prepare(CI2Matrix* image);
    int Clamp(long long v) const;
    unsigned short* At(int r, int c) const;
    // Calls correct(pixel, row, column) for every pixel of column record i
    // or row record i clipped to the image; 0 when the record misses it.
    template <typename F>
    int ColumnRun(int i, F&& correct);
    template <typename F>
    int RowRun(int i, F&& correct);
    // Line estimate by position p on a line of last index `last`; the
    // activity is the size of the difference it rests on.
    static int LineEstimate(const unsigned short* x, long step, int p, int last, int* activity);
    // Column-run estimate that weighs the two sides by their flatness.
    static int WeightedLineEstimate(const unsigned short* x, long step, int p, int last);

    CBlemishPixel* Liste = nullptr;
    CI2Matrix* Bild = nullptr;
    int Zeilen = 0;
    int Spalten = 0;
};

// The plain line estimates everywhere; a point tie takes the vertical line.
class DARKROOM_EXPORT BlemishKorrektur2 : public BlemishKorrektur000
{
public:
    int SpaltendefektKorrektur(int i) override;
    int ZeilendefektKorrektur(int i) override;
    // Column records (full-resolution sensor coordinates, as the offsets)
    // in an image binned by the factors: a record whose column, less the
    // column offset, is a multiple of the column factor is corrected in
    // binned column d / factor along binned rows (first / rowFactor) - 1
    // to (last / rowFactor) + 1, clipped; the others are passed over.
    // Returns 0, or -1 for a missing vector, an image too small to
    // correct or a factor below 1.
    int BinningKorrektur(CI2Matrix* binned, SpaltenDefektVektor* columns, int factor);
    int BinningKorrektur(CI2Matrix* binned, SpaltenDefektVektor* columns, int columnFactor, int rowFactor);
};

// Directional estimates with a quality (smaller is better), combined over
// horizontal/vertical for points and the line plus both diagonals for runs.
class DARKROOM_EXPORT BlemishKorrektur003 : public BlemishKorrektur000
{
public:
    int PunktdefektKorrektur(int i) override;
    int SpaltendefektKorrektur(int i) override;
    int ZeilendefektKorrektur(int i) override;
    // Corrects the pixel at image row r, column c (no offsets); 0 outside.
    int PunktdefektKorrektur(int r, int c);
    // Estimate for the pixel at p along the line with step `step`; stores
    // it and its quality (at least 1.0).
    virtual int RichtungsKorrektur(unsigned short* p, int step);

    int LastEstimate = 0;
    double LastQuality = 1.0;

protected:
    int MinRows() const override { return 7; }
    int CorrectPoint(unsigned short* p);
    // Inverse-quality blend of the estimates along `line` and both diagonals.
    int CorrectRunPixel(unsigned short* p, int line);
};

// A least-squares fit of the local gain between the line's two colours
// over nine pixels; the directional estimate near the image ends and when
// the fit is singular.
class DARKROOM_EXPORT BlemishKorrektur007 : public BlemishKorrektur003
{
public:
    int RichtungsKorrektur(unsigned short* p, int step) override;
};

// Double columns: each pixel of the pair estimated along its row and both
// diagonals with colour ratios measured either side, blended by smoothness.
class DARKROOM_EXPORT BlemishDSKorrektur000 : public BlemishKorrektur000
{
public:
    virtual int Korrektur(CI2Matrix* image, CBlemishPixel2* list);
    virtual int DoppelSpaltendefektKorrektur(int i);

    double AlfaLinks = 1.0;
    double AlfaRechts = 1.0;
    double Schaetzung1 = 0.0;
    double Schaetzung2 = 0.0;
    double Guete = 1.0;

protected:
    using BlemishKorrektur000::Korrektur;
    struct Line
    {
        const unsigned short* start;
        long step;
        double s(int k) const { return start[k * step]; }
    };
    struct Estimate
    {
        double value;
        double quality;
    };
    static constexpr int kMargin = 9;
    // Sums of the colour ratio window of centre m and half width h.
    static void AlfaSums(const Line& line, int m, int h, double* xy, double* xx, double* yy);
    double AlfaLinksBerechnung(const Line& line, int m, int h);
    double AlfaRechtsBerechnung(const Line& line, int m, int h);
    virtual void RichtungsKorrektur(const Line& line);
    virtual void RichtungsGuete(const Line& line);
    virtual int RichtungsMittelung(const Estimate (&e)[3]) const;
    void Solve(const Line& line, double beta);
    int Blend(const Estimate (&e)[3], double threshold) const;

    CBlemishPixel2* DSListe = nullptr;
};

class DARKROOM_EXPORT BlemishDSKorrektur004 : public BlemishDSKorrektur000
{
public:
    double Steigung = 0.25;
    double Schwelle = 0.2;

protected:
    void RichtungsKorrektur(const Line& line) override;
    void RichtungsGuete(const Line& line) override;
    int RichtungsMittelung(const Estimate (&e)[3]) const override;
};

// Listed points, columns and rows on three demosaiced planes of one size:
// green is rebuilt from the green plane along the smoothest directions,
// red and blue from the new green and the colour-to-green ratio of the two
// neighbours along the chosen direction. Every written value is clamped to
// MinGrau .. MaxGrau; defects within 3 pixels of an edge are left alone.
class DARKROOM_EXPORT RGBBlemishKorrektur000 : public BlemishKorrektur000
{
public:
    using BlemishKorrektur000::Korrektur;
    // Points, then columns, then rows, in list order and in place, each
    // seeing the corrections before it. Returns 1; -1 for missing or
    // unequal planes or a missing list.
    virtual int Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel* list);

    // Green estimate at p along step s and its quality (at least 1, lower is
    // smoother).
    static int GruenRtgInterpolation(const unsigned short* p, long s, int& quality);
    // Red or blue at the defect from the new green value and the ratio of
    // the two neighbours along s (a green neighbour of 0 counts as 1).
    static double FarbRtgInterpolation(const unsigned short* g, const unsigned short* c, long s);

protected:
    virtual void RGBPunktdefekt(int i);
    virtual void RGBSpaltendefekt(int i);
    virtual void RGBZeilendefekt(int i);
    // The plane row and column of point record i; false in the border.
    bool PointInside(int i, long long& r, long long& c) const;
    // The plane row of row record i and its columns clipped to the border;
    // false when nothing of it is left.
    bool RowInside(int i, long long& r, long long& first, long long& last) const;
    // Writes green at plane index k, then red and blue along `step`.
    void WriteColours(long k, long long green, long step);
    int ClampGrey(long long v) const;
    // The weighted green of three directions and the smoothest of them.
    static long long ThreeWayGreen(const int g[3], const int q[3]);
    static int Smoothest(const int q[3]);
    // Green estimates and qualities at plane index k along three steps.
    void GreenEstimates(long k, const long steps[3], int g[3], int q[3]) const;

    unsigned short* Planes[3] = {};
    // Columns take the single smoothest direction instead of the weighted
    // mean of three.
    bool SmoothestColumn = false;
};

class DARKROOM_EXPORT RGBBlemishKorrektur001 : public RGBBlemishKorrektur000
{
public:
    RGBBlemishKorrektur001() { SmoothestColumn = true; }
};

// Four-shot planes: a defective sensor pixel at (r, c) has spoiled the 2 x 2
// block (r .. r + 1, c .. c + 1) of the plane of its own Bayer colour and
// left the other planes intact there. The block is rebuilt from the colour
// ratio of its own plane to a reference plane, with two-pixel estimates
// along two directions per block pixel, the smoother one winning. The
// colour of a position follows `redOffset` (2 x row parity + column parity
// of the red pixels, 0 to 3).
class DARKROOM_EXPORT RGBBlemishKorrektur002 : public RGBBlemishKorrektur000
{
public:
    using RGBBlemishKorrektur000::Korrektur;
    // As the base; -1 as well for a red offset outside 0 to 3.
    int Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel* list) override;
    // The own values at 0 and step are estimated from the own-to-reference
    // ratios two steps either side (reference values below 1 count as 1);
    // quality is the sum of the second and two-step differences along the
    // line with the estimates in place (lower is smoother).
    static void ZweiPixelKorrelation(const unsigned short* reference, const unsigned short* own, long step,
                                     int& first, int& second, float& quality);

    int redOffset = 0;

protected:
    void RGBPunktdefekt(int i) override;
    void RGBSpaltendefekt(int i) override;
    void RGBZeilendefekt(int i) override;

private:
    enum class Form { Point, Column, Row };
    enum Colour { kRedPlane, kGreenPlane, kBluePlane };
    Colour ColourAt(long long r, long long c) const;
    // Rebuilds the block whose top-left pixel is plane index k.
    void Block(Form form, long k, Colour own, Colour reference);
    // The `count` blocks of a column or row defect from (r, c) on; a line of
    // red and green sensor pixels when `redLine`, else of green and blue.
    void Run(Form form, long long r, long long c, long long count, bool redLine);
};

// Double columns on three demosaiced planes: both missing green samples of
// a row are estimated together along the row and both diagonals, the three
// directions mixed by their smoothness, then red and blue follow from the
// new green and the colour-to-green ratio of the nearest intact neighbours
// along the heaviest direction. Defects within 9 pixels of an edge are
// skipped or clipped; written values lie in MinGrau .. MaxGrau.
class DARKROOM_EXPORT RGBBlemishDSKorrektur000 : public BlemishKorrektur000
{
public:
    using BlemishKorrektur000::Korrektur;
    // Every double column of the list in order, in place. Returns 1; -1 for
    // missing or unequal planes or a missing list.
    virtual int Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel2* list);
    virtual int DoppelSpaltendefektKorrektur(int i);

    double pairFirst = 0.0;
    double pairSecond = 0.0;
    double pairQuality = 1.0;
    double horizontalValue = 0.0, horizontalQuality = 1.0;
    double fallingValue = 0.0, fallingQuality = 1.0;
    double risingValue = 0.0, risingQuality = 1.0;
    long colourStep = 1;

protected:
    // The pair p[0], p[s] from p[-2s], p[-s], p[2s], p[3s].
    virtual void GruenRtgInterpolation(const unsigned short* p, long s);
    virtual void GruenRtgGuete(const unsigned short* p, long s);
    // Green of the three candidates; sets colourStep.
    virtual int RichtungsMittelung();
    int FarbRtgInterpolation(const unsigned short* g, const unsigned short* c, long behind, long ahead) const;
    // Second differences D1..D4 and two-step differences F1..F4 of the last
    // pair along p.
    void Differences(const unsigned short* p, long s, double d[4], double f[4]) const;

    CBlemishPixel2* DSListe = nullptr;
    unsigned short* Planes[3] = {};
};

// Regularised pair estimate (weight 0.25 on the two-step differences), its
// fitting energy as quality, and a mixing that drops directions whose
// normalised weight is at most 0.2.
class DARKROOM_EXPORT RGBBlemishDSKorrektur003 : public RGBBlemishDSKorrektur000
{
public:
    const double firstDifferenceWeight = 0.25;
    const double minDirectionWeight = 0.2;

protected:
    void GruenRtgInterpolation(const unsigned short* p, long s) override;
    void GruenRtgGuete(const unsigned short* p, long s) override;
    int RichtungsMittelung() override;
};

// The cluster steps: each cluster of a list in turn; returns 1, or -1
// for a missing image or list.
class DARKROOM_EXPORT BlemishClusterSchritt : public BlemishOffsetAlgorithm
{
public:
    using BlemishOffsetAlgorithm::BlemishOffsetAlgorithm;

protected:
    int EveryCluster(CI2Matrix* image, CBlemishPixel1* list);
    // 1 when done, -1 when skipped (near the border, empty, or its working
    // buffers could not be had).
    virtual int OneCluster(int i) = 0;

    CBlemishPixel1* Liste = nullptr;
    CI2Matrix* Bild = nullptr;
};

// Cluster correction: ints 0 to 2 and double 0. Fills each cluster from
// its outer layer inwards by extrapolating along clean directions,
// loosening the acceptance threshold until every pixel has a value.
class DARKROOM_EXPORT BlemishClusterKorrektur3 : public BlemishClusterSchritt
{
public:
    BlemishClusterKorrektur3();

    int Korrektur(CI2Matrix* image, CBlemishPixel1* list) { return EveryCluster(image, list); }
    int ClusterdefektKorrektur(int i);

    int MinGrau = 0;

protected:
    int OneCluster(int i) override { return ClusterdefektKorrektur(i); }
};

// Smoothing around cluster defects: ints 0, 1 and 3. Cluster pixels that
// still stand out become the mean of two same-colour neighbours along the
// direction they fit best.
class DARKROOM_EXPORT BlemishClusterGlaettung2 : public BlemishClusterSchritt
{
public:
    BlemishClusterGlaettung2();

    int Glaettung(CI2Matrix* image, CBlemishPixel1* list) { return EveryCluster(image, list); }
    int ClusterdefektGlaettung(int i);

protected:
    int OneCluster(int i) override { return ClusterdefektGlaettung(i); }
};
