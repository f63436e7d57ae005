// The camera's storage operations over a gmock camera-core camera: the
// storage bits and their hooks, the close after a failed listing, the
// download bit around the camera core's call, and the records' conversions.
#include "CameraDoubles.h"
#include "HCCameraErrors.h"
#include "MockCameraTest.h"
#include "HCTestObjects.h"

#include "CCErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::Throw;

namespace {

// Memory whose size the test chooses; it can refuse to tell its address.
class SizedBuffer : public HCBufferIF {
public:
    SizedBuffer(void* memory, std::uint64_t size)
        : mMemory(memory)
        , mSize(size)
    {
    }
    void* Buffer() const override
    {
        if (refuse)
            throw std::runtime_error("buffer gone");
        return mMemory;
    }
    std::uint64_t Size() const override { return mSize; }
    bool refuse = false;

private:
    void* mMemory;
    std::uint64_t mSize;
};

class CameraStorageTest : public MockCameraTest {};

TEST_F(CameraStorageTest, OpenListsTheImagesAndCloseClearsTheOpenBitEvenWhenItFails)
{
    {
        InSequence order;
        EXPECT_CALL(core, StorageOpen());
        EXPECT_CALL(core, StorageIterate());
        EXPECT_CALL(core, StorageClose()).WillOnce(Throw(CCBackNotAvailable_Error()));
    }
    camera->StorageOpen();
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageOpen);
    // The failure passes on as the forwarding rule made it, after the bit went.
    EXPECT_THROW(camera->StorageClose(), HCBackNotAvailable_Error);
    EXPECT_EQ(camera->GetStatus(), 0);

    // A storage that does not open is not listed.
    EXPECT_CALL(core, StorageOpen()).WillOnce(Throw(CCBackNotAvailable_Error()));
    EXPECT_CALL(core, StorageIterate()).Times(0);
    EXPECT_THROW(camera->StorageOpen(), HCBackNotAvailable_Error);
    EXPECT_EQ(camera->GetStatus(), 0);
}

// The listing's own exception reaches the caller untranslated (a missing
// back would otherwise become the layer's error), also when the close that
// follows fails.
TEST_F(CameraStorageTest, AFailingListingClosesTheStorageAndPassesItsOwnException)
{
    for (const bool closeFails : {false, true}) {
        SCOPED_TRACE(closeFails ? "close fails too" : "close succeeds");
        InSequence order;
        EXPECT_CALL(core, StorageOpen());
        EXPECT_CALL(core, StorageIterate()).WillOnce(Throw(CCBackNotAvailable_Error()));
        if (closeFails)
            EXPECT_CALL(core, StorageClose()).WillOnce(Throw(std::runtime_error("close")));
        else
            EXPECT_CALL(core, StorageClose());
        EXPECT_THROW(camera->StorageOpen(), CCBackNotAvailable_Error);
        EXPECT_EQ(camera->GetStatus(), 0);
        ::testing::Mock::VerifyAndClearExpectations(&core);
    }
}

TEST_F(CameraStorageTest, TransferBitFiresItsHooksOnlyOnAChange)
{
    EXPECT_CALL(core, StorageEnableTransfer()).WillOnce(Return()).WillOnce(Return());
    camera->StorageEnableTransfer();
    camera->StorageEnableTransfer();
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageTransfer);
    EXPECT_EQ(camera->hooks.Take(), std::vector<std::string>{"OnStorageEnable"});

    EXPECT_CALL(core, StorageDisableTransfer()).WillOnce(Throw(std::runtime_error("bus"))).WillOnce(Return());
    EXPECT_THROW(camera->StorageDisableTransfer(), std::runtime_error);
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageTransfer);
    camera->StorageDisableTransfer();
    EXPECT_EQ(camera->GetStatus(), 0);
    EXPECT_EQ(camera->hooks.Take(), std::vector<std::string>{"OnStorageDisable"});

    EXPECT_CALL(core, StorageEnableTransfer()).WillOnce(Throw(std::runtime_error("bus")));
    EXPECT_THROW(camera->StorageEnableTransfer(), std::runtime_error);
    EXPECT_EQ(camera->GetStatus(), 0);
    EXPECT_TRUE(camera->hooks.Take().empty());
}

// The download bit is set before the camera core is asked (its reports may
// end the download before the call returns) and a failed start leaves the
// bits as they were.
TEST_F(CameraStorageTest, DownloadBitIsSetBeforeTheCallAndRestoredWhenItFails)
{
    std::vector<UInt8> bytes(16);
    SizedBuffer memory(bytes.data(), bytes.size());
    int seen = -1;
    EXPECT_CALL(core, StorageGetImage(7u, _)).WillOnce([&](UInt64, const CCBuffer& buffer) {
        seen = camera->GetStatus();
        EXPECT_EQ(buffer.data, bytes.data());
        EXPECT_EQ(buffer.size, 16u);
    });
    camera->StorageGetImage(7, &memory);
    EXPECT_EQ(seen, eHCStatusStorageDownload);
    camera->StorageImageReady(7, CCRawImage{}, 5, 1, 1);
    EXPECT_EQ(camera->GetStatus(), 0);

    struct FailCase {
        const char* name;
        int before;
    };
    for (const FailCase& row : {FailCase{"idle", eHCStatusStorageTransfer},
                                FailCase{"download already under way", eHCStatusStorageDownload}}) {
        SCOPED_TRACE(row.name);
        camera->SetStatus(row.before);
        EXPECT_CALL(core, StorageGetBlackRef(8u, _)).WillOnce(Throw(std::runtime_error("size 0")));
        EXPECT_THROW(camera->StorageGetBlackRef(8, &memory), std::runtime_error);
        EXPECT_EQ(camera->GetStatus(), row.before);
        EXPECT_CALL(core, StorageGetImage(9u, _)).WillOnce(Throw(CCBackNotAvailable_Error()));
        EXPECT_THROW(camera->StorageGetImage(9, &memory), HCBackNotAvailable_Error);
        EXPECT_EQ(camera->GetStatus(), row.before);
    }
}

TEST_F(CameraStorageTest, DownloadAsksTheBufferFirstAndHandsOnTheLow32BitsOfItsSize)
{
    UInt8 byte = 0;
    SizedBuffer huge(&byte, (std::uint64_t(1) << 32) + 12);
    EXPECT_CALL(core, StorageGetImage(3u, _)).WillOnce([&](UInt64, const CCBuffer& buffer) {
        EXPECT_EQ(buffer.size, 12u);
    });
    camera->StorageGetImage(3, &huge);

    camera->ResetCamera();
    huge.refuse = true;
    EXPECT_THROW(camera->StorageGetImage(3, &huge), std::runtime_error);
    huge.refuse = false;
    camera->SetStatus(0);
    EXPECT_EQ(assertionText([&] { camera->StorageGetBlackRef(3, &huge); }), "mCamera");
    EXPECT_EQ(assertionText([&] { camera->StorageClose(); }), "mCamera");
    EXPECT_EQ(assertionText([&] { camera->StorageOpen(); }), "mCamera");
    EXPECT_EQ(assertionText([&] { camera->StorageIterate(); }), "mCamera");
    EXPECT_EQ(camera->GetStatus(), 0);
}

TEST_F(CameraStorageTest, RecordsAreConvertedAndPlacesHandedOnAsTheyAre)
{
    EXPECT_CALL(core, StorageGetImageBufferSize(4u, _)).WillOnce([](UInt64, UInt32* size) { *size = 0xFFFFFFF0u; });
    EXPECT_EQ(camera->StorageGetImageBufferSize(4), std::size_t(0xFFFFFFF0u));

    EXPECT_CALL(core, StorageGetThumbnailInfo(4u, _)).WillOnce([](UInt64, CCImageInfo* info) {
        info->dimX = 160;
        info->imageType = tk_fourcc("RGB ");
    });
    HCImageInfo_v1 info{};
    camera->StorageGetThumbnailInfo(4, info);
    EXPECT_EQ(info.ImageDim.Dim.width, 160u);
    EXPECT_EQ(info.PixelOrder, tk_fourcc("PLAN"));

    EXPECT_CALL(core, StorageGetImageMetaData(4u, _)).WillOnce([](UInt64, CCMetaData* meta) { meta->imageID = 4; });
    HCImageMetaData_v1 meta{};
    camera->StorageGetImageMetaData(4, meta);
    EXPECT_EQ(meta.ImageID, 4u);

    CCBlackRefHintInfo room[2] = {};
    CCBlackRefHint hint{1, 2, room};
    EXPECT_CALL(core, StorageGetBlackRefHint(4u, &hint)).WillOnce([](UInt64, CCBlackRefHint* h) { h->num = 1; });
    camera->StorageGetBlackRefHint(4, hint);
    EXPECT_EQ(hint.num, 1u);

    EXPECT_CALL(core, StorageGetBodyMetaData(4u, _)).WillOnce(Throw(std::out_of_range("id")));
    HCBodyMetaData_v1 body{};
    body.Model = 77;
    EXPECT_THROW(camera->StorageGetBodyMetaData(4, body), std::out_of_range);
    EXPECT_EQ(body.Model, 77u);
}

} // namespace
