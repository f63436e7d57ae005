#include "BMFarbinterpolation036.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

BMFarbinterpolation036::BMFarbinterpolation036()
    : ToneScale(0x3fff), DirectionMeans{}, DirectionVariations{}, ColourSum(0)
{
    PassCount = 9;
    const int pixelsPerUnit[9] = {2800, 2833, 17540, 18870, 18520, 1872, 10990, 4184, 3861};
    for (int k = 0; k < PassCount; ++k) {
        StepBorder[k] = 4;
        StepPixelsPerUnit[k] = pixelsPerUnit[k];
    }
    Progress.PixelRest = 0;
    StartRemainder = 0;
    Progress.UnitsDone = 0;
    Progress.UnitsTotal = 0;
}

void BMFarbinterpolation036::TimingEntry(const char* step)
{
    char label[CTimeTable::kLabelSize * 2];
    std::snprintf(label, sizeof label, "%.60s : %d %d %d %d", step, OutRows, OutColumns, Progress.PixelRest,
                  Progress.UnitsDone);
    BMFarbinterpolation026::TimingEntry(label);
}

int BMFarbinterpolation036::Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                                        CI2Matrix* blue)
{
    const int code = BeginTimedRun(region, bayer, red, green, blue);
    if (code != 0)
        return code;
    GreenPasses();
    WalkPass([this] { FarbtonBerechnung1(); });
    TimingEntry("reduzierte Rot- und Blautoene auf Rot und Blau");
    WalkPass([this] { FarbtonBerechnung2(); });
    TimingEntry("reduzierte Rot- und Blautoene auf HG und DG");
    // The averaged tones of the green sites wait in the colour sites of the
    // cell: red of (0,1) in R(0,0), red of (1,0) in R(1,1), blue likewise.
    const long long P = PlaneColumns;
    WalkPass([this, P] {
        FarbtonRichtungsMittelung2(Red.topRight);
        *Red.topLeft = static_cast<unsigned short>(FarbtonRichtungsMittelung1());
        FarbtonRichtungsMittelung2(Red.bottomLeft);
        *Red.bottomRight = static_cast<unsigned short>(FarbtonRichtungsMittelung1());
        FarbtonRichtungsMittelung2(Blue.topRight);
        *Blue.topLeft = static_cast<unsigned short>(FarbtonRichtungsMittelung1());
        FarbtonRichtungsMittelung2(Blue.bottomLeft);
        *Blue.bottomRight = static_cast<unsigned short>(FarbtonRichtungsMittelung1());
    });
    TimingEntry("Richtungsmittelung red. R und B Toene auf HG und DG");
    WalkPass([this] { FarbtonBerechnung3(); });
    TimingEntry("Farbtoene auf Hell- und Dunkelgruen");
    WalkPass([this] {
        // The colour sites keep the green of the direction averaging.
        *Red.topLeft = *Green.topLeft;
        *Blue.bottomRight = *Green.bottomRight;
        for (unsigned short* v : {Green.topLeft, Green.bottomRight, Red.bottomRight, Blue.topLeft}) {
            FarbtonRichtungsMittelung4(v);
            *v = static_cast<unsigned short>(FarbtonRichtungsMittelung3());
        }
    });
    TimingEntry("Farbtoene auf Rot und Blau");
    WalkPass([this] {
        RotPixelFarben();
        HellgruenPixelFarben();
        DunkelgruenPixelFarben();
        BlauPixelFarben();
    });
    TimingEntry("Farbberechnung aller Pixel");
    ParameterExit();
    TimingEntry("Bildcopy oder Randspiegelung");
    // The next run goes on counting where this one stopped.
    StartRemainder = static_cast<int>(static_cast<long long>(Progress.PixelRest) * 1000 /
                                      std::max(Progress.PixelsPerUnit, 1));
    return 0;
}

void BMFarbinterpolation036::FarbtonBerechnung1()
{
    const long long T = ToneScale;
    const long long red = Cell[0];
    const long long blue = Cell[BayerDiagonalPlus];
    *Red.topLeft = static_cast<unsigned short>(T * red / std::max(red + *Green.topLeft, 1LL));
    *Blue.bottomRight = static_cast<unsigned short>(T * blue / std::max(blue + *Green.bottomRight, 1LL));
}

void BMFarbinterpolation036::FarbtonBerechnung2()
{
    const long long P = PlaneColumns;
    unsigned short* r = Red.topLeft;
    unsigned short* b = Blue.bottomRight;
    r[1] = static_cast<unsigned short>((r[0] + r[2]) / 2);
    r[P] = static_cast<unsigned short>((r[0] + r[2 * P]) / 2);
    *Blue.topRight = static_cast<unsigned short>((b[0] + b[-2 * P]) / 2);
    *Blue.bottomLeft = static_cast<unsigned short>((b[0] + b[-2]) / 2);
}

void BMFarbinterpolation036::FarbtonRichtungswerte1(const unsigned short* v, long long s, int direction)
{
    const int minus = v[-s];
    const int centre = v[0];
    const int plus = v[s];
    DirectionMeans[direction] = (minus + centre + plus) / 3;
    DirectionVariations[direction] = std::max(std::abs(centre - minus) + std::abs(plus - centre), 1);
}

void BMFarbinterpolation036::FarbtonRichtungsMittelung2(const unsigned short* v)
{
    const long long P = PlaneColumns;
    const long long steps[4] = {2, 2 * P, P + 1, P - 1};
    for (int d = 0; d < 4; ++d)
        FarbtonRichtungswerte1(v, steps[d], d);
}

int BMFarbinterpolation036::FarbtonRichtungsMittelung1()
{
    // Each direction weighted by the variation of the other three; 64-bit,
    // since the products pass 32 bits for strongly varying tones.
    long long meanSum = 0;
    long long variationSum = 0;
    long long weighted = 0;
    for (int d = 0; d < 4; ++d) {
        meanSum += DirectionMeans[d];
        variationSum += DirectionVariations[d];
        weighted += static_cast<long long>(DirectionVariations[d]) * DirectionMeans[d];
    }
    return static_cast<int>((meanSum * variationSum - weighted) / (3 * variationSum));
}

void BMFarbinterpolation036::FarbtonRichtungswerte2(const unsigned short* v, long long s, int direction)
{
    DirectionMeans[direction] = (v[-s] + v[s]) >> 1;
    DirectionVariations[direction] = std::max(std::abs(v[s] - v[-s]), 1);
}

void BMFarbinterpolation036::FarbtonRichtungsMittelung4(const unsigned short* v)
{
    FarbtonRichtungswerte2(v, 1, 0);
    FarbtonRichtungswerte2(v, PlaneColumns, 1);
}

int BMFarbinterpolation036::FarbtonRichtungsMittelung3()
{
    const long long mh = DirectionMeans[0];
    const long long mv = DirectionMeans[1];
    const long long dh = DirectionVariations[0];
    const long long dv = DirectionVariations[1];
    return static_cast<int>((mh * dv + mv * dh) / (dh + dv));
}

namespace {

// Green, red and blue shares of a green site with green g and red and blue
// tones tR and tB, summing to about T.
struct Shares
{
    long long green;
    long long red;
    long long blue;
};

Shares GreenSiteShares(long long g, long long tR, long long tB, long long T)
{
    // A tone at the full scale would divide by 0; it counts as one step
    // below it.
    const long long r = std::max(g * tR / std::max(T - tR, 1LL), 1LL);
    const long long b = std::max(g * tB / std::max(T - tB, 1LL), 1LL);
    const long long g1 = std::max(g, 1LL);
    const long long h = r + g1 + b;
    return {g1 * T / h, r * T / h, b * T / h};
}

}  // namespace

void BMFarbinterpolation036::FarbtonBerechnung3()
{
    const Shares light = GreenSiteShares(*Green.topRight, *Red.topLeft, *Blue.topLeft, ToneScale);
    *Green.topRight = static_cast<unsigned short>(light.green);
    *Red.topRight = static_cast<unsigned short>(light.red);
    *Blue.topRight = static_cast<unsigned short>(light.blue);
    const Shares dark = GreenSiteShares(*Green.bottomLeft, *Red.bottomRight, *Blue.bottomRight, ToneScale);
    *Green.bottomLeft = static_cast<unsigned short>(dark.green);
    *Red.bottomLeft = static_cast<unsigned short>(dark.red);
    *Blue.bottomLeft = static_cast<unsigned short>(dark.blue);
}

void BMFarbinterpolation036::FarbSummenberechnung2(int a, int share)
{
    ColourSum = static_cast<long long>(a) * ToneScale / std::max(share, 1);
}

int BMFarbinterpolation036::Farbwertberechnung1(int share) const
{
    return Clamp(static_cast<long long>(share) * ColourSum / ToneScale);
}

int BMFarbinterpolation036::Farbwertberechnung2(int y, int z) const
{
    return Clamp((static_cast<long long>(ToneScale) - y - z) * ColourSum / ToneScale);
}

void BMFarbinterpolation036::RotPixelFarben()
{
    const int a = *Red.topLeft;
    FarbSummenberechnung2(a, *Green.topLeft);
    *Red.topLeft = static_cast<unsigned short>(Farbwertberechnung2(*Green.topLeft, *Blue.topLeft));
    *Blue.topLeft = static_cast<unsigned short>(Farbwertberechnung1(*Blue.topLeft));
    *Green.topLeft = static_cast<unsigned short>(a);
}

void BMFarbinterpolation036::HellgruenPixelFarben()
{
    const int a = Cell[1];
    FarbSummenberechnung2(a, *Green.topRight);
    *Red.topRight = static_cast<unsigned short>(Farbwertberechnung1(*Red.topRight));
    *Blue.topRight = static_cast<unsigned short>(Farbwertberechnung1(*Blue.topRight));
    *Green.topRight = static_cast<unsigned short>(a);
}

void BMFarbinterpolation036::DunkelgruenPixelFarben()
{
    const int a = Cell[BayerColumns];
    FarbSummenberechnung2(a, *Green.bottomLeft);
    *Red.bottomLeft = static_cast<unsigned short>(Farbwertberechnung1(*Red.bottomLeft));
    *Blue.bottomLeft = static_cast<unsigned short>(Farbwertberechnung1(*Blue.bottomLeft));
    *Green.bottomLeft = static_cast<unsigned short>(a);
}

void BMFarbinterpolation036::BlauPixelFarben()
{
    const int a = *Blue.bottomRight;
    FarbSummenberechnung2(a, *Green.bottomRight);
    *Blue.bottomRight = static_cast<unsigned short>(Farbwertberechnung2(*Green.bottomRight, *Red.bottomRight));
    *Red.bottomRight = static_cast<unsigned short>(Farbwertberechnung1(*Red.bottomRight));
    *Green.bottomRight = static_cast<unsigned short>(a);
}
