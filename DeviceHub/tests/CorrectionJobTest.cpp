#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCCorrectionStatus.h"
#include "HCImage.h"
#include "HCMemoryFixture.h"
#include "HCTestCorrection.h"
#include "HCWorkerIF.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

constexpr unsigned kComp = eHCWorkerCompression;
constexpr unsigned kBlem = eHCWorkerBlemish;
constexpr unsigned kShad = eHCWorkerShading;
constexpr unsigned kStch = eHCWorkerStitch;

TKList<unsigned> List(std::initializer_list<unsigned> types)
{
    TKList<unsigned> list;
    for (unsigned t : types)
        list.Append(t);
    return list;
}

std::vector<unsigned> Vector(const TKList<unsigned>& list)
{
    std::vector<unsigned> out;
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        out.push_back(*list.Get(i));
    return out;
}

class CorrectionJob : public MemoryFixture {
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        mCallback = new TestCorrectionCallback;
        mData = new HCCorrectionData;
    }
    void TearDown() override
    {
        mData->Release();
        mCallback->Release();
        MemoryFixture::TearDown();
    }
    // An image of that type and format on the data.
    HCImage* AddImage(int type, unsigned width, unsigned height, unsigned binX, unsigned binY, double seconds,
                      unsigned shots = 1, unsigned shot = 0)
    {
        HCMemoryIF* const memory = Mgr().Get(64, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        memory->Unlock();
        auto* const image = new HCImage(*memory, type);
        memory->Release();
        HCRawImage_v1 raw = image->GetRawImage();
        raw.Info.ImageDim.Dim.width = width;
        raw.Info.ImageDim.Dim.height = height;
        raw.MetaData.Spare16[0] = static_cast<UInt16>(binX);
        raw.MetaData.Spare16[1] = static_cast<UInt16>(binY);
        raw.MetaData.IntegrationTime = seconds;
        raw.MetaData.NumShots = shots;
        raw.MetaData.MultiShotIndex = shot;
        image->SetRawImage(raw);
        mData->SetImage(image);
        image->Release();
        return image;
    }
    HCCorrectionJob* Job(std::initializer_list<unsigned> types,
                         HCCorrectionJob::JobPriority priority = HCCorrectionJob::kPriorityImage)
    {
        return new HCCorrectionJob(mData, List(types), *mCallback, priority);
    }

    TestCorrectionCallback* mCallback = nullptr;
    HCCorrectionData* mData = nullptr;
};

TEST_F(CorrectionJob, SubActionListsKeepPendingAndDoneInOrder)
{
    HCCorrectionJob* const job = Job({kComp, kBlem, kShad});
    job->Completed();
    job->Completed();
    EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kAllSubActions)), (std::vector<unsigned>{kShad, kComp, kBlem}));
    EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kPendingSubActions)), std::vector<unsigned>{kShad});
    EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kDoneSubActions)), (std::vector<unsigned>{kComp, kBlem}));
    EXPECT_TRUE(Vector(job->GetSubActions(7)).empty());
    EXPECT_EQ(job->GetState(), HCJobIF::kJobStepDone);
    job->Completed();
    EXPECT_EQ(AssertionText([job] { job->Completed(); }), "mSubActions.Count()");

    *job += kBlem;
    job->Prepend(kComp).Insert(kBlem, 2).Insert(kStch, 1);
    EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kPendingSubActions)), (std::vector<unsigned>{kComp, kStch, kBlem, kBlem}));
    EXPECT_EQ(job->Count(0), 4u);
    EXPECT_EQ(job->Count(kBlem), 2u);
    EXPECT_EQ(job->Get(1), kStch);
    job->DeleteByIndex(0);
    EXPECT_EQ(AssertionText([job] { job->Get(3); }), "iIndex < mSubActions.Count()");
    EXPECT_EQ(AssertionText([job] { job->DeleteByIndex(3); }), "iIndex < mSubActions.Count()");
    EXPECT_EQ(AssertionText([job] { job->Insert(kComp, 4); }), "iIndex <= mSubActions.Count()");
    delete job;
}

TEST_F(CorrectionJob, DeleteByTypeRemovesTheNumberedOccurrenceOrAll)
{
    struct Case {
        const char* name;
        std::initializer_list<unsigned> before;
        unsigned type;
        unsigned index;
        std::vector<unsigned> after;
        const char* assertion;
    } const cases[] = {
        {"second occurrence", {kBlem, kShad, kBlem}, kBlem, 1, {kBlem, kShad}, "(none)"},
        {"first occurrence", {kBlem, kShad, kBlem}, kBlem, 0, {kShad, kBlem}, "(none)"},
        {"beyond the occurrences", {kBlem, kShad, kBlem}, kBlem, 2, {kBlem, kShad, kBlem}, "iIndex < theIndex"},
        {"every occurrence", {kBlem, kBlem, kStch}, kBlem, HCJobIF::kAllOccurrences, {kStch}, "(none)"},
        {"empty list", {}, kBlem, HCJobIF::kAllOccurrences, {}, "iIndex < theIndex"},
        {"empty list, first", {}, kBlem, 0, {}, "iIndex < theIndex"},
    };
    for (const Case& c : cases) {
        HCCorrectionJob* const job = Job(c.before);
        EXPECT_EQ(AssertionText([&] { job->DeleteByType(c.type, c.index); }), c.assertion) << c.name;
        EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kPendingSubActions)), c.after) << c.name;
        delete job;
    }
    HCCorrectionJob* const job = Job({kBlem, kBlem, kStch});
    *job -= kBlem;
    EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kPendingSubActions)), std::vector<unsigned>{kStch});
    delete job;
}

TEST_F(CorrectionJob, StartsOnceAndCountsWhileAlive)
{
    AddImage(HCImage::kTypeImage, 10, 10, 1, 1, 0.1);
    const int before = HCCorrectionJob::runningCorrections.load();
    HCCorrectionJob* const job = Job({kComp, kShad});
    EXPECT_EQ(job->IsStarted(), 0);
    EXPECT_TRUE(job->IsStoppable());
    EXPECT_EQ(job->SetState(HCJobIF::kJobRunning), HCJobIF::kJobNew);
    EXPECT_EQ(job->IsStarted(), 1);
    job->SetState(HCJobIF::kJobRunning);
    job->SetStarted();
    EXPECT_EQ(HCCorrectionJob::runningCorrections.load(), before + 1);
    EXPECT_FALSE(job->IsStoppable());

    job->SetState(HCJobIF::kJobAborted);
    job->Completed();
    EXPECT_EQ(job->GetState(), HCJobIF::kJobAborted);
    EXPECT_EQ(Vector(job->GetSubActions(HCJobIF::kDoneSubActions)), std::vector<unsigned>{kComp});
    delete job;
    EXPECT_EQ(HCCorrectionJob::runningCorrections.load(), before);
}

TEST_F(CorrectionJob, FirstJobOfAMultiShotCaptureIsNotStoppable)
{
    mData->mIsMultishot = true;
    HCCorrectionJob* const first = Job({kComp});
    HCCorrectionJob* const second = Job({kComp});
    EXPECT_FALSE(first->IsStoppable());
    first->SetStarted();
    EXPECT_TRUE(mData->mIsMultishotStarted);
    EXPECT_TRUE(second->IsStoppable());
    delete first;
    delete second;
}

TEST_F(CorrectionJob, KeepsItsDataLockedOnceUntilDestroyed)
{
    HCImage* const image = AddImage(HCImage::kTypeImage, 10, 10, 1, 1, 0.1);
    HCCorrectionJob* const job = Job({kComp});
    EXPECT_FALSE(job->IsCacheKeeped());
    job->KeepInChache();
    job->KeepInChache();
    EXPECT_TRUE(job->IsCacheKeeped());
    EXPECT_TRUE(job->IsInCache());
    EXPECT_EQ(image->GetMemory().GetLockCount(), 1u);
    EXPECT_EQ(mData->Lock(), 2u);
    mData->Unlock();
    delete job;
    EXPECT_EQ(image->GetMemory().GetLockCount(), 0u);
    EXPECT_EQ(mData->GetRetainCount(), 1u);
    EXPECT_EQ(mCallback->GetRetainCount(), 1u);
}

TEST_F(CorrectionJob, RefusesMissingDataAndHoldsNothing)
{
    EXPECT_EQ(AssertionText([this] { new HCCorrectionJob(nullptr, List({kComp}), *mCallback,
                                                         HCCorrectionJob::kPriorityLive); }),
              "mCorrectionData");
    EXPECT_EQ(mCallback->GetRetainCount(), 1u);
    HCCorrectionJob* const job = Job({kComp}, HCCorrectionJob::kPriorityBlackRef);
    EXPECT_EQ(&HCCorrectionJob::GetCorrectionJob(*job), job);
    EXPECT_EQ(job->GetPriority(), 1);
    EXPECT_EQ(job->GetDataID(), 0u);
    EXPECT_EQ(job->GetDataContent(), nullptr);
    EXPECT_EQ(std::string(job->GetDataDescription().GetCString()), "void");
    EXPECT_EQ(AssertionText([job] { job->CorrectionReady(1, 2, 3); }), "mCorrectionData->GetImage()");
    delete job;
}

TEST_F(CorrectionJob, DescribesItsImageForDumpNames)
{
    struct Case {
        int type;
        unsigned shots;
        unsigned shot;
        const char* text;
    } const cases[] = {
        {HCImage::kTypeBlackRef, 1, 0, "br_100(2)x50(3)_0.500s"},
        {HCImage::kTypeBlackRef0, 1, 0, "br0_100(2)x50(3)_0.500s"},
        {HCImage::kTypeImage, 1, 0, "100(2)x50(3)_0.500s"},
        {HCImage::kTypeWhiteRef, 4, 2, "2_100(2)x50(3)_0.500s"},
    };
    for (const Case& c : cases) {
        HCImage* const image = AddImage(c.type, 100, 50, 2, 3, 0.5, c.shots, c.shot);
        mData->SetContext(77);
        HCCorrectionJob* const job = Job({kComp});
        EXPECT_EQ(std::string(job->GetDataDescription().GetCString()), c.text);
        EXPECT_EQ(job->GetDataID(), 77u);
        EXPECT_EQ(job->GetDataContent(), &image->GetMemory());
        delete job;
    }
}

TEST_F(CorrectionJob, PassesReportsToItsCallback)
{
    AddImage(HCImage::kTypeImage, 10, 10, 1, 1, 0.1);
    mData->SetContext(31);
    HCCorrectionJob* const job = Job({kComp});
    mCallback->SetAnswer([](const CorrectionReport& r) { return r.status == 0x126; });
    EXPECT_TRUE(job->CorrectionReady(0x126, 5, 10));
    EXPECT_FALSE(job->CorrectionReady(eHCCorrectionFinal, 511, 511));
    const std::vector<CorrectionReport> reports = mCallback->Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].context, 31u);
    EXPECT_EQ(reports[0].progress, 5u);
    EXPECT_EQ(reports[0].total, 10u);
    delete job;
}

TEST_F(CorrectionJob, StatusWordsOfProgressAndEnd)
{
    struct Progress {
        unsigned type;
        unsigned state;
        int imageType;
        unsigned status;
    } const progress[] = {
        {kComp, HCWorkerIF::kWorkerWorking, HCImage::kTypeImage, 0x126},
        {kComp, HCWorkerIF::kWorkerStopped, HCImage::kTypeImage, 4},
        {kBlem, HCWorkerIF::kWorkerCompleted, HCImage::kTypeBlackRef, 0x117},
        {kBlem, HCWorkerIF::kWorkerStopped, HCImage::kTypeBlackRef, 5},
        {kShad, HCWorkerIF::kWorkerWorking, HCImage::kTypeBlackRef0, 0x108},
        {kShad, HCWorkerIF::kWorkerStopped, HCImage::kTypeImage, 6},
        {eHCWorkerSmear, HCWorkerIF::kWorkerWorking, HCImage::kTypeWhiteRef, 9},
        {eHCWorkerSmear, 7, HCImage::kTypeWhiteRef, 7},
        {eHCWorkerROI, HCWorkerIF::kWorkerWorking, HCImage::kTypeImage, 0x120},
        {eHCWorkerZoom, HCWorkerIF::kWorkerWorking, HCImage::kTypeImage, 0x120},
        {eHCWorkerMesh, HCWorkerIF::kWorkerStopped, HCImage::kTypeImage, 0},
    };
    HCImage* image = AddImage(HCImage::kTypeImage, 1, 1, 1, 1, 0);
    for (const Progress& p : progress) {
        image->SetType(p.imageType);
        EXPECT_EQ(HCCorrectionProgressStatus(p.type, p.state, mData), p.status) << p.type << "/" << p.state;
    }
    EXPECT_EQ(HCCorrectionProgressStatus(kComp, HCWorkerIF::kWorkerStopped, nullptr), 4u)
        << "a stop report needs no image";
    EXPECT_EQ(AssertionText([] { HCCorrectionProgressStatus(kComp, HCWorkerIF::kWorkerWorking, nullptr); }),
              "theCorrectionData && theCorrectionData->GetImage()");

    struct End {
        int imageType;
        int jobState;
        unsigned status;
    } const ends[] = {
        {HCImage::kTypeImage, HCJobIF::kJobStepDone, 298},
        {HCImage::kTypeBlackRef, HCJobIF::kJobStepDone, 282},
        {HCImage::kTypeBlackRef0, HCJobIF::kJobStepDone, 266},
        {HCImage::kTypeWhiteRef, HCJobIF::kJobStepDone, 10},
        {HCImage::kTypeImage, HCJobIF::kJobAborted, 8},
        {HCImage::kTypeWhiteRef, HCJobIF::kJobAborted, 8},
    };
    for (const End& e : ends)
        EXPECT_EQ(HCCorrectionEndStatus(e.imageType, e.jobState), e.status) << e.imageType << "/" << e.jobState;
    EXPECT_EQ(AssertionText([] { HCCorrectionEndStatus(HCImage::kMaxTypes, HCJobIF::kJobStepDone); }),
              "theCorrectionData->GetImage()->GetType() < HCImage::kMaxTypes");
}

TEST(CacheSizeHints, SetReplacesAndAddMovesTheSums)
{
    HCCacheSizeHints hints;
    EXPECT_EQ(hints.SetCacheSizeHint(0, 0, 0), 0);
    EXPECT_EQ(hints.SetCacheSizeHint(10, 20, 30), 1);
    EXPECT_EQ(hints.SetCacheSizeHint(10, 20, 30), 0);
    EXPECT_EQ(hints.AddCacheSizeHint(0, 0, 0), 0);
    // A difference computed as new minus old lowers a sum.
    EXPECT_EQ(hints.AddCacheSizeHint(5, std::uint64_t(0) - 5, 0), 1);
    EXPECT_EQ(hints.GetMinSize(), 15u);
    EXPECT_EQ(hints.GetOptSize(), 15u);
    EXPECT_EQ(hints.GetMaxSize(), 30u);
}

} // namespace
