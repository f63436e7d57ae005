#include "BildFFT01.h"

#include "TransformPictures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

using namespace darkroom;

namespace {

constexpr int kLevel = 14;
constexpr int kLongest = 1 << kLevel;
constexpr int kSpectrumScale = 16383;

using Buffer = Doubles;

// Rows or columns transformed together, one per vector lane.
constexpr int kLanes = kFourierLanes;

enum class Quantity { Magnitude, Phase };

bool Length(long long n)
{
    return n >= 2 && n <= kLongest;
}

bool ImagePair(const CI2Matrix* in, const CI2Matrix* out)
{
    return IsPlane(in) && IsPlane(out) && SameSize(in, out) && Length(in->Rows) && Length(in->Columns);
}

bool VectorPair(const IVektor* in, const IVektor* out)
{
    return in && out && in->Elements && out->Elements && Length(in->Count) && out->Count == in->Count;
}

// A count of 0 or more and no missing array.
template <typename... P>
bool Usable(int n, const P*... arrays)
{
    return n >= 0 && (... && (arrays != nullptr));
}

double Phase(double re, double im)
{
    if (re == 0.0 && im == 0.0)
        return 0.0;
    const double angle = std::atan2(im, re);
    return angle < 0.0 ? angle + 2.0 * std::acos(-1.0) : angle;
}

int Sign(long long row, long long column)
{
    return (row + column) % 2 == 0 ? 1 : -1;
}

// The 2-D transform in place: rows, then columns, each run contiguous.
class Planar
{
public:
    Planar(BildFFT01& f, int w, int h) : f_(f), w_(w), h_(h), n_(static_cast<std::size_t>(w) * h) {}

    // re, im := the 2-D transform of the image (its mean removed or not).
    void Forward(CI2Matrix* image, bool removeMean, Buffer& re, Buffer& im)
    {
        re.resize(n_);
        im.resize(n_);
        double mean = 0.0;
        if (removeMean)
            f_.GetMittelwert(static_cast<int>(n_), image->Pixels, mean);
        Rows(image, mean, re, im);
        Columns(re, im);
    }

    // The second pass: conjugate, complex rows and columns, conjugate again
    // when asked, both parts divided by w h.
    void Back(Buffer& re, Buffer& im, bool conjugateAgain)
    {
        const int n = static_cast<int>(n_);
        f_.VorzeichenWechsel(n, im.data());
        for (int y = 0; y < h_; ++y)
            f_.Transform.Transformation(w_, &re[Row(y)], &im[Row(y)], &re[Row(y)], &im[Row(y)]);
        Columns(re, im);
        if (conjugateAgain)
            f_.VorzeichenWechsel(n, im.data());
        f_.LenKorrektur(n, re.data());
        f_.LenKorrektur(n, im.data());
    }

    // The exchange of quadrants of one array.
    void Centre(Buffer& values)
    {
        scratch_.resize(n_);
        f_.QuadrantenVerschiebung(w_, h_, values.data(), scratch_.data());
        values.swap(scratch_);
    }

    // The transposition of one array: (rows x columns) to (columns x rows).
    void Transpose(Buffer& values, int columns, int rows)
    {
        scratch_.resize(n_);
        f_.Spiegelung01(columns, rows, values.data(), scratch_.data());
        values.swap(scratch_);
    }

    std::size_t Size() const { return n_; }

private:
    std::size_t Row(int y) const { return static_cast<std::size_t>(y) * w_; }

    // The real transform of every row of the image less the mean, kLanes
    // rows at a time: the samples (mirrored up to the transform length) are
    // staged in bit-reversed order, the first w bins kept.
    void Rows(CI2Matrix* image, double mean, Buffer& re, Buffer& im)
    {
        const int level = FFT01::PaddedLevel(w_);
        const int N = 1 << level;
        Buffer laneRe(static_cast<std::size_t>(N) * kLanes), laneIm(laneRe.size());
        const unsigned short* rows[kLanes];
        double* outRe[kLanes];
        double* outIm[kLanes];
        Buffer unused(2 * static_cast<std::size_t>(w_));  // where the lanes past the last row go
        std::vector<unsigned> position(static_cast<std::size_t>(w_));
        for (int x = 0; x < w_; ++x)
            position[x] = f_.Transform.Reversed(level, static_cast<unsigned>(x));
        for (int y0 = 0; y0 < h_; y0 += kLanes) {
            const int g = std::min(kLanes, h_ - y0);
            for (int b = 0; b < kLanes; ++b) {
                rows[b] = RowOf(image, y0 + std::min(b, g - 1));
                outRe[b] = b < g ? &re[Row(y0 + b)] : unused.data();
                outIm[b] = b < g ? &im[Row(y0 + b)] : unused.data() + w_;
            }
            const FourierKernels& kernels = FourierKernelsForCpu();
            kernels.rowsToLanes(rows, w_, mean, position.data(), laneRe.data(), laneIm.data());
            for (int x = w_; x < N; ++x) {
                double* laneR = &laneRe[Lane(level, x)];
                double* laneI = &laneIm[Lane(level, x)];
                for (int b = 0; b < kLanes; ++b) {
                    laneR[b] = rows[b][2 * w_ - 1 - x] - mean;
                    laneI[b] = 0.0;
                }
            }
            f_.Transform.TransformationLanes(level, laneRe.data(), laneIm.data());
            kernels.lanesToRows(laneRe.data(), w_, outRe);
            kernels.lanesToRows(laneIm.data(), w_, outIm);
        }
    }

    // The complex transform of every column in place, kLanes columns at a
    // time: gathered (mirrored up to the transform length) in bit-reversed
    // order, transformed, and the result mapped back onto h rows as
    // FFT01::LenAnpassung maps it.
    void Columns(Buffer& re, Buffer& im)
    {
        const int level = FFT01::PaddedLevel(h_);
        const long long N = 1LL << level;
        Buffer laneRe(static_cast<std::size_t>(N) * kLanes), laneIm(laneRe.size());
        for (int c0 = 0; c0 < w_; c0 += kLanes) {
            const int g = std::min(kLanes, w_ - c0);
            for (int y = 0; y < N; ++y) {
                const int source = y < h_ ? y : 2 * h_ - 1 - y;
                const std::size_t at = Row(source) + c0;
                double* laneR = &laneRe[Lane(level, y)];
                double* laneI = &laneIm[Lane(level, y)];
                if (g == kLanes) {
                    std::copy_n(&re[at], kLanes, laneR);
                    std::copy_n(&im[at], kLanes, laneI);
                } else {
                    for (int b = 0; b < kLanes; ++b) {
                        laneR[b] = re[at + std::min(b, g - 1)];
                        laneI[b] = im[at + std::min(b, g - 1)];
                    }
                }
            }
            f_.Transform.TransformationLanes(level, laneRe.data(), laneIm.data());
            for (long long y = 0; y < h_; ++y) {
                const long long bin = N == h_ ? y : (y * (h_ - 1) + N / 2) / (N - 1);
                const double* laneR = &laneRe[static_cast<std::size_t>(bin) * kLanes];
                const double* laneI = &laneIm[static_cast<std::size_t>(bin) * kLanes];
                const std::size_t at = Row(static_cast<int>(y)) + c0;
                if (g == kLanes) {
                    std::copy_n(laneR, kLanes, &re[at]);
                    std::copy_n(laneI, kLanes, &im[at]);
                } else {
                    std::copy_n(laneR, g, &re[at]);
                    std::copy_n(laneI, g, &im[at]);
                }
            }
        }
    }

    // Where element j of the first sequence is staged for a transform of
    // 2^level values.
    std::size_t Lane(int level, int j) const
    {
        return static_cast<std::size_t>(f_.Transform.Reversed(level, static_cast<unsigned>(j))) * kLanes;
    }

    BildFFT01& f_;
    int w_;
    int h_;
    std::size_t n_;
    Buffer scratch_;
};

// values := magnitude or phase of (re, im).
void Quantify(BildFFT01& f, Quantity q, int n, double* re, double* im)
{
    if (q == Quantity::Magnitude)
        f.Betrag02(n, re, im);
    else
        f.Phase02(n, re, im);
}

// Projects onto 0 ... scale with lo = 0 and hi = the largest value; scale 0
// takes trunc(hi).
template <typename Out>
void ProjectFromZero(BildFFT01& f, int n, double* values, Out* out, int scale)
{
    double lo = 0.0;
    double hi = 0.0;
    f.GetMinMax(n, values, lo, hi);
    f.Projektion01(n, 0.0, hi, scale > 0 ? scale : TruncateToInt(hi), values, out);
}

}  // namespace

BildFFT01::BildFFT01()
    : Transform(kLevel), BetragsGlaettung(true), Reservewert(1.0 / 16383.0), WienerKonstante(255.0), AusgabeModus(0)
{
}

BildFFT01::~BildFFT01() = default;

int BildFFT01::SetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    BetragsGlaettung = ints[0] != 0;
    AusgabeModus = ints[1];
    Reservewert = doubles[0];
    WienerKonstante = doubles[1];
    return 0;
}

namespace {

// Row spectra: each row's mean removed, transformed, turned into the
// quantity and projected per row or once for the image.
int RowSpectra(BildFFT01& f, CI2Matrix* in, CI2Matrix* out, Quantity q, bool wholeImage)
{
    if (!ImagePair(in, out))
        return -1;
    const int w = in->Columns;
    const int h = in->Rows;
    const std::size_t rowsKept = wholeImage ? static_cast<std::size_t>(h) : 1;
    Buffer line(static_cast<std::size_t>(w));
    Buffer re(rowsKept * w);
    Buffer im(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        double* row = wholeImage ? &re[static_cast<std::size_t>(y) * w] : re.data();
        double mean = 0.0;
        f.GetMittelwert(w, RowOf(in, y), mean);
        f.MittelwertKorrektur(w, mean, RowOf(in, y), line.data());
        f.Transform.Transformation(w, line.data(), row, im.data());
        Quantify(f, q, w, row, im.data());
        if (!wholeImage)
            ProjectFromZero(f, w, row, RowOf(out, y), kSpectrumScale);
    }
    if (wholeImage)
        ProjectFromZero(f, static_cast<int>(re.size()), re.data(), out->Pixels, kSpectrumScale);
    return 0;
}

// Forward and back of n samples in re (im is work space); re := the
// magnitude of the round trip.
void RoundTrip(BildFFT01& f, int n, double* re, double* im)
{
    f.Transform.Transformation(n, re, re, im);
    f.VorzeichenWechsel(n, im);
    f.Transform.Transformation(n, re, im, re, im);
    f.VorzeichenWechsel(n, im);
    f.LenKorrektur(n, re);
    f.LenKorrektur(n, im);
    f.Betrag02(n, re, im);
}

int VectorSpectrum(BildFFT01& f, IVektor* in, IVektor* out, Quantity q, bool centre)
{
    if (!VectorPair(in, out))
        return -1;
    const int n = in->Count;
    Buffer d(static_cast<std::size_t>(n)), re(d.size()), im(d.size());
    double mean = 0.0;
    f.GetMittelwert(n, in->Elements, mean);
    f.MittelwertKorrektur(n, mean, in->Elements, d.data());
    f.Transform.Transformation(n, d.data(), re.data(), im.data());
    Quantify(f, q, n, re.data(), im.data());
    if (centre) {
        f.QuadrantenVerschiebung(n, re.data(), d.data());
        re.swap(d);
    }
    ProjectFromZero(f, n, re.data(), out->Elements, kSpectrumScale);
    return 0;
}

int ImageSpectrum(BildFFT01& f, CI2Matrix* in, CI2Matrix* out, Quantity q, bool centre)
{
    if (!ImagePair(in, out))
        return -1;
    Planar planar(f, in->Columns, in->Rows);
    Buffer re, im;
    planar.Forward(in, true, re, im);
    const int n = static_cast<int>(planar.Size());
    Quantify(f, q, n, re.data(), im.data());
    if (centre)
        planar.Centre(re);
    ProjectFromZero(f, n, re.data(), out->Pixels, kSpectrumScale);
    return 0;
}

// The image and the kernel through the 2-D transform, the kernel's spectrum
// divided by its pixel sum. False when the kernel sums to 0.
bool Spectra(BildFFT01& f, Planar& planar, CI2Matrix* image, CI2Matrix* kernel, Buffer& fr, Buffer& fi, Buffer& hr,
             Buffer& hi)
{
    const long long n = PixelCount(kernel);
    const long long sum = std::accumulate(kernel->Pixels, kernel->Pixels + n, 0LL);
    if (sum == 0)
        return false;
    planar.Forward(image, false, fr, fi);
    planar.Forward(kernel, false, hr, hi);
    f.Normierung(static_cast<int>(n), static_cast<double>(sum), hr.data(), hi.data());
    return true;
}

bool KernelTriple(const CI2Matrix* image, const CI2Matrix* kernel, const CI2Matrix* out)
{
    return ImagePair(image, out) && IsPlane(kernel) && SameSize(image, kernel);
}

}  // namespace

int BildFFT01::ZeilenTransformation(CI2Matrix* in, CI2Matrix* out)
{
    return RowSpectra(*this, in, out, Quantity::Magnitude, false);
}

int BildFFT01::ZeilenTransformationVoll(CI2Matrix* in, CI2Matrix* out)
{
    return RowSpectra(*this, in, out, Quantity::Magnitude, true);
}

int BildFFT01::ZeilenTransformationPhase(CI2Matrix* in, CI2Matrix* out)
{
    return RowSpectra(*this, in, out, Quantity::Phase, false);
}

int BildFFT01::ZeilenTransformationPhaseVoll(CI2Matrix* in, CI2Matrix* out)
{
    return RowSpectra(*this, in, out, Quantity::Phase, true);
}

int BildFFT01::ZeilenTransformationTest(CI2Matrix* in, CI2Matrix* out)
{
    if (!ImagePair(in, out))
        return -1;
    const int w = in->Columns;
    Buffer re(static_cast<std::size_t>(w)), im(re.size());
    for (int y = 0; y < in->Rows; ++y) {
        MittelwertKorrektur(w, 0.0, RowOf(in, y), re.data());
        RoundTrip(*this, w, re.data(), im.data());
        ProjectFromZero(*this, w, re.data(), RowOf(out, y), 0);
    }
    return 0;
}

int BildFFT01::Transformation(IVektor* in, IVektor* out)
{
    return VectorSpectrum(*this, in, out, Quantity::Magnitude, false);
}

int BildFFT01::TransformationVoll(IVektor* in, IVektor* out)
{
    return VectorSpectrum(*this, in, out, Quantity::Magnitude, false);
}

int BildFFT01::TransformationVollMQS(IVektor* in, IVektor* out)
{
    return VectorSpectrum(*this, in, out, Quantity::Magnitude, true);
}

int BildFFT01::TransformationPhase(IVektor* in, IVektor* out)
{
    return VectorSpectrum(*this, in, out, Quantity::Phase, false);
}

int BildFFT01::TransformationPhaseVoll(IVektor* in, IVektor* out)
{
    return VectorSpectrum(*this, in, out, Quantity::Phase, false);
}

int BildFFT01::TransformationPhaseVollMQS(IVektor* in, IVektor* out)
{
    return VectorSpectrum(*this, in, out, Quantity::Phase, true);
}

int BildFFT01::TransformationTest(IVektor* in, IVektor* out)
{
    if (!VectorPair(in, out))
        return -1;
    const int n = in->Count;
    Buffer re(static_cast<std::size_t>(n)), im(re.size());
    MittelwertKorrektur(n, 0.0, in->Elements, re.data());
    RoundTrip(*this, n, re.data(), im.data());
    ProjectFromZero(*this, n, re.data(), out->Elements, kSpectrumScale);
    return 0;
}

int BildFFT01::TransformationVoll(CI2Matrix* in, CI2Matrix* out)
{
    return ImageSpectrum(*this, in, out, Quantity::Magnitude, false);
}

int BildFFT01::TransformationVollMQS(CI2Matrix* in, CI2Matrix* out)
{
    return ImageSpectrum(*this, in, out, Quantity::Magnitude, true);
}

int BildFFT01::TransformationPhase(CI2Matrix* in, CI2Matrix* out)
{
    return ImageSpectrum(*this, in, out, Quantity::Phase, false);
}

int BildFFT01::TransformationPhaseMQS(CI2Matrix* in, CI2Matrix* out)
{
    return ImageSpectrum(*this, in, out, Quantity::Phase, true);
}

int BildFFT01::TransformationTest(CI2Matrix* in, CI2Matrix* out)
{
    if (!ImagePair(in, out))
        return -1;
    Planar planar(*this, in->Columns, in->Rows);
    Buffer re, im;
    planar.Forward(in, false, re, im);
    planar.Back(re, im, true);
    const int n = static_cast<int>(planar.Size());
    Betrag02(n, re.data(), im.data());
    ProjectFromZero(*this, n, re.data(), out->Pixels, 0);
    return 0;
}

int BildFFT01::Faltung(CI2Matrix* image, CI2Matrix* kernel, CI2Matrix* out)
{
    if (!KernelTriple(image, kernel, out))
        return -1;
    const int w = image->Columns;
    const int h = image->Rows;
    Planar planar(*this, w, h);
    Buffer fr, fi, hr, hi;
    if (!Spectra(*this, planar, image, kernel, fr, fi, hr, hi))
        return -1;
    ComplexeMultiplikationFaltung(w, h, fr.data(), fi.data(), hr.data(), hi.data());
    planar.Back(fr, fi, false);
    const int n = static_cast<int>(planar.Size());
    Betrag02(n, fr.data(), fi.data());
    ProjectFromZero(*this, n, fr.data(), out->Pixels, 0);
    return 0;
}

int BildFFT01::Entfaltung(CI2Matrix* image, CI2Matrix* kernel, CI2Matrix* out)
{
    if (!KernelTriple(image, kernel, out))
        return -1;
    const int w = image->Columns;
    const int h = image->Rows;
    Planar planar(*this, w, h);
    Buffer fr, fi, hr, hi;
    if (!Spectra(*this, planar, image, kernel, fr, fi, hr, hi))
        return -1;
    const int n = static_cast<int>(planar.Size());
    if (BetragsGlaettung) {
        // The magnitude smoothed along rows and columns, the phase kept.
        Buffer magnitude(planar.Size());
        Betrag01(n, fr.data(), fi.data(), magnitude.data());
        Phase02(n, fr.data(), fi.data());
        Zeilenglaettung01(w, h, magnitude.data());
        planar.Transpose(magnitude, w, h);
        Zeilenglaettung01(h, w, magnitude.data());
        planar.Transpose(magnitude, h, w);
        PolarToXYKoordinaten(n, magnitude.data(), fr.data(), fr.data(), fi.data());
    }
    ComplexeWienerEntfaltung(w, h, fr.data(), fi.data(), hr.data(), hi.data(), WienerKonstante);
    planar.Back(fr, fi, false);
    // Mode 0: the magnitude from 0; 1: the phase, 2 and more: the real part,
    // each from its smallest value.
    if (AusgabeModus == 0)
        Betrag02(n, fr.data(), fi.data());
    else if (AusgabeModus == 1)
        Phase02(n, fr.data(), fi.data());
    double low = 0.0;
    double top = 0.0;
    GetMinMax(n, fr.data(), low, top);
    const double lo = AusgabeModus == 0 ? 0.0 : low;
    Projektion01(n, lo, top, TruncateToInt(top), fr.data(), out->Pixels);
    return 0;
}

int BildFFT01::GetMittelwert(int n, unsigned short* p, double& mean)
{
    if (!Usable(n, p) || n == 0)
        return -1;
    mean = MeanOf(n, p);
    return 0;
}

int BildFFT01::GetMittelwert(int n, int* p, double& mean)
{
    if (!Usable(n, p) || n == 0)
        return -1;
    mean = MeanOf(n, p);
    return 0;
}

int BildFFT01::MittelwertKorrektur(int n, double mean, unsigned short* p, double* d)
{
    if (!Usable(n, p, d))
        return -1;
    MeanFree(n, mean, p, d);
    return 0;
}

int BildFFT01::MittelwertKorrektur(int n, double mean, int* p, double* d)
{
    if (!Usable(n, p, d))
        return -1;
    MeanFree(n, mean, p, d);
    return 0;
}

int BildFFT01::Betrag01(int n, double* re, double* im, double* d)
{
    if (!Usable(n, re, im, d))
        return -1;
    FourierKernelsForCpu().magnitude(n, re, im, d);
    return 0;
}

int BildFFT01::Betrag02(int n, double* re, double* im)
{
    return Betrag01(n, re, im, re);
}

int BildFFT01::Phase01(int n, double* re, double* im, double* d)
{
    if (!Usable(n, re, im, d))
        return -1;
    for (int i = 0; i < n; ++i)
        d[i] = Phase(re[i], im[i]);
    return 0;
}

int BildFFT01::Phase02(int n, double* re, double* im)
{
    return Phase01(n, re, im, re);
}

int BildFFT01::GetMinMax(int n, double* p, double& min, double& max)
{
    if (!Usable(n, p) || n == 0)
        return -1;
    MinMaxOf(n, p, min, max);
    return 0;
}

int BildFFT01::Projektion01(int n, double lo, double hi, int scale, double* p, unsigned short* d)
{
    if (!Usable(n, p, d))
        return -1;
    ProjectPixels(n, lo, hi, scale, p, d);
    return 0;
}

int BildFFT01::Projektion01(int n, double lo, double hi, int scale, double* p, int* d)
{
    if (!Usable(n, p, d))
        return -1;
    ProjectValues(n, lo, hi, scale, p, d, [](int v) { return v; });
    return 0;
}

int BildFFT01::VorzeichenWechsel(int n, double* p)
{
    if (!Usable(n, p))
        return -1;
    for (int i = 0; i < n; ++i)
        p[i] = -p[i];
    return 0;
}

int BildFFT01::LenKorrektur(int n, double* p)
{
    return Normierung(n, n, p, p);
}

int BildFFT01::Normierung(int n, double s, double* re, double* im)
{
    if (!Usable(n, re, im))
        return -1;
    for (int i = 0; i < n; ++i)
        re[i] /= s;
    if (im != re)
        for (int i = 0; i < n; ++i)
            im[i] /= s;
    return 0;
}

int BildFFT01::Spiegelung01(int w, int h, double* src, double* dst)
{
    if (w < 0 || h < 0 || !src || !dst || src == dst)
        return -1;
    Transpose(w, h, src, dst);
    return 0;
}

int BildFFT01::QuadrantenVerschiebung(int n, double* src, double* dst)
{
    if (!Usable(n, src, dst) || src == dst)
        return -1;
    const int k = n / 2;
    for (int i = 0; i < k; ++i) {
        dst[k + i] = src[i];
        dst[i] = src[k + i];
    }
    if (n % 2 != 0)
        dst[n - 1] = src[n - 1];
    return 0;
}

int BildFFT01::QuadrantenVerschiebung(int w, int h, double* src, double* dst)
{
    if (w < 0 || h < 0 || !src || !dst || src == dst)
        return -1;
    const std::size_t ws = static_cast<std::size_t>(w);
    const auto at = [ws](double* p, std::size_t r, std::size_t c) -> double& { return p[r * ws + c]; };
    const std::size_t kw = static_cast<std::size_t>(w / 2);
    const std::size_t kh = static_cast<std::size_t>(h / 2);
    for (std::size_t r = 0; r < kh; ++r)
        for (std::size_t c = 0; c < kw; ++c) {
            at(dst, kh + r, kw + c) = at(src, r, c);
            at(dst, r, c) = at(src, kh + r, kw + c);
            at(dst, kh + r, c) = at(src, r, kw + c);
            at(dst, r, kw + c) = at(src, kh + r, c);
        }
    // Odd sizes: the last row and column are not part of the exchange.
    if (h % 2 != 0)
        std::copy_n(&at(src, h - 1, 0), w, &at(dst, h - 1, 0));
    if (w % 2 != 0)
        for (int r = 0; r < h; ++r)
            at(dst, r, w - 1) = at(src, r, w - 1);
    return 0;
}

int BildFFT01::Zeilenglaettung01(int w, int h, double* p)
{
    if (w < 0 || h < 0 || !p)
        return -1;
    for (long long y = 0; y < h; ++y) {
        double* row = p + y * w;
        for (int x = 0; x + 1 < w; ++x)
            row[x] = (row[x] + row[x + 1]) / 2.0;
    }
    return 0;
}

int BildFFT01::Zeilenglaettung02(int w, int h, double* p)
{
    if (w < 0 || h < 0 || !p)
        return -1;
    for (long long y = 0; y < h; ++y) {
        double* row = p + y * w;
        for (int x = 1; x < w; ++x)
            row[x] = (row[x] + row[x - 1]) / 2.0;
    }
    return 0;
}

int BildFFT01::PolarToXYKoordinaten(int n, double* magnitude, double* phase, double* re, double* im)
{
    if (!Usable(n, magnitude, phase, re) || !im)
        return -1;
    for (int i = 0; i < n; ++i) {
        const double m = magnitude[i];
        const double p = phase[i];
        re[i] = m * std::cos(p);
        im[i] = m * std::sin(p);
    }
    return 0;
}

namespace {

// f(index, sign) over a w x h array with the checkerboard sign.
template <typename F>
int Checkerboard(int w, int h, F f)
{
    if (w < 0 || h < 0)
        return -1;
    std::size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i)
            f(i, Sign(y, x));
    return 0;
}

// (re, im) := (re + i im)(hr + i hi).
void Multiply(double& re, double& im, double hr, double hi)
{
    const double r = re * hr - im * hi;
    const double i = re * hi + im * hr;
    re = r;
    im = i;
}

}  // namespace

int BildFFT01::ComplexeMultiplikationFaltung(int w, int h, double* re, double* im, double* hre, double* him)
{
    if (!Usable(0, re, im, hre, him))
        return -1;
    return Checkerboard(w, h, [&](std::size_t i, int s) {
        Multiply(re[i], im[i], hre[i], him[i]);
        re[i] *= s;
        im[i] *= s;
    });
}

int BildFFT01::ComplexeWienerEntfaltung(int w, int h, double* re, double* im, double* hre, double* him, double k)
{
    if (!Usable(0, re, im, hre, him))
        return -1;
    const double area = static_cast<double>(w) * h;
    double kk = k > 0.0 ? k * area : area;
    if (!(kk > 0.0))
        kk = 1.0;
    return Checkerboard(w, h, [&](std::size_t i, int s) {
        double cr = re[i];
        double ci = im[i];
        Multiply(cr, ci, hre[i], -him[i]);
        cr *= s;
        ci *= s;
        double q = cr * cr + ci * ci - kk;
        if (q < 0.0)
            q = 0.0;
        const double h2 = hre[i] * hre[i] + him[i] * him[i];
        const double g = i == 0 ? 1.0 : q / (h2 * q + kk);
        re[i] = cr * g;
        im[i] = ci * g;
    });
}

int BildFFT01::ComplexeMultiplikation(int n, double* re, double* im, double* hre, double* him)
{
    if (!Usable(n, re, im, hre, him))
        return -1;
    for (int i = 0; i < n; ++i)
        Multiply(re[i], im[i], hre[i], him[i]);
    return 0;
}

int BildFFT01::ComplexeDivision(int n, double* re, double* im, double* hre, double* him)
{
    if (!Usable(n, re, im, hre, him))
        return -1;
    for (int i = 0; i < n; ++i) {
        double d = hre[i] * hre[i] + him[i] * him[i];
        if (d == 0.0)
            d = 1.0;
        Multiply(re[i], im[i], hre[i], -him[i]);
        re[i] /= d;
        im[i] /= d;
    }
    return 0;
}

int BildFFT01::ComplexeDivisionEntfaltung(int w, int h, double* re, double* im, double* hre, double* him, double t)
{
    if (!Usable(0, re, im, hre, him))
        return -1;
    return Checkerboard(w, h, [&](std::size_t i, int s) {
        const double d = hre[i] * hre[i] + him[i] * him[i];
        if (d < t || d == 0.0) {
            re[i] = 0.0;
            im[i] = 0.0;
            return;
        }
        Multiply(re[i], im[i], hre[i], -him[i]);
        re[i] = s * re[i] / d;
        im[i] = s * im[i] / d;
    });
}

int BildFFT01::ComplexeMultiplikationDivisionTest(int w, int h, double* re, double* im, double* hre, double* him)
{
    if (!Usable(0, re, im, hre, him))
        return -1;
    return Checkerboard(w, h, [&](std::size_t i, int s) {
        Multiply(re[i], im[i], s * hre[i], s * him[i]);
        Multiply(re[i], im[i], s * hre[i], -s * him[i]);
        double d = hre[i] * hre[i] + him[i] * him[i];
        if (d == 0.0)
            d = 1.0;
        re[i] /= d;
        im[i] /= d;
    });
}
