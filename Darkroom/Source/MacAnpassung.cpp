#include "MacAnpassung.h"

#include "CBlemishPixel.h"
#include "HalmoInterpolationsInterface.h"

#include <vector>

namespace {

constexpr int kDemosaicBlock = 2000;
constexpr int kSieveMoireBlock = 4001;
constexpr int kDefectSearchBlock = 251;
constexpr int kCallbackPointer = 1002;
constexpr int kIntervalBlock = 1003;
constexpr int kDemosaic = 2133;
constexpr int kDefectSearch = 259;
constexpr int kDefectCorrection = 509;
constexpr int kDefectListSize = 10000;

// Reads a parameter block, lets `change` set some of its ints and writes it
// back; the interface keeps every other value.
template <typename Change>
int ChangeBlock(HalmoInterpolationsInterface& interface, int id, Change change)
{
    int intCount = 0;
    int doubleCount = 0;
    interface.GetParameterLen(id, intCount, doubleCount);
    std::vector<int> ints(static_cast<std::size_t>(intCount > 0 ? intCount : 1), 0);
    std::vector<double> doubles(static_cast<std::size_t>(doubleCount > 0 ? doubleCount : 1), 0.0);
    interface.GetParameter(id, ints.data(), doubles.data());
    change(ints);
    return interface.SetParameter(id, ints.data(), doubles.data());
}

}  // namespace

int ProgressBarCallBack(int, int)
{
    return 0;
}

MacAnpassung::MacAnpassung(unsigned short* raw, unsigned short* red, unsigned short* green, unsigned short* blue,
                           CBereich_Offset* source, int width, int height)
    : interpolation(CreateHalmoInterpolationsInterface(16383))
{
    if (source) {
        region.Init2(source->FirstColumn, source->FirstRow, source->LastColumn, source->LastRow, source->RotOffset);
    } else {
        region.Init2(0, 0, -1, -1, 0);
    }
    region.KeepPosition = false;
    rawImage.Init(height, width, raw);
    const int rows = region.LastRow - region.FirstRow + 1;
    const int columns = region.LastColumn - region.FirstColumn + 1;
    redPlane.Init(rows, columns, red);
    greenPlane.Init(rows, columns, green);
    bluePlane.Init(rows, columns, blue);
}

MacAnpassung::~MacAnpassung() = default;

int MacAnpassung::Interpolate()
{
    if (!interpolation)
        return -1;
    ChangeBlock(*interpolation, kDemosaicBlock, [&](std::vector<int>& ints) {
        const int values[8] = {demosaicFlag1, demosaicFlag2, 0, 0, 10, 8, 100, 1};
        for (std::size_t i = 0; i < 8 && i < ints.size(); ++i)
            if (i != 2 && i != 3)
                ints[i] = values[i];
    });
    ChangeBlock(*interpolation, kSieveMoireBlock, [&](std::vector<int>& ints) {
        for (std::size_t k = 0; k < 4 && 2 * k + 1 < ints.size(); ++k) {
            ints[2 * k] = moireRanges[k][0] - moireRanges[k][1] / 2;
            ints[2 * k + 1] = moireRanges[k][0] + moireRanges[k][1] / 2;
        }
    });
    return interpolation->BayermaskenInterpolation(kDemosaic, &region, &rawImage, &redPlane, &greenPlane,
                                                   &bluePlane);
}

int MacAnpassung::RemoveBadPixels()
{
    if (!interpolation)
        return 0;
    CBlemishPixel2 defects(kDefectListSize);
    ChangeBlock(*interpolation, kDefectSearchBlock, [](std::vector<int>& ints) {
        if (ints.size() > 10) {
            ints[9] = 100;
            ints[10] = 500;
        }
    });
    interpolation->BlinkerSuchen(kDefectSearch, &rawImage, &defects);
    interpolation->BlemishKorrektur(kDefectCorrection, &rawImage, &defects);
    return 0;
}

int MacAnpassung::RemoveBadPixelsNew()
{
    return RemoveBadPixels();
}

int MacAnpassung::RemoveBlemishes(CBlemishPixel2* list)
{
    if (!interpolation)
        return -1;
    return interpolation->BlemishKorrektur(kDefectCorrection, &rawImage, list);
}

int MacAnpassung::SetProgressFunction(void* callback)
{
    if (!interpolation)
        return -1;
    void* pointers[1] = {callback};
    interpolation->SetParameter(kCallbackPointer, pointers);
    int ints[1] = {1};
    double doubles[1] = {0.0};
    return interpolation->SetParameter(kIntervalBlock, ints, doubles);
}
