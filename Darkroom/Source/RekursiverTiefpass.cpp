#include "RekursiverTiefpass.h"

#include "ImageChecks.h"
#include "Kernels/LowPassKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

using namespace darkroom;

namespace {

using Index = LowPassBlend::Index;
using Weight = LowPassBlend::Weight;
using Target = LowPassBlend::Target;

struct Rules
{
    Index index;
    Weight weight;
    bool twoPasses;
};

constexpr Rules kClass000{Index::Reference, Weight::Strength, false};
constexpr Rules kClass001{Index::Image, Weight::Strength, false};
constexpr Rules kClass002{Index::Mean, Weight::Strength, false};
constexpr Rules kClass003{Index::Mean, Weight::Strength, true};
constexpr Rules kClass004{Index::Mean, Weight::PerPixel, false};
constexpr Rules kClass005{Index::Mean, Weight::Damped, false};

std::unique_ptr<int[]> NewInts(std::size_t n)
{
    std::unique_ptr<int[]> table(new (std::nothrow) int[n]);
    if (!table)
        throw 2;
    return table;
}

// One blend over all pixels. The rules are template arguments so that every
// class gets its own loop without per-pixel decisions.
template <Index kIndex, Weight kWeight, bool kTwoPasses, bool kSingleShift, Target kTarget>
class Blend
{
public:
    // A strength beyond the range of a weight pixel counts as that range's
    // end, which keeps every product within 64 bits.
    Blend(const RekursiverTiefpassmDW000::Tables& t, long long strength)
        : t_(t), a_(std::clamp<long long>(strength, -65535, 65535))
    {
        w_ = 1LL << t.weightBits;
        full_ = 1LL << (t.weightBits + t.shift);
    }

    int Run(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I) const
    {
        if (!IsPlane(R) || !IsPlane(I) || !SameSize(R, I))
            return -1;
        if (kWeight != Weight::Strength && (!IsPlane(T) || !SameSize(T, R) || !t_.weights))
            return -1;
        if (kWeight == Weight::Damped && !t_.damping)
            return -1;
        const long long n = PixelCount(R);
        unsigned short* weights = kWeight == Weight::Strength ? nullptr : T->Pixels;
        const bool apart = !Overlaps(R, I) && (!weights || (!Overlaps(T, R) && !Overlaps(T, I)));
        if (!kSingleShift && apart && BlendIn32Bits(weights, R->Pixels, I->Pixels, n))
            return 0;
        for (long long i = 0; i < n; ++i)
            Pixel(R->Pixels[i], I->Pixels[i], weights ? &weights[i] : nullptr);
        return 0;
    }

private:
    static constexpr long long kInt32Limit = 1LL << 31;
    // Tables copied for the 32-bit blend are kept to this many entries.
    static constexpr long long kLargestCopiedTable = 1 << 16;

    // The two-shift blend in 32-bit arithmetic where the tables and the
    // weights bound every intermediate value below 2^31 (then it gives the
    // same bits as the 64-bit blend); false and nothing done elsewhere. The
    // planes must not share pixels.
    bool BlendIn32Bits(unsigned short* weights, unsigned short* r, unsigned short* image, long long n) const
    {
        const long long w = 1LL << t_.weightBits;
        if (t_.shift > 30 || w > kLargestCopiedTable || (kWeight == Weight::Damped && t_.g > kLargestCopiedTable))
            return false;
        // The range of factor times difference of a pixel that is blended
        // (its difference lies below its threshold, and below MAX + 1), and
        // the threshold and factor of each index packed into one entry
        // where they fit.
        std::vector<unsigned> packed(static_cast<std::size_t>(t_.max) + 1);
        bool packs = true;
        long long productLow = 0;
        long long productHigh = 0;
        for (int j = 0; j <= t_.max; ++j) {
            const long long threshold = std::clamp<long long>(t_.threshold[j], 0, t_.max + 1LL);
            const long long factor = threshold > 0 ? t_.factor[j] : 0;
            const long long product = factor * std::max(threshold - 1, 0LL);
            productLow = std::min(productLow, product);
            productHigh = std::max(productHigh, product);
            packs = packs && factor >= 0 && factor <= kPackedFactorMask;
            packed[static_cast<std::size_t>(j)] =
                static_cast<unsigned>(threshold << kPackedFactorBits) | static_cast<unsigned>(factor & kPackedFactorMask);
        }
        int packedLast = t_.max;
        while (packedLast > 0 && packed[static_cast<std::size_t>(packedLast) - 1] == packed[static_cast<std::size_t>(t_.max)])
            --packedLast;
        const long long product = std::max(-productLow, productHigh);
        // The range of g - factor d, or of g - damping entry.
        long long innerLow = t_.g - productHigh;
        long long innerHigh = t_.g - productLow;
        if (kWeight == Weight::Damped) {
            innerLow = innerHigh = t_.g - t_.damping[0];
            for (long long i = 1; i <= t_.g; ++i) {
                innerLow = std::min<long long>(innerLow, t_.g - t_.damping[i]);
                innerHigh = std::max<long long>(innerHigh, t_.g - t_.damping[i]);
            }
        }
        // The range of the weight: the strength, or any weight pixel; only
        // where that is too wide are the weight pixels looked at.
        long long weightLow = a_;
        long long weightHigh = a_;
        if (weights) {
            weightLow = 0;
            weightHigh = std::numeric_limits<unsigned short>::max();
            if (!Fits(weightLow, weightHigh, innerLow, innerHigh, product, w)) {
                weightHigh = 0;
                for (long long i = 0; i < n; ++i)
                    weightHigh = std::max<long long>(weightHigh, weights[i]);
            }
        }
        if (!Fits(weightLow, weightHigh, innerLow, innerHigh, product, w))
            return false;
        std::vector<int> weightTable;
        std::vector<int> dampingTable;
        if (kWeight != Weight::Strength)
            weightTable.assign(t_.weights, t_.weights + w);
        if (kWeight == Weight::Damped)
            dampingTable.assign(t_.damping, t_.damping + t_.g + 1);
        const LowPassBlend blend{kIndex,
                                 kWeight,
                                 kTwoPasses,
                                 kTarget,
                                 t_.max,
                                 t_.shift,
                                 static_cast<int>(t_.g),
                                 t_.weightBits,
                                 static_cast<int>(a_),
                                 t_.threshold,
                                 t_.factor,
                                 weightTable.data(),
                                 dampingTable.data(),
                                 packs ? packed.data() : nullptr,
                                 packedLast};
        LowPass().blend(blend, r, image, weights, n);
        return true;
    }

    // Whether every value of the 32-bit blend lies within 32 bits for a
    // weight within weightLow ... weightHigh, g - factor d (or g - damping
    // entry) within innerLow ... innerHigh and factor d up to product. The
    // sum k x + (W - k) y is bilinear in x and y, so its magnitude is at
    // most MAX times the largest of |k|, |W - k| and W.
    bool Fits(long long weightLow, long long weightHigh, long long innerLow, long long innerHigh, long long product,
              long long w) const
    {
        if (product >= kInt32Limit || innerHigh >= kInt32Limit || -innerLow >= kInt32Limit)
            return false;
        const long long corners[] = {weightLow * innerLow, weightLow * innerHigh, weightHigh * innerLow,
                                     weightHigh * innerHigh};
        const long long offset = kWeight == Weight::Damped ? t_.g / 2 : 0;
        const long long productLow = *std::min_element(std::begin(corners), std::end(corners));
        const long long productHigh = *std::max_element(std::begin(corners), std::end(corners));
        if (productHigh + offset >= kInt32Limit || -productLow > kInt32Limit)
            return false;
        const long long shareLow = productLow + offset;
        const long long shareHigh = productHigh + offset;
        const long long kLow = shareLow >> t_.shift;
        const long long kHigh = shareHigh >> t_.shift;
        const long long largest = std::max({std::llabs(kLow), std::llabs(kHigh), std::llabs(w - kLow),
                                            std::llabs(w - kHigh), w});
        return largest * t_.max < kInt32Limit;
    }

    // The reference's share of a pixel pair at table index j and difference
    // d, in units of 1 / W (two shifts) or 1 / 2^(p4 + s + D) (one shift).
    long long Share(long long weight, int j, long long d) const
    {
        long long k;
        if (kWeight == Weight::Damped) {
            const long long index = std::min<long long>(t_.factor[j] * d, t_.g);
            k = t_.g / 2 + weight * (t_.g - t_.damping[index]);
        } else {
            k = weight * (t_.g - t_.factor[j] * d);
        }
        return kSingleShift ? k : k >> t_.shift;
    }

    long long Mix(long long k, long long x, long long y) const
    {
        if (kSingleShift)
            return (k * x + (full_ - k) * y) >> (t_.weightBits + t_.shift);
        return std::clamp<long long>((k * x + (w_ - k) * y) >> t_.weightBits, 0, t_.max);
    }

    int TableIndex(long long x, long long y) const
    {
        long long j = kIndex == Index::Reference ? x : (kIndex == Index::Image ? y : (x + y) >> 1);
        return static_cast<int>(std::clamp<long long>(j, 0, t_.max));
    }

    unsigned short WeightEntry(long long share) const
    {
        const long long k = kSingleShift ? share >> t_.shift : share;
        return t_.weights[std::clamp<long long>(k, 0, w_ - 1)];
    }

    void Pixel(unsigned short& r, unsigned short& image, unsigned short* weight) const
    {
        const long long x = std::min<long long>(r, t_.max);
        const long long y = std::min<long long>(image, t_.max);
        const int j = TableIndex(x, y);
        const long long d = std::llabs(x - y);
        if (d >= t_.threshold[j]) {
            if (weight)
                *weight = t_.weights[0];
            if (kTarget != Target::Image)
                r = static_cast<unsigned short>(y);
            return;
        }
        const long long k = Share(weight ? *weight : a_, j, d);
        long long v = Mix(k, x, y);
        if (kTwoPasses) {
            const int j2 = static_cast<int>(std::clamp<long long>((v + y) >> 1, 0, t_.max));
            const long long d2 = std::llabs(v - y);
            if (d2 < t_.threshold[j2])
                v = Mix(Share(a_, j2, d2), v, y);
        }
        if (weight)
            *weight = WeightEntry(k);
        const auto stored = static_cast<unsigned short>(v);
        if (kTarget != Target::Reference)
            image = stored;
        if (kTarget != Target::Image)
            r = stored;
    }

    RekursiverTiefpassmDW000::Tables t_;
    long long a_;
    long long w_;
    long long full_;
};

template <Index kIndex, Weight kWeight, bool kTwoPasses, bool kSingleShift, Target kTarget>
int Run(const RekursiverTiefpassmDW000& filter, long long a, CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Blend<kIndex, kWeight, kTwoPasses, kSingleShift, kTarget>(filter.GetTables(), a).Run(T, R, I);
}

// The four operations of a class from its rules.
template <const Rules& kRules>
struct Operations
{
    static int Filterung(const RekursiverTiefpassmDW000& f, long long a, CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
    {
        return Run<kRules.index, kRules.weight, kRules.twoPasses, true, Target::Image>(f, a, T, R, I);
    }
    static int Filterung2(const RekursiverTiefpassmDW000& f, long long a, CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
    {
        return Run<kRules.index, kRules.weight, kRules.twoPasses, false, Target::Image>(f, a, T, R, I);
    }
    static int Filterung2_1(const RekursiverTiefpassmDW000& f, long long a, CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
    {
        return Run<kRules.index, kRules.weight, kRules.twoPasses, false, Target::Reference>(f, a, T, R, I);
    }
    static int Filterung2_2(const RekursiverTiefpassmDW000& f, long long a, CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
    {
        return Run<kRules.index, kRules.weight, kRules.twoPasses, false, Target::Both>(f, a, T, R, I);
    }
};

}  // namespace

RekursiverTiefpassmDW000::RekursiverTiefpassmDW000()
    : p0_(0), p1_(0), p2_(0), p3_(0), p4_(0), s_(0), dampingLut_(nullptr)
{
    Init(14, 10, 1, 10, 8);
}

RekursiverTiefpassmDW000::~RekursiverTiefpassmDW000() = default;

int RekursiverTiefpassmDW000::Init(int p0, int p1, int p2, int p3, int p4)
{
    return Build(p0, p1, p2, p3, p4, p1, 30 - 2 * p0 + p1 - p4);
}

int RekursiverTiefpassmDW000::Init2(int p0, int p1, int p2, int p3, int p4)
{
    return Build(p0, p1, p2, p3, p4, p0 - p1, p3);
}

int RekursiverTiefpassmDW000::Build(int p0, int p1, int p2, int p3, int p4, int thresholdExponent, int s)
{
    const long long d = static_cast<long long>(p0) - p1;
    if (p0 < 1 || p0 > 16 || p4 < 0 || d < 0 || s < 0 || p2 < 0 || p3 < 0 || p3 > 62 || thresholdExponent < 0 ||
        thresholdExponent > 30 || p4 + s + d > 30 || p4 + p0 > 30)
        return -1;
    const long long n = 1LL << p0;
    const long long knee = (static_cast<long long>(p2) * n) >> p3;
    if (knee < 1)
        return -1;
    auto thresholds = NewInts(static_cast<std::size_t>(n));
    auto factors = NewInts(static_cast<std::size_t>(n));
    const double ah = std::ldexp(1.0, thresholdExponent);
    const double bh = std::ldexp(1.0, s);
    const double root = std::sqrt(static_cast<double>(knee));
    for (long long j = 0; j < n; ++j) {
        if (j < knee) {
            thresholds[j] = static_cast<int>(ah);
            factors[j] = static_cast<int>(bh);
        } else {
            const double r = std::sqrt(static_cast<double>(j));
            thresholds[j] = TruncateToInt(ah * r / root);
            factors[j] = TruncateToInt(bh * root / r);
        }
    }
    thresholds_ = std::move(thresholds);
    factors_ = std::move(factors);
    p0_ = p0;
    p1_ = p1;
    p2_ = p2;
    p3_ = p3;
    p4_ = p4;
    s_ = s;
    return 0;
}

int RekursiverTiefpassmDW000::InitLutTP()
{
    const long long w = 1LL << p4_;
    std::unique_ptr<unsigned short[]> table(new (std::nothrow) unsigned short[static_cast<std::size_t>(w)]);
    if (!table)
        throw 2;
    for (long long i = 0; i < w; ++i) {
        long long j = w * w / (2 * w - i);
        if (j == i)
            j = i + 1;
        if (j == w)
            j = w - 1;
        table[i] = static_cast<unsigned short>(j);
    }
    weights_ = std::move(table);
    return 0;
}

int RekursiverTiefpassmDW000::InitTPBild(CI2Matrix* T)
{
    if (!IsPlane(T))
        return -1;
    InitLutTP();
    std::fill_n(T->Pixels, PixelCount(T), weights_[0]);
    return 0;
}

int RekursiverTiefpassmDW000::InitLutD()
{
    if (!damping_)
        damping_ = std::make_unique<DaempfungsLut000>();
    damping_->CreateLutDaempfung(1 << (s_ + p0_ - p1_));
    dampingLut_ = damping_->Lut;
    return 0;
}

RekursiverTiefpassmDW000::Tables RekursiverTiefpassmDW000::GetTables() const
{
    const int shift = s_ + p0_ - p1_;
    return {static_cast<int>((1LL << p0_) - 1), shift, 1LL << shift, p4_, thresholds_.get(), factors_.get(),
            weights_.get(), dampingLut_};
}

int RekursiverTiefpassmDW000::Filterung(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass000>::Filterung(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW000::Filterung2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass000>::Filterung2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW000::Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass000>::Filterung2_1(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW000::Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass000>::Filterung2_2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW001::Filterung(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass001>::Filterung(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW001::Filterung2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass001>::Filterung2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW001::Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass001>::Filterung2_1(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW001::Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass001>::Filterung2_2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW002::Filterung(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass002>::Filterung(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW002::Filterung2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass002>::Filterung2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW002::Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass002>::Filterung2_1(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW002::Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass002>::Filterung2_2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW003::Filterung(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass003>::Filterung(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW003::Filterung2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass003>::Filterung2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW003::Filterung2_1(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass003>::Filterung2_1(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW003::Filterung2_2(int a, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass003>::Filterung2_2(*this, a, nullptr, R, I);
}

int RekursiverTiefpassmDW004::Filterung(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass004>::Filterung(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW004::Filterung2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass004>::Filterung2(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW004::Filterung2_1(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass004>::Filterung2_1(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW004::Filterung2_2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass004>::Filterung2_2(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW005::Filterung(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass005>::Filterung(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW005::Filterung2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass005>::Filterung2(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW005::Filterung2_1(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass005>::Filterung2_1(*this, 0, T, R, I);
}

int RekursiverTiefpassmDW005::Filterung2_2(CI2Matrix* T, CI2Matrix* R, CI2Matrix* I)
{
    return Operations<kClass005>::Filterung2_2(*this, 0, T, R, I);
}
