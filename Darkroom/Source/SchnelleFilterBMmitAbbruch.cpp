#include "SchnelleFilterBMmitAbbruch.h"

#include "ImageChecks.h"
#include "SequenceFilters.h"

#include <algorithm>
#include <memory>

using namespace darkroom;

namespace {

constexpr int kGaussPixelsPerUnit = 10000;
constexpr int kBoxPixelsPerUnit = 20000;

int Units(int a, int b, int pixelsPerUnit)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) * b / pixelsPerUnit, -2147483647 - 1LL,
                                                   2147483647LL));
}

// Trimmed box mean along sequences of 16-bit samples. A histogram of the
// window's samples tells how often its smallest and largest sample occur and
// when one of them leaves for good; the window's extremes then follow from
// its samples. After each sequence only the bins its last window used are
// cleared.
class TrimmedMean
{
public:
    explicit TrimmedMean(int r) : r_(r), histogram_(NewBuffer<int>(65536))
    {
        std::fill_n(histogram_.get(), 65536, 0);
    }

    void operator()(const int* x, int n, int lanes, int* out)
    {
        for (int l = 0; l < lanes; ++l)
            Sequence(x + l, n, lanes, out + l);
    }

private:
    void Sequence(const int* x, int n, int stride, int* out)
    {
        const int r = r_;
        int* h = histogram_.get();
        const auto at = [&](int j) { return x[static_cast<long long>(Mirrored(j, n)) * stride]; };
        int lo = at(0);
        int hi = lo;
        long long s = lo;
        ++h[lo];
        for (int j = 1; j <= r; ++j) {
            const int v = at(j);
            s += 2LL * v;
            h[v] += 2;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        out[0] = Border(s, lo, hi, at(0));
        for (int m = 1; m < n; ++m) {
            const int entering = at(m + r);
            const int leaving = at(m - r - 1);
            if (entering < lo)
                lo = entering;
            else if (entering > hi)
                hi = entering;
            ++h[entering];
            --h[leaving];
            // An extreme that left with its last copy: the next one is the
            // window's own extreme. Finding it among the 2r + 1 samples costs
            // less than walking empty bins of a noisy window.
            if (h[lo] == 0 || h[hi] == 0) {
                lo = hi = at(m);
                for (int j = m - r; j <= m + r; ++j) {
                    lo = std::min(lo, at(j));
                    hi = std::max(hi, at(j));
                }
            }
            s += entering - leaving;
            const bool border = m <= r || m >= n - r;
            out[static_cast<long long>(m) * stride] =
                border ? Border(s, lo, hi, at(m)) : static_cast<int>((s - lo - hi) / (2 * r - 1));
        }
        for (int j = n - 1 - r; j <= n - 1 + r; ++j)
            h[at(j)] = 0;
    }

    // Near the ends a doubled extreme leaves with both its copies; with
    // nothing left to average the middle sample stays.
    int Border(long long s, int lo, int hi, int middle) const
    {
        const int* h = histogram_.get();
        int d = 2 * r_ - 1;
        s -= lo + hi;
        if (h[lo] > 1) {
            s -= lo;
            --d;
        }
        if (h[hi] > 1) {
            s -= hi;
            --d;
        }
        return d > 0 ? static_cast<int>(s / d) : middle;
    }

    int r_;
    std::unique_ptr<int[]> histogram_;
};

}  // namespace

SchnelleFilterBMmitAbbruch::SchnelleFilterBMmitAbbruch(AblaufUeberwachung* monitor)
    : Ueberwachung(monitor), GaussPixelsPerUnit(kGaussPixelsPerUnit), BoxPixelsPerUnit(kBoxPixelsPerUnit)
{
}

SchnelleFilterBMmitAbbruch::~SchnelleFilterBMmitAbbruch() = default;

void SchnelleFilterBMmitAbbruch::SetUnit(int pixelsPerUnit)
{
    if (Ueberwachung)
        Ueberwachung->SetSendCountIntervall(pixelsPerUnit);
}

int SchnelleFilterBMmitAbbruch::SchnelleGaussMittelungBM(int r, CI2Matrix* in, CI2Matrix* out)
{
    SetUnit(GaussPixelsPerUnit);
    return BayerGauss(r, in, out, true, Ueberwachung);
}

int SchnelleFilterBMmitAbbruch::SchnelleGaussMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out)
{
    SetUnit(GaussPixelsPerUnit);
    return BayerGauss(r, in, out, false, Ueberwachung);
}

int SchnelleFilterBMmitAbbruch::GetMaxSendCount_SGM(int, int a, int b)
{
    return Units(a, b, kGaussPixelsPerUnit);
}

int SchnelleFilterBMmitAbbruch::GetMaxSendCount_SKM(int, int a, int b)
{
    return Units(a, b, kBoxPixelsPerUnit);
}

int SchnelleFilterBMmitAbbruch::SchnelleKastenMittelungBM(int r, CI2Matrix* in, CI2Matrix* out)
{
    SetUnit(BoxPixelsPerUnit);
    return BayerBox(r, in, out, true, Ueberwachung);
}

int SchnelleFilterBMmitAbbruch::SchnelleKastenMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out)
{
    SetUnit(BoxPixelsPerUnit);
    return BayerBox(r, in, out, false, Ueberwachung);
}

int SchnelleFilterBMmitAbbruch::SchnelleKastenMittelungOhneMinMaxBMSpalte(int r, CI2Matrix* in, CI2Matrix* out)
{
    SetUnit(BoxPixelsPerUnit);
    if (!IsPlane(in) || !IsPlane(out) || !SameSize(in, out))
        return -1;
    if (r < 1)
        return -2;
    if (in->Rows / 4 - 4 < r)
        return -4;
    if (in->Pixels != out->Pixels && Overlaps(in, out))
        return -1;
    const auto trimmed = std::make_shared<TrimmedMean>(r);
    ColumnPass(
        in, out, Phases::Bayer, [trimmed](const int* x, int n, int lanes, int* o) { (*trimmed)(x, n, lanes, o); },
        Ueberwachung);
    return 0;
}
