#include "CCAP_Blemishes.h"

#include "BlemishFunktionen3.h"
#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

#include <algorithm>

namespace {

constexpr int kListSize = 10000;
constexpr int kCorrectionId = 509;
constexpr int kBlinkerSearchId = 259;
constexpr int kRGBCorrectionId = 804;
constexpr int kFourShotCorrectionId = 805;
constexpr int kFourShotSearchId = 252;
constexpr int kHotSpotCorrectionId = 522;

// A code the interface throws instead of returning it.
template <typename Call>
int Returned(Call&& call)
{
    try {
        return call();
    } catch (int code) {
        return code;
    }
}

}  // namespace

int RunBlinkerLoop(const BlinkerLoopSteps& steps, int limit, int maxPasses, int& found)
{
    CBlemishPixel2 list(kListSize);
    int result = 0;
    int lastFound = 0;
    const auto pass = [&] {
        list.Reset();
        steps.search(list);
        result = steps.correct(list);
        lastFound = list.Punktdefekte;
    };
    found = 0;
    int passes = 0;
    do {
        pass();
        found += lastFound;
        ++passes;
    } while (lastFound > limit && passes < maxPasses);
    if (lastFound > limit) {
        steps.escalate();
        pass();
    }
    return result;
}

CCAP_Blemishes::CCAP_Blemishes(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      DefectList(kListSize),
      BlinkerSearchValue9(256),
      BlinkerSearchValue10(500),
      BlinkerSearchValue11(1),
      BlinkerSearchValue12(1),
      BlinkerSearchValue13(5),
      BlinkerSearchValue14(5),
      BlinkerCountLimit(10),
      MaxBlinkerPasses(5),
      BlinkersFound(0),
      EscalationFactor(5),
      HotSpotMarkId(283),
      ExtractionThreshold(0),
      ExtractionColumnOffset(0),
      ExtractionRowOffset(0),
      FourShotValue18(20),
      FourShotValue19(4),
      FourShotValue20(2),
      CorrectionValue0(0),
      CorrectionValue1(0)
{
    MarkMask.Owned = false;
}

CCAP_Blemishes::~CCAP_Blemishes()
{
    // The mark words are the caller's.
    MarkMask.Owned = false;
    MarkMask.Elements = nullptr;
}

int CCAP_Blemishes::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kSearchBlock, [this](const darkroom::FacadeBlock& b) {
        int* const search[6] = {&BlinkerSearchValue9,  &BlinkerSearchValue10, &BlinkerSearchValue11,
                                &BlinkerSearchValue12, &BlinkerSearchValue13, &BlinkerSearchValue14};
        for (int i = 0; i < 6; ++i)
            *search[i] = b.ints[9 + i];
        FourShotValue18 = b.ints[18];
        FourShotValue19 = b.ints[19];
        FourShotValue20 = b.ints[20];
    });
    darkroom::ReadBlock(Interface, kCorrectionBlock, [this](const darkroom::FacadeBlock& b) {
        CorrectionValue0 = b.ints[0];
        CorrectionValue1 = b.ints[1];
    });
    return 0;
}

int CCAP_Blemishes::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterToInterface();
    darkroom::EditBlock(Interface, kSearchBlock, [this](darkroom::FacadeBlock& b) {
        const int search[6] = {BlinkerSearchValue9,  BlinkerSearchValue10, BlinkerSearchValue11,
                               BlinkerSearchValue12, BlinkerSearchValue13, BlinkerSearchValue14};
        std::copy_n(search, 6, b.ints + 9);
        b.ints[18] = FourShotValue18;
        b.ints[19] = FourShotValue19;
        b.ints[20] = FourShotValue20;
    });
    darkroom::EditBlock(Interface, kCorrectionBlock, [this](darkroom::FacadeBlock& b) {
        b.ints[0] = CorrectionValue0;
        b.ints[1] = CorrectionValue1;
    });
    return 0;
}

int CCAP_Blemishes::ReadFromBuffer(int length, unsigned short* words)
{
    if (!words || length < 1)
        return darkroom::kFacadeInvalidArguments;
    return DefectList.ReadFromBuffer(length, words);
}

int CCAP_Blemishes::WriteToBuffer(int length, unsigned short* words)
{
    if (!words || length < 1)
        return darkroom::kFacadeInvalidArguments;
    return DefectList.WriteToBuffer(length, words);
}

int CCAP_Blemishes::ParameterConversion(int width, int height, unsigned short* pixels)
{
    if (!darkroom::Wrappable(width, height, pixels))
        return darkroom::kFacadeInvalidArguments;
    Image.Init(height, width, pixels);
    return 0;
}

int CCAP_Blemishes::ParameterConversion(int width, int height, unsigned short* pixels, unsigned short* second)
{
    unsigned short* const buffers[2] = {pixels, second};
    CI2Matrix* const views[2] = {&Image, &Red};
    return darkroom::WrapPlanes(width, height, 2, buffers, views) ? 0 : darkroom::kFacadeInvalidArguments;
}

int CCAP_Blemishes::ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                                        unsigned short* blue)
{
    unsigned short* const buffers[3] = {red, green, blue};
    CI2Matrix* const views[3] = {&Red, &Green, &Blue};
    return darkroom::WrapPlanes(width, height, 3, buffers, views) ? 0 : darkroom::kFacadeInvalidArguments;
}

int CCAP_Blemishes::BlemishCorrect(int width, int height, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->BlemishKorrektur(kCorrectionId, &Image, &DefectList);
}

int CCAP_Blemishes::BlemishCorrectColumn(int width, int height, int first, int second, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->BlemishKorrekturSpalte(kCorrectionId, first, second, &Image, &DefectList);
}

int CCAP_Blemishes::BlemishCorrectColumn2(int width, int height, int first, int second, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    CBlemishPixel2 columns(kListSize);
    SetSpaBlemish2(&DefectList, &columns);
    return Interface->BlemishKorrekturSpalte2(kCorrectionId, first, second, &Image, &columns);
}

int CCAP_Blemishes::BlemishCorrect(int width, int height, unsigned short* red, unsigned short* green,
                                   unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, red, green, blue) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->RGBBlemishKorrektur(kRGBCorrectionId, &Red, &Green, &Blue, &DefectList);
}

int CCAP_Blemishes::BlemishCorrect4Shot(int width, int height, int shot, unsigned short* red,
                                        unsigned short* green, unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, red, green, blue) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->RGBBlemishKorrektur(kFourShotCorrectionId, shot, &Red, &Green, &Blue, &DefectList);
}

int CCAP_Blemishes::BlinkerLoop(unsigned short* pixels, int width, int height, CBereich_Offset* region)
{
    if (!Interface)
        return -1;
    int rows = 0, columns = 0;
    if (ParameterConversion(width, height, pixels) != 0 ||
        (region && !darkroom::RegionWithin(region, width, height, rows, columns)))
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    BlinkerLoopSteps steps;
    steps.search = [&](CBlemishPixel2& list) {
        if (region)
            Interface->BlinkerSuchen(kBlinkerSearchId, region, &Image, &list);
        else
            Interface->BlinkerSuchen(kBlinkerSearchId, &Image, &list);
    };
    steps.correct = [&](CBlemishPixel2& list) { return Interface->BlemishKorrektur(kCorrectionId, &Image, &list); };
    steps.escalate = [&] {
        darkroom::EditBlock(Interface, kSearchBlock, [&](darkroom::FacadeBlock& b) {
            b.ints[9] = static_cast<int>(static_cast<long long>(BlinkerSearchValue9) * EscalationFactor);
        });
    };
    int found = 0;
    const int result = RunBlinkerLoop(steps, BlinkerCountLimit, MaxBlinkerPasses, found);
    if (!region)
        BlinkersFound = found;
    return result;
}

int CCAP_Blemishes::BlinkerSearchAndCorrect(int width, int height, unsigned short* pixels)
{
    return BlinkerLoop(pixels, width, height, nullptr);
}

int CCAP_Blemishes::BlinkerSearchAndCorrect(int width, int height, unsigned short* pixels,
                                            CBereich_Offset* region)
{
    if (!region)
        return darkroom::kFacadeInvalidArguments;
    return BlinkerLoop(pixels, width, height, region);
}

int CCAP_Blemishes::ScanBlinkerSearch(int width, int height, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (!BlinkerBuffer.Pixels || ParameterConversion(width, height, pixels) != 0 ||
        darkroom::Overlaps(&Image, &BlinkerBuffer))
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->BlinkerSuchen(kBlinkerSearchId, &Image, &BlinkerBuffer);
}

int CCAP_Blemishes::ScanBlinkerSearch(int width, int height, unsigned short* pixels, CBereich_Offset* region)
{
    if (!Interface)
        return -1;
    int rows = 0, columns = 0;
    if (!BlinkerBuffer.Pixels || ParameterConversion(width, height, pixels) != 0 ||
        darkroom::Overlaps(&Image, &BlinkerBuffer) || !darkroom::RegionWithin(region, width, height, rows, columns))
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->BlinkerSuchen(kBlinkerSearchId, region, &Image, &BlinkerBuffer);
}

int CCAP_Blemishes::BlinkerSearch4Shot(int width, int height, unsigned short* red, unsigned short* green,
                                       unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (!BlinkerBuffer.Pixels || ParameterConversion(width, height, red, green, blue) != 0)
        return darkroom::kFacadeInvalidArguments;
    for (const CI2Matrix* plane : {&Red, &Green, &Blue})
        if (darkroom::Overlaps(plane, &BlinkerBuffer))
            return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->BlinkerSuchen4Shot(kFourShotSearchId, &Red, &Green, &Blue, &BlinkerBuffer);
}

int CCAP_Blemishes::BlinkerBufferCorrect4Shot(int width, int height, int shot, unsigned short* red,
                                              unsigned short* green, unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (!BlinkerBuffer.Pixels || ParameterConversion(width, height, red, green, blue) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    Interface->BlinkerExtraktion(ExtractionThreshold, &BlinkerBuffer, &DefectList, ExtractionColumnOffset,
                                 ExtractionRowOffset);
    return Interface->RGBBlemishKorrektur(kFourShotCorrectionId, shot, &Red, &Green, &Blue, &DefectList);
}

bool CCAP_Blemishes::MarkMaskFits(int height) const
{
    return MarkMask.Elements && MarkMask.Rows == height && MarkMask.Columns > 0;
}

int CCAP_Blemishes::HotSpotMark(int width, int height, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels) != 0 || !MarkMaskFits(height))
        return darkroom::kFacadeInvalidArguments;
    CCAP_Interface::UpdateParameterToInterface();
    return Returned([&] { return Interface->RauschBlinkerMarkieren(HotSpotMarkId, &Image, &MarkMask); });
}

int CCAP_Blemishes::HotSpotMark(int width, int height, unsigned short* pixels, unsigned short* second)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels, second) != 0 || !MarkMaskFits(height))
        return darkroom::kFacadeInvalidArguments;
    CCAP_Interface::UpdateParameterToInterface();
    return Returned([&] { return Interface->RauschBlinkerMarkieren(HotSpotMarkId, &Image, &Red, &MarkMask); });
}

int CCAP_Blemishes::HotSpotCorrect(int width, int height, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(width, height, pixels) != 0 || !MarkMaskFits(height))
        return darkroom::kFacadeInvalidArguments;
    return Returned([&] { return Interface->RauschBlinkerKorrigieren(kHotSpotCorrectionId, &Image, &MarkMask); });
}

int CCAP_Blemishes::SetBlinkerBuffer(int width, int height, unsigned short* pixels)
{
    if (!darkroom::Wrappable(width, height, pixels))
        return darkroom::kFacadeInvalidArguments;
    BlinkerBuffer.Init(height, width, pixels);
    return 0;
}

int CCAP_Blemishes::InitBlinkerBuffer()
{
    if (BlinkerBuffer.Pixels)
        std::fill_n(BlinkerBuffer.Pixels, static_cast<std::size_t>(darkroom::PixelCount(&BlinkerBuffer)), 0);
    return 0;
}

int CCAP_Blemishes::SetHotSpotMBuffer(int wordsPerRow, int height, unsigned int* words)
{
    if (!darkroom::Wrappable(wordsPerRow, height, words))
        return darkroom::kFacadeInvalidArguments;
    MarkMask.Owned = false;
    MarkMask.Rows = height;
    MarkMask.Columns = wordsPerRow;
    MarkMask.Elements = words;
    return 0;
}
