#include "CCAP_NoiseFilter.h"

#include "CCAP_Blemishes.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"

#include <algorithm>

namespace {

constexpr int kDefaultId = 6003;
constexpr int kBlinkerFollowUpId = 6006;
// Room for a block read from the interface and for the longer lengths the
// facade passes on to its own vector calls.
constexpr int kIntRoom = 64;
constexpr int kDoubleRoom = 32;

struct Block
{
    int ints[kIntRoom] = {};
    double doubles[kDoubleRoom] = {};
};

}  // namespace

CCAP_NoiseFilter::CCAP_NoiseFilter(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      AlgorithmId(kDefaultId),
      NoiseValue0(5),
      NoiseValue1(0),
      NoiseFactor1(0.05),
      NoiseFactor0(0.02),
      NoiseValue2(1),
      NoiseValue3(3),
      NoiseFactor2(350.0),
      NoiseValues4To15{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      ChannelValue16(128),
      ChannelValue17(128),
      ChannelValue18(128),
      NoiseFactor5(2.0),
      NoiseValue21(8),
      NoiseFactor3(0.22),
      NoiseFactor4(12.0),
      NoiseValues22To26{1, 2, 1, 0, 0},
      BlinkerFollowUp(1),
      NoiseValues31To34{1, 1, 1, 1}
{
}

CCAP_NoiseFilter::~CCAP_NoiseFilter() = default;

int CCAP_NoiseFilter::UpdateParameterFromVektoren(int intCount, int doubleCount, int* ints, double* doubles)
{
    if (intCount < kIntCount || !ints)
        return -1;
    if (doubleCount < kDoubleCount || !doubles)
        return -2;
    NoiseValue0 = ints[0];
    NoiseValue1 = ints[1];
    NoiseValue2 = ints[2];
    NoiseValue3 = ints[3];
    std::copy_n(ints + 4, 12, NoiseValues4To15);
    ChannelValue16 = ints[16];
    ChannelValue17 = ints[17];
    ChannelValue18 = ints[18];
    NoiseValue21 = ints[21];
    std::copy_n(ints + 22, 5, NoiseValues22To26);
    std::copy_n(ints + 31, 4, NoiseValues31To34);
    NoiseFactor0 = doubles[0];
    NoiseFactor1 = doubles[1];
    NoiseFactor2 = doubles[2];
    NoiseFactor3 = doubles[3];
    NoiseFactor4 = doubles[4];
    NoiseFactor5 = doubles[5];
    return 0;
}

int CCAP_NoiseFilter::WriteVectors(int intCount, int doubleCount, int* ints, double* doubles)
{
    if (intCount < kIntCount || !ints)
        return -1;
    if (doubleCount < kDoubleCount || !doubles)
        return -2;
    ints[0] = NoiseValue0;
    ints[1] = NoiseValue1;
    ints[2] = NoiseValue2;
    ints[3] = NoiseValue3;
    std::copy_n(NoiseValues4To15, 12, ints + 4);
    ints[16] = ChannelValue16;
    ints[17] = ChannelValue17;
    ints[18] = ChannelValue18;
    ints[21] = NoiseValue21;
    std::copy_n(NoiseValues22To26, 5, ints + 22);
    std::copy_n(NoiseValues31To34, 4, ints + 31);
    doubles[0] = NoiseFactor0;
    doubles[1] = NoiseFactor1;
    doubles[2] = NoiseFactor2;
    doubles[3] = NoiseFactor3;
    doubles[4] = NoiseFactor4;
    doubles[5] = NoiseFactor5;
    return 0;
}

int CCAP_NoiseFilter::UpdateParameterToVektoren(int intCount, int doubleCount, int* ints, double* doubles)
{
    return WriteVectors(intCount, doubleCount, ints, doubles);
}

int CCAP_NoiseFilter::UpdateParameterToVektoren(int intCount, int doubleCount, int* ints, double* doubles,
                                                double* gains)
{
    if (intCount < kIntCount || !ints)
        return -1;
    if (doubleCount < kDoubleCount || !doubles)
        return -2;
    if (!gains || !(std::min({gains[0], gains[1], gains[2]}) > 0))
        return UpdateParameterToVektoren(intCount, doubleCount, ints, doubles);
    WriteVectors(intCount, doubleCount, ints, doubles);
    const double largest = std::max({gains[0], gains[1], gains[2]});
    ints[16] = darkroom::TruncateToInt(ChannelValue16 * largest / gains[1]);
    ints[17] = darkroom::TruncateToInt(ChannelValue17 * largest / gains[0]);
    ints[18] = darkroom::TruncateToInt(ChannelValue18 * largest / gains[2]);
    return 0;
}

int CCAP_NoiseFilter::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    // The base's pull of the general block reaches this facade's vector call
    // with its short lengths and is refused: max grey stays as it is.
    CCAP_Interface::UpdateParameterFromInterface();
    Block block;
    Interface->GetParameter(kNoiseBlock, block.ints, block.doubles);
    UpdateParameterFromVektoren(kIntCount + 1, kDoubleCount + 1, block.ints, block.doubles);
    return 0;
}

void CCAP_NoiseFilter::Push(double* gains)
{
    Block block;
    Interface->GetParameter(kNoiseBlock, block.ints, block.doubles);
    if (gains)
        UpdateParameterToVektoren(kIntCount + 1, kDoubleCount + 1, block.ints, block.doubles, gains);
    else
        UpdateParameterToVektoren(kIntCount + 1, kDoubleCount + 1, block.ints, block.doubles);
    Interface->SetParameter(kNoiseBlock, block.ints, block.doubles);
    CCAP_Interface::UpdateParameterToInterface();
}

int CCAP_NoiseFilter::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    Push(nullptr);
    return 0;
}

int CCAP_NoiseFilter::UpdateParameterToInterface(double* gains)
{
    if (!Interface)
        return -1;
    Push(gains);
    return 0;
}

int CCAP_NoiseFilter::GetParameterLenFromInterface(int& intCount, int& doubleCount)
{
    if (!Interface)
        return -1;
    Interface->GetParameterLen(kNoiseBlock, intCount, doubleCount);
    return 0;
}

int CCAP_NoiseFilter::GetTimeTable(CTimeTable* table)
{
    if (Interface && table)
        if (CTimeTable* own = Interface->GetZeittabelleK(AlgorithmId))
            table->AddTimeTable(own);
    return 0;
}

namespace {

// The region's size, or 0 x 0 for a region that is missing or empty.
bool RegionSize(const CBereich_Offset* region, int& rows, int& columns)
{
    if (!region)
        return false;
    const long long r = static_cast<long long>(region->LastRow) - region->FirstRow + 1;
    const long long c = static_cast<long long>(region->LastColumn) - region->FirstColumn + 1;
    if (r < 1 || c < 1 || r > 0x7fffffff || c > 0x7fffffff)
        return false;
    rows = static_cast<int>(r);
    columns = static_cast<int>(c);
    return true;
}

}  // namespace

int CCAP_NoiseFilter::ParameterConversion(int width, int height, unsigned short* in, CBereich_Offset* region,
                                          unsigned short* out)
{
    int rows = 0, columns = 0;
    if (!in || !out || width < 1 || height < 1 || !RegionSize(region, rows, columns))
        return -1;
    InRed.Init(height, width, in);
    OutRed.Init(rows, columns, out);
    Region.Init2(region->FirstColumn, region->FirstRow, region->LastColumn, region->LastRow, region->RotOffset);
    Region.KeepPosition = false;
    return 0;
}

int CCAP_NoiseFilter::ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                                          unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                                          unsigned short* greenOut, unsigned short* blueOut)
{
    if (!green || !blue || !greenOut || !blueOut || ParameterConversion(width, height, red, region, redOut) != 0)
        return -1;
    InGreen.Init(height, width, green);
    InBlue.Init(height, width, blue);
    OutGreen.Init(OutRed.Rows, OutRed.Columns, greenOut);
    OutBlue.Init(OutRed.Rows, OutRed.Columns, blueOut);
    return 0;
}

int CCAP_NoiseFilter::NoiseFilter(int width, int height, unsigned short* red, unsigned short* green,
                                  unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                                  unsigned short* greenOut, unsigned short* blueOut, double* gains)
{
    if (!Interface)
        return -1;
    Push(gains);
    if (ParameterConversion(width, height, red, green, blue, region, redOut, greenOut, blueOut) != 0)
        return -1;
    return Interface->RauschFilter(AlgorithmId, &Region, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}

bool CCAP_NoiseFilter::PreparePlane(int width, int height, unsigned short* in, CBereich_Offset* region,
                                    unsigned short* out, double* gains)
{
    if (!Interface)
        return false;
    Push(gains);
    return ParameterConversion(width, height, in, region, out) == 0;
}

int CCAP_NoiseFilter::NoiseFilter(int width, int height, unsigned short* in, CBereich_Offset* region,
                                  unsigned short* out, double* gains)
{
    if (!PreparePlane(width, height, in, region, out, gains))
        return -1;
    return Interface->RauschFilter(AlgorithmId, region, &InRed, &OutRed);
}

int CCAP_NoiseFilter::NoiseFilterBayerMask(int width, int height, unsigned short* in, CBereich_Offset* region,
                                           unsigned short* out, double* gains)
{
    if (!PreparePlane(width, height, in, region, out, gains))
        return -1;
    const int result = Interface->RauschFilterBM(AlgorithmId, &Region, &InRed, &OutRed);
    // The blinker follow-up of the filter that leaves blinkers: a defect
    // facade over the same interface searches and corrects them in the
    // output (it pushes its own defaults into the shared blocks).
    if (result == 0 && BlinkerFollowUp != 0 && AlgorithmId == kBlinkerFollowUpId) {
        CCAP_Blemishes blinkers(Interface);
        blinkers.BlinkerSearchAndCorrect(OutRed.Columns, OutRed.Rows, OutRed.Pixels);
    }
    return result;
}
