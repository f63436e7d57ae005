#include "CToneMapping.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// trunc(clamp(v) x 65535): below 0 (and NaN) gives 0, above 1 gives 65535.
unsigned short ToSample(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 65535;
    return static_cast<unsigned short>(v * 65535.0);
}

// A sample of a colour or Bayer image mapped with the pixel's gain g and
// luminance y: its ratio to the luminance raised to s, times g.
unsigned short ColourSample(double c, double y, double s, double g)
{
    return ToSample(std::pow(c / y, s) * g);
}

template <typename T>
const T* Plane(const void* p)
{
    return static_cast<const T*>(p);
}

}  // namespace

// Input and output planes of one mapping: one of each for grey and Bayer
// images, three for colour.
struct CToneMapping::Planes
{
    const void* in[3];
    unsigned short* out[3];
};

CToneMappingIF::~CToneMappingIF() = default;

CToneMappingIF* CreateCToneMappingIF()
{
    return new CToneMapping();
}

// The parameters take the interface's defaults until they are set.
CToneMapping::CToneMapping()
    : meanLuma(0.0),
      width(0),
      height(0),
      imgType(eImgGrey8),
      bayer(eBayerRedTopLeft),
      locMode(eLocRadius4),
      colourExponent(0.2),
      keyFactor(0.4)
{
}

CToneMapping::~CToneMapping() = default;

void CToneMapping::SetImageParameter(int w, int h, eImgType type, eImgBayer position)
{
    lumaBuffer = {};
    smoothBuffer = {};
    width = w;
    height = h;
    imgType = type;
    bayer = position;
    if (w <= 0 || h <= 0)
        return;
    const long long pixels = static_cast<long long>(w) * h;
    const auto samples = static_cast<std::size_t>(IsBayer() ? pixels / 4 : pixels);
    try {
        lumaBuffer.assign(samples, 0);
        smoothBuffer.assign(samples, 0);
    } catch (const std::bad_alloc&) {
        lumaBuffer = {};
        smoothBuffer = {};
    }
}

void CToneMapping::SetToneMappingParameter(double key, double exponent, eLocMode mode)
{
    keyFactor = key;
    colourExponent = exponent;
    locMode = mode;
}

void CToneMapping::GetToneMappingParameter(double* key, double* exponent, eLocMode* mode)
{
    if (key)
        *key = keyFactor;
    if (exponent)
        *exponent = colourExponent;
    if (mode)
        *mode = locMode;
}

bool CToneMapping::IsBayer() const
{
    return imgType == eImgBayer8 || imgType == eImgBayer16;
}

bool CToneMapping::Is16Bit() const
{
    return imgType == eImgGrey16 || imgType == eImgBayer16 || imgType == eImgColour16;
}

long long CToneMapping::PixelCount() const
{
    return static_cast<long long>(width) * height;
}

// Size set, buffers allocated for it, a known type and Bayer position.
bool CToneMapping::Ready() const
{
    if (imgType < eImgGrey8 || imgType > eImgColour16 || width <= 0 || height <= 0)
        return false;
    if (IsBayer() && (bayer < eBayerRedTopLeft || bayer > eBayerRedBottomLeft || width < 2 || height < 2))
        return false;
    const long long samples = IsBayer() ? PixelCount() / 4 : PixelCount();
    return static_cast<long long>(lumaBuffer.size()) == samples && smoothBuffer.size() == lumaBuffer.size();
}

namespace {

// Luminance of every pixel (every cell of a mosaic) and its mean.
template <typename T>
double Luminance(int type, int w, int h, int bayer, const void* const* in, unsigned short* luma)
{
    long long sum = 0;
    const long long pixels = static_cast<long long>(w) * h;
    if (type == eImgGrey8 || type == eImgGrey16) {
        const T* x = Plane<T>(in[0]);
        for (long long i = 0; i < pixels; ++i) {
            luma[i] = x[i];
            sum += x[i];
        }
        return static_cast<double>(sum) / static_cast<double>(pixels);
    }
    if (type == eImgColour8 || type == eImgColour16) {
        const T* r = Plane<T>(in[0]);
        const T* g = Plane<T>(in[1]);
        const T* b = Plane<T>(in[2]);
        for (long long i = 0; i < pixels; ++i) {
            const auto y = static_cast<unsigned short>(0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i]);
            luma[i] = y;
            sum += y;
        }
        return static_cast<double>(sum) / static_cast<double>(pixels);
    }
    const T* x = Plane<T>(in[0]);
    const int redRow = bayer == eBayerRedTopLeft || bayer == eBayerRedTopRight ? 0 : 1;
    const int redColumn = bayer == eBayerRedTopLeft || bayer == eBayerRedBottomLeft ? 0 : 1;
    const long long cellColumns = w / 2;
    for (long long i = 0; i < h / 2; ++i)
        for (long long j = 0; j < cellColumns; ++j) {
            const T* cell = x + 2 * i * w + 2 * j;
            const int red = cell[redRow * w + redColumn];
            const int blue = cell[(1 - redRow) * w + 1 - redColumn];
            const int greens = cell[redRow * w + 1 - redColumn] + cell[(1 - redRow) * w + redColumn];
            const auto y = static_cast<unsigned short>(0.299 * red + 0.2935 * greens + 0.114 * blue);
            luma[i * cellColumns + j] = y;
            sum += y;
        }
    return static_cast<double>(sum) / static_cast<double>(pixels / 4);
}

// Writes every sample of the image from the gain of its pixel or cell.
// gain(index, y) is the factor that multiplies the colour ratio.
template <typename T, typename Gain>
void Apply(int type, int w, int h, double s, const void* const* in, unsigned short* const* out,
           const unsigned short* luma, const Gain& gain)
{
    const long long pixels = static_cast<long long>(w) * h;
    if (type == eImgGrey8 || type == eImgGrey16) {
        unsigned short* o = out[0];
        for (long long i = 0; i < pixels; ++i)
            o[i] = luma[i] == 0 ? 0 : ToSample(gain(i, static_cast<double>(luma[i])));
        return;
    }
    if (type == eImgColour8 || type == eImgColour16) {
        for (long long i = 0; i < pixels; ++i) {
            const double y = luma[i];
            const double g = y == 0.0 ? 0.0 : gain(i, y);
            for (int k = 0; k < 3; ++k)
                out[k][i] = y == 0.0 ? 0 : ColourSample(Plane<T>(in[k])[i], y, s, g);
        }
        return;
    }
    // A mosaic: the samples of the last row or column of an odd size lie in
    // no cell and are written as 0.
    const T* x = Plane<T>(in[0]);
    unsigned short* o = out[0];
    for (long long i = 0; i < pixels; ++i)
        o[i] = 0;
    const long long cellColumns = w / 2;
    for (long long i = 0; i < h / 2; ++i)
        for (long long j = 0; j < cellColumns; ++j) {
            const double y = luma[i * cellColumns + j];
            const double g = y == 0.0 ? 0.0 : gain(i * cellColumns + j, y);
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc) {
                    const long long p = (2 * i + dr) * w + 2 * j + dc;
                    o[p] = y == 0.0 ? 0 : ColourSample(x[p], y, s, g);
                }
        }
}

}  // namespace

int CToneMapping::LumaPass(const Planes& in)
{
    meanLuma = Is16Bit() ? Luminance<std::uint16_t>(imgType, width, height, bayer, in.in, lumaBuffer.data())
                         : Luminance<std::uint8_t>(imgType, width, height, bayer, in.in, lumaBuffer.data());
    return 0;
}

// Box mean of radius locMode + 1 over the luminance grid with running column
// sums, then the border filled from the nearest computed sample. False when
// the grid is narrower than the window.
bool CToneMapping::Smooth()
{
    const long long r = static_cast<long long>(locMode) + 1;
    const long long w = IsBayer() ? width / 2 : width;
    const long long h = IsBayer() ? height / 2 : height;
    const long long n = 2 * r + 1;
    if (w < n || h < n)
        return false;
    const unsigned short* y = lumaBuffer.data();
    unsigned short* s = smoothBuffer.data();
    std::vector<long long> columnSums(static_cast<std::size_t>(w), 0);
    for (long long i = 0; i < n; ++i)
        for (long long j = 0; j < w; ++j)
            columnSums[j] += y[i * w + j];
    const long long area = n * n;
    for (long long i = r; i < h - r; ++i) {
        if (i > r)
            for (long long j = 0; j < w; ++j)
                columnSums[j] += static_cast<long long>(y[(i + r) * w + j]) - y[(i - r - 1) * w + j];
        long long window = 0;
        for (long long j = 0; j < n; ++j)
            window += columnSums[j];
        for (long long j = r; j < w - r; ++j) {
            if (j > r)
                window += columnSums[j + r] - columnSums[j - r - 1];
            s[i * w + j] = static_cast<unsigned short>(window / area);
        }
        for (long long j = 0; j < r; ++j) {
            s[i * w + j] = s[i * w + r];
            s[i * w + w - 1 - j] = s[i * w + w - r - 1];
        }
    }
    for (long long i = 0; i < r; ++i)
        for (long long j = 0; j < w; ++j) {
            s[i * w + j] = s[r * w + j];
            s[(h - 1 - i) * w + j] = s[(h - r - 1) * w + j];
        }
    return true;
}

int CToneMapping::Map(const Planes& p, bool local)
{
    if (!Ready())
        return 1;
    const int planes = (imgType == eImgColour8 || imgType == eImgColour16) ? 3 : 1;
    for (int k = 0; k < planes; ++k)
        if (!p.in[k] || !p.out[k])
            return 1;
    LumaPass(p);
    if (local && (locMode < eLocRadius2 || locMode > eLocRadius5))
        return 1;
    if (local && !Smooth())
        return 1;
    const double adaptation = keyFactor * meanLuma;
    const unsigned short* smooth = smoothBuffer.data();
    const double s = colourExponent;
    const auto global = [&](long long, double y) { return y / (y + adaptation); };
    const auto localGain = [&](long long i, double y) {
        const double sm = smooth[i];
        return y / (y + adaptation + sm * std::log(sm / y + 0.001));
    };
    if (Is16Bit()) {
        if (local)
            Apply<std::uint16_t>(imgType, width, height, s, p.in, p.out, lumaBuffer.data(), localGain);
        else
            Apply<std::uint16_t>(imgType, width, height, s, p.in, p.out, lumaBuffer.data(), global);
    } else {
        if (local)
            Apply<std::uint8_t>(imgType, width, height, s, p.in, p.out, lumaBuffer.data(), localGain);
        else
            Apply<std::uint8_t>(imgType, width, height, s, p.in, p.out, lumaBuffer.data(), global);
    }
    return 0;
}

namespace {

// The three planes of a colour image that lies in one buffer.
template <typename T>
const void* PlaneAt(const void* buffer, long long index, long long pixels)
{
    return buffer ? static_cast<const T*>(buffer) + index * pixels : nullptr;
}

}  // namespace

CToneMapping::Planes CToneMapping::OneBuffer(void* input, unsigned short* output) const
{
    if (imgType != eImgColour8 && imgType != eImgColour16)
        return {{input, nullptr, nullptr}, {output, nullptr, nullptr}};
    const long long n = PixelCount();
    Planes p{};
    for (int k = 0; k < 3; ++k) {
        p.in[k] = Is16Bit() ? PlaneAt<std::uint16_t>(input, k, n) : PlaneAt<std::uint8_t>(input, k, n);
        p.out[k] = output ? output + k * n : nullptr;
    }
    return p;
}

int CToneMapping::MappingImgWithGlobalOp(void* input, unsigned short* output)
{
    return Map(OneBuffer(input, output), false);
}

int CToneMapping::MappingImgWithLocalOp(void* input, unsigned short* output)
{
    return Map(OneBuffer(input, output), locMode != eLocGlobal);
}

int CToneMapping::MappingImgWithGlobalOp(void* red, void* green, void* blue, unsigned short* redOut,
                                         unsigned short* greenOut, unsigned short* blueOut)
{
    if (imgType != eImgColour8 && imgType != eImgColour16)
        return 1;
    const Planes p{{red, green, blue}, {redOut, greenOut, blueOut}};
    return Map(p, false);
}

int CToneMapping::MappingImgWithLocalOp(void* red, void* green, void* blue, unsigned short* redOut,
                                        unsigned short* greenOut, unsigned short* blueOut)
{
    if (imgType != eImgColour8 && imgType != eImgColour16)
        return 1;
    const Planes p{{red, green, blue}, {redOut, greenOut, blueOut}};
    return Map(p, locMode >= eLocRadius2 && locMode <= eLocRadius5);
}

int CToneMapping::CalculateLUT(void*, unsigned short*)
{
    return 0;
}

int CToneMapping::MappingImgWithLUT(void* input, unsigned short* output, unsigned short* table)
{
    if (!input || !output || !table || width <= 0 || height <= 0)
        return 1;
    const long long n = PixelCount();
    const bool narrow = imgType == eImgGrey8 || imgType == eImgBayer8 || imgType == eImgColour8;
    for (long long i = 0; i < n; ++i)
        output[i] = table[narrow ? Plane<std::uint8_t>(input)[i] : Plane<std::uint16_t>(input)[i]];
    return 0;
}
