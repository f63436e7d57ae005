#include "BildArithmetik.h"

#include "BVAlgorithmen0.h"
#include "ImageChecks.h"
#include "Kernels/ArithmeticKernels.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace darkroom;

namespace {

unsigned short Clamp16(long long v)
{
    return static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

bool ArePair(const CI2Matrix* a, const CI2Matrix* b)
{
    return IsPlane(a) && IsPlane(b);
}

// b[i] = f(a[i], b[i]) over the pixels of a, in memory order.
template <typename F>
void Combine(const CI2Matrix* A, CI2Matrix* B, F f)
{
    const long long n = PixelCount(A);
    const unsigned short* a = A->Pixels;
    unsigned short* b = B->Pixels;
    for (long long i = 0; i < n; ++i)
        b[i] = f(a[i], b[i]);
}

// The two-image frame: -1 for a missing plane or different sizes, else the
// pixels combined and 0.
template <typename F>
int CombineChecked(const CI2Matrix* A, CI2Matrix* B, F f)
{
    if (!ArePair(A, B) || !SameSize(A, B))
        return -1;
    Combine(A, B, f);
    return 0;
}

// p[i] = f(p[i]) over the plane.
template <typename F>
void Apply(CI2Matrix* P, F f)
{
    const long long n = PixelCount(P);
    unsigned short* p = P->Pixels;
    for (long long i = 0; i < n; ++i)
        p[i] = f(p[i]);
}

// The grey-value shifts: counts outside 1 ... 31 change nothing.
template <typename F>
int ShiftPlane(int n, CI2Matrix* P, F shift)
{
    if (!IsPlane(P))
        return -1;
    if (n >= 1 && n <= 31)
        Apply(P, shift);
    return 1;
}

// O = (G A + (W - G) B) / W where the weight of each pixel comes from
// weight(a, g).
template <typename Weight>
int WeightedSum(int W, const CI2Matrix* A, const CI2Matrix* B, const CI2Matrix* G, CI2Matrix* O, Weight weight)
{
    if (!IsPlane(A) || !IsPlane(B) || !IsPlane(G) || !IsPlane(O))
        return -1;
    if (!SameSize(A, B) || !SameSize(A, G) || !SameSize(A, O) || W == 0)
        return 1;
    const long long n = PixelCount(A);
    const long long w = W;
    for (long long i = 0; i < n; ++i) {
        const long long g = weight(A->Pixels[i], G->Pixels[i]);
        O->Pixels[i] = Low16((g * A->Pixels[i] + (w - g) * B->Pixels[i]) / w);
    }
    return 1;
}

// Adds a to every plane of T with the rule of the one-plane function.
int PlusPlanes(C3I2Matrizen* T, int (*plus)(CI2Matrix*, int, int), int a, int max)
{
    if (!IsPlanes(T))
        return -1;
    for (unsigned short* pixels : {T->Red, T->Green, T->Blue}) {
        CI2Matrix plane;
        plane.Init(T->Rows, T->Columns, pixels);
        plus(&plane, a, max);
    }
    return 1;
}

int PlusWrapped(CI2Matrix* P, int a, int)
{
    return GrauwertPlus(a, P);
}

int PlusClamped(CI2Matrix* P, int a, int max)
{
    return GrauwertPlus(a, max, P);
}

// The unsharp step with a dead zone: h shrunk toward 0 by the threshold, t
// its amplified part limited to -limit ... limit, b + h + t clamped.
unsigned short DeadZoneMask(long long a, long long b, long long threshold, long long limit, int shift, long long gain,
                            int max)
{
    long long h = a - b;
    if (h > threshold)
        h -= threshold;
    else if (h < -threshold)
        h += threshold;
    else
        h = 0;
    long long t = (gain * h) >> shift;
    if (t > limit)
        t = limit;
    else if (t < -limit)
        t = -limit;
    return ClampToGrey(b + h + t, max);
}

bool MaskArguments(const CI2Matrix* A, const CI2Matrix* B, int shift)
{
    return ArePair(A, B) && SameSize(A, B) && shift >= 0 && shift <= 31;
}

long long Magnitude(int k)
{
    return std::llabs(static_cast<long long>(k));
}

// Fills the pixels [first, last) of a row with off, wrapped.
void FillOffset(unsigned short* row, long long first, long long last, int off)
{
    std::fill(row + first, row + last, Low16(off));
}

template <typename T>
bool Buffers(int n1, int n2, const T* p)
{
    return p && n1 >= 0 && n2 >= 0;
}

long long Count(int n1, int n2)
{
    return static_cast<long long>(n1) * n2;
}

}  // namespace

// ---- two images ----

int BildSumme(int max, CI2Matrix* A, CI2Matrix* B)
{
    if (max < 2)
        return -1;
    if (!ArePair(A, B) || !SameSize(A, B))
        return -1;
    Arithmetic().addClamped(A->Pixels, B->Pixels, B->Pixels, PixelCount(A), std::min(max, 65535));
    return 0;
}

int BildSumme(CI2Matrix* A, CI2Matrix* B)
{
    return CombineChecked(A, B, [](unsigned a, unsigned b) { return static_cast<unsigned short>(a + b); });
}

int BildSummeShift(int s, CI2Matrix* A, CI2Matrix* B)
{
    if (s < 0 || !ArePair(A, B) || !SameSize(A, B))
        return -1;
    if (s > 31)
        return -2;
    Combine(A, B, [s](int a, int b) { return static_cast<unsigned short>((a + b) >> s); });
    return 0;
}

int BildSummeVerschoben(int off, CI2Matrix* A, CI2Matrix* B)
{
    const unsigned o = static_cast<unsigned>(off);
    return CombineChecked(A, B, [o](unsigned a, unsigned b) { return static_cast<unsigned short>(a + b + o); });
}

int BildDifferenzAbsolut(CI2Matrix* A, CI2Matrix* B)
{
    return BildDifferenzBetrag(A, B);
}

int BildDifferenzRelativ(CI2Matrix* A, CI2Matrix* B)
{
    return CombineChecked(A, B, [](int a, int b) {
        return static_cast<unsigned short>(std::abs(((a - b) * 100) / std::max(b, 1)));
    });
}

int BildDifferenzPlusNull(CI2Matrix* A, CI2Matrix* B)
{
    return CombineChecked(A, B, [](int a, int b) { return static_cast<unsigned short>(std::max(a - b, 0)); });
}

int BildDifferenzPlus(CI2Matrix* A, CI2Matrix* B)
{
    return BildDifferenzPlusNull(A, B);
}

int BildDifferenzPlusNull_1(CI2Matrix* A, CI2Matrix* B)
{
    // A is the target here: each pixel of A becomes max(A - B, 0).
    return CombineChecked(B, A, [](int b, int a) { return static_cast<unsigned short>(std::max(a - b, 0)); });
}

int BildDifferenzAbsolut1(CI2Matrix* A, CI2Matrix* B)
{
    return BildDifferenzPlusNull_1(A, B);
}

int BildDifferenzPlus2(CI2Matrix* A, CI2Matrix* B, int max)
{
    return CombineChecked(A, B, [max](int a, int b) { return ClampToGrey(a - b, max); });
}

int BildDifferenzVerschoben(int off, CI2Matrix* A, CI2Matrix* B)
{
    const long long o = off;
    return CombineChecked(A, B, [o](int a, int b) { return Clamp16(a - b + o); });
}

int BildProdukt(int max, CI2Matrix* A, CI2Matrix* B)
{
    return CombineChecked(A, B, [max](unsigned a, unsigned b) { return ClampToGrey(a * b, max); });
}

int BildProdukt(CI2Matrix* A, CI2Matrix* B)
{
    return CombineChecked(A, B, [](unsigned a, unsigned b) { return static_cast<unsigned short>(a * b); });
}

int BildProduktShift(int s, CI2Matrix* A, CI2Matrix* B)
{
    // The product has at most 32 bits, so shifts from 32 on give 0.
    const int shift = std::clamp(s, 0, 63);
    return CombineChecked(A, B, [shift](unsigned long long a, unsigned long long b) {
        return static_cast<unsigned short>((a * b) >> shift);
    });
}

int BildProduktNormierung(int n, CI2Matrix* A, CI2Matrix* B)
{
    if (!ArePair(A, B))
        return -1;
    if (!SameSize(A, B))
        return -1;
    if (n == 0)
        return 1;
    const long long d = n;
    Combine(A, B, [d](long long a, long long b) { return Low16((a * b) / d); });
    return 0;
}

int BildQuotient(int k, CI2Matrix* A, CI2Matrix* B)
{
    const long long f = k;
    const int result = CombineChecked(A, B, [f](long long a, int b) { return Low16((f * a) / std::max(b, 1)); });
    return result == 0 ? 1 : result;
}

int BildQuotient(int k, CI2Matrix* A, CI2Matrix* B, CI2Matrix* O)
{
    if (!ArePair(A, B) || !IsPlane(O) || !SameSize(A, B))
        return -1;
    if (!SameSize(A, O))
        return -2;
    const long long f = k;
    const long long n = PixelCount(A);
    for (long long i = 0; i < n; ++i)
        O->Pixels[i] = Low16((f * A->Pixels[i]) / std::max<int>(B->Pixels[i], 1));
    return 1;
}

int BildQuotient(int k, int off, CI2Matrix* A, CI2Matrix* B)
{
    const long long f = k;
    const long long o = off;
    const int result = CombineChecked(A, B, [f, o](long long a, long long b) {
        const long long n = a - o;
        const long long d = b - o;
        if ((n > 0 && d > 0) || (n < 0 && d < 0))
            return Low16((f * std::llabs(n)) / std::llabs(d));
        return static_cast<unsigned short>(0);
    });
    return result == 0 ? 1 : result;
}

int BildReplace(CI2Matrix* A, CI2Matrix* B)
{
    return CombineChecked(A, B, [](unsigned short a, unsigned short b) { return b == 0 ? a : b; });
}

int BildSummeGewichtet(int W, CI2Matrix* A, CI2Matrix* B, CI2Matrix* G, CI2Matrix* O)
{
    return WeightedSum(W, A, B, G, O, [](unsigned short, unsigned short g) { return g; });
}

int BildSummeGewichtet(int W, CI2Matrix* A, CI2Matrix* B, CI2Matrix* G)
{
    return WeightedSum(W, A, B, G, B, [](unsigned short, unsigned short g) { return g; });
}

int BildSummeGewichtet(int W, CI2Matrix* A, CI2Matrix* B)
{
    return WeightedSum(W, A, B, A, B, [](unsigned short a, unsigned short) { return a; });
}

int BildSummeGewichtetPur(int a, int b, CI2Matrix* A, CI2Matrix* B)
{
    if (!ArePair(A, B) || !SameSize(A, B))
        return -1;
    const long long wa = a;
    const long long wb = b;
    const long long sum = wa + wb;
    if (sum == 0)
        return 1;
    if (std::llabs(wa) + std::llabs(wb) <= kExactFloatWeights)
        Arithmetic().weightedSum(A->Pixels, B->Pixels, B->Pixels, PixelCount(A), a, b);
    else
        Combine(A, B, [=](long long x, long long y) { return Low16((wa * x + wb * y) / sum); });
    return 0;
}

// ---- one plane in place ----

int GrauwertShiftPlus(int n, CI2Matrix* P)
{
    return ShiftPlane(n, P, [n](unsigned p) { return static_cast<unsigned short>(p << n); });
}

int GrauwertShiftPlus(int n, int max, CI2Matrix* P)
{
    return ShiftPlane(n, P, [n, max](unsigned long long p) { return ClampToGrey(static_cast<long long>(p << n), max); });
}

int GrauwertShiftMinus(int n, CI2Matrix* P)
{
    return ShiftPlane(n, P, [n](unsigned p) { return static_cast<unsigned short>(p >> n); });
}

int GrauwertPlus(int a, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    const long long add = a;
    Apply(P, [add](long long p) { return Low16(std::max(p + add, 0LL)); });
    return 1;
}

int GrauwertPlus(int a, int max, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    const long long add = a;
    Apply(P, [add, max](long long p) { return ClampToGrey(p + add, max); });
    return 1;
}

int GrauwertMal(float f, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    Arithmetic().scale(P->Pixels, PixelCount(P), f);
    return 1;
}

int GrauwertKomplement(int max, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    if (max < 1 && BildMaximum(P, max) != 0)
        return 1;
    const long long m = max;
    Apply(P, [m](long long p) { return Clamp16(m - p); });
    return 1;
}

int BildBegrenzung(int max, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    const int m = std::max(max, 0);
    Apply(P, [m](int p) { return static_cast<unsigned short>(std::min(p, m)); });
    return 0;
}

int BildInversion(CI2Matrix* P, int a, int s)
{
    if (!IsPlane(P) || s < 0 || s > 31)
        return -1;
    const long long numerator = static_cast<long long>(a) * (1LL << s);
    Apply(P, [numerator](unsigned short p) { return Low16(p > 0 ? numerator / p : numerator); });
    return 0;
}

int BayerInversion(CI2Matrix* P, int* c, int s)
{
    if (!IsPlane(P) || !c || s < 0 || s > 31)
        return -1;
    const long long scale = 1LL << s;
    const long long numerators[4] = {c[0] * scale, c[1] * scale, c[2] * scale, c[3] * scale};
    // Whole row pairs only: a last odd row keeps its pixels.
    const int rows = P->Rows - P->Rows % 2;
    for (int y = 0; y < rows; ++y) {
        const long long* n = numerators + 2 * (y % 2);
        unsigned short* row = RowOf(P, y);
        for (int x = 0; x < P->Columns; ++x) {
            const long long numerator = n[x % 2];
            row[x] = Low16(row[x] > 0 ? numerator / row[x] : numerator);
        }
    }
    return 0;
}

int ZeilenRotation0(int k, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    const int columns = P->Columns;
    if (columns == 0)
        return 1;
    int s = k % columns;
    if (s < 0)
        s += columns;
    for (int y = 0; y < P->Rows; ++y) {
        unsigned short* row = RowOf(P, y);
        std::rotate(row, row + (columns - s), row + columns);
    }
    return 1;
}

// ---- three planes in place ----

int GrauwertPlus(int a, C3I2Matrizen* T)
{
    return PlusPlanes(T, PlusWrapped, a, 0);
}

int GrauwertPlus2(int a, C3I2Matrizen* T)
{
    return GrauwertPlus(a, T);
}

int GrauwertPlus(int a, int max, C3I2Matrizen* T)
{
    return PlusPlanes(T, PlusClamped, a, max);
}

// ---- fills and statistics ----

int BildWert(int v, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    std::fill_n(P->Pixels, PixelCount(P), Low16(std::max(v, 0)));
    return 0;
}

int BildWert(int v, CI1Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    std::fill_n(P->Pixels, PixelCount(P), static_cast<unsigned char>(std::clamp(v, 0, 255)));
    return 0;
}

int BildSaegezahn(int period, CI2Matrix* P)
{
    return BildSaegezahn(period, 1, P);
}

int BildSaegezahn(int period, int step, CI2Matrix* P)
{
    if (!IsPlane(P))
        return -1;
    const long long p = std::max(period, 1);
    const long long n = PixelCount(P);
    long long e = 0;
    for (long long i = 0; i < n; ++i) {
        P->Pixels[i] = Low16(e);
        e = (e + step) % p;
    }
    return 0;
}

int BildMaximum(CI2Matrix* P, int& max)
{
    if (!IsPlane(P) || PixelCount(P) == 0)
        return -1;
    max = *std::max_element(P->Pixels, P->Pixels + PixelCount(P));
    return 0;
}

int BildMinimum(CI2Matrix* P, int& min)
{
    if (!IsPlane(P) || PixelCount(P) == 0)
        return -1;
    min = *std::min_element(P->Pixels, P->Pixels + PixelCount(P));
    return 0;
}

int BildExtrema(CI2Matrix* P, int& min, int& max)
{
    if (!IsPlane(P) || PixelCount(P) == 0)
        return -1;
    const auto range = std::minmax_element(P->Pixels, P->Pixels + PixelCount(P));
    min = *range.first;
    max = *range.second;
    return 0;
}

// ---- unsharp masks ----

int BildUnsharpMask(CI2Matrix* A, CI2Matrix* B, int max, int limit, int shift, int gain)
{
    if (!MaskArguments(A, B, shift))
        return -1;
    const long long g = gain;
    const long long l = limit;
    Combine(A, B, [=](long long a, long long b) {
        long long d = (g * (a - b)) >> shift;
        if (d > l)
            d = l;
        else if (d < -l)
            d = -l;
        return ClampToGrey(a + d, max);
    });
    return 0;
}

int BildUnsharpMask2(CI2Matrix* A, CI2Matrix* B, int max, int threshold, int limit, int shift, int gain)
{
    if (!MaskArguments(A, B, shift))
        return -1;
    Combine(A, B, [=](long long a, long long b) { return DeadZoneMask(a, b, threshold, limit, shift, gain, max); });
    return 0;
}

int BildUnsharpMask3(CI2Matrix* A, CI2Matrix* B, int max, int q, int noise, int limit, int shift, int gain)
{
    if (!MaskArguments(A, B, shift) || q < 0 || q > 31)
        return -1;
    const long long half = (1LL << q) / 2;
    // Entries 0 ... n; no pixel reaches an index above (65535 + half) >> q,
    // and larger indices take the last entry.
    const long long n = (static_cast<long long>(max) + half) >> q;
    const long long last = std::max(1LL, std::min(n, (65535 + half) >> q));
    std::vector<int> table(static_cast<std::size_t>(last) + 1);
    table[0] = 1;
    table[1] = 1;
    for (long long i = 2; i <= last; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<int>(2.0 + 4.0 * std::sqrt(static_cast<double>(i)));
    const long long factor = noise;
    Combine(A, B, [&](long long a, long long b) {
        const long long index = std::min((b + half) >> q, last);
        const long long threshold = (factor * table[static_cast<std::size_t>(index)]) >> 2;
        return DeadZoneMask(a, b, threshold, limit, shift, gain, max);
    });
    return 0;
}

// ---- internal differences and curvatures ----

int BildDifferenzInternWaagerecht(int off, int k, CI2Matrix* A, CI2Matrix* B)
{
    if (!ArePair(A, B) || !SameSize(A, B) || Magnitude(k) > A->Columns || Overlaps(A, B))
        return -1;
    const long long columns = A->Columns;
    const long long first = std::max(0LL, -static_cast<long long>(k));
    const long long last = std::min(columns, columns - k);
    const long long o = off;
    for (int y = 0; y < A->Rows; ++y) {
        const unsigned short* a = RowOf(A, y);
        unsigned short* b = RowOf(B, y);
        FillOffset(b, 0, first, off);
        for (long long x = first; x < last; ++x)
            b[x] = Clamp16(a[x + k] - a[x] + o);
        FillOffset(b, last, columns, off);
    }
    return 0;
}

int BildDifferenzInternSenkrecht(int off, int k, CI2Matrix* A, CI2Matrix* B)
{
    if (!ArePair(A, B) || !SameSize(A, B) || Magnitude(k) > A->Rows || Overlaps(A, B))
        return -1;
    const long long o = off;
    for (long long y = 0; y < A->Rows; ++y) {
        unsigned short* b = RowOf(B, y);
        const long long partner = y + k;
        if (partner < 0 || partner >= A->Rows) {
            FillOffset(b, 0, A->Columns, off);
            continue;
        }
        const unsigned short* a = RowOf(A, y);
        const unsigned short* p = RowOf(A, partner);
        for (int x = 0; x < A->Columns; ++x)
            b[x] = Clamp16(p[x] - a[x] + o);
    }
    return 0;
}

int BildKruemmungInternWaagerecht(int off, int k, CI2Matrix* A, CI2Matrix* B)
{
    const long long m = Magnitude(k);
    if (!ArePair(A, B) || !SameSize(A, B) || 2 * m > A->Columns || Overlaps(A, B))
        return -1;
    const long long columns = A->Columns;
    const long long o = off;
    for (int y = 0; y < A->Rows; ++y) {
        const unsigned short* a = RowOf(A, y);
        unsigned short* b = RowOf(B, y);
        FillOffset(b, 0, m, off);
        for (long long x = m; x < columns - m; ++x)
            b[x] = Clamp16(a[x] - ((a[x - m] + a[x + m]) >> 1) + o);
        FillOffset(b, columns - m, columns, off);
    }
    return 0;
}

int BildKruemmungInternSenkrecht(int off, int k, CI2Matrix* A, CI2Matrix* B)
{
    const long long m = Magnitude(k);
    if (!ArePair(A, B) || !SameSize(A, B) || 2 * m > A->Rows || Overlaps(A, B))
        return -1;
    const long long o = off;
    for (long long y = 0; y < A->Rows; ++y) {
        unsigned short* b = RowOf(B, y);
        if (y < m || y >= A->Rows - m) {
            FillOffset(b, 0, A->Columns, off);
            continue;
        }
        const unsigned short* up = RowOf(A, y - m);
        const unsigned short* a = RowOf(A, y);
        const unsigned short* down = RowOf(A, y + m);
        for (int x = 0; x < A->Columns; ++x)
            b[x] = Clamp16(a[x] - ((up[x] + down[x]) >> 1) + o);
    }
    return 0;
}

// ---- plain typed buffers ----

template <typename S, typename D>
int BildConvertT(int n1, int n2, S* src, D* dst)
{
    if (!Buffers(n1, n2, src) || !dst)
        return -1;
    const long long n = Count(n1, n2);
    for (long long i = 0; i < n; ++i)
        dst[i] = static_cast<D>(src[i]);
    return 0;
}

template <typename T>
int BildProduktT(int n1, int n2, T* p, T* q)
{
    using U = std::make_unsigned_t<T>;
    if (!Buffers(n1, n2, p) || !q)
        return -1;
    const long long n = Count(n1, n2);
    for (long long i = 0; i < n; ++i)
        q[i] = static_cast<T>(static_cast<U>(static_cast<U>(q[i]) * static_cast<U>(p[i])));
    return 0;
}

template <typename T>
int BildDifferenzT(int n1, int n2, T* p, T* q)
{
    if (!Buffers(n1, n2, p) || !q)
        return -1;
    const long long n = Count(n1, n2);
    for (long long i = 0; i < n; ++i)
        q[i] = static_cast<T>(p[i] - q[i]);
    return 0;
}

template <typename T>
int BildReduktionT(int n1, int n2, T d, T* p)
{
    if (!Buffers(n1, n2, p))
        return -1;
    if (d == 0)
        return 1;
    const long long n = Count(n1, n2);
    for (long long i = 0; i < n; ++i)
        p[i] = static_cast<T>(p[i] / d);
    return 0;
}

template DARKROOM_EXPORT int BildConvertT<unsigned short, short>(int, int, unsigned short*, short*);
template DARKROOM_EXPORT int BildConvertT<unsigned short, int>(int, int, unsigned short*, int*);
template DARKROOM_EXPORT int BildConvertT<short, int>(int, int, short*, int*);
template DARKROOM_EXPORT int BildProduktT<int>(int, int, int*, int*);
template DARKROOM_EXPORT int BildDifferenzT<short>(int, int, short*, short*);
template DARKROOM_EXPORT int BildReduktionT<short>(int, int, short, short*);
