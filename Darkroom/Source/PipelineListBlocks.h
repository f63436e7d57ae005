// The ids of the pipeline's function-list blocks and the blocks the driver
// and the entry points read. Internal to the pipeline's sources.
#pragma once

namespace pipeline_lists {

constexpr int kBayerList = 1000;       // Bayer pipeline
constexpr int kRgbList = 2000;         // RGB pipeline
constexpr int kBayerToRgbList = 3000;  // Bayer-to-RGB step of the full development
constexpr int kFastPlanesList = 12000; // fast Bayer-to-RGB step into three planes
constexpr int kFast8List = 13000;      // fast Bayer-to-RGB step into 8-bit RGB
constexpr int kScanList = 10000;       // scan pipeline
constexpr int kCorrectionBlock = 4000; // "IDBE_BILD_KORREKTUR_PRM"

}  // namespace pipeline_lists
