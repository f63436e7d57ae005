// The first concrete D-series demosaic and the base of every selectable
// one. Its passes walk Bayer cells (red site top left): two directional
// green estimates by a least-squares curvature fit, directional hues, green
// weighted by hue curvature, the same once more on the green plane shifted
// by a column, red and blue adapted to green, one hue per site, hue-peak
// smoothing along the diagonals, hues at the green sites and finally red and
// blue from green and the hues. Every per-cell and per-sample step is
// virtual so that a variant replaces single steps and keeps the passes.
#pragma once

#include "AblaufUeberwachung.h"
#include "BMFarbinterpolationD000.h"
#include "BayerMatrix.h"

#include <memory>



class DARKROOM_EXPORT BMFarbinterpolationD001 : public BMFarbinterpolationD000
{
public:
    static constexpr int kHueScale = 32767;
    static constexpr int kMaxSmoothing = 10;

    BMFarbinterpolationD001();
    ~BMFarbinterpolationD001() override;

    int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // Frame geometry, then the checks of the planes (7: they do not cover
    // the work area, 8: red or blue differ from green in size) and the work
    // planes (2: not available).
    int ParameterInitUndCheck() override;
    int ParameterExit() override;
    int GetMaxRand() override;
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image) override;
    // Int entries 4 (hue-smoothing count) and 5 (hue regulariser); -1 for a
    // null int vector.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

    // The green plane (or whatever plane pass 3 filled) stands in for the
    // mosaic; back restores the mosaic and carries over the shifts made
    // meanwhile.
    virtual int ChangeTopologieBMtoGruen();
    virtual int ChangeTopologieBMtoGruenBack();

    // Pass walkers: each shrinks the work area and says which plane every
    // walker of its pass stands on.
    virtual int InitPointerBereich1();
    virtual int InitPointerBereich2();
    virtual int InitPointerBereich3();
    virtual int InitPointerBereich4();
    virtual int InitPointerBereich5();
    virtual int InitPointerBereich6();
    virtual int InitPointerBereich6_1();
    virtual int InitPointerBereich7();
    virtual int InitPointerBereich8();

    // Per-cell operations on the current cell.
    virtual int GruenAufBlauInterpolation();
    virtual int GruenAufRotInterpolation();
    virtual int FarbtonAufRotBerechnung();
    virtual int FarbtonAufBlauBerechnung();
    virtual int FarbtonAufRotBerechnungNeu();
    virtual int FarbtonAufBlauBerechnungNeu();
    virtual int FarbtonAnpassungRotUndBlau();
    virtual int GruenWichtungAufRot();
    virtual int GruenWichtungAufBlau();
    // Green and both hues at the red (blue) site weighted as green alone
    // is by GruenWichtungAufRot; for variants, no pass here calls them.
    virtual int GruenUndFarbtonWichtungAufRot();
    virtual int GruenUndFarbtonWichtungAufBlau();
    virtual int RotWertAnpassungAnGruenRichtung();
    virtual int BlauWertAnpassungAnGruenRichtung();

    // Per-sample kernels.
    virtual int FarbtonKruemmungsMass(unsigned short* p, unsigned short* q, int stride);
    virtual int FarbBerechnung(unsigned short* red, unsigned short* green, unsigned short* blue);
    virtual int KruemmungsInterpolation(unsigned short* v, int stride);
    virtual int KruemmungsInterpolationW(unsigned short* v);
    virtual int KruemmungsInterpolationS(unsigned short* v);
    virtual int FarbKorrelation3(unsigned short* v, unsigned short* x, int strideV, int strideX);
    // The ratio model alone, inside or outside the neighbour greens; for
    // variants, no pass here calls it.
    virtual int FarbKorrelation3alt(unsigned short* v, unsigned short* x, int strideV, int strideX);
    virtual int FarbKorrelation3m2(unsigned short* v, unsigned short* x);
    virtual int FarbKorrelation3m2Neu(unsigned short* v, unsigned short* x);
    virtual int KruemmungsMass(unsigned short* v, int stride);
    virtual int FarbAnpassung(unsigned short* x, unsigned short* g, int strideX, int strideG);
    virtual int FarbtonInterpolation(unsigned short* h, unsigned short* g);
    virtual int FarbtonGlaettung(unsigned short* h, unsigned short* g);
    virtual int FarbtonGlaettung1(unsigned short* c, unsigned short* h);
    virtual int FarbtonGlaettung(unsigned short* h, unsigned short* g, int stride);
    virtual int PikDetektion(unsigned short* v, int stride);
    // v[0] from its four axial neighbours, each axis weighted by the other's
    // gradient; for variants, no pass here calls it.
    virtual int AchsenKreuzInterpolation(unsigned short* v);

protected:
    // Walker slots: the three work walkers, then the red, green and blue
    // walkers.
    enum Walker { kWork1, kWork2, kWork3, kRed, kGreen, kBlue, kWalkers };

    // One pass of the frame: advance the pass index, set the progress
    // interval, start the pass's walkers, run the per-cell work over every
    // cell and report each cell row; the caller records the label.
    // With progressOnce, the pass reports half its cells' pixels once at
    // its end instead of each cell row.
    template <typename Work>
    void WalkPass(int (BMFarbinterpolationD001::*walker)(), Work&& work, bool progressOnce = false);
    // The same pass with the work done a row of cells at a time:
    // rowWork(cells) with the walkers on the row's first cell.
    template <typename RowWork>
    void WalkPassByRows(int (BMFarbinterpolationD001::*walker)(), RowWork&& rowWork, bool progressOnce = false);
    // The work for each of `cells` cells from the walkers on, moving them a
    // cell on after each.
    template <typename Work>
    void ForEachCell(long long cells, Work&& work);
    // Pass 1's directional greens for a row of cells from the walkers on
    // (GruenAufBlauInterpolation and GruenAufRotInterpolation per cell);
    // the pass reads the mosaic alone and writes work plane 1 alone.
    virtual void DirectionalGreensOfRow(long long cells);
    // Pass 2's hues for a row of cells from the walkers on
    // (FarbtonAufRotBerechnung and FarbtonAufBlauBerechnung per cell); the
    // pass reads the mosaic and work plane 1 and writes work planes 2 and 3.
    virtual void HuesOfRow(long long cells);
    // Pass 3's weighted greens for a row of cells from the walkers on: the
    // mosaic's greens copied, GruenWichtungAufRot and GruenWichtungAufBlau
    // per cell.
    virtual void GreenWeightsOfRow(long long cells);
    // A pass and its label.
    template <typename Work>
    void RunPass(int (BMFarbinterpolationD001::*walker)(), const char* label, Work&& work)
    {
        WalkPass(walker, work);
        UpdateZeitTabelle(label);
    }
    // Stands the walkers on the planes given (null: unused); rows walk the
    // frame's mosaic when walkMosaic, else the planes alone.
    void SetWalkers(CI2Matrix* work1, CI2Matrix* work2, CI2Matrix* work3, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue, bool walkMosaic = true);
    // The limit of a sample estimate: minimum output value ... max grey.
    int Clamp(long long v) const;
    // The sum limit: twice the max grey, inside int.
    int TwiceMaxGrey() const;
    // The sum N clamped as the class counts it; the pass count of a call.
    int LimitedSmoothing();
    virtual int PassesOfCall();
    // The border: the first pass-count borders plus 4.
    int BorderOfPasses() const;
    // The frame of every Interpolate: store region and planes, check, then
    // (work planes released on every way out) record
    // "ParameterInitUndCheck" and run the passes; 0 or the check's code.
    template <typename Passes>
    int RunCall(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                Passes&& passes);
    // The first three passes: directional greens, hues, weighted green.
    void RunGreenPasses(const char* firstLabel, const char* thirdLabel);
    // Makes a plane the frame's mosaic, saving the mosaic's geometry.
    void UsePlaneAsMosaic(CI2Matrix* plane);
    // The steps every variant runs after its green: adapted values, hues,
    // smoothing, hues at the greens, colours.
    void RunHueAndColourPasses();
    // The passes between the hues at red and blue sites and the colours:
    // smoothing, then the hues at the green sites.
    virtual void RunHuePasses();
    // The hue-smoothing iterations (passes 6 and 6_1, N times).
    virtual void RunHueSmoothing();
    // Pass 7's work on one cell: the hues at its two green sites.
    virtual void HuesAtGreenSites();
    // Hue shares of a colour and its partner in colour + green + partner,
    // both 0 for a sum of 0.
    static void HueShares(long long colour, long long green, long long partner, int scale,
                          unsigned short& colourHue, unsigned short& partnerHue);
    // The hue candidates red H, red V, blue H, blue V of a site from its
    // regularised green and directional red and blue values.
    void StoreHueCandidates(int* candidate, long long green, long long rh, long long rv, long long bh,
                            long long bv) const;
    // The label of the hue passes with the two counters.
    const char* HueLabel();
    // Green, red and blue walkers at the given offset from the cell's red
    // site from the pairs of work planes 1 to 3 there and one column right.
    void WeightGreenAndHues(int at);
    // The work area moves a column on (both coordinates).
    void ShiftWorkColumn();
    // The curvature fit of green along a stride at a red or blue site,
    // before clamping.
    int CurvatureFit(const unsigned short* v, int stride);
    // The colour correlation along both diagonals, each weighted by the
    // other's error; v lies in a plane, x has the diagonal strides given.
    int DiagonalCorrelation(unsigned short* v, unsigned short* x, int strideXMinus, int strideXPlus);

    int MosaicDiagonalMinus = 0;
    int MosaicDiagonalPlus = 0;
    int OutDiagonalMinus = 0;
    int OutDiagonalPlus = 0;
    int SavedGeometry[20] = {};
    CI2Matrix* SavedMosaic = nullptr;
    // Views into WorkBlock, which holds all three one after another.
    CI2Matrix WorkPlane[3];
    std::unique_ptr<unsigned short[]> WorkBlock;
    CI2Matrix* WorkPlaneRef[3] = {};
    // Whether the work planes start as zeros; a variant whose passes read
    // only work samples they wrote themselves turns it off.
    bool ZeroWorkPlanes = true;
    int LastCorrelationError = 0;
    int HueScale = kHueScale;
    int SumLimit = 2 * 16383;
    // Red-site hues H, V of red, then of blue; then the same at the blue site.
    int HueCandidate[8] = {};
    int HueSmoothing = 2;
    int HueRegulariser = 1;
    int KntAnz = 0;
    int ExtAnz = 0;
    int SmoothingCount = 0;
    const float* Reciprocal;

    // Planes the walkers of the running pass stand on, and whether its rows
    // walk the frame's mosaic.
    CI2Matrix* WalkPlane[kWalkers] = {};
    bool WalkMosaic = true;
    // The current cell's red site (r, c) in the mosaic and in each walker's
    // plane.
    unsigned short* M = nullptr;
    unsigned short* W[kWalkers] = {};

private:
    void BeginPasses();
    void ReleaseWorkPlanes();

    char LabelText[96] = {};
};

template <typename Passes>
int BMFarbinterpolationD001::RunCall(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                     CI2Matrix* blue, Passes&& passes)
{
    Region = region;
    Mosaic = raw;
    RotBild = red;
    GruenBild = green;
    BlauBild = blue;
    TimeEntry = 0;
    if (const int code = ParameterInitUndCheck(); code != 0) {
        ParameterExit();
        return code;
    }
    try {
        BeginPasses();
        passes();
    } catch (...) {
        ParameterExit();
        throw;
    }
    ParameterExit();
    return 0;
}

template <typename Work>
void BMFarbinterpolationD001::WalkPass(int (BMFarbinterpolationD001::*walker)(), Work&& work, bool progressOnce)
{
    WalkPassByRows(walker, [this, &work](long long cells) { ForEachCell(cells, work); }, progressOnce);
}

template <typename Work>
void BMFarbinterpolationD001::ForEachCell(long long cells, Work&& work)
{
    for (long long j = 0; j < cells; ++j) {
        work();
        if (WalkMosaic)
            M += 2;
        for (unsigned short*& p : W)
            p = p ? p + 2 : nullptr;
    }
}

template <typename RowWork>
void BMFarbinterpolationD001::WalkPassByRows(int (BMFarbinterpolationD001::*walker)(), RowWork&& rowWork,
                                             bool progressOnce)
{
    ++PassIndex;
    if (Monitor)
        Monitor->SetSendCountIntervall(PassSendInterval[PassIndex]);
    (this->*walker)();
    const long long cellRows = OutWorkRows > 0 ? (OutWorkRows + 1) / 2 : 0;
    const long long cells = OutWorkColumns > 0 ? (OutWorkColumns + 1) / 2 : 0;
    for (long long i = 0; i < cellRows && cells > 0; ++i) {
        if (WalkMosaic)
            M = Mosaic->Pixels + (WorkRow + 2 * i) * MosaicColumns + WorkColumn;
        for (int k = 0; k < kWalkers; ++k)
            W[k] = WalkPlane[k] ? WalkPlane[k]->Pixels + (OutWorkRow + 2 * i) * OutColumns + OutWorkColumn
                                : nullptr;
        rowWork(cells);
        if (Monitor && !progressOnce)
            Monitor->UpdatePixelCounter(OutWorkColumns);
    }
    const long long pixels = static_cast<long long>(OutWorkRows) * OutWorkColumns / 2;
    if (Monitor && progressOnce && pixels > 0)
        Monitor->UpdatePixelCounter(static_cast<int>(pixels));
}
