#include "HCZoom.h"

#include "ColorCameraAlgorithm.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryIF.h"

#include <cmath>
#include <limits>

namespace {

std::uint64_t bytesPerPixel(const HCImageInfo_v1& info) { return (std::uint64_t(info.ImageDim.BitsPerPixel) + 7) / 8; }

} // namespace

HCZoom::HCZoom(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCZoom", "")
    , HCReportingWorker(queue, kModeOnCopy, correction)
{
    Register(*this);
}

HCZoom::~HCZoom() noexcept(false) { Unregister(*this); }

std::uint64_t HCZoom::GetTargetSize(void* iData) const
{
    const HCImage& image = TargetImage(iData);
    const auto& theCorrectionData = *static_cast<const HCCorrectionData*>(iData);
    // Without a usable factor the zoom has no output: no destination.
    if (theCorrectionData.mZoomNumerator <= 0 || theCorrectionData.mZoomDenominator <= 0)
        return 0;
    const HCImageInfo_v1& info = image.GetRawImage().Info;
    const double factor = double(theCorrectionData.mZoomNumerator) / double(theCorrectionData.mZoomDenominator);
    const double width = std::ceil(double(info.ImageDim.Dim.width) * factor);
    const double height = std::ceil(double(info.ImageDim.Dim.height) * factor);
    const double bytes = 3.0 * double(bytesPerPixel(info)) * width * height;
    // Past 64 bits no memory can hold it; the work then refuses the image.
    if (!(bytes < 18446744073709551615.0))
        return std::numeric_limits<std::uint64_t>::max();
    return 3 * bytesPerPixel(info) * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

int HCZoom::Work(unsigned int)
{
    const WorkPrologue step(*this);
    HCMemoryIF* const destination = step.Data().GetMemory(HCCorrectionData::eDestination);
    if (!(destination != nullptr && destination != &step.Source()))
        HCRaiseAssertion("theSrcBuffer && theDstBuffer && theSrcBuffer != theDstBuffer", __FILE__, __LINE__);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const std::uint32_t theImageType = raw.Info.ImageType;
    if (theImageType != kImageTypeRGB)
        HCRaiseAssertion("theImageType == eRGB", __FILE__, __LINE__);
    const std::uint32_t w = raw.Info.ImageDim.Dim.width;
    const std::uint32_t h = raw.Info.ImageDim.Dim.height;
    const unsigned int bits = raw.Info.ImageDim.BitsPerPixel;
    // The zoom takes int sides; a record beyond them is refused below.
    const std::uint32_t kMaxSide = std::numeric_limits<int>::max();

    CCAP_Zoom zoom(nullptr);
    zoom.MaxGrey = bits >= 1 && bits <= 16 ? int((1u << bits) - 1) : 0;
    zoom.ZoomDivisor = step.Data().mZoomDenominator;
    zoom.ZoomMultiplier = step.Data().mZoomNumerator;
    int W = 0;
    int H = 0;
    if (w <= kMaxSide && h <= kMaxSide)
        zoom.GetOutputDimensionMin(int(w), int(h), W, H);

    // The samples are 16-bit: the zoom reads and writes two bytes each.
    const std::uint64_t theDstPixelsPerPlane = std::uint64_t(W) * std::uint64_t(H);
    const std::uint64_t theSrcPixelsPerPlane = std::uint64_t(w) * h;
    if (!(theDstPixelsPerPlane * 2 * 3 <= destination->GetSize()))
        HCRaiseAssertion("theDstPixelsPerPlane * theBytesPerPixel * 3 <= theDstBuffer->GetSize()", __FILE__,
                         __LINE__);
    if (bits > 16 || w > kMaxSide || h > kMaxSide
        || !RecordFits(raw, theSrcPixelsPerPlane * 2 * 3, step.Source(), theDstPixelsPerPlane * 2 * 3, *destination))
        return 0;

    SetState(kWorkerWorking);
    if (GetSteps() != 0 && SetProgress(0, h / 2))
        return GetState();
    auto* const source = static_cast<unsigned short*>(step.Source().GetBuffer());
    auto* const target = static_cast<unsigned short*>(destination->GetBuffer());
    for (std::uint64_t k = 0; k < 3; ++k) {
        const int theZoomStatus =
            zoom.BildZoom(int(w), int(h), source + k * theSrcPixelsPerPlane, W, H, target + k * theDstPixelsPerPlane, -1);
        if (theZoomStatus != 0)
            HCRaiseAssertion("theZoomStatus == 0", __FILE__, __LINE__);
    }
    HCRawImage_v1 zoomed = raw;
    zoomed.Info.ImageDim.Dim.width = std::uint32_t(W);
    zoomed.Info.ImageDim.Dim.height = std::uint32_t(H);
    step.Image().SetRawImage(zoomed);
    destination->SetValid();
    return EndSteps();
}
