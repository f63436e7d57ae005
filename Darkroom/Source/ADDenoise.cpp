#include "ADDenoise.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int kTableHalf = 65536;
constexpr int kLargestSample = 16383;

// Arithmetic right shift (rounding toward minus infinity) of any sign.
inline std::int64_t ShiftDown(std::int64_t v, int n)
{
    const std::int64_t unit = std::int64_t{1} << n;
    return v >= 0 ? v / unit : -((-v + unit - 1) / unit);
}

// The 14-bit limit of the integer and table steps.
inline unsigned short Limit(std::int64_t v)
{
    if (v < 0)
        return 0;
    if ((v & 0x4000) != 0)
        return kLargestSample;
    return static_cast<unsigned short>(v & 0xffff);
}

struct Offset
{
    int line;
    int sample;
    bool diagonal;
};

enum class Lines
{
    Self,  // beyond the top or bottom: the sample's own line
    Edge,  // beyond the top: line 0; beyond the bottom: line h - 2
};

// The neighbourhood of a sample; the merged-green patterns depend on x.
struct Neighbourhood
{
    std::vector<Offset> even;
    std::vector<Offset> odd;
    const std::vector<Offset>& At(unsigned x) const { return x % 2 == 0 || odd.empty() ? even : odd; }
};

Neighbourhood Eight(int lines, int samples)
{
    return {{{0, -samples, false},
             {0, samples, false},
             {-lines, 0, false},
             {lines, 0, false},
             {-lines, -samples, true},
             {-lines, samples, true},
             {lines, -samples, true},
             {lines, samples, true}},
            {}};
}

Neighbourhood Axial(int c)
{
    return {{{0, -c, false}, {0, c, false}, {-c, 0, false}, {c, 0, false}}, {}};
}

Neighbourhood Diagonal(int c)
{
    return {{{-c, -c, true}, {-c, c, true}, {c, -c, true}, {c, c, true}}, {}};
}

// The merged-green 4-neighbourhoods: the other green of the cell row above
// or below lies one sample to either side.
Neighbourhood Pattern(bool second)
{
    const int even = second ? -1 : 1;
    return {{{0, -1, false}, {0, 1, false}, {even, -1, false}, {even, 1, false}},
            {{0, -1, false}, {0, 1, false}, {-even, -1, false}, {-even, 1, false}}};
}

// Runs a step over every plane, line and picture sample: value(i) reads
// sample i of the source, flux(d, diagonal) is one neighbour's flux and
// store(i, t, sum) writes the result.
template <typename Value, typename Flux, typename Store>
void Walk(const TImage* src, Lines rule, const Neighbourhood& shape, Value&& value, Flux&& flux, Store&& store)
{
    const long long w = src->GetWidth();
    const long long h = src->GetHeight();
    const long long length = src->GetLineLength();
    if (w < 2 || h < 2)
        return;
    for (long long p = 0; p < src->GetPlanes(); ++p)
        for (long long y = 0; y < h; ++y) {
            const long long lineStart = (p * h + y) * length;
            for (long long x = 0; x < w; ++x) {
                const auto t = value(lineStart + x);
                decltype(flux(t - t, false)) sum = 0;
                for (const Offset& o : shape.At(static_cast<unsigned>(x))) {
                    long long ly = y + o.line;
                    if (ly < 0)
                        ly = rule == Lines::Self ? y : 0;
                    else if (ly > h - 1)
                        ly = rule == Lines::Self ? y : h - 2;
                    long long sx = x + o.sample;
                    if (sx < 0)
                        sx = 0;
                    else if (sx > w - 1)
                        sx = w - 2;
                    sum += flux(value((p * h + ly) * length + sx) - t, o.diagonal);
                }
                store(lineStart + x, t, sum);
            }
        }
}

bool HasShorts(const TImage* src, const TImage* dst)
{
    return src && dst && src->GetDataPtr() && dst->GetDataPtr() && src->Count() == dst->Count();
}

bool HasDoubles(const TImage* src, const TImage* dst)
{
    return src && dst && src->HasDouble() && dst->HasDouble() && src->Count() == dst->Count();
}

// Double mode: flux g d up to theta, +-K beyond; result t + f sum.
void DoubleStep(TImage* src, TImage* dst, Lines rule, const Neighbourhood& shape, double k, double f, double gAxial,
                double thetaAxial, double gDiagonal, double thetaDiagonal)
{
    if (!HasDoubles(src, dst))
        return;
    const double* in = src->GetDoubleDataPtr();
    double* out = dst->GetDoubleDataPtr();
    Walk(
        src, rule, shape, [in](long long i) { return in[i]; },
        [&](double d, bool diagonal) {
            const double theta = diagonal ? thetaDiagonal : thetaAxial;
            if (std::fabs(d) <= theta)
                return (diagonal ? gDiagonal : gAxial) * d;
            return d < 0 ? -k : k;
        },
        [out, f](long long i, double t, double sum) { out[i] = t + f * sum; });
}

// Integer mode: flux d (3d / 2 for the diagonals of the 8-neighbour forms)
// where d^2 <= Q, else 0; result t + ((L8 sum + 128) >> 8), limited.
void IntegerStep(TImage* src, TImage* dst, Lines rule, const Neighbourhood& shape, std::int64_t l8,
                 std::int64_t qAxial, std::int64_t qDiagonal, bool tripleDiagonal)
{
    if (!HasShorts(src, dst))
        return;
    const unsigned short* in = src->GetDataPtr();
    unsigned short* out = dst->GetDataPtr();
    Walk(
        src, rule, shape, [in](long long i) { return static_cast<std::int64_t>(in[i]); },
        [&](std::int64_t d, bool diagonal) -> std::int64_t {
            if (d * d > (diagonal ? qDiagonal : qAxial))
                return 0;
            return diagonal && tripleDiagonal ? ShiftDown(3 * d, 1) : d;
        },
        [out, l8](long long i, std::int64_t t, std::int64_t sum) { out[i] = Limit(t + ShiftDown(l8 * sum + 128, 8)); });
}

// Table mode: flux from the table at the difference's 16-bit pattern (the
// diagonal half for the diagonals of a two-half table); result t + ((sum +
// 32768) >> 16), limited. A table too short for its form changes nothing.
void TableStep(TImage* src, TImage* dst, Lines rule, const Neighbourhood& shape, const TImageAlgorithms001::Table* table,
               bool twoHalves)
{
    if (!HasShorts(src, dst) || !table || table->size() < static_cast<std::size_t>(twoHalves ? 2 : 1) * kTableHalf)
        return;
    const unsigned short* in = src->GetDataPtr();
    unsigned short* out = dst->GetDataPtr();
    const int* entries = table->data();
    Walk(
        src, rule, shape, [in](long long i) { return static_cast<std::int64_t>(in[i]); },
        [&](std::int64_t d, bool diagonal) -> std::int64_t {
            return entries[(diagonal && twoHalves ? kTableHalf : 0) + (d & 0xffff)];
        },
        [out](long long i, std::int64_t t, std::int64_t sum) { out[i] = Limit(t + ShiftDown(sum + 32768, 16)); });
}

int Spacing(unsigned c)
{
    return static_cast<int>(std::min<unsigned>(c, 1u << 20));
}

std::int64_t L8(double lambda)
{
    return darkroom::TruncateToInt(lambda * 256 + 0.5);
}

std::int64_t Squared(double v)
{
    return darkroom::TruncateToInt(v * v);
}

}  // namespace

// ---- TImage ----

TImage::TImage() : TImage(1, 1, 1, 1) {}

TImage::TImage(unsigned width, unsigned height, unsigned lineLength, unsigned planes)
    : borrowed_(false),
      width_(width),
      height_(height),
      planes_(planes),
      lineLength_(lineLength),
      data_(nullptr),
      count_(height * planes * lineLength)
{
}

TImage::TImage(TImage* other, bool copy)
    : TImage(other->width_, other->height_, other->lineLength_, other->planes_)
{
    CreateImage(copy ? other->data_ : nullptr);
}

TImage::~TImage()
{
    FreeImage();
    FreeDoubleImage();
}

void TImage::SetImageParams(unsigned width, unsigned height, unsigned lineLength, unsigned planes, bool create)
{
    if (data_ && HasDouble() && width == width_ && height == height_ && lineLength == lineLength_ && planes == planes_)
        return;
    FreeImage();
    FreeDoubleImage();
    data_ = nullptr;
    borrowed_ = false;
    width_ = width;
    height_ = height;
    lineLength_ = lineLength;
    planes_ = planes;
    count_ = height * planes * lineLength;
    if (create) {
        CreateData();
        CreateDoubleData();
    }
}

void TImage::CreateImage(const unsigned short* source)
{
    FreeImage();
    borrowed_ = false;
    own_.assign(count_, 0);
    if (source)
        std::copy_n(source, count_, own_.begin());
    data_ = own_.data();
}

void TImage::CreateData()
{
    CreateImage(nullptr);
}

void TImage::CreateDoubleImage()
{
    doubles_.assign(count_, 0.0);
}

void TImage::CreateDoubleData()
{
    CreateDoubleImage();
}

void TImage::FreeImage()
{
    if (!borrowed_)
        std::vector<unsigned short>().swap(own_);
    data_ = nullptr;
}

void TImage::FreeDoubleImage()
{
    std::vector<double>().swap(doubles_);
}

void TImage::SetData(unsigned short* pixels)
{
    FreeImage();
    borrowed_ = true;
    data_ = pixels;
}

void TImage::CopyFrom(const unsigned short* source)
{
    if (source && data_)
        std::copy_n(source, count_, data_);
}

void TImage::CopyFrom(const double* source)
{
    if (source && HasDouble())
        std::copy_n(source, count_, doubles_.begin());
}

void TImage::CopyFrom(TImage* other, TImgPicBufSel selection)
{
    if (!other || other->count_ != count_)
        return;
    if (selection == kPicBufShort || selection == kPicBufBoth)
        CopyFrom(other->data_);
    if (selection == kPicBufDouble || selection == kPicBufBoth)
        CopyFrom(other->GetDoubleDataPtr());
}

void TImage::Short2Double()
{
    if (!data_ || !HasDouble())
        return;
    std::copy_n(data_, count_, doubles_.begin());
}

void TImage::Double2Short(unsigned short max)
{
    if (!data_ || !HasDouble())
        return;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const double v = doubles_[i];
        data_[i] = v == v ? static_cast<unsigned short>(std::clamp(v, 0.0, static_cast<double>(max)) + 0.5) : 0;
    }
}

void TImage::ZeroDoubleImage()
{
    std::fill(doubles_.begin(), doubles_.end(), 0.0);
}

unsigned short* TImage::GetLinePtr(unsigned plane, unsigned line) const
{
    return data_ ? data_ + (static_cast<std::size_t>(plane) * height_ + line) * lineLength_ : nullptr;
}

// ---- flux tables ----

void TImageAlgorithms001::InitADLUT(Table* table, double lambda, double k, TNBTyp type, int n, double sp)
{
    if (!table)
        return;
    double d = n * sp;
    double step = lambda;
    std::size_t size = kTableHalf;
    if (type == kNeighbours8) {
        step = lambda / 2;
        size = 2 * kTableHalf;
    } else if (type == kNeighbours4Diagonal) {
        d *= std::sqrt(2.0);
    } else if (type != kNeighbours4Axial) {
        table->clear();
        return;
    }
    if (table->size() != size)
        table->clear();
    const bool append = table->empty();
    const auto half = [&](std::size_t start) {
        const double s = step * 65536 / d;
        const int threshold = darkroom::TruncateToInt(k / d / 2 + 0.5);
        std::vector<int> values;
        values.reserve(kTableHalf);
        for (int i = -32768; i <= 32767; ++i) {
            const int sign = i > 0 ? 1 : i < 0 ? -1 : 0;
            values.push_back(std::abs(i) > threshold ? darkroom::TruncateToInt(k * sign * s + 0.5)
                                                     : darkroom::TruncateToInt(2.0 * i * s + 0.5));
        }
        // The first 0 (the difference 0) comes first: entry i is then the
        // flux of the difference whose 16-bit pattern is i.
        const auto zero = std::find(values.begin(), values.end(), 0);
        std::rotate(values.begin(), zero == values.end() ? values.begin() : zero, values.end());
        if (append)
            table->insert(table->end(), values.begin(), values.end());
        else
            std::copy(values.begin(), values.end(), table->begin() + static_cast<long>(start));
    };
    half(0);
    if (type == kNeighbours8) {
        d *= std::sqrt(2.0);
        half(kTableHalf);
    }
}

// ---- plane and phase steps ----

void TImageAlgorithms001::ADDenoiseStep_8NRBDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const double theta = k / (2.0 * c);
    DoubleStep(src, dst, Lines::Self, Eight(Spacing(c), Spacing(c)), k, lambda / 2, 1.0, theta, std::sqrt(2.0),
               theta / std::sqrt(2.0));
}

void TImageAlgorithms001::ADDenoiseStep_4NRBDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const double theta = k / (2.0 * c);
    DoubleStep(src, dst, Lines::Self, Axial(Spacing(c)), k, lambda, 1.0, theta, 1.0, theta);
}

void TImageAlgorithms001::ADDenoiseStep_42NRBDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const double theta = k / (2.0 * c) / std::sqrt(2.0);
    DoubleStep(src, dst, Lines::Self, Diagonal(Spacing(c)), k, lambda, 1.0, theta, 1.0, theta);
}

void TImageAlgorithms001::ADDenoiseStep_8NRBOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const std::int64_t q = Squared(k / c);
    IntegerStep(src, dst, Lines::Self, Eight(Spacing(c), Spacing(c)), L8(lambda / 2), q >> 2, q >> 3, true);
}

void TImageAlgorithms001::ADDenoiseStep_4NRBOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const std::int64_t q = Squared(k / c) >> 2;
    IntegerStep(src, dst, Lines::Edge, Axial(Spacing(c)), L8(lambda), q, q, false);
}

void TImageAlgorithms001::ADDenoiseStep_42NRBOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const std::int64_t q = Squared(k / c) >> 3;
    IntegerStep(src, dst, Lines::Edge, Diagonal(Spacing(c)), L8(lambda), q, q, false);
}

void TImageAlgorithms001::ADDenoiseStep_8NRBOptStepLUT(TImage* src, TImage* dst, double, Table* table, unsigned c)
{
    TableStep(src, dst, Lines::Self, Eight(Spacing(c), Spacing(c)), table, true);
}

void TImageAlgorithms001::ADDenoiseStep_4NRBOptStepLUT(TImage* src, TImage* dst, double, Table* table, unsigned c)
{
    TableStep(src, dst, Lines::Edge, Axial(Spacing(c)), table, false);
}

void TImageAlgorithms001::ADDenoiseStep_42NRBOptStepLUT(TImage* src, TImage* dst, double, Table* table, unsigned c)
{
    TableStep(src, dst, Lines::Edge, Diagonal(Spacing(c)), table, false);
}

// ---- merged green ----

void TImageAlgorithms001::ADDenoiseStep_8NGDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const double theta = k / (2.0 * c);
    DoubleStep(src, dst, Lines::Edge, Eight(Spacing(c), 2 * Spacing(c)), k, lambda / 2, 1.0, theta, std::sqrt(2.0),
               theta / std::sqrt(2.0));
}

void TImageAlgorithms001::ADDenoiseStep_8NGOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    const std::int64_t q = Squared(k / c);
    IntegerStep(src, dst, Lines::Edge, Eight(Spacing(c), 2 * Spacing(c)), L8(lambda / 2), q >> 2, q >> 3, true);
}

void TImageAlgorithms001::ADDenoiseStep_8NGOptStepLUT(TImage* src, TImage* dst, double, Table* table, unsigned c)
{
    TableStep(src, dst, Lines::Edge, Eight(Spacing(c), 2 * Spacing(c)), table, true);
}

void TImageAlgorithms001::ADDenoiseStep_4NGDouble1(TImage* src, TImage* dst, double lambda, double k, unsigned)
{
    const double theta = k / std::sqrt(2.0);
    DoubleStep(src, dst, Lines::Edge, Pattern(false), k, lambda, 1.0, theta, 1.0, theta);
}

void TImageAlgorithms001::ADDenoiseStep_4NGDouble2(TImage* src, TImage* dst, double lambda, double k, unsigned)
{
    const double theta = k / std::sqrt(2.0);
    DoubleStep(src, dst, Lines::Edge, Pattern(true), k, lambda, 1.0, theta, 1.0, theta);
}

void TImageAlgorithms001::ADDenoiseStep_42NGOptStep1(TImage* src, TImage* dst, double lambda, double k, unsigned)
{
    const std::int64_t q = Squared(k) >> 1;
    IntegerStep(src, dst, Lines::Edge, Pattern(false), L8(lambda), q, q, false);
}

void TImageAlgorithms001::ADDenoiseStep_42NGOptStep2(TImage* src, TImage* dst, double lambda, double k, unsigned)
{
    const std::int64_t q = Squared(k) >> 1;
    IntegerStep(src, dst, Lines::Edge, Pattern(true), L8(lambda), q, q, false);
}

void TImageAlgorithms001::ADDenoiseStep_42NGOptStep1LUT(TImage* src, TImage* dst, double, Table* table, unsigned)
{
    TableStep(src, dst, Lines::Edge, Pattern(false), table, false);
}

void TImageAlgorithms001::ADDenoiseStep_42NGOptStep2LUT(TImage* src, TImage* dst, double, Table* table, unsigned)
{
    TableStep(src, dst, Lines::Edge, Pattern(true), table, false);
}

// ---- whole planes ----

void TImageAlgorithms001::ADDenoiseStep_8NDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    ADDenoiseStep_8NRBDouble(src, dst, lambda, 2 * k, c);
}

void TImageAlgorithms001::ADDenoiseStep_4NDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    ADDenoiseStep_4NRBDouble(src, dst, lambda, 2 * k, c);
}

void TImageAlgorithms001::ADDenoiseStep_42NDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    ADDenoiseStep_42NRBDouble(src, dst, lambda, 2 * k, c);
}

void TImageAlgorithms001::ADDenoiseStep_8NOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    ADDenoiseStep_8NRBOptStep(src, dst, lambda, 2 * k, c);
}

void TImageAlgorithms001::ADDenoiseStep_4NOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    ADDenoiseStep_4NRBOptStep(src, dst, lambda, 2 * k, c);
}

void TImageAlgorithms001::ADDenoiseStep_42NOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c)
{
    ADDenoiseStep_42NRBOptStep(src, dst, lambda, 2 * k, c);
}

void TImageAlgorithms001::ADDenoiseStep_8NOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c)
{
    ADDenoiseStep_8NRBOptStepLUT(src, dst, x, table, c);
}

void TImageAlgorithms001::ADDenoiseStep_4NOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c)
{
    ADDenoiseStep_4NRBOptStepLUT(src, dst, x, table, c);
}

void TImageAlgorithms001::ADDenoiseStep_42NOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c)
{
    ADDenoiseStep_42NRBOptStepLUT(src, dst, x, table, c);
}

// ---- conductance functions ----

double TImageAlgorithms001::C1(double a, double b)
{
    return std::exp(-a / b);
}

int TImageAlgorithms001::C1(int a, int b)
{
    return darkroom::TruncateToInt(256 * std::exp(-static_cast<double>(a) / b));
}

double TImageAlgorithms001::C2(double a, double b)
{
    return 1 / (1 + a / b);
}

int TImageAlgorithms001::C2(int a, int b)
{
    if (b == 0 || 8 / b < 0 || 8 / b > 31)
        return 0;
    const int divisor = (a >> (8 / b)) + 1;
    return divisor == 0 ? 0 : 256 / divisor;
}

double TImageAlgorithms001::C1FB(double a, double b)
{
    return 2 * std::exp(-a / (0.5 * b)) - std::exp(-a / b);
}

int TImageAlgorithms001::C1FB(int a, int b)
{
    return darkroom::TruncateToInt(256 * C1FB(static_cast<double>(a), static_cast<double>(b)));
}

double TImageAlgorithms001::C2FB(double a, double b)
{
    return 2 / (1 + a / (0.5 * b)) - 1 / (1 + a / b);
}

int TImageAlgorithms001::C2FB(int a, int b)
{
    const long long half = b >> 1;
    if (half == 0 || b == 0)
        return 0;
    const long long first = (256LL * a) / half + 1;
    const long long second = (256LL * a) / b + 1;
    if (first == 0 || second == 0)
        return 0;
    return static_cast<int>(512 / first - 256 / second);
}

double TImageAlgorithms001::Step(double a, double b)
{
    return a >= b ? 0.0 : 1.0;
}

int TImageAlgorithms001::Step(int a, int b)
{
    return a <= b ? 256 : 0;
}

double TImageAlgorithms001::C3(double a, double b)
{
    return a >= b ? 0.0 : (1 - a / b) * (1 - a / b);
}

int TImageAlgorithms001::C3(int a, int b)
{
    if (a >= b || b == 0)
        return 0;
    const long long v = 256 - (256LL * a) / b;
    return static_cast<int>((v * v) >> 8);
}

double TImageAlgorithms001::C4(double a, double b)
{
    return a >= b ? 1 / std::sqrt(a) : 1 / std::sqrt(b);
}

double TImageAlgorithms001::C5(double a, double b)
{
    if (a <= 1e-20)
        return 1.0;
    return std::tanh(std::sqrt(a) * std::sqrt(b)) / (std::sqrt(a) / std::sqrt(b));
}

double TImageAlgorithms001::C6(double a, double b)
{
    return b / std::sqrt(1 + a * b);
}

double TImageAlgorithms001::C7(double a, double b)
{
    return 2 * std::sqrt(b) / ((std::sqrt(b) + std::sqrt(a)) * (std::sqrt(b) + std::sqrt(a)));
}
