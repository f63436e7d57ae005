// Five-pass demosaic: horizontal and vertical green estimates at red and blue
// sites from a local green-to-colour ratio, their curvatures, the
// curvature-weighted mean of the two, a peak correction of that green, and
// red and blue by colour-difference transfer from the nearest same-colour
// pixels. Base of the peak-iteration family (026 onwards).
//
// During the green passes the red plane holds the horizontal green estimates
// and the blue plane the vertical ones; two curvature planes of the output
// planes' size live from ParameterInitUndCheck to ParameterExit.
#pragma once

#include "BMFarbinterpolation000.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation014 : public BMFarbinterpolation000
{
public:
    // Five passes, border 2 each.
    BMFarbinterpolation014();
    ~BMFarbinterpolation014() override;

    // 0, kRegionRefused or 2 (no memory for a work plane); the planes are
    // freed on every way out.
    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // The base's set-up, the diagonal steps, the two curvature planes (2 when
    // one cannot be allocated) and the peak threshold 2000.
    int ParameterInitUndCheck() override;
    // Frees the curvature planes; returns the base's code.
    int ParameterExit() override;
    // Int 2 is the peak threshold (read, and overwritten with 2000 by every
    // run). Both return 1.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

    // Per-cell operations, at the current cell pointers.
    virtual int EinsZuEinsFarbuebernahme();
    virtual void BayermaskenFarbuebernahme1();
    virtual void BayermaskenFarbuebernahme4();
    virtual void GruenAufBlauInterpolation();
    virtual void GruenAufRotInterpolation();
    virtual void GruenAufHellgruenKruemmung();
    virtual void GruenAufDunkelgruenKruemmung();
    virtual void GruenKrmMinAufBayermaske();
    virtual void EckenMittelungAufBayermaske();
    virtual void RotAufHellgruenInterpolation();
    virtual void RotAufDunkelgruenInterpolation();
    virtual void RotAufBlauInterpolation();
    virtual void BlauAufHellgruenInterpolation();
    virtual void BlauAufDunkelgruenInterpolation();
    virtual void BlauAufRotInterpolation();

    // Ratio estimate of green at the red or blue mosaic pixel p along step s
    // (not clamped).
    virtual int KruemmungsInterpolation(unsigned short* p, int s);
    // p[-s] + p[s] - 2 p[0] + 0x4000.
    virtual int Kruemmung_1d(unsigned short* p, int s);
    // Largest minus smallest of p[-n s] ... p[n s].
    virtual int Differenz_1d(unsigned short* p, int s, int n);
    // Colour-difference transfer: g in the green plane, x in the mosaic at
    // the same site, gs and xs the steps to the two neighbours of the wanted
    // colour.
    virtual int FarbKorrelation3(unsigned short* g, unsigned short* x, int gs, int xs);
    // |p[-s] + p[s] - 2 p[0]|.
    virtual int Kruemmung1_1d(unsigned short* p, int s);
    // Mean of Kruemmung1_1d with step s at p - 1, p + 1, p - t and p + t.
    virtual int Kruemmung2_1d(unsigned short* p, int s, int t);
    // Peak correction of the green g[0] at the red or blue mosaic pixel x;
    // returns the green the site keeps (014 writes it into g[0]).
    virtual int PikKorrektur(unsigned short* x, unsigned short* g);

    // Steps to the diagonal neighbours: mosaic columns - 1 and + 1, plane
    // columns - 1 and + 1.
    int BayerDiagonalMinus;
    int BayerDiagonalPlus;
    int PlaneDiagonalMinus;
    int PlaneDiagonalPlus;
    CI2Matrix VerticalCurvature;
    CI2Matrix HorizontalCurvature;
    int PeakThreshold;

protected:
    // The pixel of plane at the current cell's top-left position.
    unsigned short* CellOf(const CI2Matrix* plane) const
    {
        return plane->Pixels + (Green.topLeft - WorkGreen->Pixels);
    }
    // One pass over the next work area: every cell of every cell row gets
    // op(); each cell row ends with UpdatePixelCounter when the variant
    // counts progress.
    template <typename CellOperation>
    void WalkPass(CellOperation&& op)
    {
        InitPointerBereich();
        const int cellRows = WorkRows / 2;
        for (int row = 0; row < cellRows; ++row) {
            UpdatePointerUndWerteZeilenanfang();
            while (Cell < CellEnd) {
                op();
                UpdatePointerBayerzelle();
            }
            if (CountsProgress())
                UpdatePixelCounter();
            UpdatePointerZeilenende();
        }
    }
    virtual bool CountsProgress() const { return false; }

    // The three green passes shared by the whole family, each followed by
    // its timing entry.
    void GreenPasses();
    // 014 keeps no timing entries.
    virtual void TimingEntry(const char* step);
    // Red and blue at every site from the measured colours and the green.
    void ColourTransferPass();
    // The six colour-transfer operations of the current cell.
    void TransferColours();
    // The least-squares green-to-colour ratio at the red or blue mosaic
    // pixel p along step s; (A + B) / (2 X) in integers, or 1, where it has
    // no denominator.
    static double GreenToColourRatio(const unsigned short* p, long long s);
    int Clamp(long long v) const;
    int Clamp(double v) const;

    // 16-bit value of a plane at the current cell, (row, column) relative to
    // its red site.
    unsigned short& PlaneAt(const CI2Matrix* plane, int row, int column) const
    {
        return CellOf(plane)[static_cast<long long>(row) * PlaneColumns + column];
    }
};
