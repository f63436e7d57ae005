#include "CFuzzySet2.h"

#include <algorithm>

namespace {

constexpr int kWeightShift = 7;

}  // namespace

CFuzzySet2::CFuzzySet2(int halfSize)
    : N(std::max(halfSize, 1)), Inner(0), Outer(0), Low(0), Mid(0), High(0), table_(2 * static_cast<std::size_t>(N), 0)
{
}

CFuzzySet2::CFuzzySet2(int halfSize, int inner, int outer) : CFuzzySet2(halfSize)
{
    Init(inner, outer, 0, 128, 256);
}

CFuzzySet2::~CFuzzySet2() = default;

int CFuzzySet2::Init(int inner, int outer, int low, int mid, int high)
{
    Inner = inner;
    Outer = outer;
    Low = low;
    Mid = mid;
    High = high;
    const long long a = inner;
    const long long b = outer;
    for (long long x = -N; x < N; ++x) {
        long long v = 0;
        // The ranges in their order, each overwriting what an earlier one wrote.
        if (x < -b)
            v = low;
        if (x >= -b && x < -a)
            v = low + (x + b) * (mid - low) / (b - a);
        if (x >= -a && x < a)
            v = mid;
        if (x >= a && x < b)
            v = mid + (x - a) * (high - mid) / (b - a);
        if (x >= b)
            v = high;
        table_[static_cast<std::size_t>(x + N)] = static_cast<int>(v);
    }
    return 1;
}

int CFuzzySet2::operator()(long long x) const
{
    const long long i = std::clamp(x + N, 0LL, 2LL * N - 1);
    return table_[static_cast<std::size_t>(i)];
}

RtgTabZeile::RtgTabZeile() : Wert1(0), Ordnung(0), Wert3(0), Korrektur(0) {}

RtgTabZeile::~RtgTabZeile() = default;

int RtgTabZeile::Set(int first, int order, int third, int correction)
{
    Wert1 = first;
    Ordnung = order;
    Wert3 = third;
    Korrektur = correction;
    return 1;
}

CIPPxlKls::CIPPxlKls() : Count(0), Klasse{}, Gewicht{}, K1(0), K2(0)
{
    SetKlassenWerte(128, 256);
}

CIPPxlKls::~CIPPxlKls() = default;

int CIPPxlKls::SetKlassenWerte(int k1, int k2)
{
    if (k1 <= 0 || k2 <= k1 || k2 > 256)
        return 0;
    K1 = k1;
    K2 = k2;
    const std::size_t size = static_cast<std::size_t>(k2) + 1;
    n_.assign(size, 2);
    q_.assign(size, 0);
    s_.assign(size, 0);
    r_.assign(size, 0);
    t_.assign(size, 0);
    n_[0] = n_[static_cast<std::size_t>(k1)] = n_[static_cast<std::size_t>(k2)] = 1;
    for (int v = 0; v <= k2; ++v) {
        const auto i = static_cast<std::size_t>(v);
        if (v < k1) {
            q_[i] = 0;
            r_[i] = k1 - v;
            s_[i] = 1;
            t_[i] = v;
        } else if (v < k2) {
            q_[i] = 1;
            r_[i] = k2 - v;
            s_[i] = 2;
            t_[i] = v - k1;
        } else {
            q_[i] = 2;
            r_[i] = k1;
            s_[i] = -1;
            t_[i] = 0;
        }
    }
    s_[0] = -1;
    t_[0] = 0;
    return 1;
}

int CIPPxlKls::Index(int v) const
{
    return std::clamp(v, 0, K2);
}

int CIPPxlKls::Clear()
{
    Count = 0;
    return 1;
}

int CIPPxlKls::InitKlassifizierung(int v)
{
    const auto i = static_cast<std::size_t>(Index(v));
    Count = n_[i];
    Klasse[0] = q_[i];
    Gewicht[0] = r_[i];
    if (n_[i] == 2) {
        Klasse[1] = s_[i];
        Gewicht[1] = t_[i];
    }
    return 1;
}

int CIPPxlKls::AddKlassifizierung(int v)
{
    const auto i = static_cast<std::size_t>(Index(v));
    const int c = Count;
    // A split that would not fit keeps only the primary class.
    const bool split = n_[i] == 2 && 2 * c <= kMaxEntries;
    for (int k = 0; k < c; ++k) {
        if (split) {
            Klasse[k + c] = Klasse[k] * 4 + s_[i];
            Gewicht[k + c] = (Gewicht[k] * t_[i]) >> kWeightShift;
        }
        Klasse[k] = Klasse[k] * 4 + q_[i];
        Gewicht[k] = (Gewicht[k] * r_[i]) >> kWeightShift;
    }
    if (split)
        Count = 2 * c;
    return 1;
}

int CIPPxlKls::GetKlsOrdnung(RtgTabZeile* rows) const
{
    int sum = 0;
    for (int k = 0; k < Count; ++k)
        sum += rows[Klasse[k]].Ordnung * Gewicht[k];
    return sum;
}

int CIPPxlKls::InterpolationsGuete(int* values) const
{
    int sum = 0;
    for (int k = 0; k < Count; ++k)
        sum += values[Klasse[k]] * Gewicht[k];
    return sum;
}

int CIPPxlKls::KrlNotwendig(RtgTabZeile* rows) const
{
    int sum = 0;
    for (int k = 0; k < Count; ++k)
        sum += rows[Klasse[k]].Korrektur;
    return sum > 0 ? 1 : 0;
}
