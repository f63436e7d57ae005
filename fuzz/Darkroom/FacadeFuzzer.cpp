// A facade call is a caller's sizes, region, Bayer phase, parameter members
// and pixels, and a camera's defect buffer: any of them may be out of range.
// Every call must either be refused with a code or work inside the buffers
// it was given; the buffers are exactly the size the call declares, so the
// sanitizers see any access past them.
#include "CCAMA_MaskMoire.h"
#include "CCAMA_SigmaMoire.h"
#include "CCAP_AntiSieveMoire.h"
#include "CCAP_BandpassAntiMoire.h"
#include "CCAP_Binning.h"
#include "CCAP_Blemishes.h"
#include "CCAP_ColorNoiseDeepValueFilter.h"
#include "CCAP_ColorSmoothing.h"
#include "CCAP_Destitch.h"
#include "CCAP_NoiseFilter.h"
#include "CCAP_Preview.h"
#include "CCAP_RGBDynamicAdaption.h"
#include "CCAP_SharpeningFilter.h"
#include "CCAP_SigmaMoire.h"

#include <cstdint>
#include <vector>

namespace {

// Reads the input front to back; past its end every read gives 0.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    int Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Small() { return Byte() % 12 - 2; }
    int Word() { return Byte() | Byte() << 8; }
    std::vector<unsigned short> Words(std::size_t count)
    {
        std::vector<unsigned short> out(count);
        for (auto& w : out)
            w = static_cast<unsigned short>(Word());
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

using Pixels = std::vector<unsigned short>;

struct Planes
{
    Planes(Input& in, int rows, int columns)
    {
        const std::size_t count = static_cast<std::size_t>(rows < 0 ? 0 : rows) * (columns < 0 ? 0 : columns);
        for (Pixels& p : planes)
            p = in.Words(count);
    }
    unsigned short* operator[](int k) { return planes[k].empty() ? nullptr : planes[k].data(); }
    Pixels planes[3];
};

constexpr int kSharpeningIds[] = {11002, 11004, 11005, 11006, 11009, 11012, 11013, -1};
constexpr int kNoiseIds[] = {6003, 6005, 6006, 6018, 6012, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const int operation = in.Byte() % 13;
    const int rows = in.Byte() % 25 - 1;
    const int columns = in.Byte() % 25 - 1;
    const bool wild = in.Byte() % 4 == 0;
    const int firstRow = wild ? in.Byte() % 32 - 4 : in.Byte() % 4;
    const int firstColumn = wild ? in.Byte() % 32 - 4 : in.Byte() % 4;
    const int lastRow = wild ? firstRow + in.Byte() % 32 - 4 : rows - 1 - in.Byte() % 4;
    const int lastColumn = wild ? firstColumn + in.Byte() % 32 - 4 : columns - 1 - in.Byte() % 4;
    CBereich_Offset region;
    region.Init2(firstColumn, firstRow, lastColumn, lastRow, wild ? in.Byte() % 8 - 2 : in.Byte() % 4);
    // Outputs of the region's size when it has one, else of the input's.
    const int outRows = lastRow >= firstRow ? lastRow - firstRow + 1 : rows;
    const int outColumns = lastColumn >= firstColumn ? lastColumn - firstColumn + 1 : columns;

    Planes source(in, rows, columns);
    Planes out(in, outRows, outColumns);
    CCAP_Interface owner(nullptr);
    HalmoInterpolationsInterface* hi = owner.Interface;
    switch (operation) {
    case 0: {
        CCAP_SharpeningFilter f(hi);
        f.AlgorithmId = kSharpeningIds[in.Byte() % 8];
        f.SharpeningValue0 = in.Small();
        f.SharpeningValue1 = in.Small();
        f.SharpeningValue2 = in.Small();
        f.SharpeningFilter(columns, rows, source[0], source[1], source[2], &region, out[0], out[1], out[2]);
        break;
    }
    case 1: {
        CCAP_NoiseFilter f(hi);
        f.AlgorithmId = kNoiseIds[in.Byte() % 6];
        f.NoiseValues31To34[0] = in.Byte() % 3;
        f.NoiseValues31To34[1] = in.Byte() % 3;
        f.NoiseValues31To34[2] = in.Byte() % 3;
        if (in.Byte() % 2)
            f.NoiseFilterBayerMask(columns, rows, source[0], &region, out[0], nullptr);
        else
            f.NoiseFilter(columns, rows, source[0], source[1], source[2], &region, out[0], out[1], out[2], nullptr);
        break;
    }
    case 2: {
        CCAP_ColorNoiseDeepValueFilter f(hi);
        f.AlgorithmId = 12001 + in.Byte() % 10;
        f.DarkRatio = in.Small();
        f.Value4 = in.Small();
        f.ColorNoiseDeepValueFilter(columns, rows, source[0], source[1], source[2], &region);
        break;
    }
    case 3: {
        CCAP_RGBDynamicAdaption f(hi);
        f.DynamicValues[0] = in.Small() / 4.0;
        f.RGBDynamicAdaption(columns, rows, in.Small(), source[0], source[1], source[2]);
        break;
    }
    case 4: {
        CCAP_AntiSieveMoire f(hi);
        f.Range1Width = in.Small() * 100;
        if (in.Byte() % 2)
            f.FilterAbsolut(columns, rows, source[0], source[1], source[2], &region, out[0], out[1], out[2]);
        else
            f.FilterRelativ(columns, rows, source[0], source[1], source[2], &region, out[0], out[1], out[2]);
        break;
    }
    case 5: {
        CCAP_BandpassAntiMoire f(hi);
        f.BandpassValues[0] = in.Small();
        f.BandpassValues[1] = in.Small() * 4;
        f.Filter(columns, rows, source[0], source[1], source[2], &region, out[0], out[1], out[2]);
        break;
    }
    case 6: {
        Planes same(in, rows, columns);
        CCAP_SigmaMoire f(hi);
        f.SigmaValue0 = in.Small();
        f.SigmaValue1 = in.Small() * 8;
        f.Filter(columns, rows, source[0], source[1], source[2], same[0], same[1], same[2]);
        CCAP_ColorSmoothing s(hi);
        s.SmoothingValue4 = in.Small();
        s.Smoothing(columns, rows, source[0], source[1], source[2], same[0], same[1], same[2]);
        break;
    }
    case 7: {
        CCAP_Binning f(hi);
        for (int& v : f.BinningValues)
            v = in.Small();
        const int phase = in.Byte() % 6 - 1;
        if (in.Byte() % 2)
            f.Interpolate(columns, rows, phase, source[0], outColumns, outRows, out[0], out[1], out[2]);
        else
            f.Create(columns, rows, source[0], outColumns, outRows, out[0]);
        break;
    }
    case 8: {
        CCAP_Binning f(hi);
        f.BinningValues[0] = in.Small();
        switch (in.Byte() % 4) {
        case 0: f.DesmearPur(columns, rows, source[0]); break;
        case 1: f.DesmearPurKodak(columns, rows, source[0]); break;
        case 2: f.Desmear(columns, rows, source[0]); break;
        default: f.DesmearKodak(columns, rows, source[0]); break;
        }
        CCAP_Destitch d(hi);
        d.AlgorithmId = 16001 + in.Byte() % 5;
        d.DestitchValue0 = in.Small() * 8;
        d.DestitchValue2 = in.Small();
        d.Destitch(columns, rows, source[0]);
        break;
    }
    case 9: {
        // A mosaic of the input's size sampled into planes of half its size.
        const int half = 1 + in.Byte() % 12;
        Planes sampled(in, half, half), smoothed(in, half, half);
        CCAP_Preview f(hi);
        f.SamplingMode = in.Byte() % 4;
        f.ThumbnailFactor = in.Small();
        f.PreviewFactor = in.Small();
        f.SetFilterRGBMatrixes(half, half, sampled[0], sampled[1], sampled[2], smoothed[0], smoothed[1], smoothed[2]);
        if (in.Byte() % 2)
            f.RGBAbtastung(columns, rows, source[0], in.Byte() % 5);
        f.PreviewFilterung();
        f.PreviewAbtastung(outColumns, outRows, out[0], out[1], out[2]);
        break;
    }
    case 10: {
        CCAP_Blemishes f(hi);
        Pixels list = in.Words(static_cast<std::size_t>(in.Byte() % 64 + 1));
        f.ReadFromBuffer(static_cast<int>(list.size()), list.data());
        if (in.Byte() % 2)
            f.BlemishCorrect(columns, rows, source[0]);
        else
            f.BlemishCorrect(columns, rows, source[0], source[1], source[2]);
        break;
    }
    case 11: {
        CCAP_Blemishes f(hi);
        f.MaxBlinkerPasses = in.Byte() % 3;
        f.SetBlinkerBuffer(outColumns, outRows, out[0]);
        if (in.Byte() % 2)
            f.BlinkerSearchAndCorrect(columns, rows, source[0], &region);
        else
            f.ScanBlinkerSearch(columns, rows, source[0]);
        std::vector<unsigned int> marks(static_cast<std::size_t>(rows < 0 ? 0 : rows) * (in.Byte() % 3 + 1));
        if (!marks.empty()) {
            f.SetHotSpotMBuffer(static_cast<int>(marks.size()) / rows, rows, marks.data());
            f.HotSpotMark(columns, rows, source[0], source[1]);
            f.HotSpotCorrect(columns, rows, source[0]);
        }
        break;
    }
    default: {
        Planes same(in, rows, columns);
        CCAMA_SigmaMoire f(nullptr);
        // The default filter length (10) needs planes larger than any here.
        f.SigmaValue0 = in.Small();
        f.SigmaValue1 = in.Small() * 8;
        f.Filter(columns, rows, source[0], source[1], source[2], same[0], same[1], same[2]);
        std::vector<unsigned char> mask(static_cast<std::size_t>(rows < 0 ? 0 : rows) * (columns < 0 ? 0 : columns));
        CCAMA_MaskMoire m(f.Interface);
        m.MaskValue0 = in.Small();
        m.Filter(columns, rows, mask.empty() ? nullptr : mask.data(), source[0], source[1], source[2], same[0],
                 same[1], same[2]);
        break;
    }
    }
    return 0;
}
