// A development pipeline whose stage handlers only record that they ran and
// act on the image slots the way the real ones do (a step making a new RGB
// image writes the work image and swaps the two; the others work in place),
// so the driver and the entry points are tested apart from the image work.
#pragma once

#include "BildEntwicklungInterface1.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace pipeline_test {

// One handler call: the catalogue id it serves, its algorithm number,
// whether the stripe form ran, and the slots it saw.
struct Call
{
    int Id;
    int Algorithm;
    bool Stripe;
    CI2Matrix* Bayer;
    C3I2Matrizen* Rgb;
    C3I2Matrizen* Work;
};

// Pixel values the recording handlers write: the demosaic and the scan
// output set a value, a filter adds one while copying, an in-place RGB
// step adds ten.
constexpr unsigned short kDemosaicValue = 100;
constexpr unsigned short kScanValue = 200;
constexpr unsigned short kFilterStep = 1;
constexpr unsigned short kInPlaceStep = 10;

// One list entry: function id, parameter number, algorithm number, skip flag.
using Entry = std::array<int, 4>;

inline std::vector<int> ListInts(const std::vector<Entry>& entries)
{
    std::vector<int> ints = {static_cast<int>(entries.size())};
    for (const Entry& e : entries)
        ints.insert(ints.end(), e.begin(), e.end());
    return ints;
}

inline int SetList(BildEntwicklungInterface1& p, int block, const std::vector<Entry>& entries)
{
    std::vector<int> ints = ListInts(entries);
    return p.SetParameter(block, ints.data(), nullptr);
}

inline void Fill(C3I2Matrizen& planes, unsigned short value)
{
    const long long n = static_cast<long long>(planes.Rows) * planes.Columns;
    for (unsigned short* plane : {planes.Red, planes.Green, planes.Blue})
        for (long long i = 0; i < n; ++i)
            plane[i] = value;
}

// Every pixel of all three planes equals value.
inline bool AllEqual(const C3I2Matrizen& planes, unsigned short value)
{
    const long long n = static_cast<long long>(planes.Rows) * planes.Columns;
    for (const unsigned short* plane : {planes.Red, planes.Green, planes.Blue})
        for (long long i = 0; i < n; ++i)
            if (plane[i] != value)
                return false;
    return true;
}

class RecordingPipeline : public BildEntwicklungInterface1
{
public:
    std::vector<Call> Calls;
    std::map<int, int> Results;                // result per id; 0 when absent
    std::vector<std::pair<int, int>> Loads;    // (id, number) of every set read

    std::vector<int> CalledIds() const
    {
        std::vector<int> ids;
        for (const Call& c : Calls)
            ids.push_back(c.Id);
        return ids;
    }

    int ReadFunktionsPrmFromListe(int id, int number) override
    {
        Loads.emplace_back(id, number);
        return BildEntwicklungInterface1::ReadFunktionsPrmFromListe(id, number);
    }

    int ProcessingBlackShading(int a) override { return Mosaic(1, a); }
    int ProcessingWhiteShading(int a) override { return Mosaic(2, a); }
    int ProcessingBlackWhiteShading(int a) override { return Mosaic(3, a); }
    int ProcessingBMBlemishKorrektur(int a) override { return Mosaic(4, a); }
    int ProcessingBMBlinkerKorrektur(int a) override { return Mosaic(5, a); }
    int ProcessingWhiteCorrection(int a) override { return Mosaic(15, a); }
    int ProcessingBMLLIDAFilter(int a) override { return Mosaic(22, a); }
    int ProcessingShadingNachTyp(int a) override { return Mosaic(28, a); }
    int ProcessingWhiteCorrectionTint(int a) override { return Mosaic(29, a); }
    int ProcessingWhiteCorrectionRGB(int a) override { return Mosaic(30, a); }
    int ProcessingWhiteCorrection2(int a) override { return Mosaic(31, a); }

    int ProcessingBM_RGB_I2_Interpolation(int a) override { return Demosaic(0, a, false); }
    int ProcessingBM_RGB_I2_Abtastung(int a) override { return Demosaic(16, a, false); }
    int ProcessingBM_RGB_I2_Binning(int a) override { return Demosaic(19, a, false); }
    int ProcessingBM_RGB_I2_Highframe(int id, int a) override { return Demosaic(id, a, false); }
    int ProcessingBM_RGB_I2_Abtastung2(int a) override { return Demosaic(27, a, false); }
    int ProcessingBM_RGB_I2_InterpolationFast(int a) override { return Record(36, a, false); }
    int ProcessingBM_RGB_I2_InterpolationFast2(int a) override { return Record(37, a, false); }

    int ProcessingBMV_RGGB_ScanAssemble(int a) override { return Record(32, a, false); }
    int ProcessingRGGB_ScanComplete(int a) override { return Record(33, a, false); }
    int ProcessingRGGB_ScanBalance(int a) override { return Record(34, a, false); }
    int ProcessingRGGB_RGB_ScanOut(int a) override
    {
        if (RgbImage)
            Fill(*RgbImage, kScanValue);
        return Record(35, a, false);
    }

    int ProcessingRGBNoiseFilter(int a) override { return Filter(6, a, false); }
    int ProcessingRGBSharpFilter(int a) override { return Filter(7, a, false); }
    int ProcessingRGBOffsetKorrektur(int a) override { return InPlace(8, a, false); }
    int ProcessingRGBFarbtransformation(int a) override { return InPlace(10, a, false); }
    int ProcessingRGBFarbtransformationRG(int a) override { return InPlace(11, a, false); }
    int ProcessingRGBFarbtransformationBG(int a) override { return InPlace(12, a, false); }
    int ProcessingRGBFarbtransformationRB(int a) override { return InPlace(13, a, false); }
    int ProcessingLUTFarbtransformation(int a) override { return InPlace(14, a, false); }
    int ProcessingRGBOffsetKorrektur2(int a) override { return InPlace(17, a, false); }
    int ProcessingRGBFarbtransformationMitWeiss(int a) override { return InPlace(18, a, false); }
    int ProcessingRGBFarbtransformationMitWeissMitOffset(int a) override { return InPlace(38, a, false); }
    int ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut(int a) override { return InPlace(40, a, false); }

    int ProcessingBM_RGB_I2_Interpolation_OpenMP(int a) override { return Demosaic(0, a, true); }
    int ProcessingBM_RGB_I2_InterpolationFast_OpenMP(int a) override { return Record(36, a, true); }
    int ProcessingBM_RGB_I2_InterpolationFast2_OpenMP(int a) override { return Record(37, a, true); }
    int ProcessingBM_RGB_I2_Highframe_OpenMP(int id, int a) override { return Demosaic(id, a, true); }
    int ProcessingBM_RGB_I2_Abtastung_OpenMP(int a) override { return Demosaic(16, a, true); }
    int ProcessingBM_RGB_I2_Abtastung2_OpenMP(int a) override { return Demosaic(27, a, true); }
    int ProcessingRGBNoiseFilter_OpenMP(int a) override { return Filter(6, a, true); }
    int ProcessingRGBSharpFilter_OpenMP(int a) override { return Filter(7, a, true); }
    int ProcessingRGBOffsetKorrektur2_OpenMP(int a) override { return InPlace(17, a, true); }
    int ProcessingRGBFarbtransformation_OpenMP(int a) override { return InPlace(10, a, true); }
    int ProcessingRGBFarbtransformationRG_OpenMP(int a) override { return InPlace(11, a, true); }
    int ProcessingRGBFarbtransformationMitWeiss_OpenMP(int a) override { return InPlace(18, a, true); }
    int ProcessingRGBFarbtransformationMitWeissMitOffset_OpenMP(int a) override { return InPlace(38, a, true); }
    int ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut_OpenMP(int a) override
    {
        return InPlace(40, a, true);
    }
    int ProcessingLUTFarbtransformation_OpenMP(int a) override { return InPlace(14, a, true); }

private:
    int Record(int id, int a, bool stripe)
    {
        Calls.push_back({id, a, stripe, BayerImage, RgbImage, WorkRgbImage});
        const auto found = Results.find(id);
        return found == Results.end() ? 0 : found->second;
    }

    int Mosaic(int id, int a) { return Record(id, a, false); }

    // Records the slots as found, then writes the work image and swaps.
    int Demosaic(int id, int a, bool stripe)
    {
        const int result = Record(id, a, stripe);
        if (WorkRgbImage)
            Fill(*WorkRgbImage, kDemosaicValue);
        std::swap(RgbImage, WorkRgbImage);
        return result;
    }

    int Filter(int id, int a, bool stripe)
    {
        const int result = Record(id, a, stripe);
        if (RgbImage && WorkRgbImage) {
            const long long n = static_cast<long long>(RgbImage->Rows) * RgbImage->Columns;
            const unsigned short* from[3] = {RgbImage->Red, RgbImage->Green, RgbImage->Blue};
            unsigned short* to[3] = {WorkRgbImage->Red, WorkRgbImage->Green, WorkRgbImage->Blue};
            for (int c = 0; c < 3; ++c)
                for (long long i = 0; i < n; ++i)
                    to[c][i] = static_cast<unsigned short>(from[c][i] + kFilterStep);
        }
        std::swap(RgbImage, WorkRgbImage);
        return result;
    }

    int InPlace(int id, int a, bool stripe)
    {
        const int result = Record(id, a, stripe);
        if (RgbImage) {
            const long long n = static_cast<long long>(RgbImage->Rows) * RgbImage->Columns;
            for (unsigned short* plane : {RgbImage->Red, RgbImage->Green, RgbImage->Blue})
                for (long long i = 0; i < n; ++i)
                    plane[i] = static_cast<unsigned short>(plane[i] + kInPlaceStep);
        }
        return result;
    }
};

}  // namespace pipeline_test
