// The point searches. Each direction of a pixel P with stride s looks at
// v(k) = P[k s] for k = -3..3: the curvatures of the two sides
// cL = v(-2) - (v(-3) + v(-1)) / 2 and cR = v(2) - (v(1) + v(3)) / 2 predict
// P as (v(-1) + v(1)) / 2 + (cL + cR) / 2, and |cL - cR| + |v(-1) - v(1)| says
// how textured the neighbourhood is. Neighbours at distance 2 have P's own
// Bayer colour, so no phase is needed.
#include "BlemishSuche.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kBorder = 3;
constexpr int kLearnedLimitDefault = 200;
// Bins 0..149 count values, bin 150 everything larger.
constexpr int kOverflowBin = 150;
// Share of the samples below the histogram limits, in thousandths.
constexpr double kHistogramShare = 995.0 / 1000.0;
// Header words of the camera's defect buffer, and the words of a point and
// of a run record in it.
constexpr long long kBufferHeaderWords = 16;
constexpr long long kPointWords = 2;
constexpr long long kRunWords = 3;

// Pixel class by the row direction's verdict (first index) and the column
// direction's: 0 fine, 1 point, 2 column run, 3 row run, 4 undecidable.
constexpr int kPixelClass[3][3] = {{0, 3, 0}, {2, 1, 2}, {0, 3, 4}};

struct Direction
{
    int edgeActivity;  // |cL - cR|
    int activity;
    int signedDeviation;  // prediction - value
};

inline Direction Look(const unsigned short* p, std::ptrdiff_t s)
{
    const int m3 = p[-3 * s], m2 = p[-2 * s], m1 = p[-s], v = p[0], p1 = p[s], p2 = p[2 * s], p3 = p[3 * s];
    const int left = m2 - (m3 + m1) / 2;
    const int right = p2 - (p1 + p3) / 2;
    const int edge = std::abs(left - right);
    return {edge, edge + std::abs(m1 - p1), (m1 + p1) / 2 + (left + right) / 2 - v};
}

// Calls visit(row, column, pixel) for every inner pixel, row by row.
template <typename Visit>
void ForInnerPixels(const CI2Matrix& image, Visit visit)
{
    for (int r = kBorder; r < image.Rows - kBorder; ++r)
    {
        const unsigned short* row = image.Pixels + static_cast<std::ptrdiff_t>(r) * image.Columns;
        for (int c = kBorder; c < image.Columns - kBorder; ++c)
            visit(r, c, row + c);
    }
}

// A quarter of the sample standard deviation.
double QuarterDeviation(double sum, double squareSum, double n)
{
    const double variance = (squareSum - sum * sum / n) / (n - 1.0);
    return std::sqrt(std::max(variance, 0.0)) / 4.0;
}

// A scale of 0 (every sample equal) counts its samples in bin 0.
int Bin(int value, double scale)
{
    if (!(scale > 0.0))
        return 0;
    const double quotient = value / scale;
    return quotient >= kOverflowBin ? kOverflowBin : static_cast<int>(quotient);
}

// The upper edge of the bin at which the running count reaches target.
int HistogramLimit(const std::vector<long long>& histogram, long long target, double scale)
{
    long long sum = 0;
    int bins = 0;
    while (bins <= kOverflowBin && sum < target)
        sum += histogram[static_cast<std::size_t>(bins++)];
    return darkroom::TruncateToInt(scale * bins);
}

struct Point
{
    int row;
    int column;
    long long strength;
};

// A column run (line = column, first and last row) or a row run (line =
// row, first and last column) with its summed strength.
struct Run
{
    int line;
    int first;
    int last;
    long long strength;

    long long Score() const { return strength / (static_cast<long long>(last) - first + 1); }
};

// Appends position `at` on `line` to the run that ends just before it, or
// starts a run. `open[line]` is the index of the latest run of that line.
void Extend(std::vector<Run>& runs, std::vector<int>& open, int line, int at, long long strength)
{
    int& latest = open[static_cast<std::size_t>(line)];
    if (latest >= 0 && runs[static_cast<std::size_t>(latest)].last + 1 == at)
    {
        Run& run = runs[static_cast<std::size_t>(latest)];
        run.last = at;
        run.strength += strength;
        return;
    }
    latest = static_cast<int>(runs.size());
    runs.push_back({line, at, at, strength});
}

struct Found
{
    std::vector<Point> points;
    std::vector<Run> columnRuns;
    std::vector<Run> rowRuns;
};

template <typename Record>
void StrongestFirst(std::vector<Record>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.strength > b.strength; });
}

// The counts of points, column runs and row runs kept so that the camera
// buffer stays within maxWords: all when they fit, otherwise the strongest
// by score (runs by their mean strength), stopping at the first record
// that does not fit.
void Trim(Found& found, int maxWords)
{
    const long long need = kBufferHeaderWords + kPointWords * static_cast<long long>(found.points.size()) +
                           kRunWords * static_cast<long long>(found.columnRuns.size() + found.rowRuns.size());
    if (maxWords >= need)
        return;
    StrongestFirst(found.points);
    StrongestFirst(found.columnRuns);
    StrongestFirst(found.rowRuns);
    std::size_t i = 0, j = 0, k = 0;
    long long used = kBufferHeaderWords;
    while (i < found.points.size() || j < found.columnRuns.size() || k < found.rowRuns.size())
    {
        const long long point = i < found.points.size() ? found.points[i].strength : 0;
        const long long column = j < found.columnRuns.size() ? found.columnRuns[j].Score() : 0;
        const long long row = k < found.rowRuns.size() ? found.rowRuns[k].Score() : 0;
        long long best = 0;
        std::size_t* pick = nullptr;
        long long words = 0;
        if (point > best)
            best = point, pick = &i, words = kPointWords;
        if (column > best)
            best = column, pick = &j, words = kRunWords;
        if (row > best)
            best = row, pick = &k, words = kRunWords;
        if (!pick || used >= maxWords - words)
            break;
        ++*pick;
        used += words;
    }
    found.points.resize(i);
    found.columnRuns.resize(j);
    found.rowRuns.resize(k);
}

} // namespace

struct BlemishSuche1::Statistics
{
    double activitySum = 0.0;
    double activitySquareSum = 0.0;
    double deviationSum = 0.0;
    double deviationSquareSum = 0.0;
    long long sampleCount = 0;

    void Add(const Direction& d)
    {
        const double a = d.activity;
        const double s = d.signedDeviation;
        activitySum += a;
        activitySquareSum += a * a;
        deviationSum += s;
        deviationSquareSum += s * s;
    }
};

int BlemishSuche1::Suchen(CI2Matrix* image, CBlemishPixel* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    const int columns = image->Columns;
    list->Zeilenanzahl = image->Rows;
    list->Spaltenanzahl = columns;
    activityLimit = deviationLimit = kLearnedLimitDefault;

    Statistics statistics;
    ForInnerPixels(*image, [&](int, int, const unsigned short* p) {
        statistics.Add(Look(p, 1));
        statistics.Add(Look(p, columns));
        statistics.sampleCount += 2;
    });
    SchwellenBerechnung(*image, statistics);

    Found found;
    std::vector<int> openColumnRun(static_cast<std::size_t>(std::max(columns, 0)), -1);
    std::vector<int> openRowRun(static_cast<std::size_t>(std::max(image->Rows, 0)), -1);
    // 0 consistent, 1 deviating, 2 textured (its deviation then counts 0).
    const auto verdict = [&](const Direction& d, int& deviation) {
        deviation = 0;
        if (d.activity >= activityLimit)
            return 2;
        deviation = std::abs(d.signedDeviation);
        return deviation > deviationLimit ? 1 : 0;
    };
    ForInnerPixels(*image, [&](int r, int c, const unsigned short* p) {
        int alongRow = 0;
        int alongColumn = 0;
        const int h = verdict(Look(p, 1), alongRow);
        const int v = verdict(Look(p, columns), alongColumn);
        switch (kPixelClass[h][v])
        {
        case 1:
            found.points.push_back({r, c, std::max(alongRow, alongColumn)});
            break;
        case 2:
            Extend(found.columnRuns, openColumnRun, c, r, alongRow);
            break;
        case 3:
            Extend(found.rowRuns, openRowRun, r, c, alongColumn);
            break;
        default:
            break;
        }
    });

    Trim(found, maxBufferWords);
    list->PDV->akt_anz = list->SDV->akt_anz = list->ZDV->akt_anz = 0;
    for (const Point& p : found.points)
        list->PDV->AddPunktDefekt(p.row, p.column);
    for (const Run& run : found.columnRuns)
        list->SDV->AddSpaltenDefekt(run.line, run.first, run.last);
    for (const Run& run : found.rowRuns)
        list->ZDV->AddZeilenDefekt(run.line, run.first, run.last);
    list->Punktdefekte = list->PDV->akt_anz;
    list->Spaltendefekte = list->SDV->akt_anz;
    list->Zeilendefekte = list->ZDV->akt_anz;
    return 1;
}

void BlemishSuche2::SchwellenBerechnung(const CI2Matrix& image, const Statistics& statistics)
{
    const long long n = statistics.sampleCount;
    if (n <= 1)
    {
        activityScale = deviationScale = 1000.0;
        return;
    }
    activityScale = QuarterDeviation(statistics.activitySum, statistics.activitySquareSum, static_cast<double>(n));
    deviationScale = QuarterDeviation(statistics.deviationSum, statistics.deviationSquareSum, static_cast<double>(n));
    std::vector<long long> activity(kOverflowBin + 1, 0);
    std::vector<long long> deviation(kOverflowBin + 1, 0);
    const int columns = image.Columns;
    ForInnerPixels(image, [&](int, int, const unsigned short* p) {
        for (const Direction& d : {Look(p, 1), Look(p, columns)})
        {
            ++activity[static_cast<std::size_t>(Bin(d.edgeActivity, activityScale))];
            ++deviation[static_cast<std::size_t>(Bin(std::abs(d.signedDeviation), deviationScale))];
        }
    });
    const long long target = static_cast<long long>(static_cast<double>(n) * kHistogramShare);
    activityLimit = HistogramLimit(activity, target, activityScale);
    deviationLimit = HistogramLimit(deviation, target, deviationScale);
}

void BlemishSuche4::SchwellenBerechnung(const CI2Matrix&, const Statistics& statistics)
{
    const long long n = statistics.sampleCount;
    if (n < 2)
        return;
    activityScale = QuarterDeviation(statistics.activitySum, statistics.activitySquareSum, static_cast<double>(n));
    deviationScale = QuarterDeviation(statistics.deviationSum, statistics.deviationSquareSum, static_cast<double>(n));
    activityLimit = darkroom::TruncateToInt(activityScale * activityFactor);
    deviationLimit = darkroom::TruncateToInt(deviationScale * deviationFactor);
}
