#include "SchnelleMittelung.h"

#include "ImageChecks.h"
#include "Kernels/BoxKernels.h"
#include "Kernels/CascadeKernels.h"
#include "Kernels/ExactDivision.h"
#include "SequenceFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace darkroom;

namespace {

bool SamePlanes(const CI2Matrix* in, const CI2Matrix* out)
{
    return IsPlane(in) && IsPlane(out) && SameSize(in, out);
}

// Input and output share some pixels but are not the same image.
bool PartlyOverlap(const CI2Matrix* in, const CI2Matrix* out)
{
    return in->Pixels != out->Pixels && Overlaps(in, out);
}

// A temporary plane of the input's size, freed with its owner.
struct TemporaryPlane
{
    explicit TemporaryPlane(const CI2Matrix* like)
        : pixels(NewBuffer<unsigned short>(static_cast<std::size_t>(PixelCount(like))))
    {
        plane.Init(like->Rows, like->Columns, pixels.get());
    }
    std::unique_ptr<unsigned short[]> pixels;
    CI2Matrix plane;
};

SequenceKernel BoxMeanKernel(int r)
{
    const double w = 2.0 * r + 1.0;
    return [r, w](const int* x, int n, int lanes, int* out) {
        WindowSums(
            r, x, n, lanes, out, [w](long long s) { return MeanOf(s, w); }, [](int v) { return v; });
    };
}

SequenceKernel ReflectedBoxKernel(int r)
{
    return [r](const int* x, int n, int lanes, int* out) { ReflectedBoxMean(r, x, n, lanes, out); };
}

SequenceKernel Gauss(const std::shared_ptr<GaussKernel>& kernel)
{
    return [kernel](const int* x, int n, int lanes, int* out) { (*kernel)(x, n, lanes, out); };
}

// The checks of the plane box filters: -2 r < 1, -3 fewer than r + 2 or
// 2r + 1 columns (per phase for a mosaic), -4 likewise for rows.
int BoxChecks(int r, const CI2Matrix* in, const CI2Matrix* out, int phaseStep)
{
    if (!SamePlanes(in, out))
        return -1;
    if (r < 1)
        return -2;
    const long long window = 2LL * r + 1;
    if (in->Columns < r + 2LL || in->Columns / phaseStep < window)
        return -3;
    if (in->Rows < r + 2LL || in->Rows / phaseStep < window)
        return -4;
    if (PartlyOverlap(in, out))
        return -1;
    return 0;
}

// Window sums of (2r + 1) x (2r + 1) thresholded; `above` tells whether a sum
// passes against the threshold.
template <typename Above>
int Morphology(int r, int threshold, int value, CI2Matrix* in, CI2Matrix* out, Above above)
{
    const int check = BoxChecks(r, in, out, 1);
    if (check != 0)
        return check;
    TemporaryPlane sums(in);
    const SequenceKernel rowSums = [r](const int* x, int n, int lanes, int* o) {
        WindowSums(
            r, x, n, lanes, o, [](long long s) { return static_cast<int>(s & 0xffff); }, [](int v) { return v; });
    };
    const SequenceKernel columnSums = [r, threshold, value, above](const int* x, int n, int lanes, int* o) {
        WindowSums(
            r, x, n, lanes, o, [=](long long s) { return above(s, threshold) ? value : 0; }, [](int) { return 0; });
    };
    RowPass(in, &sums.plane, Phases::Plane, rowSums, nullptr);
    ColumnPass(&sums.plane, out, Phases::Plane, columnSums, nullptr);
    return 0;
}

// Mean absolute difference g of each pixel p to its neighbours at distance d
// inside the image; the output pixel is value(g, p).
template <typename Value>
int Gradient(int d, const CI2Matrix* in, CI2Matrix* out, Value value)
{
    if (!SamePlanes(in, out))
        return -1;
    if (d < 1)
        return -2;
    if (in->Columns < 2LL * d)
        return -3;
    if (in->Rows < 2LL * d)
        return -4;
    if (Overlaps(in, out))
        return -1;
    const int rows = in->Rows;
    const int columns = in->Columns;
    for (int y = 0; y < rows; ++y) {
        const unsigned short* s = RowOf(in, y);
        const unsigned short* up = y - d >= 0 ? RowOf(in, y - d) : nullptr;
        const unsigned short* down = y + d < rows ? RowOf(in, y + d) : nullptr;
        unsigned short* o = RowOf(out, y);
        for (int x = 0; x < columns; ++x) {
            const int p = s[x];
            int sum = 0;
            int count = 0;
            const auto add = [&](int q) {
                sum += std::abs(q - p);
                ++count;
            };
            if (x - d >= 0)
                add(s[x - d]);
            if (x + d < columns)
                add(s[x + d]);
            if (up)
                add(up[x]);
            if (down)
                add(down[x]);
            o[x] = value(sum / count, p);
        }
    }
    return 0;
}

// Runs a one-plane filter on three pairs of planes; its codes are dropped.
template <typename Filter>
int ThreePlanes(Filter filter, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2,
                CI2Matrix* out3)
{
    filter(in1, out1);
    filter(in2, out2);
    filter(in3, out3);
    return 0;
}

}  // namespace

namespace darkroom {

int BayerGauss(int r, CI2Matrix* in, CI2Matrix* out, bool rowsToo, AblaufUeberwachung* monitor)
{
    if (!SamePlanes(in, out))
        return -1;
    if (r < 1 || r > 1000)
        return -2;
    if (rowsToo && in->Columns / 2 < 2 * r)
        return -3;
    if (in->Rows / 2 < 2 * r)
        return -4;
    if (PartlyOverlap(in, out))
        return -1;
    const auto kernel = std::make_shared<GaussKernel>(r, LongestSequence(in));
    if (rowsToo) {
        RowPass(in, out, Phases::Bayer, Gauss(kernel), monitor);
        ColumnPass(out, out, Phases::Bayer, Gauss(kernel), monitor);
    } else {
        ColumnPass(in, out, Phases::Bayer, Gauss(kernel), monitor);
    }
    return 0;
}

int BayerBox(int r, CI2Matrix* in, CI2Matrix* out, bool rowsToo, AblaufUeberwachung* monitor)
{
    if (rowsToo) {
        const int check = BoxChecks(r, in, out, 2);
        if (check != 0)
            return check;
        if (!monitor && 2LL * r + 1 <= kLargestExactWindow) {
            const auto columns = static_cast<std::size_t>(in->Columns);
            const auto ring = NewBuffer<unsigned short>((4 * static_cast<std::size_t>(r) + 4) * columns);
            const auto rowSums = NewBuffer<int>(columns);
            const auto columnSums = NewBuffer<int>(2 * columns);
            const auto samples = NewBuffer<unsigned short>(2 * (columns + 1));
            Box().bayerBoxMean(in->Pixels, out->Pixels, in->Rows, in->Columns, r, ring.get(), rowSums.get(),
                               columnSums.get(), samples.get());
            return 0;
        }
        TemporaryPlane rowMeans(in);
        RowPass(in, &rowMeans.plane, Phases::Bayer, ReflectedBoxKernel(r), monitor);
        ColumnPass(&rowMeans.plane, out, Phases::Bayer, ReflectedBoxKernel(r), monitor);
        return 0;
    }
    if (!SamePlanes(in, out))
        return -1;
    if (r < 1)
        return -2;
    if (in->Rows / 4 - 4 < r)
        return -4;
    if (PartlyOverlap(in, out))
        return -1;
    ColumnPass(in, out, Phases::Bayer, ReflectedBoxKernel(r), monitor);
    return 0;
}

}  // namespace darkroom

int SchnelleGaussMittelung(int r, CI2Matrix* in, CI2Matrix* out)
{
    if (!SamePlanes(in, out))
        return -1;
    if (r < 1 || r > 1000)
        return -2;
    if (in->Columns < 2 * r)
        return -3;
    if (in->Rows < 2 * r)
        return -4;
    if (PartlyOverlap(in, out))
        return -1;
    if (r <= kLargestStreamedGaussRadius) {
        // Each row is smoothed along the row just before it enters the
        // column cascade, so the intermediate plane never leaves the cache.
        const int columns = in->Columns;
        const auto scratch = NewBuffer<unsigned short>(static_cast<std::size_t>(GaussScratchSamples(columns, r)));
        const auto levels =
            NewBuffer<unsigned short>(2 * (2 * static_cast<std::size_t>(r) + 1) * static_cast<std::size_t>(columns));
        const auto kernel = Cascade().gaussRowAndColumns;
        for (int t = 0; t < in->Rows; ++t)
            kernel(RowOf(in, t), t + 1 < in->Rows ? RowOf(in, t + 1) : nullptr, out->Pixels, t, in->Rows, columns, r,
                   levels.get(), scratch.get());
        return 0;
    }
    const auto kernel = std::make_shared<GaussKernel>(r, LongestSequence(in));
    RowPass(in, out, Phases::Plane, Gauss(kernel), nullptr);
    ColumnPass(out, out, Phases::Plane, Gauss(kernel), nullptr);
    return 0;
}

int SchnelleGaussMittelung(int r, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2,
                           CI2Matrix* out3)
{
    return ThreePlanes([r](CI2Matrix* in, CI2Matrix* out) { return SchnelleGaussMittelung(r, in, out); }, in1, in2,
                       in3, out1, out2, out3);
}

int SchnelleGaussMittelungBM(int r, CI2Matrix* in, CI2Matrix* out)
{
    return BayerGauss(r, in, out, true, nullptr);
}

int SchnelleGaussMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out)
{
    return BayerGauss(r, in, out, false, nullptr);
}

int SchnelleKastenMittelung(int r, CI2Matrix* in, CI2Matrix* out)
{
    const int check = BoxChecks(r, in, out, 1);
    if (check != 0)
        return check;
    if (2LL * r + 1 <= kLargestExactWindow) {
        // One streaming pass over a ring of row means: the same means as the
        // two passes below, with the rows still in cache.
        const auto columns = static_cast<std::size_t>(in->Columns);
        const auto ring = NewBuffer<unsigned short>((2 * static_cast<std::size_t>(r) + 2) * columns);
        const auto rowSums = NewBuffer<int>(columns);
        const auto columnSums = NewBuffer<int>(columns);
        Box().boxMean(in->Pixels, out->Pixels, in->Rows, in->Columns, r, ring.get(), rowSums.get(), columnSums.get());
        return 0;
    }
    TemporaryPlane rowMeans(in);
    RowPass(in, &rowMeans.plane, Phases::Plane, BoxMeanKernel(r), nullptr);
    ColumnPass(&rowMeans.plane, out, Phases::Plane, BoxMeanKernel(r), nullptr);
    return 0;
}

int SchnelleKastenMittelung(int r, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2,
                            CI2Matrix* out3)
{
    return ThreePlanes([r](CI2Matrix* in, CI2Matrix* out) { return SchnelleKastenMittelung(r, in, out); }, in1, in2,
                       in3, out1, out2, out3);
}

int SchnelleKastenMittelungBM(int r, CI2Matrix* in, CI2Matrix* out)
{
    return BayerBox(r, in, out, true, nullptr);
}

int SchnelleKastenMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out)
{
    return BayerBox(r, in, out, false, nullptr);
}

int SchnelleErosion(int r, int threshold, int value, CI2Matrix* in, CI2Matrix* out)
{
    return Morphology(r, threshold, value, in, out, [](long long s, long long t) { return s > t; });
}

int SchnelleDilatation(int r, int threshold, int value, CI2Matrix* in, CI2Matrix* out)
{
    return Morphology(r, threshold, value, in, out, [](long long s, long long t) { return s >= t; });
}

int SchnelleErosion(int r, int threshold, int value, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3,
                    CI2Matrix* out1, CI2Matrix* out2, CI2Matrix* out3)
{
    return ThreePlanes(
        [=](CI2Matrix* in, CI2Matrix* out) { return SchnelleErosion(r, threshold, value, in, out); }, in1, in2, in3,
        out1, out2, out3);
}

int SchnelleDilatation(int r, int threshold, int value, CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3,
                       CI2Matrix* out1, CI2Matrix* out2, CI2Matrix* out3)
{
    return ThreePlanes(
        [=](CI2Matrix* in, CI2Matrix* out) { return SchnelleDilatation(r, threshold, value, in, out); }, in1, in2, in3,
        out1, out2, out3);
}

int BildTiefpass(int weightIn, int weightOut, CI2Matrix* in, CI2Matrix* inout)
{
    if (weightIn < 1)
        return 1;
    if (weightOut < 1)
        return 2;
    if (!SamePlanes(in, inout))
        return 3;
    const long long a = weightIn;
    const long long b = weightOut;
    const long long sum = a + b;
    const long long n = PixelCount(in);
    const unsigned short* x = in->Pixels;
    unsigned short* y = inout->Pixels;
    for (long long i = 0; i < n; ++i)
        y[i] = static_cast<unsigned short>((a * x[i] + b * y[i]) / sum);
    return 0;
}

int ParallelerGradientenBetrag(int d, CI2Matrix* in, CI2Matrix* out)
{
    return Gradient(d, in, out, [](int g, int) { return static_cast<unsigned short>(g); });
}

int ParallelerGradientenBetragRelativ(int d, CI2Matrix* in, CI2Matrix* out)
{
    return Gradient(d, in, out, [](int g, int p) { return static_cast<unsigned short>(((g * 100) & 0xffff) / (p + 1)); });
}

int ParallelerGradientenBetragRelativ1(int d, CI2Matrix* in, CI2Matrix* out)
{
    return Gradient(d, in, out,
                    [](int g, int p) { return static_cast<unsigned short>(p > 99 ? g : (g * 100) / (p + 1)); });
}

int MatrixZeilenKorrelation(CI2Matrix* image, double level, IVektor* marks)
{
    if (!IsPlane(image) || !marks)
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    marks->Create(rows, 0);
    if (rows > 0 && !marks->Elements)
        throw 2;
    int* mark = marks->Elements;
    std::vector<long long> sums(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const unsigned short* row = RowOf(image, i);
        for (int j = 0; j < columns; ++j)
            sums[i] += row[j];
    }
    const long long darkness = TruncateToInt(std::floor(level * columns));
    for (int i = 0; i + 1 < rows; ++i)
        if (sums[i] < darkness)
            mark[i] = -1;
    const double limit = level * level * columns;
    for (int i = 0; i < rows; ++i) {
        if (mark[i] != 0)
            continue;
        const unsigned short* a = RowOf(image, i);
        for (int k = i + 1; k < rows; ++k) {
            // A row summing to 0 has no finite scale factor.
            if (mark[k] != 0 || sums[k] == 0)
                continue;
            const double q = static_cast<double>(sums[i]) / static_cast<double>(sums[k]);
            const unsigned short* b = RowOf(image, k);
            double e = 0;
            for (int j = 0; j < columns; ++j) {
                const double diff = a[j] - q * b[j];
                e += diff * diff;
            }
            if (e < limit)
                mark[k] = i + 1;
        }
    }
    return static_cast<int>(std::count(mark, mark + rows, 0));
}
