#include "HCBlackDataFixture.h"
#include "HCTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShadingSelection = BlackDataFixture;

TEST_F(ShadingSelection, KeepsTheTwoDataThatBracketTheImage)
{
    struct Case {
        const char* name;
        std::vector<Black> blacks;
        double time;
        std::vector<double> chosen;
    };
    const std::vector<Case> cases = {
        {"between", {Ref(10), Ref(20), Ref(40)}, 25, {20, 40}},
        {"below all", {Ref(10), Ref(20), Ref(40)}, 5, {10, 20}},
        {"above all", {Ref(10), Ref(20), Ref(40)}, 50, {20, 40}},
        {"on a reference", {Ref(10), Ref(20), Ref(40)}, 20, {20, 40}},
        {"on the highest", {Ref(10), Ref(20), Ref(40)}, 40, {20, 40}},
        {"out of order", {Ref(40), Ref(10), Ref(20)}, 25, {20, 40}},
        {"offset below the first", {Ref(10), Off(), Ref(20)}, 5, {-1, 10}},
        {"offset not needed", {Off(), Ref(10), Ref(20)}, 15, {10, 20}},
        {"one reference", {Ref(10)}, 25, {10}},
        {"one offset", {Off()}, 25, {-1}},
    };
    for (const Case& c : cases) {
        HCShadingSelection selection;
        EXPECT_TRUE(selection.Select(*Data(c.time, c.blacks))) << c.name;
        EXPECT_EQ(Times(selection), c.chosen) << c.name;
    }
}

TEST_F(ShadingSelection, DropsTheLaterOfTwoDataOfOneTimeWithAWarning)
{
    HCShadingSelection selection;
    Take();
    HCCorrectionData* const offsets = Data(1, {Off(), Off(), Ref(2)});
    selection.Select(*offsets);
    ASSERT_EQ(Times(selection), (std::vector<double>{-1, 2}));
    EXPECT_EQ(selection.GetData().Get(0)->GetOffset(), 100u);
    const std::string log = Take();
    EXPECT_NE(log.find("): void HCShading::SetBlackShadingData(HCCorrectionData &): WARNING: duplicated shading data "
                       "entry for integration time 0ms!"),
              std::string::npos)
        << log;

    HCCorrectionData* const references = Data(1, {Ref(2), Ref(2), Ref(3)});
    selection.Select(*references);
    EXPECT_EQ(selection.GetData().Get(0)->GetImage(), references->GetBlackShadingData(0).GetImage());
    EXPECT_EQ(selection.GetData().Get(1)->GetImage(), references->GetBlackShadingData(2).GetImage());
    EXPECT_NE(Take().find("integration time 2ms!"), std::string::npos);
}

TEST_F(ShadingSelection, ReportsAChangeOnlyWhenTheChosenDataDiffer)
{
    HCShadingSelection selection;
    HCCorrectionData* const first = Data(25, {Ref(10), Ref(20), Ref(40)});
    EXPECT_TRUE(selection.Select(*first));
    // The same images for another image time within the same bracket.
    auto* const again = new HCCorrectionData(*first);
    mDatas.push_back(again);
    again->SetImage(Image(30, HCImage::kTypeImage));
    EXPECT_FALSE(selection.Select(*again));
    // Without black data the choice stays.
    EXPECT_FALSE(selection.Select(*Data(25, {})));
    EXPECT_EQ(Times(selection), (std::vector<double>{20, 40}));
    // Another bracket of the same images, then other images of equal times.
    again->SetImage(Image(5, HCImage::kTypeImage));
    EXPECT_TRUE(selection.Select(*again));
    EXPECT_TRUE(selection.Select(*Data(5, {Ref(10), Ref(20), Ref(40)})));
    // An offset of another value is another datum.
    EXPECT_TRUE(selection.Select(*Data(5, {Off(), Ref(10)})));
    HCCorrectionData* const otherOffset = Data(5, {});
    otherOffset->AddBlackOffsetValue(7);
    otherOffset->AddBlackShadingData(*selection.GetData().Get(1));
    EXPECT_TRUE(selection.Select(*otherOffset));
    EXPECT_EQ(selection.GetData().Get(0)->GetOffset(), 7u);

    auto* const withoutImage = new HCCorrectionData;
    mDatas.push_back(withoutImage);
    EXPECT_EQ(assertionText([&] { selection.Select(*withoutImage); }), "theImage");
}

TEST_F(ShadingSelection, UsesTheTableOnlyForTheInterpolatingForms)
{
    struct Case {
        const char* name;
        std::vector<Black> blacks;
        HCShadingBlack::Form form;
        bool table;
    };
    const std::vector<Case> cases = {
        {"two references", {Ref(0.5), Ref(2)}, HCShadingBlack::Form::TwoReferences, true},
        {"offset and reference", {Off(), Ref(2)}, HCShadingBlack::Form::OffsetAndReference, true},
        {"one reference", {Ref(2)}, HCShadingBlack::Form::Reference, false},
        {"one offset", {Off()}, HCShadingBlack::Form::Offset, false},
    };
    for (const Case& c : cases) {
        HCShadingSelection selection;
        selection.Select(*Data(1, c.blacks));
        EXPECT_EQ(selection.IsTableNeeded(true), c.table) << c.name;
        EXPECT_FALSE(selection.IsTableNeeded(false)) << c.name;
        EXPECT_EQ(selection.Black(1).form, c.form) << c.name;
    }
}

TEST_F(ShadingSelection, InterpolatesTheBlackLevelToTheImageTime)
{
    HCShadingSelection selection;
    selection.Select(*Data(1, {Ref(0.5), Ref(2)}));
    HCShadingBlack black = selection.Black(1);
    EXPECT_DOUBLE_EQ(black.factor, 1.0 / 3.0);
    EXPECT_EQ(black.time0, 0.5);
    EXPECT_EQ(black.time1, 2.0);
    EXPECT_EQ(black.reference0, nullptr); // the caller points them at its tile

    selection.Select(*Data(1, {Off(), Ref(4)}));
    black = selection.Black(1);
    EXPECT_DOUBLE_EQ(black.factor, 0.25);
    EXPECT_EQ(black.offset, 100u);
    EXPECT_EQ(black.time1, 4.0);

    selection.Select(*Data(1, {Off()}));
    EXPECT_EQ(selection.Black(1).offset, 100u);

    // A reference of time 0 and an offset share a time, so the later one is
    // dropped and the offset form never divides by 0.
    selection.Select(*Data(1, {Off(), Ref(0)}));
    EXPECT_EQ(Times(selection), (std::vector<double>{-1}));
    HCCorrectionData* const zero = Data(1, {Ref(0)});
    zero->AddBlackOffsetValue(9);
    selection.Select(*zero);
    EXPECT_EQ(Times(selection), (std::vector<double>{0}));

    HCShadingSelection empty;
    EXPECT_EQ(assertionText([&] { empty.Black(1); }), "theNumberOfBlackRefs + theNumberOfOffsets");
}

TEST_F(ShadingSelection, TableIsOutOfDateWhenTimeMovesBeyondToleranceOrGainDiffers)
{
    struct Case {
        const char* name;
        double tableTime, tableGain, time, gain;
        bool outOfDate;
    };
    const Case cases[] = {
        {"same", 1.0, 1.0, 1.0, 1.0, false},
        {"time within", 1.0, 1.0, 1.049, 1.0, false},
        {"time within below", 1.0, 1.0, 0.951, 1.0, false},
        {"time beyond", 1.0, 1.0, 1.051, 1.0, true},
        {"time beyond below", 1.0, 1.0, 0.949, 1.0, true},
        {"never built", 0.0, 1.0, 0.0, 1.0, true},
        {"no gain", 1.0, 0.0, 1.0, 0.0, true},
        {"other gain", 1.0, 1.0, 1.0, 1.0000001, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HCShadingSelection::IsTableOutOfDate(c.tableTime, c.tableGain, c.time, c.gain), c.outOfDate)
            << c.name;
}

// A run of images as the worker sees them: the table is rebuilt when the
// chosen data change or it is out of date, and then remembers its time and
// gain.
TEST_F(ShadingSelection, RebuildsTheTableExactlyWhenTimeGainOrDataChange)
{
    // Three sets of black data: two pairs of distinct images of equal times
    // and an offset with a reference.
    HCCorrectionData* const sets[] = {Data(1, {Ref(0.5), Ref(2)}), Data(1, {Ref(0.5), Ref(2)}),
                                      Data(1, {Off(), Ref(2)})};
    struct Job {
        const char* name;
        double time, gain;
        int set;
        bool rebuild;
    };
    const Job jobs[] = {
        {"first image", 1.0, 1.0, 0, true},
        {"time moved 0.04", 1.04, 1.0, 0, false},
        {"0.08 from the table's time", 1.08, 1.0, 0, true},
        {"same again", 1.08, 1.0, 0, false},
        {"gain changed", 1.08, 2.0, 0, true},
        {"other images of equal times", 1.08, 2.0, 1, true},
        {"offset in place of the lower", 1.08, 2.0, 2, true},
        {"same offset and reference", 1.1, 2.0, 2, false},
        {"back to the first pair", 1.1, 2.0, 0, true},
    };
    HCShadingSelection selection;
    double tableTime = 0.0;
    double tableGain = 0.0;
    for (const Job& job : jobs) {
        auto* const data = new HCCorrectionData(*sets[job.set]);
        mDatas.push_back(data);
        data->SetImage(Image(job.time, HCImage::kTypeImage));
        const bool changed = selection.Select(*data);
        const bool rebuild = changed || HCShadingSelection::IsTableOutOfDate(tableTime, tableGain, job.time, job.gain);
        EXPECT_EQ(rebuild, job.rebuild) << job.name;
        if (rebuild) {
            tableTime = job.time;
            tableGain = job.gain;
        }
    }
}

} // namespace
