#include "CCAP_NoiseFilter.h"
#include "HalmoInterpolationsInterface.h"
#include "NoiseReduction.h"
#include "NoiseScenes.h"
#include "ProzessPrm.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using darkroom_test::NoisyStep;
using darkroom_test::Plane;

namespace {

constexpr int kWidth = 20, kHeight = 16;

// A record with the two parameter sets (curvature passes of set 0: 1, set 1:
// 2) and the steps given.
struct Record
{
    explicit Record(std::vector<int> steps, int intCount = 130)
    {
        ints.assign(static_cast<std::size_t>(intCount), 0);
        std::vector<double> doubles(40, 0.0);
        for (int set = 0; set < 2; ++set)
            for (int k = 31; k <= 34; ++k)
                if (50 * set + k < intCount)
                    ints[static_cast<std::size_t>(50 * set + k)] = set + 1;
        if (intCount > 100)
            ints[100] = static_cast<int>(steps.size());
        for (std::size_t k = 0; k < steps.size() && 101 + k < ints.size(); ++k)
            ints[101 + k] = steps[k];
        record.Init(0, nullptr, intCount, ints.data(), 40, doubles.data(), "chain");
    }
    std::vector<int> ints;
    ProzessPrm record;
};

struct Colour
{
    Colour() : r(NoisyStep(kHeight, kWidth, 3000, 2000, 10, 60.0, 1)), g(NoisyStep(kHeight, kWidth, 2000, 2000, 10, 60.0, 2)),
               b(NoisyStep(kHeight, kWidth, 1000, 2000, 10, 60.0, 3)), outR(kHeight, kWidth), outG(kHeight, kWidth),
               outB(kHeight, kWidth)
    {
    }
    unsigned short* p(Plane& plane) { return plane.pixels().data(); }
    Plane r, g, b, outR, outG, outB;
};

int RunChain(NoiseReduction& chain, Record& rec, Colour& c)
{
    return chain.ProzessFilter(&rec.record, kWidth, kHeight, c.p(c.r), c.p(c.g), c.p(c.b), c.p(c.outR), c.p(c.outG),
                               c.p(c.outB), nullptr);
}

// The facade's curvature run with passes n on the three planes of c.
void Direct(CCAP_NoiseFilter& facade, int passes, Colour& c)
{
    CBereich_Offset area;
    area.Init2(0, 0, kWidth - 1, kHeight - 1, 0);
    facade.AlgorithmId = 6018;
    std::fill(facade.NoiseValues31To34, facade.NoiseValues31To34 + 4, passes);
    ASSERT_EQ(facade.NoiseFilter(kWidth, kHeight, c.p(c.r), c.p(c.g), c.p(c.b), &area, c.p(c.outR), c.p(c.outG),
                                 c.p(c.outB), nullptr),
              0);
}

int stopCalls = 0;
int StopAtOnce(int, int)
{
    ++stopCalls;
    return 1;
}

}  // namespace

TEST(NoiseChain, NoStepsCopyTheInputs)
{
    CCAP_NoiseFilter facade(nullptr);
    NoiseReduction chain(&facade);
    Record rec({});
    Colour c;
    ASSERT_EQ(RunChain(chain, rec, c), 0);
    EXPECT_EQ(c.outR.pixels(), c.r.pixels());
    EXPECT_EQ(c.outB.pixels(), c.b.pixels());
    Plane in = NoisyStep(kHeight, kWidth, 500, 0, 0, 10.0, 5), out(kHeight, kWidth);
    ASSERT_EQ(chain.ProzessFilter(&rec.record, kWidth, kHeight, in.pixels().data(), out.pixels().data(), nullptr), 0);
    EXPECT_EQ(out.pixels(), in.pixels());
}

// Steps 4, 4: the curvature filter twice with set 0, the second on the
// output of the first, which the inputs received (green, which the filter
// does not use as work space, still holds it); selector 14 runs the same
// filter with set 1.
TEST(NoiseChain, StepsFilterTheOutputOfTheStepBeforeWithTheirSet)
{
    CCAP_NoiseFilter facade(nullptr);
    NoiseReduction chain(&facade);
    Record twice({4, 4});
    Colour c;
    ASSERT_EQ(RunChain(chain, twice, c), 0);

    CCAP_NoiseFilter reference(nullptr);
    Colour first;
    Direct(reference, 1, first);
    Colour second;
    second.r.pixels() = first.outR.pixels();
    second.g.pixels() = first.outG.pixels();
    second.b.pixels() = first.outB.pixels();
    Direct(reference, 1, second);
    EXPECT_EQ(c.outR.pixels(), second.outR.pixels());
    EXPECT_EQ(c.outG.pixels(), second.outG.pixels());
    EXPECT_EQ(c.g.pixels(), first.outG.pixels());
    EXPECT_EQ(facade.AlgorithmId, 6018);

    Record setOne({14});
    Colour d;
    ASSERT_EQ(RunChain(chain, setOne, d), 0);
    Colour e;
    Direct(reference, 2, e);
    EXPECT_EQ(d.outB.pixels(), e.outB.pixels());
    EXPECT_EQ(facade.NoiseValues31To34[0], 2);
}

TEST(NoiseChain, ShortParameterVectorsKeepTheFacadesValues)
{
    CCAP_NoiseFilter facade(nullptr);
    std::fill(facade.NoiseValues31To34, facade.NoiseValues31To34 + 4, 3);
    NoiseReduction chain(&facade);
    Record rec({15}, 119);
    Colour c;
    ASSERT_EQ(RunChain(chain, rec, c), 0);
    EXPECT_EQ(facade.AlgorithmId, 6017);
    EXPECT_EQ(facade.NoiseValues31To34[0], 3);
}

TEST(NoiseChain, RefusesBadStepListsAndStopsAtAFailedStep)
{
    CCAP_NoiseFilter facade(nullptr);
    NoiseReduction chain(&facade);
    Colour c;
    const std::vector<unsigned short> before = c.outR.pixels();
    Record selector({4, 20});
    EXPECT_EQ(RunChain(chain, selector, c), -3);
    Record negative({-1});
    EXPECT_EQ(RunChain(chain, negative, c), -3);
    Record beyond({4, 4, 4}, 103);  // room for two selectors only
    EXPECT_EQ(RunChain(chain, beyond, c), -2);
    Record tooShort({}, 100);
    EXPECT_EQ(RunChain(chain, tooShort, c), -2);
    EXPECT_EQ(c.outR.pixels(), before);
    EXPECT_EQ(chain.ProzessFilter(nullptr, kWidth, kHeight, c.p(c.r), c.p(c.outR), nullptr), -1);

    // An abort in the first step ends the chain with the abort code: the
    // callback is asked no more often than in a chain of that step alone.
    facade.SetProgressFunction(reinterpret_cast<void*>(&StopAtOnce), 1);
    Record one({4});
    stopCalls = 0;
    const int alone = RunChain(chain, one, c);
    const int callsAlone = stopCalls;
    Colour d;
    Record two({4, 4});
    stopCalls = 0;
    EXPECT_EQ(RunChain(chain, two, d), alone);
    EXPECT_NE(alone, 0);
    EXPECT_EQ(stopCalls, callsAlone);
}

TEST(NoiseFacade, GainsScaleTheChannelThresholdsAndVectorsAreChecked)
{
    CCAP_NoiseFilter facade(nullptr);
    std::vector<int> ints(40, 0);
    std::vector<double> doubles(6, 0.0);
    double gains[3] = {1.0, 2.0, 1.0};
    ASSERT_EQ(facade.UpdateParameterToVektoren(40, 6, ints.data(), doubles.data(), gains), 0);
    EXPECT_EQ(ints[16], 128);
    EXPECT_EQ(ints[17], 256);
    EXPECT_EQ(ints[18], 256);
    double none[3] = {1.0, 0.0, 1.0};
    ASSERT_EQ(facade.UpdateParameterToVektoren(40, 6, ints.data(), doubles.data(), none), 0);
    EXPECT_EQ(ints[17], 128);
    EXPECT_EQ(facade.UpdateParameterFromVektoren(39, 6, ints.data(), doubles.data()), -1);
    EXPECT_EQ(facade.UpdateParameterFromVektoren(40, 5, ints.data(), doubles.data()), -2);

    // A round trip through the interface keeps the interface's max grey.
    facade.NoiseValue21 = 5;
    ASSERT_EQ(facade.UpdateParameterToInterface(), 0);
    int block[64] = {};
    double blockDoubles[32] = {};
    facade.Interface->GetParameter(6001, block, blockDoubles);
    EXPECT_EQ(block[21], 5);
    int general[8] = {};
    double generalDoubles[8] = {};
    facade.Interface->GetParameter(1999, general, generalDoubles);
    EXPECT_EQ(general[0], 16383);
}
