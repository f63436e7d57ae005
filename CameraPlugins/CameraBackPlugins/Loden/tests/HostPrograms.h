// Acquisition programs written into a back through the device handle the way
// the back object writes them: read a list of frame features of one slot,
// change it, write it back (only what changed travels). The body behind the
// host answers no question, so every program takes the defaults: the
// prepare-acquisition pin is output 1 high, the prepare-release pin output 2
// high, the start pin input 2 with a rising edge, the end pin derived from
// it, the flash and LC-shutter pins output 3 high, no pre- or post-delay.
#pragma once

#include "Camera.h"

#include <cstdint>
#include <initializer_list>

namespace HostPrograms {

// Register ids.
constexpr std::uint32_t kModeGeneral1 = 0, kModeGeneral2 = 2;
constexpr std::uint32_t kNotify1 = 26, kNotify2 = 27, kEnable1 = 28, kEnable2 = 29;
constexpr std::uint32_t kFlashDelayLow = 42, kExposureDelayLow = 48, kExposureDelayHigh = 49;
constexpr std::uint32_t kActScanPosX = 50, kActScanPosY = 51;
constexpr std::uint32_t kPreDelayLow = 54, kPreDelayHigh = 55, kPostDelayLow = 56, kPostDelayHigh = 57;
constexpr std::uint32_t kActScannerDelayLow = 60;
constexpr std::uint32_t kAoiStartX = 64, kAoiStopX = 65, kAoiStartY = 66, kAoiStopY = 67;
constexpr std::uint32_t kBinSkipX = 76, kBinSkipY = 77;
constexpr std::uint32_t Block(std::uint32_t n) { return 80 + n; }

struct Region {
    std::uint32_t x, y, width, height;
};

// The features of one slot, read from the handle's cache, to change and write back.
class Edit {
public:
    Edit(Camera& camera, std::uint32_t frame, std::initializer_list<std::uint32_t> ids);
    std::uint16_t& operator[](std::uint32_t id);
    void Enable(std::uint32_t block, bool notify);
    void Disable(std::uint32_t block, bool notify);
    void ClearPins(std::uint32_t block) { (*this)[Block(block)] &= 0x000F; }
    // A pin level into the event field (3 bits) or action field (2 bits) of
    // pin p, cut to 16 bits as the programs do.
    void Event(std::uint32_t block, std::uint32_t pin, std::uint32_t level);
    void Action(std::uint32_t block, std::uint32_t pin, std::uint32_t level);
    // A delay in ticks into a low and a high register.
    void Delay(std::uint32_t lowId, double seconds);
    FireC_RES Write();

private:
    Camera& mCamera;
    std::uint32_t mFrame;
    TKList<Camera::FrameFeature> mList;
    FireC_RES mRead;
};

// Frame slot 0: the base program, then one of the programs of a start.
FireC_RES BaseStill(Camera& camera, double seconds);
FireC_RES OneShot(Camera& camera, double seconds);
FireC_RES Multishot(Camera& camera, double seconds, const Camera::ScannerPair& pair);
FireC_RES BlackReference(Camera& camera, double seconds);
// Frame slots 2 and 1: base and frame program of the live modes. The
// overview takes the region it is given (the aligned overview region).
FireC_RES Overview(Camera& camera, double seconds, std::uint32_t binning, const Region& region);
FireC_RES Detail(Camera& camera, double seconds, const Region& region);
// Only the area of a slot.
FireC_RES Area(Camera& camera, std::uint32_t frame, const Region& region);

} // namespace HostPrograms
