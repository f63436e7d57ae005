#include "HCBlackShadingData.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class CorrectionData : public MemoryFixture {
protected:
    // A valid memory object, unlocked, with one reference for the test.
    static HCMemoryIF* Memory(std::uint64_t size)
    {
        HCMemoryIF* const memory = Mgr().Get(size, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        memory->SetValid();
        memory->Unlock();
        return memory;
    }
    static HCImage* Image(std::uint64_t id = 0, int type = HCImage::kTypeImage)
    {
        HCMemoryIF* const memory = Memory(64);
        auto* const image = id != 0 ? new HCImage(id, *memory, type) : new HCImage(*memory, type);
        memory->Release();
        return image;
    }
};

TEST_F(CorrectionData, BlackShadingDataCompareByKindAndValue)
{
    HCImage* const a = Image(501);
    HCImage* const sameID = Image(501);
    HCImage* const other = Image(502);
    {
    struct Case {
        const char* name;
        HCBlackShadingData left;
        HCBlackShadingData right;
        bool equal;
    } const cases[] = {
        {"equal offsets", HCBlackShadingData(std::uint16_t(7)), HCBlackShadingData(std::uint16_t(7)), true},
        {"different offsets", HCBlackShadingData(std::uint16_t(7)), HCBlackShadingData(std::uint16_t(8)), false},
        {"offset and image", HCBlackShadingData(std::uint16_t(0)), HCBlackShadingData(*a), false},
        {"images of one id", HCBlackShadingData(*a), HCBlackShadingData(*sameID), true},
        {"images of two ids", HCBlackShadingData(*a), HCBlackShadingData(*other), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        EXPECT_EQ(c.left != c.right, !c.equal) << c.name;
    }
    }
    for (HCImage* image : {a, sameID, other})
        EXPECT_EQ(image->GetRetainCount(), 1u) << "the cases let their images go";

    HCBlackShadingData broken(std::uint16_t(0));
    broken.type = HCBlackShadingData::kBST_BlackRefImage;
    HCBlackShadingData copy(std::uint16_t(0));
    EXPECT_EQ(AssertionText([&] { copy = broken; }), "iBlackShadingData.value.image");
    broken.type = 5;
    EXPECT_EQ(AssertionText([&] { copy = broken; }), "kBST_BlackOffsetValue == type");
    broken.type = HCBlackShadingData::kBST_BlackOffsetValue;
    for (HCImage* image : {a, sameID, other})
        image->Release();
}

TEST_F(CorrectionData, BlackShadingDataHoldsItsOwnReferences)
{
    HCImage* const first = Image(601);
    HCImage* const sameID = Image(601);
    HCImage* const other = Image(602);
    {
        HCBlackShadingData datum(*first);
        HCBlackShadingData copy(datum);
        EXPECT_EQ(first->GetRetainCount(), 3u);
        copy.SetImage(*sameID); // same id: the first image stays
        EXPECT_EQ(copy.GetImage(), first);
        EXPECT_EQ(sameID->GetRetainCount(), 1u);
        copy.SetImage(*other);
        EXPECT_EQ(copy.GetImage(), other);
        EXPECT_EQ(first->GetRetainCount(), 2u);
        copy.SetOffset(9);
        EXPECT_EQ(copy.GetType(), HCBlackShadingData::kBST_BlackOffsetValue);
        EXPECT_EQ(copy.GetOffset(), 9u);
        EXPECT_EQ(copy.GetImage(), nullptr);
        EXPECT_EQ(other->GetRetainCount(), 1u);
        datum.Reset();
        EXPECT_EQ(datum.GetOffset(), 0u);
        EXPECT_EQ(first->GetRetainCount(), 1u);
    }
    for (HCImage* image : {first, sameID, other})
        image->Release();
}

// Locking the data locks its memories and image once; replacing either on
// locked data moves the lock from the old object to the new one.
TEST_F(CorrectionData, LockReachesMemoriesAndImage)
{
    auto* const data = new HCCorrectionData;
    HCImage* const image = Image();
    HCMemoryIF* const destination = Memory(64);
    HCMemoryIF* const hotSpots = Memory(64);
    data->SetImage(image);
    data->SetMemory(HCCorrectionData::eDestination, destination);
    data->SetMemory(HCCorrectionData::eHotSpotBuffer, hotSpots);
    HCMemoryIF& pixels = image->GetMemory();

    EXPECT_EQ(data->Lock(), 1u);
    EXPECT_EQ(data->Lock(), 2u);
    for (HCMemoryIF* memory : {destination, hotSpots, &pixels})
        EXPECT_EQ(memory->GetLockCount(), 1u);
    EXPECT_EQ(data->Unlock(), 1u);
    EXPECT_EQ(pixels.GetLockCount(), 1u);

    const std::uint32_t imageRefs = image->GetRetainCount();
    data->SetImage(image); // the image already held
    EXPECT_EQ(image->GetRetainCount(), imageRefs);
    EXPECT_EQ(pixels.GetLockCount(), 1u);
    data->SetMemory(HCCorrectionData::eDestination, destination);
    EXPECT_EQ(destination->GetLockCount(), 1u);
    EXPECT_EQ(destination->GetRetainCount(), 3u); // the test, the data and its lock

    HCMemoryIF* const fresh = Memory(64);
    data->SetMemory(HCCorrectionData::eDestination, fresh);
    EXPECT_EQ(destination->GetLockCount(), 0u);
    EXPECT_EQ(destination->GetRetainCount(), 1u);
    EXPECT_EQ(fresh->GetLockCount(), 1u);
    EXPECT_EQ(fresh->GetRetainCount(), 3u);

    EXPECT_EQ(AssertionText([data] { data->Reset(); }), "!mLockCount");
    EXPECT_EQ(data->GetImage(), image) << "a refused reset changes nothing";
    EXPECT_EQ(AssertionText([data] { data->ResetImage(); }), "!mLockCount");
    EXPECT_EQ(AssertionText([data] { data->ResetInternalMemory(); }), "!mLockCount");
    EXPECT_EQ(data->GetMemory(HCCorrectionData::eHotSpotBuffer), hotSpots);

    EXPECT_EQ(data->Unlock(), 0u);
    for (HCMemoryIF* memory : {fresh, hotSpots, &pixels})
        EXPECT_EQ(memory->GetLockCount(), 0u);
    data->Release();
    EXPECT_EQ(fresh->GetRetainCount(), 1u);
    EXPECT_EQ(image->GetRetainCount(), 1u);
    for (HCMemoryIF* memory : {destination, hotSpots, fresh})
        memory->Release();
    image->Release();
}

TEST_F(CorrectionData, InCacheUnlessAHeldMemoryIsPurged)
{
    auto* const data = new HCCorrectionData;
    EXPECT_TRUE(data->IsInCache()) << "no image, no memories";
    HCImage* const image = Image();
    data->SetImage(image);
    HCMemoryIF* const mesh = Memory(1024);
    data->SetMemory(HCCorrectionData::eMeshBuffer, mesh);
    EXPECT_TRUE(data->IsInCache());
    ASSERT_GT(mesh->Purge(), 0u);
    EXPECT_FALSE(data->IsInCache());
    data->Lock(); // restores the memory
    EXPECT_FALSE(mesh->IsPurged());
    EXPECT_TRUE(data->IsInCache());
    data->Unlock();
    ASSERT_GT(image->GetMemory().Purge(), 0u);
    EXPECT_FALSE(data->IsInCache());
    data->Release();
    mesh->Release();
    image->Release();
}

TEST_F(CorrectionData, CopyHoldsItsOwnReferencesButNoLock)
{
    auto* const data = new HCCorrectionData;
    HCImage* const image = Image();
    HCImage* const blackRef = Image(0, HCImage::kTypeBlackRef);
    HCMemoryIF* const memory = Memory(64);
    data->SetContext(42);
    data->SetImage(image);
    data->AddBlackOffsetValue(12);
    data->AddBlackRefImage(*blackRef);
    data->SetMemory(HCCorrectionData::eMultishotBuffer, memory);
    data->SetMemoryType(HCMemoryMgr::eVirtualMemory);
    data->mIsMultishot = true;
    data->Lock();

    auto* const copy = new HCCorrectionData(*data);
    EXPECT_EQ(copy->GetContext(), 42u);
    EXPECT_EQ(copy->GetImage(), image);
    EXPECT_EQ(copy->GetMemoryType(), HCMemoryMgr::eVirtualMemory);
    ASSERT_EQ(copy->GetBlackShadingDataCount(), 2u);
    EXPECT_EQ(copy->GetBlackShadingData(0).GetOffset(), 12u);
    EXPECT_EQ(copy->GetBlackShadingData(1).GetImage(), blackRef);
    EXPECT_EQ(AssertionText([copy] { copy->GetBlackShadingData(2); }), "iIndex < (size_t)mBlackShadingDatas.Count()");
    EXPECT_EQ(copy->GetMemory(HCCorrectionData::eMultishotBuffer), memory);
    EXPECT_FALSE(copy->mIsMultishot);
    EXPECT_EQ(image->GetRetainCount(), 3u);
    EXPECT_EQ(blackRef->GetRetainCount(), 3u);
    copy->Reset(); // not locked, unlike its source
    EXPECT_EQ(image->GetRetainCount(), 2u);
    EXPECT_EQ(copy->GetContext(), 0u);
    EXPECT_EQ(copy->GetMemoryType(), HCMemoryMgr::eInternalMemory);
    copy->Release();
    data->Unlock();
    data->Release();
    EXPECT_EQ(image->GetRetainCount(), 1u);
    EXPECT_EQ(blackRef->GetRetainCount(), 1u);
    memory->Release();
    image->Release();
    blackRef->Release();
}

TEST_F(CorrectionData, MultishotSignalBeforeTheWaitIsKept)
{
    auto* const data = new HCCorrectionData;
    EXPECT_EQ(AssertionText([data] { data->SetMultishotDone(); }), "mIsMultishot");
    EXPECT_EQ(AssertionText([data] { data->Wait4MultishotDone(); }), "mIsMultishot");
    data->mIsMultishot = true;
    data->SetMultishotDone();
    data->Wait4MultishotDone(); // returns at once

    std::thread mesh([data] { data->SetMultishotDone(); });
    data->Wait4MultishotDone();
    mesh.join();
    data->Release();
}

} // namespace
