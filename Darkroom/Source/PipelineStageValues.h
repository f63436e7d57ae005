// The block entries and image views the pipeline's stage handlers hand to
// the interfaces. Internal to the pipeline's sources.
#pragma once

#include "BayerMatrix.h"
#include "ImageChecks.h"
#include "PipelineListBlocks.h"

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
    return image && darkroom::IsPlanes(image);
}

// The three planes of an RGB image as plane views (no copy).
struct PlaneViews
{
    explicit PlaneViews(const C3I2Matrizen& image)
    {
        red.Init(image.Rows, image.Columns, image.Red);
        green.Init(image.Rows, image.Columns, image.Green);
        blue.Init(image.Rows, image.Columns, image.Blue);
    }

    bool Overlap(const CI2Matrix* plane) const
    {
        return darkroom::Overlaps(&red, plane) || darkroom::Overlaps(&green, plane) ||
               darkroom::Overlaps(&blue, plane);
    }

    bool Overlap(const PlaneViews& other) const
    {
        return Overlap(&other.red) || Overlap(&other.green) || Overlap(&other.blue);
    }

    CI2Matrix red;
    CI2Matrix green;
    CI2Matrix blue;
};

}  // namespace pipeline_stages
