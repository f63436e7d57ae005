// Statistics and level balance of assembled multi-shot scans per scan phase.
#include "AssembleScanImage000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <vector>

using namespace darkroom;

namespace {

bool FourPlanes(const CI2Matrix* r, const CI2Matrix* g1, const CI2Matrix* g2, const CI2Matrix* b)
{
    for (const CI2Matrix* p : {r, g1, g2, b})
        if (!IsPlane(p) || !SameSize(p, r))
            return false;
    return true;
}

long long RegionPixels(const CBereich* region)
{
    return static_cast<long long>(region->LastRow - region->FirstRow + 1) *
           (region->LastColumn - region->FirstColumn + 1);
}

// The phases of the position: 1 ... phases, and no more than the tables hold.
bool ValidPhases(const RGBScanPosition* p, int phases)
{
    return p && p->StepX >= 1 && p->StepY >= 1 && phases >= 1 && phases <= kMaxScanPhases &&
           static_cast<long long>(p->StepX) * p->StepY <= phases;
}

int Phase(const RGBScanPosition* p, int row, int column)
{
    return (row % p->StepY) * p->StepX + column % p->StepX;
}

// Fixed-point gains with 13 fractional bits.
void FixedGains(int phases, const double* gains, long long* fixed)
{
    for (int i = 0; i < phases; ++i)
        fixed[i] = TruncateToInt(8192.0 * gains[i]);
}

// (v - black) scaled by the fixed-point gain, plus black; not limited.
long long Scale(long long v, int black, long long fixed)
{
    return (((v - black) * fixed) >> 13) + black;
}

void Gains(int phases, int black, const double* means, double* gains)
{
    double largest = means[0];
    for (int i = 1; i < phases; ++i)
        if (means[i] > largest)
            largest = means[i];
    for (int i = 0; i < phases; ++i)
        gains[i] = means[i] > black ? (largest - black) / (means[i] - black) : 1.0;
}

bool AllTables(std::initializer_list<const double*> tables)
{
    for (const double* t : tables)
        if (!t)
            return false;
    return true;
}

}  // namespace

int EvaluateScanStatistik000(RGBScanPosition* position, CBereich_Offset* region, CI2Matrix* r, CI2Matrix* g1,
                             CI2Matrix* g2, CI2Matrix* b, int lower, int upper, int phases, double* meanR,
                             double* meanG1, double* meanG2, double* meanB)
{
    if (!ValidPhases(position, phases) || !FourPlanes(r, g1, g2, b) || !RegionInside(region, r) ||
        !AllTables({meanR, meanG1, meanG2, meanB}))
        return -1;
    long long count[kMaxScanPhases] = {};
    double sum[4][kMaxScanPhases] = {};
    const CI2Matrix* planes[4] = {r, g1, g2, b};
    for (int row = region->FirstRow; row <= region->LastRow; ++row) {
        const unsigned short* lines[4];
        for (int k = 0; k < 4; ++k)
            lines[k] = RowOf(planes[k], row);
        for (int column = region->FirstColumn; column <= region->LastColumn; ++column) {
            bool valid = true;
            for (int k = 0; k < 4; ++k)
                valid = valid && lines[k][column] >= lower && lines[k][column] <= upper;
            if (!valid)
                continue;
            const int p = Phase(position, row, column);
            ++count[p];
            for (int k = 0; k < 4; ++k)
                sum[k][p] += lines[k][column];
        }
    }
    double* means[4] = {meanR, meanG1, meanG2, meanB};
    const int used = position->StepX * position->StepY;
    for (int p = 0; p < used; ++p)
        for (int k = 0; k < 4; ++k)
            means[k][p] = count[p] >= 1 ? sum[k][p] / static_cast<double>(count[p]) : 0.0;
    return 0;
}

int EvaluateScanBalance000(int phases, int black, double* meanR, double* meanG1, double* meanG2, double* meanB,
                           double* gainR, double* gainG1, double* gainG2, double* gainB)
{
    if (phases < 1 || phases > kMaxScanPhases ||
        !AllTables({meanR, meanG1, meanG2, meanB, gainR, gainG1, gainG2, gainB}))
        return -1;
    Gains(phases, black, meanR, gainR);
    Gains(phases, black, meanG1, gainG1);
    Gains(phases, black, meanG2, gainG2);
    Gains(phases, black, meanB, gainB);
    return 0;
}

int EvaluateScanBalance001(int phases, int black, double* meanR, double* meanG1, double* meanG2, double* meanB,
                           double* gainR, double* gainG, double* gainB)
{
    if (phases < 1 || phases > kMaxScanPhases ||
        !AllTables({meanR, meanG1, meanG2, meanB, gainR, gainG, gainB}))
        return -1;
    double green[kMaxScanPhases];
    for (int i = 0; i < phases; ++i)
        green[i] = (meanG1[i] + meanG2[i]) / 2;
    Gains(phases, black, meanR, gainR);
    Gains(phases, black, green, gainG);
    Gains(phases, black, meanB, gainB);
    return 0;
}

int ScanBalance002(RGBScanPosition* position, int black, int maxGrey, int phases, double* gainR, double* gainG1,
                   double* gainG2, double* gainB, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b)
{
    if (!ValidPhases(position, phases) || !FourPlanes(r, g1, g2, b) || !AllTables({gainR, gainG1, gainG2, gainB}))
        return -1;
    long long fixed[4][kMaxScanPhases];
    const double* gains[4] = {gainR, gainG1, gainG2, gainB};
    for (int k = 0; k < 4; ++k)
        FixedGains(phases, gains[k], fixed[k]);
    // The gain of every column for each plane and row phase, so that the
    // pixel loop has no phase arithmetic.
    const std::size_t columns = static_cast<std::size_t>(r->Columns);
    std::vector<long long> rowGains;
    try {
        rowGains.resize(4 * static_cast<std::size_t>(position->StepY) * columns);
    } catch (const std::bad_alloc&) {
        throw 2;
    }
    auto gainsOf = [&](int k, int rowPhase) {
        return rowGains.data() + (static_cast<std::size_t>(k) * position->StepY + rowPhase) * columns;
    };
    for (int k = 0; k < 4; ++k)
        for (int rowPhase = 0; rowPhase < position->StepY; ++rowPhase)
            for (std::size_t column = 0; column < columns; ++column)
                gainsOf(k, rowPhase)[column] = fixed[k][Phase(position, rowPhase, static_cast<int>(column))];
    CI2Matrix* planes[4] = {r, g1, g2, b};
    const long long top = std::min(maxGrey, 65535);
    for (int row = 0; row < r->Rows; ++row)
        for (int k = 0; k < 4; ++k) {
            unsigned short* line = RowOf(planes[k], row);
            const long long* gain = gainsOf(k, row % position->StepY);
            for (std::size_t column = 0; column < columns; ++column) {
                long long v = Scale(line[column], black, gain[column]);
                v = v > top ? top : v;
                line[column] = static_cast<unsigned short>(v < 0 ? 0 : v);
            }
        }
    return 0;
}

namespace {

// Scales the region into three outputs; green(k, g1, g2, phase) gives the
// unclipped green output.
template <typename Green>
int BalanceInto(RGBScanPosition* position, CBereich_Offset* region, int black, int maxGrey, int phases,
                double* gainR, double* gainB, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB, Green green)
{
    if (!ValidPhases(position, phases) || !FourPlanes(r, g1, g2, b) || !RegionInside(region, r) ||
        !AllTables({gainR, gainB}))
        return -1;
    for (const CI2Matrix* out : {outR, outG, outB})
        if (!IsPlane(out) || PixelCount(out) < RegionPixels(region))
            return -1;
    long long fixedR[kMaxScanPhases];
    long long fixedB[kMaxScanPhases];
    FixedGains(phases, gainR, fixedR);
    FixedGains(phases, gainB, fixedB);
    long long at = 0;
    for (int row = region->FirstRow; row <= region->LastRow; ++row)
        for (int column = region->FirstColumn; column <= region->LastColumn; ++column, ++at) {
            const int p = Phase(position, row, column);
            outR->Pixels[at] = ClampToGrey(Scale(RowOf(r, row)[column], black, fixedR[p]), maxGrey);
            outG->Pixels[at] = ClampToGrey(green(RowOf(g1, row)[column], RowOf(g2, row)[column], p), maxGrey);
            outB->Pixels[at] = ClampToGrey(Scale(RowOf(b, row)[column], black, fixedB[p]), maxGrey);
        }
    return 0;
}

}  // namespace

int ScanBalance000(RGBScanPosition* position, CBereich_Offset* region, int black, int maxGrey, int phases,
                   double* gainR, double* gainG1, double* gainG2, double* gainB, CI2Matrix* r, CI2Matrix* g1,
                   CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    if (!gainG1 || !gainG2 || phases < 1 || phases > kMaxScanPhases)
        return -1;
    long long fixed1[kMaxScanPhases];
    long long fixed2[kMaxScanPhases];
    FixedGains(phases, gainG1, fixed1);
    FixedGains(phases, gainG2, fixed2);
    return BalanceInto(position, region, black, maxGrey, phases, gainR, gainB, r, g1, g2, b, outR, outG, outB,
                       [&](long long v1, long long v2, int p) {
                           return (Scale(v1, black, fixed1[p]) + Scale(v2, black, fixed2[p])) >> 1;
                       });
}

int ScanBalance001(RGBScanPosition* position, CBereich_Offset* region, int black, int maxGrey, int phases,
                   double* gainR, double* gainG, double* gainB, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                   CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    if (!gainG || phases < 1 || phases > kMaxScanPhases)
        return -1;
    long long fixed[kMaxScanPhases];
    FixedGains(phases, gainG, fixed);
    return BalanceInto(position, region, black, maxGrey, phases, gainR, gainB, r, g1, g2, b, outR, outG, outB,
                       [&](long long v1, long long v2, int p) { return Scale((v1 + v2) >> 1, black, fixed[p]); });
}
