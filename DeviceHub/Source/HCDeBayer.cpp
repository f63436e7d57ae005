#include "HCDeBayer.h"

#include "ColorCameraAlgorithm.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCPsd.h"
#include "XErr.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// The demosaic reads and writes 16-bit samples whatever the bit depth.
constexpr std::uint64_t kBytesPerSample = 2;

enum Channel { eRed = 0, eGreen = 1, eBlue = 2 };

bool isBayer(std::uint32_t type)
{
    return type == HCDeBayer::eBayer_RGGB || type == HCDeBayer::eBayer_GRBG || type == HCDeBayer::eBayer_GBRG
           || type == HCDeBayer::eBayer_BGGR;
}

// The red offset of a Bayer type (bit 0: column, bit 1: row of the red
// sample); any other type is refused with a logged runtime error.
int bayerRedOffset(const HCImageInfo_v1& info)
{
    if (!isBayer(info.ImageType))
        tk_raise(std::runtime_error("raw image type is not supported"), __FILE__, __LINE__);
    return redOffsetFromBayerType(info.ImageType);
}

// The channel of the sample at row r, column c of a mosaic with that red
// offset: red on the red row and column, blue on neither, green elsewhere.
Channel channelAt(int redOffset, std::uint64_t r, std::uint64_t c)
{
    const bool redRow = (r & 1) == std::uint64_t(redOffset >> 1);
    const bool redColumn = (c & 1) == std::uint64_t(redOffset & 1);
    if (redRow && redColumn)
        return eRed;
    if (!redRow && !redColumn)
        return eBlue;
    return eGreen;
}

// Entry v is v x gain rounded, limited to 0 ... 65535; one entry per value of
// the bit depth.
class BalanceTable {
public:
    BalanceTable(double gain, unsigned int bits)
    {
        if (!(bits >= 1 && bits <= 16))
            HCRaiseAssertion("info.ImageDim.BitsPerPixel >= 1 && info.ImageDim.BitsPerPixel <= 16", __FILE__,
                             __LINE__);
        mEntries.resize(std::size_t(1) << bits);
        for (std::size_t v = 0; v < mEntries.size(); ++v) {
            double scaled = double(v) * gain + 0.5;
            scaled = std::min(scaled, 65535.0);
            scaled = std::max(scaled, 0.0);
            mEntries[v] = static_cast<unsigned short>(scaled);
        }
    }
    // A sample above the bit depth (a balanced mosaic may rise past it) takes
    // the last entry.
    unsigned short operator()(unsigned short sample) const
    {
        return mEntries[std::min<std::size_t>(sample, mEntries.size() - 1)];
    }

private:
    std::vector<unsigned short> mEntries;
};

std::uint64_t pixelsOf(const HCImageInfo_v1& info)
{
    return std::uint64_t(info.ImageDim.Dim.width) * info.ImageDim.Dim.height;
}

} // namespace

HCDeBayer::HCDeBayer(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCDeBayer", "")
    , HCReportingWorker(queue, kModeOnCopy, correction)
{
    Register(*this);
}

HCDeBayer::~HCDeBayer() noexcept(false) { Unregister(*this); }

std::uint64_t HCDeBayer::GetTargetSize(void* iData) const
{
    const HCImage& image = TargetImage(iData);
    return 3 * kBytesPerSample * pixelsOf(image.GetRawImage().Info);
}

int HCDeBayer::Work(unsigned int)
{
    const WorkPrologue step(*this);
    HCMemoryIF* const destination = step.Data().GetMemory(HCCorrectionData::eDestination);
    if (!(destination != nullptr && destination != &step.Source()))
        HCRaiseAssertion("theSrcBuffer && theDstBuffer && theSrcBuffer != theDstBuffer", __FILE__, __LINE__);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const std::uint32_t theImageType = raw.Info.ImageType;
    if (!isBayer(theImageType))
        HCRaiseAssertion("theImageType == eBayer_RGGB || theImageType == eBayer_GRBG || theImageType == eBayer_GBRG "
                         "|| theImageType == eBayer_BGGR",
                         __FILE__, __LINE__);
    const std::uint32_t w = raw.Info.ImageDim.Dim.width;
    const std::uint32_t h = raw.Info.ImageDim.Dim.height;
    // The facade takes int sides; a record beyond them is refused.
    const std::uint32_t kMaxSide = std::numeric_limits<int>::max();
    const std::uint64_t pixels = pixelsOf(raw.Info);
    if (w > kMaxSide || h > kMaxSide
        || !RecordFits(raw, pixels * kBytesPerSample, step.Source(), 3 * pixels * kBytesPerSample, *destination))
        return 0;

    if (BeginSteps(h / 2))
        return GetState();
    auto* const source = static_cast<unsigned short*>(step.Source().GetBuffer());
    auto* const target = static_cast<unsigned short*>(destination->GetBuffer());

    double means[3] = {1.0, 1.0, 1.0};
    GetExposureBalanceFromRaw(means, raw.Info, source);
    const bool balanced = means[eRed] != 0.0 && means[eGreen] != 0.0 && means[eBlue] != 0.0;
    if (balanced) {
        const double gains[3] = {means[eGreen] / means[eRed], 1.0, means[eGreen] / means[eBlue]};
        ApplyBalanceToRaw(gains, raw.Info, source);
    }
    {
        // A bare base creates and owns the interpolation interface that the
        // demosaic facade shares, for this call only.
        CCAP_Interface base(nullptr);
        CCAP_ColorInterpolation interpolation(base.Interface);
        CBereich_Offset region;
        region.Init2(0, 0, int(w) - 1, int(h) - 1, redOffsetFromBayerType(theImageType));
        // A failed demosaic (a mosaic too small for its border, say) leaves
        // the planes unwritten: the step must not hand them on as an image.
        const int theStatus = interpolation.InterpolatePur(int(w), int(h), source, &region, target, target + pixels,
                                                           target + 2 * pixels);
        if (theStatus != 0) {
            char line[160];
            std::snprintf(line, sizeof line, "%s: demosaic of %ux%u failed with %d", GetClass().GetCString(), w, h,
                          theStatus);
            HCLogLine(eHCDebugAllways, line);
            return 0;
        }
    }
    if (balanced) {
        const double gains[3] = {means[eRed] / means[eGreen], 1.0, means[eBlue] / means[eGreen]};
        ApplyBalanceToBmp(gains, raw.Info, target);
    }

    HCRawImage_v1 planar = raw;
    planar.Info.ImageType = kImageTypeRGB;
    planar.Info.PixelOrder = kPixelOrderPlanar;
    step.Image().SetRawImage(planar);
    destination->SetValid();
    return EndSteps();
}


void HCDeBayer::GetExposureBalanceFromRaw(double* oBalance, const HCImageInfo_v1& info,
                                          const unsigned short* iImageData)
{
    if (oBalance == nullptr)
        HCRaiseAssertion("oBalance", __FILE__, __LINE__);
    if (iImageData == nullptr)
        HCRaiseAssertion("iImageData", __FILE__, __LINE__);
    const int redOffset = bayerRedOffset(info);
    const std::uint64_t w = info.ImageDim.Dim.width;
    const std::uint64_t h = info.ImageDim.Dim.height;
    double sums[3] = {0.0, 0.0, 0.0};
    for (std::uint64_t r = 0; r < h; ++r) {
        // A row alternates between two channels; each gets its own sum.
        const unsigned short* const row = iImageData + r * w;
        std::uint64_t even = 0;
        std::uint64_t odd = 0;
        for (std::uint64_t c = 0; c < w; c += 2)
            even += row[c];
        for (std::uint64_t c = 1; c < w; c += 2)
            odd += row[c];
        sums[channelAt(redOffset, r, 0)] += double(even);
        sums[channelAt(redOffset, r, 1)] += double(odd);
    }
    // A quarter of the cells' samples is red, a half green, a quarter blue.
    const std::uint64_t divisors[3] = {w * h / 4, w * h / 2, w * h / 4};
    for (int k = 0; k < 3; ++k)
        oBalance[k] = divisors[k] != 0 ? sums[k] / double(divisors[k]) : 0.0;
}

void HCDeBayer::ApplyBalanceToRaw(const double* iBalance, const HCImageInfo_v1& info, unsigned short* ioImageData)
{
    if (iBalance == nullptr)
        HCRaiseAssertion("iBalance", __FILE__, __LINE__);
    if (ioImageData == nullptr)
        HCRaiseAssertion("ioImageData", __FILE__, __LINE__);
    const int redOffset = bayerRedOffset(info);
    const unsigned int bits = info.ImageDim.BitsPerPixel;
    const BalanceTable tables[3] = {{iBalance[eRed], bits}, {iBalance[eGreen], bits}, {iBalance[eBlue], bits}};
    const std::uint64_t w = info.ImageDim.Dim.width;
    const std::uint64_t h = info.ImageDim.Dim.height;
    for (std::uint64_t r = 0; r < h; ++r) {
        unsigned short* const row = ioImageData + r * w;
        const BalanceTable& even = tables[channelAt(redOffset, r, 0)];
        const BalanceTable& odd = tables[channelAt(redOffset, r, 1)];
        for (std::uint64_t c = 0; c < w; c += 2)
            row[c] = even(row[c]);
        for (std::uint64_t c = 1; c < w; c += 2)
            row[c] = odd(row[c]);
    }
}

void HCDeBayer::ApplyBalanceToBmp(const double* iBalance, const HCImageInfo_v1& info, unsigned short* ioImageData)
{
    if (iBalance == nullptr)
        HCRaiseAssertion("iBalance", __FILE__, __LINE__);
    if (ioImageData == nullptr)
        HCRaiseAssertion("ioImageData", __FILE__, __LINE__);
    const unsigned int bits = info.ImageDim.BitsPerPixel;
    const std::uint64_t pixels = pixelsOf(info);
    for (int k = 0; k < 3; ++k) {
        const BalanceTable table(iBalance[k], bits);
        unsigned short* const plane = ioImageData + std::uint64_t(k) * pixels;
        for (std::uint64_t i = 0; i < pixels; ++i)
            plane[i] = table(plane[i]);
    }
}
