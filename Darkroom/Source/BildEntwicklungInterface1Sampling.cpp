// The pipeline's Bayer-to-RGB handlers that do not demosaic at full
// resolution: sampling at half and a quarter of the size, the binning
// reconstruction and the highframe readout modes. Each hands the current
// Bayer image and the work RGB image's planes to one operation of the
// interpolation interface, appends its timing and makes the work image the
// current one.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface.h"
#include "PipelineStageValues.h"

#include <utility>

using namespace pipeline_stages;

namespace {

constexpr int kRefused = -1;
// Highframe results: the region was too small and the input was copied; the
// operation failed, the id is no highframe mode or the images cannot serve.
constexpr int kHighframeCopied = 3;
constexpr int kHighframeFailed = 4;

}  // namespace

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung(int algorithm)
{
    return RunSampling(&HalmoInterpolationsInterface::RGBAbtastung, algorithm);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung2(int algorithm)
{
    return RunSampling(&HalmoInterpolationsInterface::RGBAbtastung2, algorithm);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Binning(int algorithm)
{
    return RunSampling(&HalmoInterpolationsInterface::BinningInterpolation, algorithm);
}

// The operation's own result is not examined: its failure shows in the image.
int BildEntwicklungInterface1::RunSampling(SamplingOperation operation, int algorithm)
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    if (!BayerToRgbReady(BayerImage, RgbImage, WorkRgbImage, phase))
        return kRefused;
    HalmoInterpolationsInterface& interpolation = *interpolations_[0];
    PlaneViews out(*WorkRgbImage);
    (interpolation.*operation)(algorithm, phase, BayerImage, &out.red, &out.green, &out.blue);
    timeTable_->AddTimeTable(interpolation.GetZeittabelleS(algorithm));
    std::swap(RgbImage, WorkRgbImage);
    return 0;
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Highframe(int id, int algorithm)
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    if (!BayerToRgbReady(BayerImage, RgbImage, WorkRgbImage, phase))
        return kHighframeFailed;
    CBereich_Offset region;
    GetHighframeProcessingBrc(id, phase, &region);
    PlaneViews planes(*WorkRgbImage);
    HalmoInterpolationsInterface& interpolation = *interpolations_[0];
    int result = 0;
    if (RoomForBorder(region, interpolation.GetMaxBMIRand(algorithm))) {
        const HighframeForm form = HighframeFormOf(id);
        const int answer = form ? (interpolation.*form)(algorithm, &region, BayerImage, &planes.red, &planes.green,
                                                         &planes.blue)
                                : kRefused;
        if (answer != 0)
            result = kHighframeFailed;
        timeTable_->AddTimeTable(interpolation.GetZeittabelleS(algorithm));
    } else {
        // Too small to demosaic: every plane gets the mosaic as it is, where
        // its size is the mosaic's.
        BildAlgorithmenInterface& algorithms = *algorithms_[0];
        for (CI2Matrix* plane : {&planes.red, &planes.green, &planes.blue})
            algorithms.BildCopy(BayerImage, plane, 0);
        timeTable_->AddEintrag(1, kHighframeCopyLabel);
        result = kHighframeCopied;
    }
    std::swap(RgbImage, WorkRgbImage);
    return result;
}
