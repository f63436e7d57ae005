// The highframe demosaic objects: each turns the Bayer mosaic of a fast
// readout into red, green and blue planes, sampling the source in cells
// along the readout's pattern period P (in source columns).
//
// Single resolution (A001, A002, A003, 001): every P source columns of a row
// pair give one 2 x 2 plane cell. Double resolution (B001 ... B007, 007):
// every P / 2 source columns of a row pair give a 4-row, 2-column plane
// block; the rows between the sampled rows are interpolated.
//
// The working area lies inside the region so that every source pixel a step
// reads exists, and plane row and column 0 correspond to the region's first
// row and column; the owner fills a border of GetMaxRand plane pixels
// itself. Reads of plane or source positions outside the planes (possible
// only for regions that give no margin before the first cell) are taken from
// the nearest pixel, and writes outside the planes are left out, so no
// region can make a step touch memory outside its planes.
//
// Interpolate refuses with -1, writing nothing, a missing region or plane,
// planes that differ from the plane that gives the size, a plane that shares
// pixels with the source and a period that has no cells (below 4).
#pragma once

#include "BayerMatrix.h"
#include "MemberAlgorithm.h"

class DARKROOM_EXPORT HFFarbinterpolationA000 : public MemberAlgorithm
{
public:
    explicit HFFarbinterpolationA000(int period);
    ~HFFarbinterpolationA000() override;

    // Computes the working area from the region, the source and the plane
    // that gives the size. Returns 1.
    virtual int ParameterInitUndCheck();
    // Moves the working area inwards by the next margin. Returns 1.
    virtual int UpdateArbeitsbereich();
    // Narrows the plane working area by the four margins and mirrors the
    // three planes around it. Returns 1 (-1 for margins the area cannot
    // mirror).
    virtual int RandSpiegelung(int top, int left, int bottom, int right);
    // Fills the plane outside the plane working area by mirroring, the edge
    // row or column repeated. Returns 1 (-1 when the area is empty or
    // narrower than a border, or the plane has another size).
    virtual int RandSpiegelung(CI2Matrix* plane);
    // The border width the owner fills after Interpolate.
    virtual int GetMaxRand();
    // The demosaic; the bases have none and answer -1.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue);
    // The grey readout into one plane; only the double-resolution family has
    // one, the others answer -1.
    virtual int InterpolateGrau(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* plane);

    int Periode;
    int MinGrau;

    // The working area of the last call, for the owner and the tests.
    int ErsteZeile() const { return firstRow; }
    int ErsteSpalte() const { return firstColumn; }
    int ZielErsteZeile() const { return targetFirstRow; }
    int ZielErsteSpalte() const { return targetFirstColumn; }
    int ZielZeilen() const { return targetRowCount; }
    int ZielSpalten() const { return targetColumnCount; }

protected:
    // fixedPeriod 0: the period is Periode; otherwise the class's own.
    // firstColumnFloor: the smallest first column the working area takes.
    HFFarbinterpolationA000(int period, int border, int fixedPeriod, int firstColumnFloor, int passes);

    int Period() const { return fixedPeriod_ != 0 ? fixedPeriod_ : Periode; }
    // The plane that gives the plane size.
    virtual CI2Matrix* SizePlane() const { return red; }
    // Steps 1 to 4: the source area.
    void PrepareSourceArea();
    // Steps 5 to 7: the plane area of single resolution.
    void PrepareTargetArea();
    // Stores the arguments and checks them.
    bool Begin(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b);

    // Source pixel at (row, column), the position first limited to the source.
    int S(long long row, long long column) const;
    // Plane pixel at (row, column), the position limited to the plane.
    static int P(const CI2Matrix* plane, long long row, long long column);
    // Writes v where (row, column) lies inside the plane.
    static void Put(CI2Matrix* plane, long long row, long long column, int v);
    int Limit(int v) const;
    // Source pixel (r, c) of the current cell.
    int s(int r, int c) const { return S(static_cast<long long>(cellRow) + r, static_cast<long long>(cellColumn) + c); }
    // Plane pixel (y, x) of the current plane cell, and its writing.
    int At(const CI2Matrix* plane, int y, int x) const { return P(plane, planeRow + y, planeColumn + x); }
    void Set(CI2Matrix* plane, int y, int x, int v) { Put(plane, planeRow + y, planeColumn + x, v); }
    // Runs step for every cell of the source working area: cells of
    // cellColumns source columns and two rows, each with a plane block of
    // blockColumns columns and four rows. pairLimit and cellLimit bound the
    // source rows and columns walked from the area's start.
    template <typename CellStep>
    void ForEachCell(int pairLimit, int cellLimit, int cellColumns, int blockColumns, CellStep&& step);
    // The plane rows between the sampled rows of double resolution: the
    // mean of the rows above and below, over the plane working area.
    void MiddleRows(CI2Matrix* const* planes, int count);

    CBereich_Offset* region;
    CI2Matrix* source;
    CI2Matrix* red;
    CI2Matrix* green;
    CI2Matrix* blue;
    int marginIndex;
    int margins[3];
    int marginCount;
    int sourceRows;
    int sourceColumns;
    int firstRow;
    int firstColumn;
    int rowCount;
    int columnCount;
    int targetRows;
    int targetColumns;
    int targetFirstRow;
    int targetFirstColumn;
    int targetRowCount;
    int targetColumnCount;
    // Current row pair and cell: source row and column of the cell's first
    // (red) pixel and plane row and column of its plane cell.
    int cellRow;
    int cellColumn;
    int planeRow;
    int planeColumn;

private:
    int border_;
    int fixedPeriod_;
    int firstColumnFloor_;
};

// Single resolution with plain neighbour means.
class DARKROOM_EXPORT HFFarbinterpolationA001 : public HFFarbinterpolationA000
{
public:
    explicit HFFarbinterpolationA001(int period);

    int ParameterInitUndCheck() override;
    int Interpolate(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    virtual int InitPointerBereich();
    virtual int UpdatePointerUndWerteZeilenanfang();
    virtual int UpdatePointerBayerzelle();
    virtual int UpdatePointerZeilenende();
    virtual int BayermaskenFarbuebernahme();
    virtual int GruenAufBlauInterpolation();
    virtual int GruenAufRotInterpolation();
    virtual int RotAufHellgruenInterpolation();
    virtual int RotAufDunkelgruenInterpolation();
    virtual int RotAufBlauInterpolation();
    virtual int BlauAufHellgruenInterpolation();
    virtual int BlauAufDunkelgruenInterpolation();
    virtual int BlauAufRotInterpolation();

protected:
    HFFarbinterpolationA001(int period, int fixedPeriod, int firstColumnFloor);
    // Runs the cell steps over the working area.
    void RunCells();

    int greenOffset;  // o: column of the red row's green sample
};

// Red and blue from green-guided colour differences, limited; red is written
// one cell behind, when the greens right of and below it exist.
class DARKROOM_EXPORT HFFarbinterpolationA002 : public HFFarbinterpolationA001
{
public:
    explicit HFFarbinterpolationA002(int period);

    int RotAufHellgruenInterpolation() override;
    int RotAufDunkelgruenInterpolation() override;
    int RotAufBlauInterpolation() override;
    int BlauAufHellgruenInterpolation() override;
    int BlauAufDunkelgruenInterpolation() override;
    int BlauAufRotInterpolation() override;
};

// Green by gradient-weighted means.
class DARKROOM_EXPORT HFFarbinterpolationA003 : public HFFarbinterpolationA002
{
public:
    explicit HFFarbinterpolationA003(int period);

    int GruenAufBlauInterpolation() override;
    int GruenAufRotInterpolation() override;
};

// Period 12, sampling columns -3, 0, 3, 6 of every cell; values unlimited.
class DARKROOM_EXPORT HFFarbinterpolation001 : public HFFarbinterpolationA001
{
public:
    HFFarbinterpolation001();

    int BayermaskenFarbuebernahme() override;
    int GruenAufBlauInterpolation() override;
    int GruenAufRotInterpolation() override;
    int RotAufHellgruenInterpolation() override;
    int RotAufDunkelgruenInterpolation() override;
    int RotAufBlauInterpolation() override;
    int BlauAufHellgruenInterpolation() override;
    int BlauAufDunkelgruenInterpolation() override;
    int BlauAufRotInterpolation() override;

private:
    // v(r, c) for r = -1 ... 2 and c = -3, 0, 3, 6.
    int v(int r, int c) const { return s(r, c); }
};

// Double resolution: green at the sampled positions, then red and blue
// guided by green, then the plane rows between the sampled rows.
class DARKROOM_EXPORT HFFarbinterpolationB001 : public HFFarbinterpolationA000
{
public:
    explicit HFFarbinterpolationB001(int period);

    int ParameterInitUndCheck() override;
    int Interpolate(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    int InterpolateGrau(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* plane) override;
    virtual int BayermaskenFarbuebernahme_Gruen1();
    virtual int BayermaskenFarbuebernahme_Grau1();
    virtual int GruenAufBlauInterpolation();
    virtual int GruenAufRotInterpolation();
    virtual int GruenMittenInterpolation();
    virtual int GrauMittenInterpolation();
    virtual int RotMitGruenInterpolation();
    virtual int BlauMitGruenInterpolation();

protected:
    HFFarbinterpolationB001(int period, int border, int fixedPeriod, int firstColumnFloor);
    CI2Matrix* SizePlane() const override { return green; }

    int G(int y, int x) const { return At(green, y, x); }
    // Green step at the source pixel (r, c) of the current cell from its
    // neighbours one and two rows and columns away.
    struct Cross
    {
        int h, u, d, l, r, uu, dd, ll, rr;
    };
    Cross Around(int r, int c) const;
    virtual int GreenAt(const Cross& x) const;
    int cellStep;
    int greenOffset;
};

class DARKROOM_EXPORT HFFarbinterpolationB002 : public HFFarbinterpolationB001
{
public:
    explicit HFFarbinterpolationB002(int period);

protected:
    int GreenAt(const Cross& x) const override;
};

class DARKROOM_EXPORT HFFarbinterpolationB004 : public HFFarbinterpolationB001
{
public:
    explicit HFFarbinterpolationB004(int period);

    int RotMitGruenInterpolation() override;
    int BlauMitGruenInterpolation() override;

protected:
    int GreenAt(const Cross& x) const override;
};

class DARKROOM_EXPORT HFFarbinterpolationB006 : public HFFarbinterpolationB004
{
public:
    explicit HFFarbinterpolationB006(int period);

protected:
    int GreenAt(const Cross& x) const override;
};

class DARKROOM_EXPORT HFFarbinterpolationB007 : public HFFarbinterpolationB004
{
public:
    explicit HFFarbinterpolationB007(int period);

protected:
    int GreenAt(const Cross& x) const override;
};

// The passes of B001 with the period fixed at 12, the first column at least
// 3 and the plane size from the red plane.
class DARKROOM_EXPORT HFFarbinterpolation007 : public HFFarbinterpolationB001
{
public:
    HFFarbinterpolation007();

protected:
    CI2Matrix* SizePlane() const override { return red; }
};

// The passes of B004 with green at the red and blue sites moved from the
// mean along the smoother direction towards the other mean, by the share of
// the smoother direction's measure in the sum of both. A power of two from a
// table of the sum stands in for the division.
class DARKROOM_EXPORT HFFarbinterpolationB008 : public HFFarbinterpolationB004
{
public:
    explicit HFFarbinterpolationB008(int period);

    // The shift for a sum of measures: 1 below 3, 2 below 6, then j for sums
    // from 6 * 2^(j - 3) to twice that, up to 14; larger sums take 14.
    static int WeightShift(int sum);

protected:
    int GreenAt(const Cross& x) const override;
};

template <typename CellStep>
void HFFarbinterpolationA000::ForEachCell(int pairLimit, int cellLimit, int cellColumns, int blockColumns,
                                          CellStep&& step)
{
    UpdateArbeitsbereich();
    for (cellRow = firstRow, planeRow = targetFirstRow; cellRow < firstRow + pairLimit; cellRow += 2, planeRow += 4)
        for (cellColumn = firstColumn, planeColumn = targetFirstColumn; cellColumn < firstColumn + cellLimit;
             cellColumn += cellColumns, planeColumn += blockColumns)
            step();
}

namespace darkroom {

// count less whole steps until start + count <= limit, never below 0.
int HighframeShrinkTo(long long start, long long count, long long limit, int step);

// The mean of the pair with the smaller difference, of all four when equal.
int HighframePairMean(int a1, int a2, int b1, int b2);

// Green at a red or blue site x from its vertical (up, down) and horizontal
// (left, right) green neighbours and the same-colour pixels two away: the
// mean along the smoother direction, moved towards the other mean by the
// smoother direction's share of both measures (a power of two from
// HFFarbinterpolationB008::WeightShift stands in for the division); the mean
// of all four when the measures are equal.
int HighframeAdaptiveGreen(int x, int up, int down, int left, int right, int up2, int down2, int left2, int right2);

}  // namespace darkroom
