#include "BMFarbinterpolation14.h"

#include "DemosaicPlanes.h"
#include "ImageChecks.h"
#include "RatioDemosaicKernels.h"

#include <algorithm>
#include <cstdlib>

OlderDemosaicVariant::OlderDemosaicVariant() : MemberAlgorithm({}, {}, false) {}

int OlderDemosaicVariant::Limited(long long v) const
{
    return static_cast<int>(std::max<long long>(std::min<long long>(v, MaxGrey), MinGrey));
}

bool OlderDemosaicVariant::BeginRun(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                    CI2Matrix* blue, CBereichsAbbildung* mapping)
{
    Region = region;
    Bayer = raw;
    RedPlane = red;
    GreenPlane = green;
    BluePlane = blue;
    MaxGrey = MaxGrau;
    if (ParameterInitUndCheck(kMargin, kMargin, kMargin, kMargin) != 0)
        return false;
    if (mapping)
        *mapping = Mapping;
    return true;
}

int OlderDemosaicVariant::EndRun()
{
    if (!Region->KeepPosition)
        RandSpiegelung(1, 1, 1, 1);
    return 1;
}

BMFarbinterpolation14::BMFarbinterpolation14() = default;

int BMFarbinterpolation14::ParameterInitUndCheck(int inputRowMargin, int inputColumnMargin, int outputRowMargin,
                                                 int outputColumnMargin)
{
    const int code =
        BMFarbinterpolation::ParameterInitUndCheck(inputRowMargin, inputColumnMargin, outputRowMargin, outputColumnMargin);
    if (code == 0)
        PeakThreshold = kPeakThreshold;
    return code;
}

int BMFarbinterpolation14::Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                       CI2Matrix* blue, CI2Matrix* verticalActivity, CI2Matrix* horizontalActivity,
                                       CBereichsAbbildung* mapping)
{
    // The activity planes are read and written where the output planes are.
    using darkroom::Overlaps;
    const CI2Matrix* others[5] = {raw, red, green, blue, verticalActivity};
    if (!darkroom::IsPlane(verticalActivity) || !darkroom::IsPlane(horizontalActivity) ||
        !darkroom::IsPlane(red) || !darkroom::SameSize(verticalActivity, red) ||
        !darkroom::SameSize(horizontalActivity, red))
        return kRefused;
    for (const CI2Matrix* other : others)
        if (!darkroom::IsPlane(other) || Overlaps(other, horizontalActivity))
            return kRefused;
    for (int k = 0; k < 4; ++k)
        if (Overlaps(others[k], verticalActivity))
            return kRefused;
    if (!BeginRun(region, raw, red, green, blue, mapping))
        return kRefused;
    VerticalActivity = verticalActivity;
    HorizontalActivity = horizontalActivity;
    GreenEstimates();
    Activities();
    WeightedGreens();
    // At the red and then the blue sample of every inner cell; later cells
    // see the corrections of earlier ones.
    Walk([this] {
        PikKorrektur(Cell, Green.topLeft);
        PikKorrektur(Cell + BayerColumns + 1, Green.bottomRight);
    },
         true);
    Colours();
    return EndRun();
}

unsigned short* BMFarbinterpolation14::At(CI2Matrix* plane) const
{
    return plane->Pixels + (Green.topLeft - GreenPlane->Pixels);
}

int BMFarbinterpolation14::KruemmungsInterpolation(unsigned short* p, int s)
{
    return darkroom::RatioGreen(p, s);
}

int BMFarbinterpolation14::FarbKorrelation3(unsigned short* g, unsigned short* x, int gs, int xs)
{
    return darkroom::DifferenceTransfer(g, x, gs, xs, MaxGrey);
}

int BMFarbinterpolation14::PikKorrektur(unsigned short* x, unsigned short* g)
{
    long long corrected = 0;
    if (darkroom::PeakCorrection(x, g, BayerColumns, PlaneColumns, PeakThreshold, corrected))
        g[0] = static_cast<unsigned short>(Limited(corrected));
    return g[0];
}

// Pass 1: the greens copied into the green plane and both estimate planes,
// the estimates along the row (red plane) and the column (blue plane) at
// the blue and then the red sample.
void BMFarbinterpolation14::GreenEstimates()
{
    Walk([this] {
        const long long C = BayerColumns;
        for (PlanePointers* plane : {&Green, &Red, &Blue}) {
            *plane->topRight = Cell[1];
            *plane->bottomLeft = Cell[C];
        }
        unsigned short* blue = Cell + C + 1;
        *Red.bottomRight = static_cast<unsigned short>(KruemmungsInterpolation(blue, 1));
        *Blue.bottomRight = static_cast<unsigned short>(KruemmungsInterpolation(blue, BayerColumns));
        *Red.topLeft = static_cast<unsigned short>(KruemmungsInterpolation(Cell, 1));
        *Blue.topLeft = static_cast<unsigned short>(KruemmungsInterpolation(Cell, BayerColumns));
    });
}

// Pass 2: the curvature of each estimate around the red and the blue site.
void BMFarbinterpolation14::Activities()
{
    Walk([this] {
        const long long P = PlaneColumns;
        unsigned short* horizontal = At(HorizontalActivity);
        unsigned short* vertical = At(VerticalActivity);
        for (const long long at : {0LL, P + 1}) {
            horizontal[at] = static_cast<unsigned short>(darkroom::NeighbourCurvature(Red.topLeft + at, 1, P));
            vertical[at] = static_cast<unsigned short>(darkroom::NeighbourCurvature(Blue.topLeft + at, P, P));
        }
    });
}

// Pass 3: each estimate weighted by the other direction's activity.
void BMFarbinterpolation14::WeightedGreens()
{
    Walk([this] {
        const unsigned short* horizontal = At(HorizontalActivity);
        const unsigned short* vertical = At(VerticalActivity);
        for (const long long at : {0LL, static_cast<long long>(PlaneColumns) + 1}) {
            const long long h = horizontal[at];
            const long long v = vertical[at];
            const long long alongRow = Red.topLeft[at];
            const long long alongColumn = Blue.topLeft[at];
            const long long mean = h + v > 0 ? (v * alongRow + h * alongColumn) / (h + v) : (alongRow + alongColumn) / 2;
            Green.topLeft[at] = static_cast<unsigned short>(Limited(mean));
        }
    });
}

// Pass 5: the samples, then red and blue at every other site of the cell.
void BMFarbinterpolation14::Colours()
{
    Walk([this] {
        const int C = BayerColumns;
        const int P = PlaneColumns;
        unsigned short* x = Cell;
        *Red.topLeft = x[0];
        *Blue.bottomRight = x[C + 1];
        *Red.topRight = static_cast<unsigned short>(FarbKorrelation3(Green.topRight, x + 1, 1, 1));
        *Red.bottomLeft = static_cast<unsigned short>(FarbKorrelation3(Green.bottomLeft, x + C, P, C));
        *Red.bottomRight = static_cast<unsigned short>(
            (FarbKorrelation3(Green.bottomRight, x + C + 1, P - 1, C - 1) +
             FarbKorrelation3(Green.bottomRight, x + C + 1, P + 1, C + 1)) /
            2);
        *Blue.topRight = static_cast<unsigned short>(FarbKorrelation3(Green.topRight, x + 1, P, C));
        *Blue.bottomLeft = static_cast<unsigned short>(FarbKorrelation3(Green.bottomLeft, x + C, 1, 1));
        *Blue.topLeft = static_cast<unsigned short>(
            (FarbKorrelation3(Green.topLeft, x, P - 1, C - 1) + FarbKorrelation3(Green.topLeft, x, P + 1, C + 1)) / 2);
    });
}

BMFarbinterpolation17::BMFarbinterpolation17() = default;

int BMFarbinterpolation17::Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                       CI2Matrix* blue, CBereichsAbbildung* mapping)
{
    if (!BeginRun(region, raw, red, green, blue, mapping))
        return kRefused;
    Walk([this] { BayermaskenInterpolation(); });
    return EndRun();
}

namespace {

// Green at a red or blue sample: the mean of the two greens along the
// direction where the sample colour's second difference is smaller (vertical
// on ties) plus a quarter of that difference, both by truncating division.
int TruncatedGreen(int centre, int west, int east, int north, int south, int horizontalSum, int verticalSum)
{
    const int h = 2 * centre - west - east;
    const int v = 2 * centre - north - south;
    return std::abs(h) < std::abs(v) ? horizontalSum / 2 + h / 4 : verticalSum / 2 + v / 4;
}

}  // namespace

void BMFarbinterpolation17::BayermaskenInterpolation()
{
    const long long C = BayerColumns;
    const long long P = PlaneColumns;
    const unsigned short* x = Cell;
    unsigned short* pr = Red.topLeft;
    unsigned short* pg = Green.topLeft;
    unsigned short* pb = Blue.topLeft;
    pr[0] = x[0];
    pg[1] = x[1];
    pg[P] = x[C];
    pb[P + 1] = x[C + 1];
    pg[0] = static_cast<unsigned short>(
        Limited(TruncatedGreen(x[0], x[-2], x[2], x[-2 * C], x[2 * C], x[-1] + x[1], x[-C] + x[C])));
    const unsigned short* y = x + C + 1;
    pg[P + 1] = static_cast<unsigned short>(
        Limited(TruncatedGreen(y[0], y[-2], y[2], y[-2 * C], y[2 * C], y[-1] + y[1], y[-C] + y[C])));

    const int dR0 = x[0] - pg[0];
    const int dRW = x[-2] - pg[-2];
    const int dRN = x[-2 * C] - pg[-2 * P];
    const int dRNW = x[-2 * C - 2] - pg[-2 * P - 2];
    pr[-1] = static_cast<unsigned short>(Limited(pg[-1] + (dR0 + dRW) / 2));
    pr[-P] = static_cast<unsigned short>(Limited(pg[-P] + (dR0 + dRN) / 2));
    pr[-P - 1] = static_cast<unsigned short>(Limited(pg[-P - 1] + (dR0 + dRW + dRN + dRNW) / 4));

    const int dB0 = y[0] - pg[P + 1];
    const int dBN = x[-C + 1] - pg[-P + 1];
    const int dBW = x[C - 1] - pg[P - 1];
    const int dBNW = x[-C - 1] - pg[-P - 1];
    pb[1] = static_cast<unsigned short>(Limited(x[1] + (dB0 + dBN) / 2));
    pb[P] = static_cast<unsigned short>(Limited(x[C] + (dB0 + dBW) / 2));
    pb[0] = static_cast<unsigned short>(Limited(pg[0] + (dB0 + dBN + dBW + dBNW) / 4));
}
