// The black data that shade an image, and whether the shading table built
// for earlier images still fits.
//
// Of the black data a correction job brings, at most two are used: the last
// one taken at or below the image's integration time and the first above it;
// the two lowest when the image lies below all of them, the two highest when
// it lies above all. A black offset counts as taken at integration time 0.
// Two data of the same time cannot both serve (the interpolation between
// them would divide by 0): the later one is dropped with a warning.
#pragma once

#include "HCBlackShadingData.h"
#include "HCExport.h"
#include "HCShadingKernels.h"
#include "TKList.h"

#include <array>
#include <cstdint>

class HCCorrectionData;
class HCImage;

class HC_EXPORT HCShadingSelection {
public:
    enum : unsigned { eBlackRef0 = 0, eBlackRef = 1, eMaxBlackRefTypes = 2 };

    // A shading table serves images whose integration time lies within this
    // many seconds of the time it was built for.
    static constexpr double kTableTimeTolerance = 0.05;

    // The images and the offsets of a list of black data, each in list order.
    struct Collected {
        std::array<HCImage*, eMaxBlackRefTypes> images{};
        unsigned imageCount = 0;
        std::array<std::uint16_t, eMaxBlackRefTypes> offsets{};
        unsigned offsetCount = 0;
    };

    // The integration time of a black datum in seconds: that of its image's
    // metadata, 0 for an offset.
    static double IntegrationTime(const HCBlackShadingData& datum);
    // At most two of each kind are collected.
    static Collected Collect(const TKList<HCBlackShadingData>& data);

    // Chooses among the correction data's black data for its image. Answers
    // true when the data in use were replaced; without any black data the
    // choice stays as it was.
    bool Select(HCCorrectionData& correctionData);
    // Forgets the data in use.
    void Reset() { mData.Reset(); }

    // The data in use, ascending by integration time.
    const TKList<HCBlackShadingData>& GetData() const { return mData; }
    Collected Collect() const { return Collect(mData); }

    // True when the table is on and the data in use are two, at least one an
    // image: only the interpolating forms have a table.
    bool IsTableNeeded(bool tableEnabled) const;

    // The form, the black offset, the times and the exposure factor for an
    // image of integration time `time`. The reference pointers stay null:
    // the caller sets them to the locked buffers at the tile.
    HCShadingBlack Black(double time) const;

    // True when a table built for `tableTime` and `tableGain` must be built
    // again for an image of `time` and `gain` (a time or gain of 0 means no
    // table was built).
    static bool IsTableOutOfDate(double tableTime, double tableGain, double time, double gain);

private:
    TKList<HCBlackShadingData> mData;
};
