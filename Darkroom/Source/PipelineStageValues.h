// The block entries and image views the pipeline's stage handlers hand to
// the interfaces. Internal to the pipeline's sources.
#pragma once

#include "BayerMatrix.h"
#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"
#include "PipelineListBlocks.h"
#include "PlaneSets.h"

namespace pipeline_stages {

// The pipeline's blocks the handlers read or update.
using pipeline_lists::kCorrectionBlock;  // the image correction values
constexpr int kImageStateBlock = 6000;  // what the pipeline did to the image
constexpr int kScanGridBlock = 11000;

// Ints of the image correction values; its doubles 0 ... 2 are the white
// balance gains of red, green and blue.
enum CorrectionInt { kOffset = 0, kMaxGrey = 2, kBayerPhase = 3 };
constexpr int kWhiteGains = 0;
// Entries of the image state.
enum StateInt { kStateOffset = 0, kStateLutKind = 1, kStateMaxGrey = 2 };
constexpr int kStateGamma = 3;
// Ints of the scan grid.
enum ScanInt { kGridRows = 0, kGridColumns = 1, kShotOrder = 2 };

// The red site of a 2 x 2 cell: 2 x row + column.
inline bool ValidPhase(int phase)
{
    return phase >= 0 && phase <= 3;
}

// An RGB image slot that holds three usable planes.
inline bool UsableImage(const C3I2Matrizen* image)
{
    return darkroom::IsPlanes(image);
}

// An image that exists and holds at least one pixel.
template <typename M>
bool HasPixels(const M* image)
{
    return darkroom::IsPlane(image) && darkroom::PixelCount(image) > 0;
}

inline bool HasPixels(const C3I2Matrizen* planes)
{
    return darkroom::IsPlanes(planes) && darkroom::PixelCount(planes) > 0;
}

using darkroom::PlaneViews;

// The highframe readout modes: the operation of a function id, null for any
// other id; the label of a highframe step that copied its mosaic.
using HighframeForm = int (HalmoInterpolationsInterface::*)(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                            CI2Matrix*, CI2Matrix*);
inline HighframeForm HighframeFormOf(int id)
{
    switch (id) {
    case 20: return &HalmoInterpolationsInterface::HighframeInterpolation1_ICX285AQ_4s;
    case 21: return &HalmoInterpolationsInterface::HighframeInterpolation2_ICX285AQ_4s;
    case 23: return &HalmoInterpolationsInterface::HighframeInterpolation1_ICX282AQ_2s;
    case 24: return &HalmoInterpolationsInterface::HighframeInterpolation2_ICX282AQ_2s;
    case 25: return &HalmoInterpolationsInterface::HighframeInterpolation1_ICX282AQ_8s;
    case 26: return &HalmoInterpolationsInterface::HighframeInterpolation2_ICX282AQ_8s;
    default: return nullptr;
    }
}
constexpr const char* kHighframeCopyLabel = "Copy ProcessingBM_RGB_I2_Highframe ";

// A Bayer image and an RGB image pair that a Bayer-to-RGB step can read
// and write: the work planes must not share pixels with the mosaic.
inline bool BayerToRgbReady(CI2Matrix* bayer, C3I2Matrizen* current, C3I2Matrizen* work, int phase)
{
    if (!darkroom::IsPlane(bayer) || !current || !UsableImage(work) || !ValidPhase(phase))
        return false;
    return !PlaneViews(*work).Overlap(bayer);
}

// Whether a region leaves room for the demosaic's border on both axes.
inline bool RoomForBorder(const CBereich& region, int border)
{
    const long long margin = 2LL * border + 2;
    return margin < static_cast<long long>(region.LastColumn) - region.FirstColumn &&
           margin < static_cast<long long>(region.LastRow) - region.FirstRow;
}

}  // namespace pipeline_stages
