#include "HCROI.h"

#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCJobIF.h"
#include "HCMemoryIF.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t clampTo(std::uint64_t value, std::uint64_t low, std::uint64_t high)
{
    return static_cast<std::uint32_t>(std::min(std::max(value, low), high));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

unsigned int bytesPerPixel(unsigned int bits) { return (bits + 7) / 8; }

// Planar RGB is cropped plane by plane; every other record has one sample
// per pixel.
unsigned int planesOf(const HCImageInfo_v1& info)
{
    return info.ImageType == HCROI::kImageTypeRGB ? 3 : 1;
}

std::uint64_t planeBytes(const HCRect& region, unsigned int bytes)
{
    return std::uint64_t(region.lowerright.x - region.upperleft.x) * (region.lowerright.y - region.upperleft.y) * bytes;
}

} // namespace

HCROI::HCROI(HCJobQueue& queue, HCCorrectionIF&)
    : HCDebug("HCROI", "")
    , HCWorker(queue, kModeOnCopy)
{
    Register(*this);
}

HCROI::~HCROI() noexcept(false) { Unregister(*this); }

HCRect HCROI::SetRegion(const HCRect& region)
{
    if (!(region.upperleft.x <= region.lowerright.x && region.upperleft.y <= region.lowerright.y))
        HCRaiseAssertion("iRegion.upperleft.x <= iRegion.lowerright.x && iRegion.upperleft.y <= iRegion.lowerright.y",
                         __FILE__, __LINE__);
    std::lock_guard<std::mutex> hold(mRegionLock);
    const HCRect previous = mRegion;
    mRegion = region;
    return previous;
}

HCRect HCROI::GetRegion() const
{
    std::lock_guard<std::mutex> hold(mRegionLock);
    return mRegion;
}

HCPos HCROI::SetPosition(const HCPos& position)
{
    std::lock_guard<std::mutex> hold(mRegionLock);
    // A corner past the lower-right one would make a region of negative size.
    if (!(position.x <= mRegion.lowerright.x && position.y <= mRegion.lowerright.y))
        HCRaiseAssertion("iPos.x <= mRegion.lowerright.x && iPos.y <= mRegion.lowerright.y", __FILE__, __LINE__);
    const HCPos previous = mRegion.upperleft;
    mRegion.upperleft = position;
    return previous;
}

HCPos HCROI::GetPosition() const
{
    std::lock_guard<std::mutex> hold(mRegionLock);
    return mRegion.upperleft;
}

HCDim HCROI::SetDimension(const HCDim& dimension)
{
    std::lock_guard<std::mutex> hold(mRegionLock);
    // The lower-right corner must stay within the 32-bit sensor coordinates.
    if (std::uint64_t(mRegion.upperleft.x) + dimension.width > 0xFFFFFFFFu
        || std::uint64_t(mRegion.upperleft.y) + dimension.height > 0xFFFFFFFFu)
        HCRaiseAssertion("the region's lower-right corner fits 32 bits", __FILE__, __LINE__);
    const HCDim previous{mRegion.lowerright.x - mRegion.upperleft.x, mRegion.lowerright.y - mRegion.upperleft.y};
    mRegion.lowerright.x = mRegion.upperleft.x + dimension.width;
    mRegion.lowerright.y = mRegion.upperleft.y + dimension.height;
    return previous;
}

HCDim HCROI::GetDimension() const
{
    std::lock_guard<std::mutex> hold(mRegionLock);
    return HCDim{mRegion.lowerright.x - mRegion.upperleft.x, mRegion.lowerright.y - mRegion.upperleft.y};
}

std::uint64_t HCROI::GetTargetSize(void* iData) const
{
    const HCImage& image = TargetImage(iData);
    const HCImageInfo_v1& info = image.GetRawImage().Info;
    std::lock_guard<std::mutex> hold(mRegionLock);
    mPreparedRegion = mRegion;
    mPreparedData = iData;
    return planeBytes(mRegion, bytesPerPixel(info.ImageDim.BitsPerPixel)) * planesOf(info);
}

int HCROI::Work(unsigned int)
{
    // Taken before anything can fail: the record handed on at completion
    // describes the destination sized for this region.
    {
        HCJobIF* const job = GetJob();
        const void* const data = job != nullptr ? job->GetData() : nullptr;
        std::lock_guard<std::mutex> hold(mRegionLock);
        mStepRegion = data != nullptr && mPreparedData == data ? mPreparedRegion : mRegion;
        mPreparedData = nullptr;
    }
    const WorkPrologue step(*this);
    if (step.Data().GetMemory(HCCorrectionData::eDestination) == nullptr)
        HCRaiseAssertion("theDstBuffer", __FILE__, __LINE__);
    SetState(kWorkerWorking);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const HCImageInfo_v1& info = raw.Info;
    if (info.ImageType == kImageTypeRGB && info.PixelOrder != kPixelOrderPlanar) {
        HCLogLine(eHCDebugAllways, "HCROI: image record refused, RGB samples that are not planar");
        return 0;
    }
    const unsigned int n = bytesPerPixel(info.ImageDim.BitsPerPixel);
    const unsigned int planes = planesOf(info);
    const std::uint64_t sourcePlane = std::uint64_t(info.ImageDim.Dim.width) * info.ImageDim.Dim.height * n;
    const std::uint64_t destinationPlane = planeBytes(mStepRegion, n);
    if (!RecordFits(raw, sourcePlane * planes, step.Source(), destinationPlane * planes, step.Destination()))
        return 0;
    auto* const destination = static_cast<std::uint8_t*>(step.Destination().GetBuffer());
    const auto* const source = static_cast<const std::uint8_t*>(step.Source().GetBuffer());
    for (unsigned int k = 0; k < planes; ++k)
        CropPlane(destination + k * destinationPlane, source + k * sourcePlane, mStepRegion, info, n);
    step.Destination().SetValid();
    SetState(kWorkerCompleted);
    return 0;
}

void HCROI::CropPlane(std::uint8_t* destination, const std::uint8_t* source, const HCRect& region,
                      const HCImageInfo_v1& info, unsigned int n)
{
    const std::uint64_t L = region.upperleft.x, T = region.upperleft.y;
    const std::uint64_t R = region.lowerright.x, B = region.lowerright.y;
    const std::uint32_t W = static_cast<std::uint32_t>(R - L), H = static_cast<std::uint32_t>(B - T);
    const std::uint64_t px = info.PosX, py = info.PosY;
    const std::uint64_t w = info.ImageDim.Dim.width, h = info.ImageDim.Dim.height;
    const unsigned int bits = info.ImageDim.BitsPerPixel;
    const HCDim output{W, H};
    const HCDim square{kSquareSize, kSquareSize};

    // The four bands the image leaves uncovered, each with its own position
    // as the pattern's phase.
    const std::uint32_t t = clampTo(py, T, B) - static_cast<std::uint32_t>(T);
    const std::uint32_t l = clampTo(px, L, R) - static_cast<std::uint32_t>(L);
    const std::uint32_t m = clampTo(py + h, T + t, B) - static_cast<std::uint32_t>(T + t);
    const std::uint32_t r = clampTo(px + w, L + l, R) - static_cast<std::uint32_t>(L);
    const std::uint32_t u = clampTo(py + h, T, B) - static_cast<std::uint32_t>(T);
    const struct {
        HCPos position;
        HCDim dimension;
    } bands[] = {
        {{0, 0}, {W, t}},
        {{0, t}, {l, m}},
        {{r, t}, {W - r, m}},
        {{0, u}, {W, H - u}},
    };
    for (const auto& band : bands)
        if (band.dimension.width != 0 && band.dimension.height != 0)
            PSFill(destination, output, band.position, band.dimension, bits, square, band.position);

    const std::uint64_t firstColumn = std::max(L, px), endColumn = std::min(R, px + w);
    const std::uint64_t firstRow = std::max(T, py), endRow = std::min(B, py + h);
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    const std::uint64_t rowBytes = (endColumn - firstColumn) * n;
    for (std::uint64_t row = firstRow; row < endRow; ++row)
        std::memcpy(destination + ((row - T) * W + (firstColumn - L)) * n,
                    source + ((row - py) * w + (firstColumn - px)) * n, rowBytes);
}

void HCROI::PSFill(void* buffer, const HCDim& bufferDim, const HCPos& position, const HCDim& dimension,
                   unsigned int bits, const HCDim& squareDim, const HCPos& phase)
{
    const unsigned int theBytesPerPixel = bytesPerPixel(bits);
    const std::uint64_t bright = bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
    switch (theBytesPerPixel) {
    case 1:
        return FillSquares(static_cast<std::uint8_t*>(buffer), bufferDim, position, dimension,
                      static_cast<std::uint8_t>(bright), squareDim, phase);
    case 2:
        return FillSquares(static_cast<std::uint16_t*>(buffer), bufferDim, position, dimension,
                      static_cast<std::uint16_t>(bright), squareDim, phase);
    case 4:
        return FillSquares(static_cast<std::uint32_t*>(buffer), bufferDim, position, dimension,
                      static_cast<std::uint32_t>(bright), squareDim, phase);
    case 8:
        return FillSquares(static_cast<std::uint64_t*>(buffer), bufferDim, position, dimension, bright, squareDim,
                      phase);
    default:
        HCRaiseAssertion("1 == theBytesPerPixel || 2 == theBytesPerPixel || 4 == theBytesPerPixel || 8 == "
                         "theBytesPerPixel",
                         __FILE__, __LINE__);
    }
}

template <typename Pixel>
void HCROI::FillSquares(Pixel* buffer, const HCDim& bufferDim, const HCPos& position, const HCDim& dimension,
                   Pixel bright, const HCDim& squareDim, const HCPos& phase)
{
    if (!((std::uint64_t(position.x) + dimension.width <= bufferDim.width)
          && (std::uint64_t(position.y) + dimension.height <= bufferDim.height)))
        HCRaiseAssertion("( iDstPos.x + iDstDim.width <= iSrcDim.width ) && ( iDstPos.y + iDstDim.height <= "
                         "iSrcDim.height )",
                         __FILE__, __LINE__);
    if (squareDim.width == 0 || squareDim.height == 0)
        HCRaiseAssertion("iSquareDim.width && iSquareDim.height", __FILE__, __LINE__);
    // Two rows are computed, one of each square-row parity; the others are
    // copies of the one of their parity.
    Pixel* computed[2] = {nullptr, nullptr};
    const std::size_t rowBytes = std::size_t(dimension.width) * sizeof(Pixel);
    for (std::uint32_t r = 0; r < dimension.height; ++r) {
        Pixel* const row = buffer + (std::uint64_t(position.y) + r) * bufferDim.width + position.x;
        const std::int64_t squareRow = floorDiv(std::int64_t(r) - phase.y, squareDim.height);
        const unsigned parity = static_cast<unsigned>(squareRow & 1);
        if (computed[parity] != nullptr) {
            std::memcpy(row, computed[parity], rowBytes);
            continue;
        }
        for (std::uint32_t c = 0; c < dimension.width; ++c) {
            const std::int64_t squareColumn = floorDiv(std::int64_t(c) - phase.x, squareDim.width);
            row[c] = ((squareColumn + squareRow) & 1) != 0 ? bright : Pixel(0);
        }
        computed[parity] = row;
    }
}

void HCROI::Completed()
{
    HCJobIF* const job = GetJob();
    auto* const data = job != nullptr ? static_cast<HCCorrectionData*>(job->GetData()) : nullptr;
    const bool handsOver = data != nullptr && data->GetMemory(HCCorrectionData::eDestination) != nullptr;
    HCImage* const image = data != nullptr ? data->GetImage() : nullptr;
    if (handsOver && image != nullptr) {
        // The record follows the memory it will describe: the crop of the
        // step's region at the region's sensor position.
        HCRawImage_v1 raw = image->GetRawImage();
        raw.Info.ImageDim.Dim.width = mStepRegion.lowerright.x - mStepRegion.upperleft.x;
        raw.Info.ImageDim.Dim.height = mStepRegion.lowerright.y - mStepRegion.upperleft.y;
        raw.Info.PosX = mStepRegion.upperleft.x;
        raw.Info.PosY = mStepRegion.upperleft.y;
        // Before the completion below, which may end the job and free it.
        image->SetRawImage(raw);
    }
    HandOverDestination();
}
