#include "BMFarbinterpolation014.h"

#include "ImageChecks.h"
#include "RatioDemosaicKernels.h"

#include <algorithm>
#include <cstdlib>

BMFarbinterpolation014::BMFarbinterpolation014()
    : BayerDiagonalMinus(0),
      BayerDiagonalPlus(0),
      PlaneDiagonalMinus(0),
      PlaneDiagonalPlus(0),
      VerticalCurvature(),
      HorizontalCurvature(),
      PeakThreshold(2000)
{
    PassCount = 5;
    for (int k = 0; k < PassCount; ++k)
        StepBorder[k] = 2;
}

BMFarbinterpolation014::~BMFarbinterpolation014() = default;

int BMFarbinterpolation014::ParameterInitUndCheck()
{
    const int code = BMFarbinterpolation000::ParameterInitUndCheck();
    if (code != 0)
        return code;
    BayerDiagonalMinus = BayerColumns - 1;
    BayerDiagonalPlus = BayerColumns + 1;
    PlaneDiagonalMinus = PlaneColumns - 1;
    PlaneDiagonalPlus = PlaneColumns + 1;
    if (VerticalCurvature.Create(PlaneRows, PlaneColumns) != 0)
        return 2;
    if (HorizontalCurvature.Create(PlaneRows, PlaneColumns) != 0)
        return 2;
    PeakThreshold = 2000;
    return 0;
}

int BMFarbinterpolation014::ParameterExit()
{
    VerticalCurvature.Clear();
    HorizontalCurvature.Clear();
    return BMFarbinterpolation000::ParameterExit();
}

int BMFarbinterpolation014::SetParameter(int* ints, double*)
{
    if (ints)
        PeakThreshold = ints[2];
    return 1;
}

int BMFarbinterpolation014::GetParameter(int* ints, double*)
{
    if (ints)
        ints[2] = PeakThreshold;
    return 1;
}

int BMFarbinterpolation014::Clamp(long long v) const
{
    // A maximum below the minimum gives the minimum.
    const long long high = v < MaxGrey ? v : MaxGrey;
    return static_cast<int>(high > MinGrey ? high : MinGrey);
}

int BMFarbinterpolation014::Clamp(double v) const
{
    return Clamp(static_cast<long long>(darkroom::TruncateToInt(v)));
}

int BMFarbinterpolation014::Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                                        CI2Matrix* blue)
{
    const int code = BeginRun(region, bayer, red, green, blue);
    if (code != 0)
        return code;
    GreenPasses();
    // Peak correction at the red and then the blue site of every cell.
    WalkPass([this] {
        PikKorrektur(Cell, Green.topLeft);
        PikKorrektur(Cell + BayerDiagonalPlus, Green.bottomRight);
    });
    ColourTransferPass();
    return EndRun();
}

void BMFarbinterpolation014::GreenPasses()
{
    WalkPass([this] {
        BayermaskenFarbuebernahme1();
        GruenAufBlauInterpolation();
        GruenAufRotInterpolation();
    });
    TimingEntry("Gruen Kruemmungs-IP");
    WalkPass([this] { GruenKrmMinAufBayermaske(); });
    TimingEntry("Gruen Richtungswichtung");
    WalkPass([this] { EckenMittelungAufBayermaske(); });
    TimingEntry("Gruen Richtungsmittelung");
}

void BMFarbinterpolation014::TimingEntry(const char*) {}

void BMFarbinterpolation014::ColourTransferPass()
{
    WalkPass([this] {
        BayermaskenFarbuebernahme4();
        TransferColours();
    });
}

void BMFarbinterpolation014::TransferColours()
{
    RotAufHellgruenInterpolation();
    RotAufDunkelgruenInterpolation();
    RotAufBlauInterpolation();
    BlauAufHellgruenInterpolation();
    BlauAufDunkelgruenInterpolation();
    BlauAufRotInterpolation();
}

int BMFarbinterpolation014::EinsZuEinsFarbuebernahme()
{
    return 1;
}

void BMFarbinterpolation014::BayermaskenFarbuebernahme1()
{
    const unsigned short light = static_cast<unsigned short>(std::max<int>(Cell[1], MinGrey));
    const unsigned short dark = static_cast<unsigned short>(std::max<int>(Cell[BayerColumns], MinGrey));
    for (CI2Matrix* plane : {WorkGreen, WorkRed, WorkBlue}) {
        PlaneAt(plane, 0, 1) = light;
        PlaneAt(plane, 1, 0) = dark;
    }
}

void BMFarbinterpolation014::BayermaskenFarbuebernahme4()
{
    *Red.topLeft = Cell[0];
    *Blue.bottomRight = Cell[BayerDiagonalPlus];
}

void BMFarbinterpolation014::GruenAufBlauInterpolation()
{
    unsigned short* x = Cell + BayerDiagonalPlus;
    *Red.bottomRight = static_cast<unsigned short>(KruemmungsInterpolation(x, 1));
    *Blue.bottomRight = static_cast<unsigned short>(KruemmungsInterpolation(x, BayerColumns));
}

void BMFarbinterpolation014::GruenAufRotInterpolation()
{
    *Red.topLeft = static_cast<unsigned short>(KruemmungsInterpolation(Cell, 1));
    *Blue.topLeft = static_cast<unsigned short>(KruemmungsInterpolation(Cell, BayerColumns));
}

void BMFarbinterpolation014::GruenAufHellgruenKruemmung()
{
    PlaneAt(&HorizontalCurvature, 0, 1) = static_cast<unsigned short>(Kruemmung_1d(Red.topRight, 1));
    PlaneAt(&VerticalCurvature, 0, 1) = static_cast<unsigned short>(Kruemmung_1d(Blue.topRight, PlaneColumns));
}

void BMFarbinterpolation014::GruenAufDunkelgruenKruemmung()
{
    PlaneAt(&HorizontalCurvature, 1, 0) = static_cast<unsigned short>(Kruemmung_1d(Red.bottomLeft, 1));
    PlaneAt(&VerticalCurvature, 1, 0) = static_cast<unsigned short>(Kruemmung_1d(Blue.bottomLeft, PlaneColumns));
}


void BMFarbinterpolation014::GruenKrmMinAufBayermaske()
{
    const long long P = PlaneColumns;
    unsigned short* horizontal = CellOf(&HorizontalCurvature);
    unsigned short* vertical = CellOf(&VerticalCurvature);
    for (const long long at : {0LL, P + 1}) {
        horizontal[at] = static_cast<unsigned short>(darkroom::NeighbourCurvature(Red.topLeft + at, 1, P));
        vertical[at] = static_cast<unsigned short>(darkroom::NeighbourCurvature(Blue.topLeft + at, P, P));
    }
}

void BMFarbinterpolation014::EckenMittelungAufBayermaske()
{
    for (int site = 0; site < 2; ++site) {
        const long long at = site == 0 ? 0 : PlaneDiagonalPlus;
        const long long h = PlaneAt(&HorizontalCurvature, site, site);
        const long long v = PlaneAt(&VerticalCurvature, site, site);
        const long long alongRow = Red.topLeft[at];
        const long long alongColumn = Blue.topLeft[at];
        // The estimate along the direction of lower curvature weighs more.
        const long long mean =
            h + v == 0 ? (alongRow + alongColumn) / 2 : (alongRow * v + alongColumn * h) / (h + v);
        Green.topLeft[at] = static_cast<unsigned short>(Clamp(static_cast<long long>(static_cast<unsigned short>(mean))));
    }
}


int BMFarbinterpolation014::FarbKorrelation3(unsigned short* g, unsigned short* x, int gs, int xs)
{
    return darkroom::DifferenceTransfer(g, x, gs, xs, MaxGrey);
}

void BMFarbinterpolation014::RotAufHellgruenInterpolation()
{
    *Red.topRight = static_cast<unsigned short>(FarbKorrelation3(Green.topRight, Cell + 1, 1, 1));
}

void BMFarbinterpolation014::RotAufDunkelgruenInterpolation()
{
    *Red.bottomLeft =
        static_cast<unsigned short>(FarbKorrelation3(Green.bottomLeft, Cell + BayerColumns, PlaneColumns, BayerColumns));
}

void BMFarbinterpolation014::RotAufBlauInterpolation()
{
    unsigned short* x = Cell + BayerDiagonalPlus;
    const int a = FarbKorrelation3(Green.bottomRight, x, PlaneDiagonalMinus, BayerDiagonalMinus);
    const int b = FarbKorrelation3(Green.bottomRight, x, PlaneDiagonalPlus, BayerDiagonalPlus);
    *Red.bottomRight = static_cast<unsigned short>((a + b) / 2);
}

void BMFarbinterpolation014::BlauAufHellgruenInterpolation()
{
    *Blue.topRight = static_cast<unsigned short>(FarbKorrelation3(Green.topRight, Cell + 1, PlaneColumns, BayerColumns));
}

void BMFarbinterpolation014::BlauAufDunkelgruenInterpolation()
{
    *Blue.bottomLeft = static_cast<unsigned short>(FarbKorrelation3(Green.bottomLeft, Cell + BayerColumns, 1, 1));
}

void BMFarbinterpolation014::BlauAufRotInterpolation()
{
    const int a = FarbKorrelation3(Green.topLeft, Cell, PlaneDiagonalMinus, BayerDiagonalMinus);
    const int b = FarbKorrelation3(Green.topLeft, Cell, PlaneDiagonalPlus, BayerDiagonalPlus);
    *Blue.topLeft = static_cast<unsigned short>((a + b) / 2);
}

double BMFarbinterpolation014::GreenToColourRatio(const unsigned short* p, long long s)
{
    return darkroom::GreenToColourRatio(p, s);
}

int BMFarbinterpolation014::KruemmungsInterpolation(unsigned short* p, int s)
{
    return darkroom::RatioGreen(p, s);
}

int BMFarbinterpolation014::Kruemmung_1d(unsigned short* p, int s)
{
    return p[-s] + p[s] - 2 * p[0] + 0x4000;
}

int BMFarbinterpolation014::Differenz_1d(unsigned short* p, int s, int n)
{
    int low = p[-static_cast<long long>(n) * s];
    int high = low;
    for (long long k = -n; k <= n; ++k) {
        const int v = p[k * s];
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return high - low;
}

int BMFarbinterpolation014::Kruemmung1_1d(unsigned short* p, int s)
{
    return darkroom::AbsoluteCurvature(p, s);
}

int BMFarbinterpolation014::Kruemmung2_1d(unsigned short* p, int s, int t)
{
    return darkroom::NeighbourCurvature(p, s, t);
}

int BMFarbinterpolation014::PikKorrektur(unsigned short* x, unsigned short* g)
{
    long long corrected = 0;
    if (darkroom::PeakCorrection(x, g, BayerColumns, PlaneColumns, PeakThreshold, corrected))
        g[0] = static_cast<unsigned short>(Clamp(corrected));
    return g[0];
}
