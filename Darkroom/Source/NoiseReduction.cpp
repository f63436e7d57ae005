#include "NoiseReduction.h"

#include "CCAP_NoiseFilter.h"
#include "ProzessPrm.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kStepCountIndex = 100;
constexpr int kFirstSelectorIndex = 101;
constexpr int kSetInts = 50;
constexpr int kSetDoubles = 20;
constexpr int kLeastInts = 120;
constexpr int kLeastDoubles = 40;
constexpr int kSelectors = 20;

}  // namespace

NoiseReduction::NoiseReduction(CCAP_NoiseFilter* facade)
    : algorithms_{6003, 6006, 6005, 6009, 6018, 6017, 6005, 6005, 6005, 6005}, facade_(facade)
{
}

NoiseReduction::~NoiseReduction() = default;

int NoiseReduction::UpdateCCAPParameterFromVektoren(int set, int intCount, int doubleCount, int* ints,
                                                    double* doubles)
{
    if (intCount < kLeastInts || !ints)
        return -1;
    if (doubleCount < kLeastDoubles || !doubles)
        return -2;
    if ((set != 0 && set != 1) || !facade_)
        return -3;
    // The facade holds exactly the positions of a set that are loaded.
    facade_->UpdateParameterFromVektoren(CCAP_NoiseFilter::kIntCount, CCAP_NoiseFilter::kDoubleCount,
                                         ints + kSetInts * set, doubles + kSetDoubles * set);
    return 0;
}

template <typename Step>
int NoiseReduction::Chain(ProzessPrm* record, int planes, unsigned short* const in[3], unsigned short* const out[3],
                          Step&& step)
{
    if (!record || !facade_ || record->IPrmLen < 0 || (record->IPrmLen > 0 && !record->IPrm))
        return -1;
    for (int i = 0; i < planes; ++i)
        if (!in[i] || !out[i])
            return -1;
    const int intCount = record->IPrmLen;
    const int doubleCount = record->DPrm ? record->DPrmLen : 0;
    int* ints = record->IPrm;
    // The step list lies behind int 100: a count the vector cannot hold, or
    // a selector with no filter, would read or run beyond the tables.
    if (intCount <= kStepCountIndex)
        return -2;
    const int n = ints[kStepCountIndex];
    if (n > intCount - kFirstSelectorIndex)
        return -2;
    for (int k = 0; k < n; ++k)
        if (ints[kFirstSelectorIndex + k] < 0 || ints[kFirstSelectorIndex + k] >= kSelectors)
            return -3;
    if (n < 1) {
        for (int i = 0; i < planes; ++i)
            step.copy(in[i], out[i]);
        return 0;
    }
    for (int k = 0; k < n; ++k) {
        const int selector = ints[kFirstSelectorIndex + k];
        // A set the vectors cannot hold leaves the facade's values as they are.
        UpdateCCAPParameterFromVektoren(selector / 10, intCount, doubleCount, ints, record->DPrm);
        facade_->AlgorithmId = algorithms_[selector % 10];
        const int result = step.run();
        if (result != 0)
            return result;
        if (k + 1 < n)
            for (int i = 0; i < planes; ++i)
                step.copy(out[i], in[i]);
    }
    return 0;
}

namespace {

// The facade run of one chain form and the copy of one buffer.
template <typename Run>
struct ChainStep
{
    Run run;
    std::size_t pixels;
    void copy(const unsigned short* from, unsigned short* to) const { std::copy_n(from, pixels, to); }
};

template <typename Run>
ChainStep<Run> MakeStep(Run run, int width, int height)
{
    return {run, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)};
}

// The area of the whole buffer: first row and column 0.
CBereich_Offset WholeArea(int width, int height)
{
    CBereich_Offset area;
    area.Init2(0, 0, width - 1, height - 1, 0);
    return area;
}

}  // namespace

int NoiseReduction::ProzessFilter(ProzessPrm* record, int width, int height, unsigned short* red,
                                  unsigned short* green, unsigned short* blue, unsigned short* redOut,
                                  unsigned short* greenOut, unsigned short* blueOut, double*)
{
    if (width < 1 || height < 1)
        return -1;
    CBereich_Offset area = WholeArea(width, height);
    unsigned short* const in[3] = {red, green, blue};
    unsigned short* const out[3] = {redOut, greenOut, blueOut};
    return Chain(record, 3, in, out, MakeStep([&] {
        return facade_->NoiseFilter(width, height, red, green, blue, &area, redOut, greenOut, blueOut, nullptr);
    }, width, height));
}

int NoiseReduction::ProzessFilter(ProzessPrm* record, int width, int height, unsigned short* inPixels,
                                  unsigned short* outPixels, double*)
{
    if (width < 1 || height < 1)
        return -1;
    CBereich_Offset area = WholeArea(width, height);
    unsigned short* const in[3] = {inPixels, nullptr, nullptr};
    unsigned short* const out[3] = {outPixels, nullptr, nullptr};
    return Chain(record, 1, in, out, MakeStep([&] {
        return facade_->NoiseFilter(width, height, inPixels, &area, outPixels, nullptr);
    }, width, height));
}
