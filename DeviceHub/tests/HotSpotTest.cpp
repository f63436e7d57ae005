#include "CCAP_Blemishes.h"
#include "HCHotSpotCorrect.h"
#include "HCHotSpotMark.h"
#include "HCWorkerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kHeight = 20;

// A long reference: a dark level with a few saturated hot pixels; a seed
// moves them.
std::vector<std::uint16_t> LongReference(std::uint32_t width, std::uint32_t height, unsigned seed)
{
    std::vector<std::uint16_t> samples(std::size_t(width) * height, 120);
    for (unsigned k = 0; k < 6; ++k)
        samples[(std::size_t(k) * 7919 + seed * 104729) % samples.size()] = 16383;
    return samples;
}

// A 2 s frame: a smooth scene plus half the dark signal of the longer
// reference, so that only the reference shows where the hot spots are.
std::vector<std::uint16_t> Frame(std::uint32_t width, std::uint32_t height, unsigned seed)
{
    std::vector<std::uint16_t> samples = LongReference(width, height, seed);
    for (std::uint32_t r = 0; r < height; ++r)
        for (std::uint32_t c = 0; c < width; ++c)
            samples[r * width + c] =
                static_cast<std::uint16_t>(samples[r * width + c] / 2 + 1500 + 11 * r + 5 * c);
    return samples;
}

struct Direct {
    std::vector<unsigned int> marks;
    std::vector<std::uint16_t> repaired;
};

// The facade called directly: marks against the reference, then repairs.
Direct Reference(std::uint32_t width, unsigned seed)
{
    Direct out;
    std::vector<std::uint16_t> reference = LongReference(width, kHeight, seed);
    out.repaired = Frame(width, kHeight, seed);
    const int wordsPerRow = int(width / 32 + 1);
    out.marks.assign(std::size_t(wordsPerRow) * kHeight, 0);
    CCAP_Blemishes marking(nullptr);
    EXPECT_EQ(marking.SetHotSpotMBuffer(wordsPerRow, int(kHeight), out.marks.data()), 0);
    EXPECT_EQ(marking.HotSpotMark(int(width), int(kHeight), out.repaired.data(), reference.data()), 0);
    CCAP_Blemishes repair(nullptr);
    EXPECT_EQ(repair.SetHotSpotMBuffer(wordsPerRow, int(kHeight), out.marks.data()), 0);
    EXPECT_EQ(repair.HotSpotCorrect(int(width), int(kHeight), out.repaired.data()), 0);
    return out;
}

constexpr unsigned kMark = eHCWorkerHotSpotMark;
constexpr unsigned kRepair = eHCWorkerHotSpotCorrect;

class HotSpot : public WorkerFixture<HCHotSpotMark> {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        mCorrect = std::make_unique<HCHotSpotCorrect>(*mQueue, *mQueue);
        mQueue->Append(*mCorrect);
    }
    void TearDown() override
    {
        mQueue->StopThreads();
        mCorrect.reset();
        WorkerFixture::TearDown();
    }
    HCImage* Image(const std::vector<std::uint16_t>& samples, int type)
    {
        HCMemoryIF* const memory = Mgr().Get(samples.size() * 2, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        std::memcpy(memory->GetBuffer(), samples.data(), samples.size() * 2);
        memory->SetValid();
        memory->Unlock();
        auto* const image = new HCImage(*memory, type);
        memory->Release();
        return image;
    }
    // The 2 s frame of that width whose black-shading list holds the
    // images, in order (the list holds its own references).
    HCCorrectionData* FrameData(std::uint32_t width, unsigned seed, const std::vector<HCImage*>& blackRefs = {},
                                std::uint32_t height = kHeight)
    {
        const std::vector<std::uint16_t> samples = Frame(width, height, seed);
        HCCorrectionData* const data =
            Data(samples.data(), samples.size() * 2, samples.size() * 2,
                 [&](HCImageInfo_v1& info) { info.ImageDim = {{width, height}, 14}; });
        for (HCImage* image : blackRefs)
            data->AddBlackShadingData(HCBlackShadingData(*image));
        return data;
    }
    HCImage* BlackRef(std::uint32_t width, unsigned seed, int type = HCImage::kTypeBlackRef,
                      std::uint32_t height = kHeight)
    {
        HCImage* const image = Image(LongReference(width, height, seed), type);
        mImages.push_back(image);
        return image;
    }
    void RunSteps(HCCorrectionData* data, std::initializer_list<unsigned> steps)
    {
        TKList<unsigned> types;
        for (unsigned type : steps)
            types.Append(type);
        *mQueue += *new HCCorrectionJob(data, types, *mCallback, HCCorrectionJob::kPriorityImage);
        mQueue->WaitForDone(++mJobs);
    }
    static std::vector<unsigned int> Marks(HCCorrectionData* data)
    {
        HCMemoryIF* const memory = data->GetMemory(HCCorrectionData::eHotSpotBuffer);
        if (memory == nullptr)
            return {};
        std::vector<unsigned int> words(memory->GetSize() / 4);
        std::memcpy(words.data(), memory->GetBuffer(), words.size() * 4);
        return words;
    }
    void TearDownImages()
    {
        for (HCImage* image : mImages)
            image->Release();
        mImages.clear();
    }
    ~HotSpot() override { TearDownImages(); }

    std::unique_ptr<HCHotSpotCorrect> mCorrect;
    std::vector<HCImage*> mImages;
};

// Marking finds the hot spots of the frame against the long reference into
// rows of width / 32 + 1 words; the repair uses them and empties the slot.
TEST_F(HotSpot, MarksAgainstTheReferenceAndRepairs)
{
    for (const auto& [width, wordsPerRow] : {std::pair<std::uint32_t, std::size_t>{64, 3}, {63, 2}}) {
        const Direct direct = Reference(width, 1);
        ASSERT_TRUE(std::any_of(direct.marks.begin(), direct.marks.end(), [](unsigned w) { return w != 0; }));
        ASSERT_NE(direct.repaired, Frame(width, kHeight, 1));

        HCCorrectionData* const stepwise = FrameData(width, 1, {BlackRef(width, 1)});
        RunSteps(stepwise, {kMark});
        EXPECT_EQ(Marks(stepwise).size(), wordsPerRow * kHeight) << width;
        EXPECT_EQ(Marks(stepwise), direct.marks) << width;
        EXPECT_EQ(Samples<std::uint16_t>(stepwise), Frame(width, kHeight, 1)) << width;
        RunSteps(stepwise, {kRepair});
        EXPECT_EQ(Samples<std::uint16_t>(stepwise), direct.repaired) << width;
        EXPECT_EQ(stepwise->GetMemory(HCCorrectionData::eHotSpotBuffer), nullptr) << width;

        HCCorrectionData* const together = FrameData(width, 1);
        RunSteps(together, {kMark, kRepair});
        EXPECT_TRUE(Valid(together));
        EXPECT_EQ(Samples<std::uint16_t>(together), direct.repaired) << width;
        EXPECT_EQ(together->GetMemory(HCCorrectionData::eHotSpotBuffer), nullptr) << width;
    }
}

// The last reference of type black reference in the list is held; one of
// type black reference 0 is ignored; a job without one keeps the held one;
// the same reference again is neither released nor retained again.
TEST_F(HotSpot, HoldsTheLastBlackReferenceFromJobToJob)
{
    HCImage* const first = BlackRef(64, 2);
    HCImage* const second = BlackRef(64, 1);
    HCImage* const zero = BlackRef(64, 3, HCImage::kTypeBlackRef0);
    HCCorrectionData* const data = FrameData(64, 1, {first, second, zero});
    RunSteps(data, {kMark, kRepair});
    EXPECT_EQ(&mWorker->GetBlackRef(), second);
    EXPECT_EQ(Samples<std::uint16_t>(data), Reference(64, 1).repaired);

    HCCorrectionData* const without = FrameData(64, 1);
    RunSteps(without, {kMark, kRepair});
    EXPECT_EQ(Samples<std::uint16_t>(without), Reference(64, 1).repaired);

    const std::uint32_t held = second->GetRetainCount();
    HCCorrectionData* const again = FrameData(64, 1, {second});
    RunSteps(again, {kMark});
    EXPECT_EQ(&mWorker->GetBlackRef(), second);
    EXPECT_EQ(second->GetRetainCount(), held + 1); // the new data's list only
    EXPECT_EQ(first->GetRetainCount(), 2u);        // the test's and one list's

    EXPECT_THROW(mWorker->SetBlackRef(*zero), XAssertion);
}

// Steps that would read a buffer that does not hold the image leave the
// frame as it was: no reference held yet, no mark buffer, a reference or a
// mark buffer from a smaller image, a record larger than its memory.
TEST_F(HotSpot, RefusesBuffersThatDoNotHoldTheImage)
{
    HCCorrectionData* const noReference = FrameData(64, 1);
    RunSteps(noReference, {kMark});
    EXPECT_EQ(noReference->GetMemory(HCCorrectionData::eHotSpotBuffer), nullptr);
    HCCorrectionData* const noMarks = FrameData(64, 1);
    RunSteps(noMarks, {kRepair});

    HCCorrectionData* const smallReference = FrameData(64, 1, {BlackRef(64, 1, HCImage::kTypeBlackRef, kHeight / 2)});
    RunSteps(smallReference, {kMark});
    EXPECT_EQ(smallReference->GetMemory(HCCorrectionData::eHotSpotBuffer), nullptr);

    HCCorrectionData* const small = FrameData(32, 1, {BlackRef(32, 1)});
    RunSteps(small, {kMark});
    ASSERT_NE(small->GetMemory(HCCorrectionData::eHotSpotBuffer), nullptr);
    HCCorrectionData* const strangeMarks = FrameData(64, 1);
    strangeMarks->SetMemory(HCCorrectionData::eHotSpotBuffer, small->GetMemory(HCCorrectionData::eHotSpotBuffer));
    RunSteps(strangeMarks, {kRepair});

    HCCorrectionData* const tooTall = FrameData(64, 1, {BlackRef(64, 1)});
    HCRawImage_v1 raw = tooTall->GetImage()->GetRawImage();
    raw.Info.ImageDim.Dim.height = kHeight + 1;
    tooTall->GetImage()->SetRawImage(raw);
    RunSteps(tooTall, {kMark, kRepair});

    for (HCCorrectionData* data : {noReference, noMarks, smallReference, strangeMarks, tooTall})
        EXPECT_EQ(Samples<std::uint16_t>(data), Frame(64, kHeight, 1)) << data->GetContext();
    EXPECT_NE(strangeMarks->GetMemory(HCCorrectionData::eHotSpotBuffer), nullptr);
}

} // namespace
