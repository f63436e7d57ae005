#include "BMBinning.h"

#include "DefektVektor.h"
#include "ImageChecks.h"

#include <algorithm>
#include <array>
#include <limits>

using darkroom::ClampToGrey;

namespace {

constexpr int kDefaultFactor = 5;
constexpr int kDefaultMethod = 3;
constexpr int kDefaultMode = 1;
constexpr int kMaxGrey = 16383;
constexpr int kRefused = -1;
constexpr int kFactorRefused = -2;

// Constants of the least-squares estimate per factor.
struct Constants
{
    int n, gG, eG, p, q, r, s, D;
};
constexpr std::array<Constants, 6> kConstants = {{
    {3, 2, 1, 8, 2, 1, 4, 15},
    {5, 3, 2, 27, 12, 8, 18, 65},
    {7, 4, 3, 64, 36, 27, 48, 175},
    {9, 5, 4, 1125, 720, 576, 900, 3321},
    {11, 6, 5, 216, 150, 125, 180, 671},
    {15, 8, 7, 512, 392, 343, 448, 1695},
}};

const Constants* ConstantsOf(int factor)
{
    for (const Constants& c : kConstants)
        if (c.n == factor)
            return &c;
    return nullptr;
}

// A window's values by role: X at the red site, W at the green site of the
// red row, Y at the green site of the red column, Z at the blue site.
struct Window
{
    int x, w, y, z;
};

// The window of rows top, top + 1 and columns left, right; phase gives the
// red site (bit 0 its column, bit 1 its row).
Window Take(const CI2Matrix* in, long long top, long long left, long long right, int phase)
{
    const unsigned short* rows[2] = {darkroom::RowOf(in, top), darkroom::RowOf(in, top + 1)};
    const long long columns[2] = {left, right};
    const int rr = (phase >> 1) & 1;
    const int rc = phase & 1;
    return {rows[rr][columns[rc]], rows[rr][columns[1 - rc]], rows[1 - rr][columns[rc]],
            rows[1 - rr][columns[1 - rc]]};
}

bool Planes(const CI2Matrix* in, std::initializer_list<const CI2Matrix*> outs)
{
    if (!darkroom::IsPlane(in))
        return false;
    const CI2Matrix* first = *outs.begin();
    for (const CI2Matrix* out : outs)
        if (!darkroom::IsPlane(out) || !darkroom::SameSize(out, first) || darkroom::Overlaps(out, in))
            return false;
    return true;
}

// The window starts of a row fit the input: columns start and start + span.
bool StartsFit(const std::vector<long long>& starts, long long span, const CI2Matrix* in)
{
    for (long long s : starts)
        if (s < 0 || s + span >= in->Columns)
            return false;
    return true;
}

std::vector<long long> EvenStarts(int count, long long step)
{
    std::vector<long long> starts(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k)
        starts[static_cast<std::size_t>(k)] = k * step;
    return starts;
}

}  // namespace

void BlockReconstruction1(int gb, int b, int r, int gr, unsigned short* outGb, unsigned short* outB,
                          unsigned short* outR, unsigned short* outGr, int factor, int maxGrey)
{
    const long long e = factor / 2;
    const long long g = e + 1;
    *outR = ClampToGrey(g * r - e * gb, maxGrey);
    *outGb = ClampToGrey(g * gb - e * r, maxGrey);
    *outB = ClampToGrey(g * b - e * gr, maxGrey);
    *outGr = ClampToGrey(g * gr - e * b, maxGrey);
}

namespace {

// The least-squares estimate of a window with the constants of its factor.
inline void Estimate(const Constants& c, long long X, long long W, long long Y, long long Z, int maxGrey,
                     unsigned short& g, unsigned short& b, unsigned short& r)
{
    const long long green = (c.gG * (Y + W) - c.eG * (X + Z)) / (2LL * c.n);
    const long long red = (c.p * X + c.q * Z - c.r * Y - c.s * W) / c.D;
    const long long blue = (c.p * Z + c.q * X - c.s * Y - c.r * W) / c.D;
    g = ClampToGrey(green * c.n, maxGrey);
    r = ClampToGrey(red * c.n, maxGrey);
    b = ClampToGrey(blue * c.n, maxGrey);
}

}  // namespace

int BlockReconstruction3(int y, int z, int x, int w, unsigned short* outG, unsigned short* outB,
                         unsigned short* outR, int factor, int maxGrey)
{
    const Constants* c = ConstantsOf(factor);
    if (!c)
        return kFactorRefused;
    Estimate(*c, x, w, y, z, maxGrey, *outG, *outB, *outR);
    return 0;
}

BMBinning::BMBinning()
    : RekonstruktionsVariante(kDefaultMethod),
      MaxGrau(kMaxGrey),
      Factor(kDefaultFactor),
      Mode(kDefaultMode),
      hasDefectColumns_(false)
{
}

BMBinning::~BMBinning() = default;

int BMBinning::SetFactor(int factor)
{
    Factor = factor;
    RebuildForMode();
    return 0;
}

int BMBinning::GetFactor() const
{
    return Factor;
}

int BMBinning::SetMode(int mode)
{
    Mode = mode;
    RebuildForMode();
    return 0;
}

void BMBinning::RebuildForMode()
{
    if (Mode == 3 || Mode == 6)
        CalculateIncrement(2 * Factor);
    else if (Mode == 4)
        CalculateIncrement(Factor);
}

int BMBinning::SetRowDefect(SpaltenDefektVektor* defects)
{
    if (!defects)
        return kRefused;
    defectColumns_.clear();
    const int count = std::clamp(defects->akt_anz, 0, static_cast<int>(defects->V.size()));
    for (int i = 0; i < count; ++i)
        defectColumns_.push_back(defects->V[static_cast<std::size_t>(i)].snr);
    hasDefectColumns_ = true;
    RebuildForMode();
    return 0;
}

int BMBinning::CalculateIncrement(int step)
{
    if (!hasDefectColumns_)
        return 0;
    // A step outside the table's 16 bits gives no table: no window could use it.
    if (step < 1 || step > std::numeric_limits<short>::max() / 2) {
        increments_.clear();
        return 0;
    }
    std::vector<int> table(kIncrementCount, step);
    std::size_t next = 0;
    while (next < defectColumns_.size() && defectColumns_[next] <= 1)
        ++next;
    long long nominal = 0;
    for (int k = 1; k < kIncrementCount; ++k) {
        nominal += step;
        int shift = 0;
        while (next < defectColumns_.size() && defectColumns_[next] <= nominal + 1) {
            if (defectColumns_[next] < nominal) {
                ++next;
                continue;
            }
            nominal += 2;
            shift += 2;
        }
        if (shift != 0) {
            table[static_cast<std::size_t>(k)] += shift;
            if (k + 1 < kIncrementCount)
                table[static_cast<std::size_t>(k) + 1] -= shift;
            nominal -= shift;
        }
    }
    increments_.assign(kIncrementCount, 0);
    for (int k = 0; k < kIncrementCount; ++k)
        increments_[static_cast<std::size_t>(k)] = static_cast<short>(
            std::clamp(table[static_cast<std::size_t>(k)], static_cast<int>(std::numeric_limits<short>::min()),
                       static_cast<int>(std::numeric_limits<short>::max())));
    return 0;
}

bool BMBinning::TableStarts(int count, std::vector<long long>& starts) const
{
    if (increments_.size() != kIncrementCount || count > kIncrementCount)
        return false;
    starts.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (int k = 1; k < count; ++k)
        starts[static_cast<std::size_t>(k)] = starts[static_cast<std::size_t>(k) - 1] + increments_[static_cast<std::size_t>(k)];
    return true;
}

int BMBinning::Thinning(CI2Matrix* in, CI2Matrix* out, int columnStep, int rowStep)
{
    if (columnStep <= 1 && rowStep <= 1)
        return 1;
    if (columnStep < 1 || rowStep < 1 || !darkroom::IsPlane(in) || !darkroom::IsPlane(out) ||
        darkroom::Overlaps(in, out))
        return kRefused;
    const int rows = in->Rows / rowStep;
    const int columns = in->Columns / columnStep;
    if (out->Rows < rows || out->Columns < columns)
        return kRefused;
    for (int i = 0; i < rows; ++i) {
        const unsigned short* s = darkroom::RowOf(in, static_cast<long long>(i) * rowStep);
        unsigned short* t = darkroom::RowOf(out, i);
        for (int j = 0; j < columns; ++j)
            t[j] = s[static_cast<long long>(j) * columnStep];
    }
    return 0;
}

int BMBinning::CreateBinning(CI2Matrix* in, CI2Matrix* out, int factor)
{
    if (factor < 2 || factor % 2 == 0)
        return 1;
    if (!darkroom::IsPlane(in) || !darkroom::IsPlane(out) || darkroom::Overlaps(in, out) ||
        out->Rows > in->Rows / factor || out->Columns > in->Columns)
        return kRefused;
    std::vector<long long> sums(static_cast<std::size_t>(out->Columns));
    for (int i = 0; i < out->Rows; ++i) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < factor; ++k) {
            const unsigned short* s = darkroom::RowOf(in, static_cast<long long>(i) * factor + k);
            for (int j = 0; j < out->Columns; ++j)
                sums[static_cast<std::size_t>(j)] += s[j];
        }
        unsigned short* t = darkroom::RowOf(out, i);
        for (int j = 0; j < out->Columns; ++j)
            t[j] = static_cast<unsigned short>(sums[static_cast<std::size_t>(j)] / factor);
    }
    return 0;
}

int BMBinning::Reconstruction(CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    const int method = RekonstruktionsVariante;
    if (method < 1 || method > 3)
        return 0;
    if (!Planes(in, {out}) || out->Rows < 2 || out->Columns < 2 || in->Rows < out->Rows)
        return kRefused;
    if (method == 3 && !ConstantsOf(Factor))
        return kFactorRefused;
    const int phase = redOffset & 3;
    const int rr = (phase >> 1) & 1;
    const int rc = phase & 1;
    const long long n = Factor;
    const long long span = method == 1 ? n : 1;
    const std::vector<long long> starts = EvenStarts(out->Columns / 2, 2 * n);
    if (n < 1 || !StartsFit(starts, span, in))
        return kRefused;
    for (int i = 0; 2 * i + 1 < out->Rows; ++i) {
        unsigned short* rows[2] = {darkroom::RowOf(out, 2 * i), darkroom::RowOf(out, 2 * i + 1)};
        auto site = [&](int rowRole, int columnRole, int k) -> unsigned short& {
            return rows[rowRole][2 * k + columnRole];
        };
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const Window v = Take(in, 2 * i, starts[k], starts[k] + span, phase);
            const int kk = static_cast<int>(k);
            unsigned short& R = site(rr, rc, kk);
            unsigned short& Gr = site(rr, 1 - rc, kk);
            unsigned short& Gb = site(1 - rr, rc, kk);
            unsigned short& B = site(1 - rr, 1 - rc, kk);
            if (method == 3) {
                unsigned short g = 0;
                BlockReconstruction3(v.y, v.z, v.x, v.w, &g, &B, &R, Factor, MaxGrau);
                Gr = g;
                Gb = g;
                continue;
            }
            BlockReconstruction1(v.y, v.z, v.x, v.w, &Gb, &B, &R, &Gr, Factor, MaxGrau);
            if (method == 2) {
                const unsigned short g = static_cast<unsigned short>(Gr / 2 + Gb / 2);
                Gr = g;
                Gb = g;
            }
        }
    }
    return 0;
}

int BMBinning::Blocks3(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset,
                       const std::vector<long long>& starts)
{
    if (!StartsFit(starts, 1, in))
        return kRefused;
    const int phase = redOffset & 3;
    for (int i = 0; 2 * i + 1 < red->Rows; ++i)
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const Window v = Take(in, 2 * i, starts[k], starts[k] + 1, phase);
            unsigned short g = 0, b = 0, r = 0;
            BlockReconstruction3(v.y, v.z, v.x, v.w, &g, &b, &r, Factor, MaxGrau);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const long long row = 2 * i + dy;
                    const long long column = 2 * static_cast<long long>(k) + dx;
                    darkroom::RowOf(red, row)[column] = r;
                    darkroom::RowOf(green, row)[column] = g;
                    darkroom::RowOf(blue, row)[column] = b;
                }
        }
    return 0;
}

int BMBinning::ReconstructionCI1(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset)
{
    if (!Planes(in, {blue, green, red}) || red->Rows < 2 || red->Columns < 2 || in->Rows < red->Rows)
        return kRefused;
    if (!ConstantsOf(Factor))
        return kFactorRefused;
    return Blocks3(in, blue, green, red, redOffset, EvenStarts(red->Columns / 2, 2LL * Factor));
}

int BMBinning::ReconstructionCI3(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset)
{
    if (!Planes(in, {blue, green, red}) || red->Rows < 2 || red->Columns < 2 || in->Rows < red->Rows)
        return kRefused;
    if (!ConstantsOf(Factor))
        return kFactorRefused;
    if (Mode != 3)
        SetMode(3);
    std::vector<long long> starts;
    if (!TableStarts(red->Columns / 2, starts))
        return kRefused;
    return Blocks3(in, blue, green, red, redOffset, starts);
}

int BMBinning::Sliding(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset,
                       const std::vector<long long>& starts, bool copyLastColumn)
{
    if (!StartsFit(starts, 1, in))
        return kRefused;
    const int rows = red->Rows;
    const int columns = red->Columns;
    const int windows = static_cast<int>(starts.size());
    const Constants& c = *ConstantsOf(Factor);
    CI2Matrix* const planes[3] = {red, green, blue};
    for (int i = 0; i < rows - 1; ++i) {
        unsigned short* r = darkroom::RowOf(red, i);
        unsigned short* g = darkroom::RowOf(green, i);
        unsigned short* b = darkroom::RowOf(blue, i);
        // Roles: exchanged left and right after every output column (a copied
        // last column included), top and bottom at every row end.
        const int rowBit = ((redOffset >> 1) & 1) ^ (i & 1);
        // The window rows in the order of the roles: the red site's row first.
        const unsigned short* redRow = darkroom::RowOf(in, i + rowBit);
        const unsigned short* blueRow = darkroom::RowOf(in, i + 1 - rowBit);
        const int firstColumnBit = (redOffset & 1) ^ static_cast<int>((static_cast<long long>(i) * columns) & 1);
        for (int j = 0; j < windows; ++j) {
            const int columnBit = firstColumnBit ^ (j & 1);
            const long long redColumn = starts[static_cast<std::size_t>(j)] + columnBit;
            const long long otherColumn = starts[static_cast<std::size_t>(j)] + 1 - columnBit;
            Estimate(c, redRow[redColumn], redRow[otherColumn], blueRow[redColumn], blueRow[otherColumn], MaxGrau,
                     g[j], b[j], r[j]);
        }
        if (copyLastColumn)
            for (CI2Matrix* plane : planes)
                darkroom::RowOf(plane, i)[columns - 1] = darkroom::RowOf(plane, i)[columns - 2];
    }
    for (CI2Matrix* plane : planes)
        std::copy(darkroom::RowOf(plane, rows - 2), darkroom::RowOf(plane, rows - 2) + columns,
                  darkroom::RowOf(plane, rows - 1));
    return 0;
}

int BMBinning::ReconstructionCI2(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset)
{
    if (!Planes(in, {blue, green, red}) || red->Rows < 2 || red->Columns < 2 || in->Rows < red->Rows)
        return kRefused;
    if (!ConstantsOf(Factor))
        return kFactorRefused;
    return Sliding(in, blue, green, red, redOffset, EvenStarts(red->Columns, Factor), false);
}

int BMBinning::ReconstructionCI4(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset)
{
    if (!Planes(in, {blue, green, red}) || red->Rows < 2 || red->Columns < 2 || in->Rows < red->Rows)
        return kRefused;
    if (!ConstantsOf(Factor))
        return kFactorRefused;
    if (Mode != 4)
        SetMode(4);
    std::vector<long long> starts;
    if (!TableStarts(red->Columns, starts))
        return kRefused;
    return Sliding(in, blue, green, red, redOffset, starts, false);
}

int BMBinning::ReconstructionCI7(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset)
{
    if (!Planes(in, {blue, green, red}) || red->Rows < 2 || red->Columns < 2 || in->Rows < red->Rows ||
        in->Columns < red->Columns)
        return kRefused;
    if (!ConstantsOf(Factor))
        return kFactorRefused;
    return Sliding(in, blue, green, red, redOffset, EvenStarts(red->Columns - 1, 1), true);
}

int BMBinning::Unmix(CI2Matrix* in, CI2Matrix* out, int, const std::vector<long long>& starts)
{
    const int rows = out->Rows;
    const int columns = out->Columns;
    const int pairs = columns / 2;
    // An odd width reads the single column at the next window position.
    if (!StartsFit(std::vector<long long>(starts.begin(), starts.begin() + pairs), 1, in) ||
        (columns % 2 == 1 && !StartsFit({starts[static_cast<std::size_t>(pairs)]}, 0, in)))
        return kRefused;
    const long long e = Factor / 2;
    const long long g = e + 1;
    auto sourceColumn = [&](int c) {
        return starts[static_cast<std::size_t>(c / 2)] + c % 2;
    };
    for (int i = 0; 2 * i + 1 < rows; ++i) {
        const unsigned short* top = darkroom::RowOf(in, 2 * i);
        const unsigned short* bottom = darkroom::RowOf(in, 2 * i + 1);
        unsigned short* outTop = darkroom::RowOf(out, 2 * i);
        unsigned short* outBottom = darkroom::RowOf(out, 2 * i + 1);
        for (int c = 0; c < columns; ++c) {
            const long long s = sourceColumn(c);
            outTop[c] = ClampToGrey(g * top[s] - e * bottom[s], MaxGrau);
            outBottom[c] = ClampToGrey(g * bottom[s] - e * top[s], MaxGrau);
        }
    }
    if (rows % 2 == 1) {
        const int last = rows - 1;
        const unsigned short* own = darkroom::RowOf(in, last);
        const unsigned short* above = darkroom::RowOf(in, last - 1);
        unsigned short* t = darkroom::RowOf(out, last);
        for (int c = 0; c < columns; ++c) {
            const long long s = sourceColumn(c);
            t[c] = ClampToGrey(g * own[s] - e * above[s], MaxGrau);
        }
    }
    return 0;
}

int BMBinning::ReconstructionCI5(CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Planes(in, {out}) || out->Rows < 2 || out->Columns < 2 || in->Rows < out->Rows || Factor < 1)
        return kRefused;
    return Unmix(in, out, redOffset, EvenStarts(out->Columns / 2 + 1, 2LL * Factor));
}

int BMBinning::ReconstructionCI6(CI2Matrix* in, CI2Matrix* out, int redOffset)
{
    if (!Planes(in, {out}) || out->Rows < 2 || out->Columns < 2 || in->Rows < out->Rows || Factor < 1)
        return kRefused;
    if (Mode != 6)
        SetMode(6);
    std::vector<long long> starts;
    if (!TableStarts(out->Columns / 2 + 1, starts))
        return kRefused;
    return Unmix(in, out, redOffset, starts);
}
