#include "BayermatrixProfile.h"

#include "ImageChecks.h"
#include "KreisZeichnung.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace darkroom;

namespace {

bool Usable(const CI2Matrix* image)
{
    return IsPlane(image) && image->Rows >= 1 && image->Columns >= 1 && image->Pixels;
}

int Pixel(const CI2Matrix* image, long long row, long long column)
{
    return image->Pixels[row * image->Columns + column];
}

// A cut: count samples, sample k at (row(k), column(k)).
template <typename Row, typename Column>
int Cut(CI2Matrix* image, int index, int size, int entries, int capacity, int* positions, int* values, Row row,
        Column column, int firstIndex, int step)
{
    if (!Usable(image) || !positions || !values || index < 0 || index >= size || capacity < entries)
        return 0;
    for (int k = 0; k < entries; ++k) {
        positions[k] = firstIndex + step * k;
        values[k] = Pixel(image, row(k), column(k));
    }
    return entries;
}

int RowCut(CI2Matrix* image, int row, int capacity, int* positions, int* values, int first, int step)
{
    if (!image)
        return 0;
    const int entries = (image->Columns - first + step - 1) / step;
    return Cut(image, row, image->Rows, entries, capacity, positions, values, [row](int) { return row; },
               [=](int k) { return first + step * k; }, first, step);
}

int ColumnCut(CI2Matrix* image, int column, int capacity, int* positions, int* values, int first, int step)
{
    if (!image)
        return 0;
    const int entries = (image->Rows - first + step - 1) / step;
    return Cut(image, column, image->Columns, entries, capacity, positions, values,
               [=](int k) { return first + step * k; }, [column](int) { return column; }, first, step);
}

// Statistic of the samples of one Bayer position or one row.
enum class Statistic { Mean, Deviation, Maximum, Minimum };

// Accumulates samples in the order they are met.
class Accumulator
{
public:
    explicit Accumulator(Statistic kind) : kind_(kind) {}

    void Add(int v)
    {
        if (count_ == 0)
            extreme_ = v;
        else if (kind_ == Statistic::Maximum ? v > extreme_ : v < extreme_)
            extreme_ = v;
        ++count_;
        sum_ += v;
        const double d = v;
        doubleSum_ += d;
        squares_ += d * d;
    }

    int Value() const
    {
        switch (kind_) {
        case Statistic::Mean:
            return static_cast<int>(sum_ / count_);
        case Statistic::Deviation:
            // A single sample has no deviation (0 / 0): 0.
            return count_ < 2 ? 0 : 10 * TruncateToInt(Deviation());
        default:
            return extreme_;
        }
    }

    double Deviation() const
    {
        const double m = static_cast<double>(count_);
        return std::sqrt((squares_ - doubleSum_ * doubleSum_ / m) / (m - 1.0));
    }
    double Sum() const { return doubleSum_; }
    long long Count() const { return count_; }

private:
    Statistic kind_;
    long long count_ = 0;
    long long sum_ = 0;
    int extreme_ = 0;
    double doubleSum_ = 0.0;
    double squares_ = 0.0;
};

// The averaged range first, first + 2, ... <= last with the partners read at
// +1: usable when it lies in 0 ... size - 1.
bool PairedRange(int first, int last, int size)
{
    if (first < 0 || first > last)
        return false;
    const long long lastTaken = first + 2LL * ((static_cast<long long>(last) - first) / 2);
    return lastTaken + 1 < size;
}

// The arrays of the four Bayer positions.
struct BayerOutputs
{
    int* positions[4];
    int* values[4];

    bool Complete() const
    {
        for (int p = 0; p < 4; ++p)
            if (!positions[p] || !values[p])
                return false;
        return true;
    }
};

// Bayer statistic along rows (alongRows) or columns. The profiled index i
// runs over even values below n; position p reads row i + p / 2 and column
// j + p % 2 along rows, column i + p % 2 and row j + p / 2 along columns.
int BayerStatistic(CI2Matrix* image, bool alongRows, int first, int last, int capacity, const BayerOutputs& out,
                   Statistic kind)
{
    if (!Usable(image) || !out.Complete() || capacity < 0)
        return 0;
    const int profiled = alongRows ? image->Rows : image->Columns;
    const int averaged = alongRows ? image->Columns : image->Rows;
    if (!PairedRange(first, last, averaged))
        return 0;
    int n = std::min(capacity, profiled);
    if (kind != Statistic::Deviation)
        n -= n % 2;
    int count = 0;
    for (int i = 0; i < n && i + 1 < profiled; i += 2, ++count) {
        for (int p = 0; p < 4; ++p) {
            const int along = alongRows ? p / 2 : p % 2;
            const int across = alongRows ? p % 2 : p / 2;
            Accumulator acc(kind);
            for (long long j = first; j <= last; j += 2) {
                const long long a = j + across;
                acc.Add(alongRows ? Pixel(image, i + along, a) : Pixel(image, a, i + along));
            }
            out.positions[p][count] = i + along;
            out.values[p][count] = acc.Value();
        }
    }
    return count;
}

// The float arrays of the four Bayer positions.
struct BayerFloatOutputs
{
    int* positions[4];
    float* means[4];
    float* deviations[4];

    bool Complete() const
    {
        for (int p = 0; p < 4; ++p)
            if (!positions[p] || !means[p] || !deviations[p])
                return false;
        return true;
    }
};

// Float Bayer statistic: the profiled range (at most capacity indices)
// stepped by 2, each averaged over the averaged range stepped by 2.
int BayerFloatStatistic(CI2Matrix* image, bool alongRows, int firstProfiled, int lastProfiled, int firstAveraged,
                        int lastAveraged, int capacity, const BayerFloatOutputs& out)
{
    if (!Usable(image) || !out.Complete() || capacity < 0)
        return 0;
    const int profiledSize = alongRows ? image->Rows : image->Columns;
    const int averagedSize = alongRows ? image->Columns : image->Rows;
    if (static_cast<long long>(lastProfiled) - firstProfiled + 1 > capacity)
        lastProfiled = static_cast<int>(static_cast<long long>(firstProfiled) + capacity - 1);
    if (!PairedRange(firstAveraged, lastAveraged, averagedSize) ||
        (firstProfiled <= lastProfiled && !PairedRange(firstProfiled, lastProfiled, profiledSize)) ||
        firstProfiled < 0)
        return 0;
    const std::size_t cleared = 2 * static_cast<std::size_t>(capacity);
    for (int p = 0; p < 4; ++p) {
        std::memset(out.positions[p], 0, cleared);
        std::memset(out.means[p], 0, cleared);
        std::memset(out.deviations[p], 0, cleared);
    }
    int count = 0;
    for (long long i = firstProfiled; i <= lastProfiled; i += 2, ++count) {
        for (int p = 0; p < 4; ++p) {
            const int along = alongRows ? p / 2 : p % 2;
            const int across = alongRows ? p % 2 : p / 2;
            Accumulator acc(Statistic::Mean);
            for (long long j = firstAveraged; j <= lastAveraged; j += 2) {
                const long long a = j + across;
                acc.Add(alongRows ? Pixel(image, i + along, a) : Pixel(image, a, i + along));
            }
            out.positions[p][count] = static_cast<int>(i + along);
            out.means[p][count] = static_cast<float>(acc.Sum()) / static_cast<float>(acc.Count());
            out.deviations[p][count] = static_cast<float>(acc.Deviation());
        }
    }
    return count;
}

// Plain statistic of every row (column) r < n over the columns (rows)
// first ... last.
int PlainStatistic(CI2Matrix* image, bool alongRows, int first, int last, int capacity, int* positions, int* values,
                   Statistic kind)
{
    if (!Usable(image) || !positions || !values || capacity < 0)
        return 0;
    const int profiled = alongRows ? image->Rows : image->Columns;
    const int averaged = alongRows ? image->Columns : image->Rows;
    if (first < 0 || first > last || last >= averaged)
        return 0;
    int n = std::min(capacity, profiled);
    n -= n % 2;
    for (int r = 0; r < n; ++r) {
        Accumulator acc(kind);
        for (int j = first; j <= last; ++j)
            acc.Add(alongRows ? Pixel(image, r, j) : Pixel(image, j, r));
        positions[r] = r;
        values[r] = acc.Value();
    }
    return n;
}

int PlainFloatStatistic(CI2Matrix* image, bool alongRows, int firstProfiled, int lastProfiled, int firstAveraged,
                        int lastAveraged, int capacity, int* positions, float* means, float* deviations)
{
    if (!Usable(image) || !positions || !means || !deviations)
        return 0;
    if (firstProfiled > lastProfiled)
        return 0;
    const int profiledSize = alongRows ? image->Rows : image->Columns;
    const int averagedSize = alongRows ? image->Columns : image->Rows;
    if (firstProfiled < 0 || lastProfiled >= profiledSize || firstAveraged < 0 || firstAveraged > lastAveraged ||
        lastAveraged >= averagedSize || capacity <= lastProfiled)
        return 0;
    for (int r = firstProfiled; r <= lastProfiled; ++r) {
        Accumulator acc(Statistic::Mean);
        for (int j = firstAveraged; j <= lastAveraged; ++j)
            acc.Add(alongRows ? Pixel(image, r, j) : Pixel(image, j, r));
        positions[r] = r;
        means[r] = static_cast<float>(acc.Sum() / static_cast<double>(acc.Count()));
        deviations[r] = static_cast<float>(acc.Deviation());
    }
    return lastProfiled + 1;
}

enum class Radial { Minimum, Maximum, Contrast, Mean };

int RadialStatistic(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn, int capacity,
                    int* radii, int* values, Radial kind)
{
    if (!Usable(image) || !radii || !values)
        return 0;
    const long long dr = static_cast<long long>(endRow) - centreRow;
    const long long dc = static_cast<long long>(endColumn) - centreColumn;
    if (dr == 0 && dc == 0)
        return 0;
    const bool alongRows = std::llabs(dr) >= std::llabs(dc);
    const long long n = std::max(std::llabs(dr), std::llabs(dc));
    if (n > capacity)
        return 0;
    for (long long t = 1; t <= n; ++t) {
        long long row;
        long long column;
        if (alongRows) {
            const long long u = dr > 0 ? t : -t;
            row = centreRow + u;
            column = centreColumn + TruncateToInt(static_cast<double>(dc) / static_cast<double>(dr) * u);
        } else {
            const long long u = dc > 0 ? t : -t;
            row = centreRow + TruncateToInt(static_cast<double>(dr) / static_cast<double>(dc) * u);
            column = centreColumn + u;
        }
        // Step points of a ray that starts in the image stay within the int
        // range of the capacity.
        const int pr = static_cast<int>(std::clamp<long long>(row, -2147483647LL, 2147483647LL));
        const int pc = static_cast<int>(std::clamp<long long>(column, -2147483647LL, 2147483647LL));
        int value = -1;
        if (kind == Radial::Mean) {
            int sd = 0;
            KreisStatistik0(image, centreRow, centreColumn, pr, pc, value, sd, 1.0, 10.0);
        } else {
            int low = -1;
            int high = -1;
            KreisExtrema0(image, centreRow, centreColumn, pr, pc, low, high);
            if (kind == Radial::Minimum)
                value = low;
            else if (kind == Radial::Maximum)
                value = high;
            else
                value = low + high < 1 ? 0 : static_cast<int>((high - low) * 1000LL / (high + low));
        }
        radii[t - 1] = static_cast<int>(t);
        values[t - 1] = value;
    }
    return static_cast<int>(n);
}

}  // namespace

int BayermatrixZeilenschnitt_0(CI2Matrix* image, int row, int capacity, int* positions, int* values)
{
    return RowCut(image, row, capacity, positions, values, 0, 2);
}

int BayermatrixZeilenschnitt_1(CI2Matrix* image, int row, int capacity, int* positions, int* values)
{
    return RowCut(image, row, capacity, positions, values, 1, 2);
}

int BayermatrixZeilenschnitt(CI2Matrix* image, int row, int capacity, int* positions, int* values)
{
    return RowCut(image, row, capacity, positions, values, 0, 1);
}

int BayermatrixSpaltenschnitt_0(CI2Matrix* image, int column, int capacity, int* positions, int* values)
{
    return ColumnCut(image, column, capacity, positions, values, 0, 2);
}

int BayermatrixSpaltenschnitt_1(CI2Matrix* image, int column, int capacity, int* positions, int* values)
{
    return ColumnCut(image, column, capacity, positions, values, 1, 2);
}

int BayermatrixSpaltenschnitt(CI2Matrix* image, int column, int capacity, int* positions, int* values)
{
    return ColumnCut(image, column, capacity, positions, values, 0, 1);
}

int BayermatrixZeilenschnitt_01(CI2Matrix* image, int row, int capacity, int* even, int* odd)
{
    if (!Usable(image) || !even || !odd || row < 0 || row >= image->Rows)
        return 0;
    const int pairs = image->Columns / 2;
    if (capacity < pairs)
        return 0;
    const unsigned short* p = RowOf(image, row);
    for (int k = 0; k < pairs; ++k) {
        even[k] = p[2 * k];
        odd[k] = p[2 * k + 1];
    }
    return pairs;
}

int BayermatrixZeilenschnittInvers_01(CI2Matrix* image, int row, int capacity, int* even, int* odd)
{
    if (!Usable(image) || !even || !odd || row < 0 || row >= image->Rows)
        return 0;
    const int pairs = image->Columns / 2;
    if (capacity < pairs)
        return 0;
    unsigned short* p = RowOf(image, row);
    for (int k = 0; k < pairs; ++k) {
        p[2 * k] = Low16(even[k]);
        p[2 * k + 1] = Low16(odd[k]);
    }
    return pairs;
}

int BayermatrixZeilensumme(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                           int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                           int* values3)
{
    return BayerStatistic(image, true, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Mean);
}

int BayermatrixSpaltensumme(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                            int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                            int* values3)
{
    return BayerStatistic(image, false, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Mean);
}

int BayermatrixZeilenstreuung(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                              int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                              int* values3)
{
    return BayerStatistic(image, true, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Deviation);
}

int BayermatrixSpaltenstreuung(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                               int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                               int* values3)
{
    return BayerStatistic(image, false, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Deviation);
}

int BayermatrixZeilenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                            int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                            int* values3)
{
    return BayerStatistic(image, true, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Maximum);
}

int BayermatrixSpaltenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                             int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                             int* values3)
{
    return BayerStatistic(image, false, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Maximum);
}

int BayermatrixZeilenminima(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                            int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                            int* values3)
{
    return BayerStatistic(image, true, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Minimum);
}

int BayermatrixSpaltenminima(CI2Matrix* image, int first, int last, int capacity, int* positions0, int* values0,
                             int* positions1, int* values1, int* positions2, int* values2, int* positions3,
                             int* values3)
{
    return BayerStatistic(image, false, first, last, capacity,
                          {{positions0, positions1, positions2, positions3}, {values0, values1, values2, values3}},
                          Statistic::Minimum);
}

int BayermatrixZeilensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow,
                            int capacity, int* positions0, float* means0, float* deviations0, int* positions1,
                            float* means1, float* deviations1, int* positions2, float* means2, float* deviations2,
                            int* positions3, float* means3, float* deviations3)
{
    return BayerFloatStatistic(image, true, firstRow, lastRow, firstColumn, lastColumn, capacity,
                               {{positions0, positions1, positions2, positions3},
                                {means0, means1, means2, means3},
                                {deviations0, deviations1, deviations2, deviations3}});
}

int BayermatrixSpaltensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow,
                             int capacity, int* positions0, float* means0, float* deviations0, int* positions1,
                             float* means1, float* deviations1, int* positions2, float* means2, float* deviations2,
                             int* positions3, float* means3, float* deviations3)
{
    return BayerFloatStatistic(image, false, firstColumn, lastColumn, firstRow, lastRow, capacity,
                               {{positions0, positions1, positions2, positions3},
                                {means0, means1, means2, means3},
                                {deviations0, deviations1, deviations2, deviations3}});
}

int MatrixZeilensumme(CI2Matrix* image, int first, int last, int capacity, int* positions, int* values)
{
    return PlainStatistic(image, true, first, last, capacity, positions, values, Statistic::Mean);
}

int MatrixSpaltensumme(CI2Matrix* image, int first, int last, int capacity, int* positions, int* values)
{
    return PlainStatistic(image, false, first, last, capacity, positions, values, Statistic::Mean);
}

int MatrixZeilenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions, int* values)
{
    return PlainStatistic(image, true, first, last, capacity, positions, values, Statistic::Maximum);
}

int MatrixSpaltenmaxima(CI2Matrix* image, int first, int last, int capacity, int* positions, int* values)
{
    return PlainStatistic(image, false, first, last, capacity, positions, values, Statistic::Maximum);
}

int MatrixZeilenminima(CI2Matrix* image, int first, int last, int capacity, int* positions, int* values)
{
    return PlainStatistic(image, true, first, last, capacity, positions, values, Statistic::Minimum);
}

int MatrixSpaltenminima(CI2Matrix* image, int first, int last, int capacity, int* positions, int* values)
{
    return PlainStatistic(image, false, first, last, capacity, positions, values, Statistic::Minimum);
}

int MatrixZeilensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow, int capacity,
                       int* positions, float* means, float* deviations)
{
    return PlainFloatStatistic(image, true, firstRow, lastRow, firstColumn, lastColumn, capacity, positions, means,
                               deviations);
}

int MatrixSpaltensummeE(CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow, int capacity,
                        int* positions, float* means, float* deviations)
{
    return PlainFloatStatistic(image, false, firstColumn, lastColumn, firstRow, lastRow, capacity, positions, means,
                               deviations);
}

int MatrixRadialeMinima(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn, int capacity,
                        int* radii, int* values)
{
    return RadialStatistic(image, centreRow, centreColumn, endRow, endColumn, capacity, radii, values,
                           Radial::Minimum);
}

int MatrixRadialeMaxima(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn, int capacity,
                        int* radii, int* values)
{
    return RadialStatistic(image, centreRow, centreColumn, endRow, endColumn, capacity, radii, values,
                           Radial::Maximum);
}

int MatrixRadialeKontraste(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn,
                           int capacity, int* radii, int* values)
{
    return RadialStatistic(image, centreRow, centreColumn, endRow, endColumn, capacity, radii, values,
                           Radial::Contrast);
}

int MatrixRadialeMittelwerte(CI2Matrix* image, int centreRow, int centreColumn, int endRow, int endColumn,
                             int capacity, int* radii, int* values)
{
    return RadialStatistic(image, centreRow, centreColumn, endRow, endColumn, capacity, radii, values, Radial::Mean);
}

int Kreisschnitt(CI2Matrix* image, int centreRow, int centreColumn, int pointRow, int pointColumn, int capacity,
                 int* angles, int* values, int steps, double factor)
{
    if (!IsPlane(image) || !angles || !values)
        return 0;
    constexpr double kTwoPi = 6.283185307178;
    if (steps < 1)
        steps = 1;
    if (factor < 1.0)
        factor = 1.0;
    const double h = kTwoPi / steps;
    const int n = TruncateToInt(kTwoPi / (factor * h));
    const double dr = static_cast<double>(static_cast<long long>(pointRow) - centreRow);
    const double dc = static_cast<double>(static_cast<long long>(pointColumn) - centreColumn);
    const double radius = std::sqrt(dr * dr + dc * dc);
    const double start = std::atan2(-dr, dc);
    if (capacity < n)
        return 0;
    for (int i = 0; i < n; ++i) {
        const double theta = start + i * h;
        angles[i] = TruncateToInt(1000.0 * theta);
        const int column = TruncateToInt(centreColumn + radius * std::cos(theta) + 0.5);
        const int row = TruncateToInt(centreRow - radius * std::sin(theta) + 0.5);
        values[i] = row >= 0 && row < image->Rows && column >= 0 && column < image->Columns
                        ? Pixel(image, row, column)
                        : -1;
    }
    return n;
}
