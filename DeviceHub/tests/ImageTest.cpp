#include "HCImageList.h"
#include "HCMemoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Image : public MemoryFixture {
protected:
    // A memory object of the size, handed over to the image that takes it:
    // the creator's lock and reference go.
    static HCMemoryIF& Memory(std::uint64_t size)
    {
        HCMemoryIF* const memory = Mgr().Get(size, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        return *memory;
    }
    static HCImage* MakeImage(std::uint64_t size, int type)
    {
        HCMemoryIF& memory = Memory(size);
        auto* const image = new HCImage(memory, type);
        Finish(memory);
        return image;
    }
    static void SetFormat(HCImage& image, std::uint32_t width, std::uint32_t height, std::uint32_t bits)
    {
        HCRawImage_v1 raw = image.GetRawImage();
        raw.Info.ImageDim.Dim.width = width;
        raw.Info.ImageDim.Dim.height = height;
        raw.Info.ImageDim.BitsPerPixel = bits;
        image.SetRawImage(raw);
    }
};

TEST_F(Image, IdsCountUpAndAGivenIdIsKept)
{
    HCImage* const first = MakeImage(16, HCImage::kTypeImage);
    HCImage* const second = MakeImage(16, HCImage::kTypeWhiteRef);
    EXPECT_GE(first->GetImageID(), 1u);
    EXPECT_EQ(second->GetImageID(), first->GetImageID() + 1);
    EXPECT_EQ(second->GetType(), HCImage::kTypeWhiteRef);
    HCMemoryIF& memory = Memory(16);
    auto* const given = new HCImage(77, memory, HCImage::kTypeBlackRef);
    Finish(memory);
    EXPECT_EQ(given->GetImageID(), 77u);
    HCImage* const third = MakeImage(16, HCImage::kTypeImage);
    EXPECT_EQ(third->GetImageID(), second->GetImageID() + 1);

    HCMemoryIF& other = Memory(16);
    EXPECT_EQ(AssertionText([&other] { new HCImage(other, HCImage::kMaxTypes); }), "iType < kMaxTypes");
    EXPECT_EQ(AssertionText([first] { first->SetType(HCImage::kMaxTypes); }), "iType < kMaxTypes");
    EXPECT_EQ(other.GetRetainCount(), 2u); // the refused image took no reference
    Finish(other);
    for (HCImage* image : {first, second, given, third})
        image->Release();
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
}

// The image locks its memory once, however often it is locked, and gives a
// memory it lets go back unlocked.
TEST_F(Image, LocksItsMemoryOnce)
{
    HCImage* const image = MakeImage(kMiB, HCImage::kTypeImage);
    HCMemoryIF& memory = image->GetMemory();
    EXPECT_EQ(memory.GetLockCount(), 0u);
    EXPECT_EQ(image->Lock(), 1u);
    EXPECT_EQ(image->Lock(), 2u);
    EXPECT_EQ(memory.GetLockCount(), 1u);
    EXPECT_EQ(image->Unlock(), 1u);
    EXPECT_EQ(memory.GetLockCount(), 1u);
    EXPECT_EQ(AssertionText([image] { image->Reset(); }), "!mLockCount");

    // New memory on a locked image: the old one unlocked and let go, the
    // new one locked once and named by the record.
    HCMemoryIF& fresh = Memory(kMiB);
    memory.Retain();
    image->SetMemory(fresh);
    EXPECT_EQ(memory.GetLockCount(), 0u);
    EXPECT_EQ(memory.GetRetainCount(), 1u);
    memory.Release();
    EXPECT_EQ(fresh.GetLockCount(), 2u); // the creator's and the image's
    EXPECT_EQ(image->GetRawImage().Data, static_cast<HCBufferIF*>(&fresh));
    Finish(fresh);

    EXPECT_EQ(image->Unlock(), 0u);
    EXPECT_EQ(fresh.GetLockCount(), 0u);
    EXPECT_EQ(AssertionText([image] { image->Unlock(); }), "mLockCount");

    // The record always names the image's own memory.
    HCRawImage_v1 raw = image->GetRawImage();
    HCMemoryIF& stranger = Memory(16);
    raw.Data = &stranger;
    image->SetRawImage(raw);
    EXPECT_EQ(image->GetRawImage().Data, static_cast<HCBufferIF*>(&fresh));
    Finish(stranger);
    image->Release();
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
}

// Samples that cannot be brought back fail the image's lock and leave its
// count as it was.
TEST_F(Image, FailedRestoreLeavesTheImageUnlocked)
{
    HCMemoryIF& memory = Memory(kMiB);
    Fill(memory, 2);
    memory.SetValid();
    auto* const image = new HCImage(memory, HCImage::kTypeImage);
    Finish(memory);
    ASSERT_EQ(memory.Purge(), kMiB);
    const std::string path = mFolder + "/" + SwapFiles().at(0);
    ASSERT_EQ(::truncate(path.c_str(), 10), 0);
    EXPECT_THROW(image->Lock(), XMemoryErr);
    EXPECT_EQ(memory.GetLockCount(), 0u);
    EXPECT_EQ(AssertionText([image] { image->Unlock(); }), "mLockCount");
    image->Release();
    Mgr().Synchronize();
    EXPECT_TRUE(SwapFiles().empty());
}

// Samples are clamped to the declared depth, and never read past the
// buffer, whatever size the format claims; a depth over 16 bits touches
// nothing and answers the pixel count.
TEST_F(Image, RangeCheckClampsWithinTheBuffer)
{
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t bits;
        std::vector<std::uint16_t> samples;
        std::vector<std::uint16_t> expected;
        std::uint32_t changed;
    };
    const Case cases[] = {
        {"12-bit", 3, 1, 12, {4095, 4096, 65535}, {4095, 4095, 4095}, 2},
        {"8-bit bytes", 2, 1, 8, {0xffff, 0x1234}, {0xffff, 0x1234}, 0},
        {"4-bit bytes", 4, 1, 4, {0x0f10, 0x0001}, {0x0f0f, 0x0001}, 1},
        {"20-bit", 2, 1, 20, {0xffff, 0xffff}, {0xffff, 0xffff}, 2},
        {"no pixels", 0, 5, 12, {0xffff}, {0xffff}, 0},
        {"more pixels than samples", 1000, 1000, 16, {1, 2}, {1, 2}, 0},
        {"more 12-bit pixels than samples", 1000, 1000, 12, {65535, 5000}, {4095, 4095}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HCImage* const image = MakeImage(c.samples.size() * 2, HCImage::kTypeImage);
        SetFormat(*image, c.width, c.height, c.bits);
        image->Lock();
        std::memcpy(image->GetMemory().GetBuffer(), c.samples.data(), c.samples.size() * 2);
        EXPECT_EQ(image->RangeCheck(), c.changed);
        std::vector<std::uint16_t> after(c.samples.size());
        std::memcpy(after.data(), image->GetMemory().GetBuffer(), after.size() * 2);
        EXPECT_EQ(after, c.expected);
        image->Unlock();
        image->Release();
    }

    // A format claiming 10000 x 10000 over 1 MiB of samples.
    HCImage* const claimed = MakeImage(kMiB, HCImage::kTypeImage);
    SetFormat(*claimed, 10000, 10000, 12);
    claimed->Lock();
    std::memset(claimed->GetMemory().GetBuffer(), 0xff, kMiB);
    EXPECT_EQ(claimed->RangeCheck(), kMiB / 2);
    claimed->Unlock();
    // Without samples there is nothing to check.
    HCRawImage_v1 raw = claimed->GetRawImage();
    claimed->Reset();
    claimed->SetRawImage(raw);
    EXPECT_EQ(claimed->GetRawImage().Data, nullptr);
    EXPECT_EQ(claimed->RangeCheck(), 0u);
    claimed->Release();
    Mgr().Synchronize();
}

TEST_F(Image, ListCountsItsImagesByType)
{
    HCImageList* const list = new HCImageList;
    std::vector<HCImage*> images;
    for (int type = 0; type < HCImage::kMaxTypes; ++type) {
        images.push_back(MakeImage(16, type));
        *list += *images.back();
    }
    HCImage* const secondCapture = MakeImage(16, HCImage::kTypeImage);
    list->Append(*secondCapture);
    EXPECT_EQ(list->ImageCount(), 2u);
    EXPECT_EQ(list->BlackRefCount(), 1u);
    EXPECT_EQ(list->BlackRef0Count(), 1u);
    EXPECT_EQ(list->Count(), 5u);

    HCImage* const white = list->GetWhiteRef();
    EXPECT_EQ(white, images[HCImage::kTypeWhiteRef]);
    EXPECT_EQ(white->GetRetainCount(), 2u);
    white->Release();
    HCImage* const second = list->GetImage(1);
    EXPECT_EQ(second, secondCapture);
    second->Release();
    HCImage* const byId = (*list)[images[HCImage::kTypeBlackRef0]->GetImageID()];
    EXPECT_EQ(byId, images[HCImage::kTypeBlackRef0]);
    byId->Release();
    EXPECT_EQ(list->GetElementByIndex(4, -1), secondCapture);
    secondCapture->Release();
    EXPECT_EQ(AssertionText([list] { list->Get(0); }), "theHCImage");
    EXPECT_EQ(AssertionText([list] { list->GetBlackRef(1); }), "theHCImage");
    EXPECT_EQ(AssertionText([list] { list->GetElementByIndex(0, HCImage::kMaxTypes); }),
              "-1 == iType || iType < HCImage::kMaxTypes");

    *list -= *images[HCImage::kTypeBlackRef];
    EXPECT_EQ(list->BlackRefCount(), 0u);
    EXPECT_EQ(images[HCImage::kTypeBlackRef]->PartnerCount(), 0u);
    // An image that goes leaves its list, which counts again.
    secondCapture->Release();
    EXPECT_EQ(list->ImageCount(), 1u);
    EXPECT_EQ(list->Count(), 3u);

    // The list goes first; its images stay, unlinked.
    list->Release();
    for (HCImage* image : images) {
        EXPECT_EQ(image->PartnerCount(), 0u);
        image->Release();
    }
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
}

} // namespace
