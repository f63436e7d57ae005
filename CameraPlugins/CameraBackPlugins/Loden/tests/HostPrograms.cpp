#include "HostPrograms.h"

#include <algorithm>

namespace HostPrograms {

namespace {

constexpr std::uint16_t kFrameHeader = 1u << 9;
constexpr std::uint16_t kTwoBytes = 1u << 8;
constexpr std::uint16_t kAntimoire = 1u << 12;
constexpr std::uint16_t kReservedEnable = 0x8000;
constexpr double kScannerSettle = 0.5;

// The default pins of a body that answers nothing.
constexpr std::uint32_t kPrepareAcquisitionPin = 1, kPrepareAcquisitionLevel = 2;
constexpr std::uint32_t kPrepareReleasePin = 2, kPrepareReleaseLevel = 2;
constexpr std::uint32_t kStartPin = 2, kStartEvent = 5;
constexpr std::uint32_t kFlashPin = 3, kFlashLevel = 2;

std::uint32_t Released(std::uint32_t level)
{
    return level == 0 ? 0 : std::uint32_t(std::uint16_t(3 - level));
}

// Steps the one-shot and the multishot programs share: the prepare pins,
// the start pin and the pre-delay.
void PrepareAndStart(Edit& e)
{
    e.ClearPins(6);
    e.Action(6, kPrepareAcquisitionPin, kPrepareAcquisitionLevel);
    e.Action(6, kPrepareReleasePin, Released(kPrepareReleaseLevel));
    e.Enable(6, false);
    e.ClearPins(7);
    e.Event(7, kStartPin, kStartEvent);
    e.Enable(7, true);
    e.Delay(kPreDelayLow, 0);
    e.Enable(8, false);
}

// The body ends the exposure on the end pin: the start pin with its level
// turned round (3 - 5 as an unsigned 16-bit value).
void EndPin(Edit& e)
{
    e.ClearPins(11);
    e.Event(11, kStartPin, Released(kStartEvent));
    e.Enable(11, false);
    e.Disable(12, false);
}

void ReleasePrepareAcquisition(Edit& e)
{
    e.ClearPins(15);
    e.Action(15, kPrepareAcquisitionPin, Released(kPrepareAcquisitionLevel));
    e.Enable(15, false);
}

void SetRegion(Edit& e, const Region& r)
{
    e[kAoiStartX] = std::uint16_t(r.x);
    e[kAoiStopX] = std::uint16_t(r.x + r.width);
    e[kAoiStartY] = std::uint16_t(r.y);
    e[kAoiStopY] = std::uint16_t(r.y + r.height);
}

void SetBinning(Edit& e, std::uint32_t binX, std::uint32_t skipX, std::uint32_t binY, std::uint32_t skipY)
{
    e[kBinSkipX] = std::uint16_t((e[kBinSkipX] & 0xFF00) | ((skipX & 0xF) << 4) | (binX & 0xF));
    e[kBinSkipY] = std::uint16_t((e[kBinSkipY] & 0xFF00) | ((skipY & 0xF) << 4) | (binY & 0xF));
}

// Binning and area of a live slot, then the write: the overview takes one
// column in b and bins b rows (binning 0: the detail, one to one).
FireC_RES Geometry(Edit& e, std::uint32_t binning, const Region& region)
{
    if (binning > 0)
        SetBinning(e, 1, binning - 1, binning, (e[kBinSkipY] >> 4) & 0xF);
    else
        SetBinning(e, 1, 0, 1, 0);
    SetRegion(e, region);
    return e.Write();
}

// The base program of a live slot.
FireC_RES LiveBase(Camera& camera, std::uint32_t frame, double exposure, const Region& region,
                   std::uint32_t binning)
{
    Edit e(camera, frame,
           {kModeGeneral1, kPreDelayLow, kPreDelayHigh, kExposureDelayLow, kExposureDelayHigh, kPostDelayLow,
            kPostDelayHigh, kFlashDelayLow, kEnable1, kEnable2, kNotify1, kNotify2, Block(20), kAoiStartX,
            kAoiStopX, kAoiStartY, kAoiStopY, kBinSkipX, kBinSkipY});
    e[kModeGeneral1] = std::uint16_t((e[kModeGeneral1] | kFrameHeader) & ~kTwoBytes);
    for (std::uint32_t b = 0; b <= 7; ++b)
        e.Disable(b, false);
    e.Delay(kPreDelayLow, 0);
    e.Disable(8, false);
    e.Enable(9, false);
    e.Disable(10, false);
    e.Disable(11, false);
    e.Delay(kExposureDelayLow, exposure);
    e.Enable(12, false);
    e.Disable(13, false);
    e.Delay(kPostDelayLow, 0);
    e.Disable(14, false);
    e.Disable(15, false);
    for (std::uint32_t b = 16; b <= 18; ++b)
        e.Enable(b, false);
    e[kFlashDelayLow] = 0;
    e.Disable(19, false);
    e.ClearPins(20);
    e.Enable(20, true);
    return Geometry(e, binning, region);
}

// The frame program of a live slot, for a body without an LC shutter.
FireC_RES LiveFrame(Camera& camera, std::uint32_t frame, double exposure, const Region& region,
                    std::uint32_t binning)
{
    Edit e(camera, frame,
           {kExposureDelayLow, kExposureDelayHigh, kAoiStartX, kAoiStopX, kAoiStartY, kAoiStopY, kPreDelayLow,
            kPreDelayHigh, kPostDelayLow, kPostDelayHigh, kEnable1, kEnable2, kNotify1, kNotify2, Block(6),
            Block(13), kBinSkipX, kBinSkipY});
    for (std::uint32_t b = 0; b <= 8; ++b)
        e.Disable(b, false);
    e.Disable(10, false);
    e.Disable(11, false);
    e.Delay(kExposureDelayLow, exposure);
    e.Disable(13, false);
    e.Disable(14, false);
    e[kEnable2] &= std::uint16_t(~0x0008);
    e[kNotify2] &= std::uint16_t(~0x0008);
    return Geometry(e, binning, region);
}

} // namespace

Edit::Edit(Camera& camera, std::uint32_t frame, std::initializer_list<std::uint32_t> ids)
    : mCamera(camera), mFrame(frame)
{
    for (const std::uint32_t id : ids)
        mList.Append(Camera::FrameFeature{id, 0, 0, 0, 0});
    mRead = mCamera.GetFrameFeatures(mList, mFrame);
}

std::uint16_t& Edit::operator[](std::uint32_t id)
{
    for (std::uint64_t i = 0; i < mList.Count(); ++i)
        if (mList.Get(i)->id == id)
            return mList.Get(i)->value;
    static std::uint16_t missing;
    mRead = FireC_RES_ILLEGAL_PARAMETER; // a program names a register it did not read
    return missing;
}

void Edit::Enable(std::uint32_t block, bool notify)
{
    const std::uint16_t bit = std::uint16_t(1u << (block % 16));
    (*this)[block < 16 ? kEnable1 : kEnable2] |= bit;
    std::uint16_t& word = (*this)[block < 16 ? kNotify1 : kNotify2];
    word = std::uint16_t(notify ? word | bit : word & ~bit);
}

void Edit::Disable(std::uint32_t block, bool notify)
{
    const std::uint16_t bit = std::uint16_t(1u << (block % 16));
    (*this)[block < 16 ? kEnable1 : kEnable2] &= std::uint16_t(~bit);
    std::uint16_t& word = (*this)[block < 16 ? kNotify1 : kNotify2];
    word = std::uint16_t(notify ? word | bit : word & ~bit);
}

void Edit::Event(std::uint32_t block, std::uint32_t pin, std::uint32_t level)
{
    const std::uint32_t p = std::clamp<std::uint32_t>(pin, 1, 4);
    std::uint16_t& value = (*this)[Block(block)];
    value = std::uint16_t(value | (level << (3 * p + 1)));
}

void Edit::Action(std::uint32_t block, std::uint32_t pin, std::uint32_t level)
{
    const std::uint32_t p = std::clamp<std::uint32_t>(pin, 1, 6);
    std::uint16_t& value = (*this)[Block(block)];
    value = std::uint16_t(value | (level << (2 * p + 2)));
}

void Edit::Delay(std::uint32_t lowId, double seconds)
{
    const std::uint32_t ticks = Camera::Seconds2Ticks(seconds);
    (*this)[lowId] = std::uint16_t(ticks);
    (*this)[lowId + 1] = std::uint16_t(ticks >> 16);
}

FireC_RES Edit::Write()
{
    return mRead != FireC_RES_OK ? mRead : mCamera.SetFrameFeatures(mList, mFrame);
}

FireC_RES BaseStill(Camera& camera, double seconds)
{
    Edit e(camera, 0,
           {kModeGeneral1, kActScannerDelayLow, kPreDelayLow, kPreDelayHigh, kExposureDelayLow, kExposureDelayHigh,
            kPostDelayLow, kPostDelayHigh, kFlashDelayLow, kEnable1, kEnable2, kNotify1, kNotify2, Block(0),
            Block(1), Block(2), Block(3), Block(6), Block(7), Block(10), Block(11), Block(13), Block(15),
            Block(20)});
    e[kModeGeneral1] |= kFrameHeader;
    for (std::uint32_t b = 0; b <= 3; ++b) {
        e.ClearPins(b);
        e.Disable(b, false);
    }
    e.Disable(4, false);
    e[kActScannerDelayLow] = std::uint16_t(Camera::Seconds2Ticks(kScannerSettle));
    e.Disable(5, false);
    for (const std::uint32_t b : {6u, 7u}) {
        e.ClearPins(b);
        e.Disable(b, false);
    }
    e.Delay(kPreDelayLow, 0);
    e.Disable(8, false);
    e.Enable(9, true);
    for (const std::uint32_t b : {10u, 11u}) {
        e.ClearPins(b);
        e.Disable(b, false);
    }
    e.Delay(kExposureDelayLow, seconds);
    e.Disable(12, false);
    e.ClearPins(13);
    e.Disable(13, false);
    e.Delay(kPostDelayLow, 0);
    e.Disable(14, false);
    e.ClearPins(15);
    e.Disable(15, false);
    e.Enable(16, true);
    e.Enable(17, false);
    e.Enable(18, true);
    e[kFlashDelayLow] = 0;
    e.Disable(19, false);
    e.ClearPins(20);
    e.Disable(20, true);
    return e.Write();
}

FireC_RES OneShot(Camera& camera, double)
{
    Edit e(camera, 0,
           {kPreDelayLow, kPreDelayHigh, kExposureDelayLow, kExposureDelayHigh, kPostDelayLow, kPostDelayHigh,
            kEnable1, kEnable2, kNotify1, kNotify2, Block(1), Block(3), Block(6), Block(7), Block(10), Block(11),
            Block(13), Block(15), kModeGeneral2});
    e[kEnable2] |= kReservedEnable;
    e[kModeGeneral2] &= std::uint16_t(~kAntimoire);
    for (std::uint32_t b = 0; b <= 5; ++b)
        e.Disable(b, false);
    PrepareAndStart(e);
    e.ClearPins(10);
    e.Action(10, kFlashPin, kFlashLevel);
    e.Enable(10, false);
    EndPin(e);
    e.ClearPins(13);
    e.Action(13, kFlashPin, Released(kFlashLevel));
    e.Enable(13, false);
    e.Delay(kPostDelayLow, 0);
    e.Enable(14, false);
    ReleasePrepareAcquisition(e);
    return e.Write();
}

FireC_RES Multishot(Camera& camera, double, const Camera::ScannerPair& pair)
{
    Edit e(camera, 0,
           {kPreDelayLow, kPreDelayHigh, kExposureDelayLow, kExposureDelayHigh, kPostDelayLow, kPostDelayHigh,
            kEnable1, kEnable2, kNotify1, kNotify2, Block(1), Block(3), Block(6), Block(7), Block(10), Block(11),
            Block(13), Block(15), kActScanPosX, kActScanPosY, kActScannerDelayLow, kModeGeneral2});
    e[kModeGeneral2] &= std::uint16_t(~kAntimoire);
    for (std::uint32_t b = 0; b <= 3; ++b)
        e.Disable(b, false);
    e[kActScanPosX] = pair.positionX;
    e[kActScanPosY] = pair.positionY;
    e.Enable(4, false);
    e[kActScannerDelayLow] = std::uint16_t(Camera::Seconds2Ticks(kScannerSettle));
    e.Enable(5, false);
    PrepareAndStart(e);
    e.Disable(10, false);
    EndPin(e);
    e.Disable(13, false);
    e.Delay(kPostDelayLow, 0);
    e.Enable(14, false);
    ReleasePrepareAcquisition(e);
    return e.Write();
}

FireC_RES BlackReference(Camera& camera, double seconds)
{
    Edit e(camera, 0, {kExposureDelayLow, kExposureDelayHigh, kEnable1, kEnable2, kNotify1, kNotify2});
    for (const std::uint32_t b : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u, 11u})
        e.Disable(b, false);
    e.Delay(kExposureDelayLow, seconds);
    e[kEnable1] |= std::uint16_t(1u << 12);
    e[kNotify1] &= std::uint16_t(~(1u << 12));
    for (const std::uint32_t b : {13u, 14u, 15u})
        e.Disable(b, false);
    return e.Write();
}

FireC_RES Overview(Camera& camera, double seconds, std::uint32_t binning, const Region& region)
{
    const double exposure = seconds / std::max(1u, binning);
    const FireC_RES base = LiveBase(camera, 2, exposure, region, binning);
    return base != FireC_RES_OK ? base : LiveFrame(camera, 2, exposure, region, binning);
}

FireC_RES Detail(Camera& camera, double seconds, const Region& region)
{
    const FireC_RES base = LiveBase(camera, 1, seconds / 5, region, 0);
    return base != FireC_RES_OK ? base : LiveFrame(camera, 1, seconds / 5, region, 0);
}

FireC_RES Area(Camera& camera, std::uint32_t frame, const Region& region)
{
    Edit e(camera, frame, {kAoiStartX, kAoiStopX, kAoiStartY, kAoiStopY});
    SetRegion(e, region);
    return e.Write();
}

} // namespace HostPrograms
