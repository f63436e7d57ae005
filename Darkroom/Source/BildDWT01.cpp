#include "BildDWT01.h"

#include "TransformPictures.h"

#include <vector>

using namespace darkroom;

namespace {

constexpr int kLevel = 14;
constexpr int kLongestForward = 1 << kLevel;
constexpr int kLongestRoundTrip = 1 << (kLevel - 1);
constexpr int kPictureScale = 16383;

using Buffer = Doubles;

bool Forward(long long n)
{
    return n >= 4 && n <= kLongestForward;
}

bool RoundTrip(long long n)
{
    return n >= 4 && n <= kLongestRoundTrip && (n & (n - 1)) == 0;
}

bool Pair(const CI2Matrix* in, const CI2Matrix* out)
{
    return IsPlane(in) && IsPlane(out) && SameSize(in, out);
}

std::unique_ptr<DWT00> MakeTransform(int number)
{
    if (number == 1)
        return std::unique_ptr<DWT00>(new DWT02(kLevel));
    return std::unique_ptr<DWT00>(new DWT01(kLevel));
}

// Projects with lo = 0 and hi = the largest value; scale 0 takes trunc(hi).
void ProjectFromZero(int n, const double* values, unsigned short* out, int scale)
{
    double lo = 0.0;
    double hi = 0.0;
    MinMaxOf(n, values, lo, hi);
    ProjectPixels(n, 0.0, hi, scale > 0 ? scale : TruncateToInt(hi), values, out);
}

// The coefficients of every column of a row-major w x h array, through a
// transposition (scratch holds w x h values); inverse: back instead.
void ColumnPass(DWT00& transform, int w, int h, Buffer& values, Buffer& scratch, bool inverse)
{
    Transpose(w, h, values.data(), scratch.data());
    for (int c = 0; c < w; ++c) {
        double* column = &scratch[static_cast<std::size_t>(c) * h];
        if (inverse)
            transform.ITransformation(h, column, column);
        else
            transform.Transformation(h, column, column);
    }
    Transpose(h, w, scratch.data(), values.data());
}

}  // namespace

BildDWT01::BildDWT01()
    : WaveletAlgorithmus(0), BetragsFunktion(0), transform_(MakeTransform(0))
{
}

BildDWT01::~BildDWT01() = default;

int BildDWT01::SetWaveletAlgorithmus(int number)
{
    if (number == WaveletAlgorithmus)
        return 0;
    const int chosen = number == 1 ? 1 : 0;
    // The new object first: a failing allocation leaves the old one in use.
    std::unique_ptr<DWT00> replacement = MakeTransform(chosen);
    transform_ = std::move(replacement);
    WaveletAlgorithmus = chosen;
    return 0;
}

int BildDWT01::SetBetragsFunktion(int number)
{
    BetragsFunktion = number == 1 || number == 2 ? number : 0;
    return 0;
}

int BildDWT01::ApplyMagnitude(int n, double* p)
{
    switch (BetragsFunktion) {
    case 1:
        return Betrag02(n, p);
    case 2:
        return Betrag03(n, p);
    default:
        return Betrag01(n, p);
    }
}

int BildDWT01::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    SetWaveletAlgorithmus(ints[0]);
    SetBetragsFunktion(ints[1]);
    return 0;
}

int BildDWT01::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = WaveletAlgorithmus;
    ints[1] = BetragsFunktion;
    return 0;
}

int BildDWT01::Betrag01(int n, double* p)
{
    if (n < 0 || !p)
        return -1;
    for (int i = 0; i < n; ++i)
        if (p[i] < 0.0)
            p[i] = -p[i];
    return 0;
}

int BildDWT01::Betrag02(int n, double* p)
{
    if (n < 0 || !p)
        return -1;
    for (int i = 0; i < n; ++i)
        if (p[i] < 0.0)
            p[i] = 0.0;
    return 0;
}

int BildDWT01::Betrag03(int n, double* p)
{
    if (n < 0 || !p)
        return -1;
    for (int i = 0; i < n; ++i)
        p[i] = p[i] < 0.0 ? -p[i] : 0.0;
    return 0;
}

int BildDWT01::GetMittelwert(int n, unsigned short* p, double& mean)
{
    if (n < 1 || !p)
        return -1;
    mean = MeanOf(n, p);
    return 0;
}

int BildDWT01::MittelwertKorrektur(int n, double mean, unsigned short* p, double* d)
{
    if (n < 0 || !p || !d)
        return -1;
    MeanFree(n, mean, p, d);
    return 0;
}

int BildDWT01::GetMinMax(int n, double* p, double& min, double& max)
{
    if (n < 1 || !p)
        return -1;
    MinMaxOf(n, p, min, max);
    return 0;
}

int BildDWT01::Spiegelung01(int w, int h, double* src, double* dst)
{
    if (w < 0 || h < 0 || !src || !dst || src == dst)
        return -1;
    Transpose(w, h, src, dst);
    return 0;
}

int BildDWT01::Projektion01(int n, double lo, double hi, int scale, double* p, unsigned short* d)
{
    if (n < 0 || !p || !d)
        return -1;
    ProjectPixels(n, lo, hi, scale, p, d);
    return 0;
}

namespace {

// Row pictures: each row's mean removed, transformed, its magnitude taken,
// projected per row or once for the whole image.
template <typename Magnitude>
int RowPictures(DWT00& transform, CI2Matrix* in, CI2Matrix* out, bool wholeImage, Magnitude magnitude)
{
    if (!Pair(in, out) || !Forward(in->Columns))
        return -1;
    const int w = in->Columns;
    const int h = in->Rows;
    Buffer line(static_cast<std::size_t>(w));
    Buffer coefficients((wholeImage ? static_cast<std::size_t>(h) : 1) * w);
    for (int y = 0; y < h; ++y) {
        double* row = wholeImage ? &coefficients[static_cast<std::size_t>(y) * w] : coefficients.data();
        const unsigned short* pixels = RowOf(in, y);
        MeanFree(w, MeanOf(w, pixels), pixels, line.data());
        transform.Transformation(w, line.data(), row);
        magnitude(w, row);
        if (!wholeImage)
            ProjectFromZero(w, row, RowOf(out, y), kPictureScale);
    }
    if (wholeImage && h > 0)
        ProjectFromZero(static_cast<int>(coefficients.size()), coefficients.data(), out->Pixels, kPictureScale);
    return 0;
}

}  // namespace

int BildDWT01::ZeilenTransformation(CI2Matrix* in, CI2Matrix* out)
{
    return RowPictures(*transform_, in, out, false, [this](int n, double* p) { ApplyMagnitude(n, p); });
}

int BildDWT01::ZeilenTransformationVoll(CI2Matrix* in, CI2Matrix* out)
{
    return RowPictures(*transform_, in, out, true, [this](int n, double* p) { ApplyMagnitude(n, p); });
}

int BildDWT01::ZeilenTransformationTest(CI2Matrix* in, CI2Matrix* out)
{
    if (!Pair(in, out) || !RoundTrip(in->Columns))
        return -1;
    const int w = in->Columns;
    Buffer line(static_cast<std::size_t>(w));
    for (int y = 0; y < in->Rows; ++y) {
        MeanFree(w, 0.0, RowOf(in, y), line.data());
        transform_->Transformation(w, line.data(), line.data());
        transform_->ITransformation(w, line.data(), line.data());
        ProjectFromZero(w, line.data(), RowOf(out, y), 0);
    }
    return 0;
}

int BildDWT01::TransformationVoll(CI2Matrix* in, CI2Matrix* out)
{
    if (!Pair(in, out) || !Forward(in->Columns) || !Forward(in->Rows))
        return -1;
    const int w = in->Columns;
    const int h = in->Rows;
    const int n = w * h;
    Buffer line(static_cast<std::size_t>(w)), values(static_cast<std::size_t>(n)), scratch(values.size());
    const double mean = MeanOf(n, in->Pixels);
    for (int y = 0; y < h; ++y) {
        MeanFree(w, mean, RowOf(in, y), line.data());
        transform_->Transformation(w, line.data(), &values[static_cast<std::size_t>(y) * w]);
    }
    ColumnPass(*transform_, w, h, values, scratch, false);
    ApplyMagnitude(n, values.data());
    ProjectFromZero(n, values.data(), out->Pixels, kPictureScale);
    return 0;
}

int BildDWT01::TransformationTest(CI2Matrix* in, CI2Matrix* out)
{
    if (!Pair(in, out) || !RoundTrip(in->Columns) || !RoundTrip(in->Rows))
        return -1;
    const int w = in->Columns;
    const int h = in->Rows;
    const int n = w * h;
    Buffer values(static_cast<std::size_t>(n)), scratch(values.size());
    MeanFree(n, 0.0, in->Pixels, values.data());
    for (int y = 0; y < h; ++y) {
        double* row = &values[static_cast<std::size_t>(y) * w];
        transform_->Transformation(w, row, row);
    }
    ColumnPass(*transform_, w, h, values, scratch, false);
    for (int y = 0; y < h; ++y) {
        double* row = &values[static_cast<std::size_t>(y) * w];
        transform_->ITransformation(w, row, row);
    }
    ColumnPass(*transform_, w, h, values, scratch, true);
    ProjectFromZero(n, values.data(), out->Pixels, 0);
    return 0;
}
