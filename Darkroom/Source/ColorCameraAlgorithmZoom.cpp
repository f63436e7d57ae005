// The zoom facade: the output size of each supported ratio, the checks that
// keep the image-algorithms steps from refusing silently (they return 0
// whatever they did), and the scaling with its optional smoothing.
#include "BildAlgorithmenInterface.h"
#include "ColorCameraAlgorithm.h"
#include "ImageChecks.h"

#include <climits>
#include <cstddef>

namespace {

constexpr int kMaxGreyDefault = 16383;
constexpr int kUnsupportedRatio = 3;
constexpr int kUnsupportedForSize = 2;
constexpr int kAllocationFailed = 2;
// The doubling option of the bilinear method; every other value sharpens,
// which needs an input of at least 3 x 3.
constexpr int kBilinearDoubling = 0;
constexpr int kSmallestSharpenedSide = 3;

enum class Ratio
{
    Enlarge,
    Reduce,
    TwoThirds,
    Unsupported
};

Ratio RatioOf(int multiplier, int divisor)
{
    if (divisor == 1 && multiplier > 1)
        return Ratio::Enlarge;
    if (multiplier == 1 && divisor >= 1)
        return Ratio::Reduce;
    if (multiplier == 2 && divisor == 3)
        return Ratio::TwoThirds;
    return Ratio::Unsupported;
}

long long MadeEven(long long v)
{
    return v - (v & 1);
}

// One output side for an input side; false when it does not fit an int.
bool OutputSide(Ratio ratio, int multiplier, int divisor, int in, int& out)
{
    long long v = 0;
    switch (ratio) {
    case Ratio::Enlarge:
        v = static_cast<long long>(in) * multiplier;
        break;
    case Ratio::Reduce:
        v = MadeEven(in / divisor);
        break;
    case Ratio::TwoThirds:
        // Inputs under 2 would give a negative side: they give none.
        v = MadeEven(static_cast<long long>(in) * 2 / 3 - 1);
        if (in >= 0 && v < 0)
            v = 0;
        break;
    case Ratio::Unsupported:
        return false;
    }
    if (v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// The Gauss smoothing of the library filters a plane only when the radius
// leaves two columns and one row beside it.
bool GaussFits(int radius, int columns, int rows)
{
    return radius >= 1 && radius <= columns - 2 && rows >= radius + 1;
}

bool PlaneUsable(int width, int height, const unsigned short* pixels)
{
    return width >= 0 && height >= 0 && (pixels || static_cast<long long>(width) * height == 0);
}

}  // namespace

CCAP_Zoom::CCAP_Zoom(BildAlgorithmenInterface* interface)
    : MaxGrey(kMaxGreyDefault),
      Interface(interface),
      OwnsInterface(interface == nullptr),
      ZoomDivisor(1),
      ZoomMultiplier(1),
      Smoothing(false)
{
    if (!Interface)
        Interface = CreateBildAlgorithmenInterface(kMaxGreyDefault);
}

CCAP_Zoom::~CCAP_Zoom()
{
    if (OwnsInterface)
        delete Interface;
}

int CCAP_Zoom::GetOutputDimensionMin(int width, int height, int& outWidth, int& outHeight)
{
    outWidth = 0;
    outHeight = 0;
    const Ratio ratio = RatioOf(ZoomMultiplier, ZoomDivisor);
    int w = 0;
    int h = 0;
    if (!OutputSide(ratio, ZoomMultiplier, ZoomDivisor, width, w) ||
        !OutputSide(ratio, ZoomMultiplier, ZoomDivisor, height, h))
        return kUnsupportedForSize;
    outWidth = w;
    outHeight = h;
    return 0;
}

int CCAP_Zoom::ParameterConversion(int width, int height, unsigned short* in, int outWidth, int outHeight,
                                   unsigned short* out)
{
    const Ratio ratio = RatioOf(ZoomMultiplier, ZoomDivisor);
    if (ratio == Ratio::Unsupported)
        return kUnsupportedRatio;
    int expectedWidth = 0;
    int expectedHeight = 0;
    const bool widthFits = OutputSide(ratio, ZoomMultiplier, ZoomDivisor, width, expectedWidth);
    const bool heightFits = OutputSide(ratio, ZoomMultiplier, ZoomDivisor, height, expectedHeight);
    const int differing = (!widthFits || outWidth != expectedWidth) + (!heightFits || outHeight != expectedHeight);
    if (differing != 0)
        return differing;
    if (!PlaneUsable(width, height, in) || !PlaneUsable(outWidth, outHeight, out))
        return kInvalidArguments;
    const std::size_t inBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(*in);
    const std::size_t outBytes =
        static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * sizeof(*out);
    if (darkroom::Overlaps(in, inBytes, out, outBytes))
        return kInvalidArguments;
    InputView.Init(height, width, in);
    OutputView.Init(outHeight, outWidth, out);
    return 0;
}

int CCAP_Zoom::BildZoom(int width, int height, unsigned short* in, int outWidth, int outHeight, unsigned short* out,
                        int option)
{
    const int converted = ParameterConversion(width, height, in, outWidth, outHeight, out);
    if (converted != 0)
        return converted;
    if (!Interface)
        return -1;
    if (outWidth == 0 || outHeight == 0)
        return 0;
    const Ratio ratio = RatioOf(ZoomMultiplier, ZoomDivisor);
    const int n = ZoomMultiplier;
    // The steps return 0 whatever they did: sizes they would not process are
    // refused here, before anything is written.
    if (ratio == Ratio::Reduce && ZoomDivisor < 2)
        return kStepRefuses;
    if (ratio == Ratio::Enlarge && n == 2 && option != kBilinearDoubling &&
        (width < kSmallestSharpenedSide || height < kSmallestSharpenedSide))
        return kStepRefuses;
    if (Smoothing) {
        const bool fits = ratio == Ratio::Enlarge ? GaussFits(n - 1, outWidth, outHeight)
                                                  : GaussFits(n, width, height);
        if (!fits)
            return kStepRefuses;
    }

    CI2Matrix work;
    darkroom::ClearOnExit<CI2Matrix> ownWork(work);
    try {
        if (ratio == Ratio::Enlarge) {
            CI2Matrix* target = &OutputView;
            if (Smoothing) {
                if (work.Create(outHeight, outWidth) != 0)
                    return kAllocationFailed;
                target = &work;
            }
            if (n == 2)
                Interface->PixelVerdopplung(MaxGrey, &InputView, target, option);
            else
                Interface->PixelVervielfaeltigung(n, &InputView, target, option);
            if (Smoothing)
                Interface->GaussFilter(n - 1, &work, &OutputView, 0);
            return 0;
        }
        CI2Matrix* source = &InputView;
        if (Smoothing) {
            if (work.Create(height, width) != 0)
                return kAllocationFailed;
            Interface->GaussFilter(n, &InputView, &work, 0);
            source = &work;
        }
        if (ratio == Ratio::Reduce)
            Interface->UnterAbtastung(ZoomDivisor, 0, 0, source, &OutputView, option);
        else
            Interface->UnterAbtastung_2_3(0, 0, source, &OutputView, option);
        return 0;
    } catch (int code) {
        return code;
    }
}
