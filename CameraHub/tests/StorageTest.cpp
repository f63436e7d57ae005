// The back's own storage: a simulated card of three images on the test back.
#include "CameraHubTestSupport.h"

namespace {

class CardCamera : public StartedCameraCore {
public:
    CardCamera() : StartedCameraCore("card 101 102 103\n") {}
};

} // namespace

TEST(CameraHubStorage, ListingTheCardAnnouncesEveryImage)
{
    CardCamera core;
    CCCamera& camera = core.Camera();
    EXPECT_EQ(camera.StorageGetType(), 1u);
    camera.StorageOpen();
    camera.StorageIterate();
    const std::vector<CameraEvent> images = core.Events().Named("StorageNewImage");
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].imageID, 101u);
    EXPECT_EQ(images[2].imageID, 103u);
    EXPECT_EQ(images[0].camera, &camera);
    EXPECT_NE(images[0].thread, std::this_thread::get_id());

    TKString name;
    camera.StorageGetImageDisplayName(102, name);
    EXPECT_EQ(Text(name), "IMG_102");
    CCImageInfo info{};
    camera.StorageGetImageInfo(103, &info);
    EXPECT_EQ(info.dimX, 16u);
    EXPECT_THROW(camera.StorageGetImageInfo(999, &info), std::out_of_range);
    CCMetaData meta = CCInitialMetaData();
    camera.StorageGetImageMetaData(101, &meta);
    EXPECT_EQ(meta.imageID, 101u);
    camera.StorageGetThumbnailInfo(101, &info);
    EXPECT_EQ(info.dimY, 8u);

    camera.StorageDeleteImage(102);
    const std::vector<CameraEvent> removed = core.Events().Named("StorageImageRemoved");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].imageID, 102u);
    EXPECT_EQ(ErrorCodeOf([&] { camera.StorageDeleteImage(102); }), eQVP_OutOfRange);
    camera.StorageClose();

    core.Back().SetStatus(eStorageTag, eStorageTypeSubTag, eQVP_UnknownSubTag);
    EXPECT_EQ(camera.StorageGetType(), 0u);
}

TEST(CameraHubStorage, ADownloadArrivesThroughStorageImageReady)
{
    CardCamera core;
    CCCamera& camera = core.Camera();
    UInt32 size = 0;
    camera.StorageGetImageBufferSize(101, &size);
    EXPECT_EQ(size, 4097u);
    std::vector<UInt8> buffer(size);
    camera.StorageGetImage(101, CCBuffer{buffer.data(), buffer.size()});
    core.Back().WaitForAcquisition();
    const std::vector<CameraEvent> events = core.Events().Named("StorageImageReady");
    ASSERT_EQ(events.size(), 5u);
    for (const CameraEvent& event : events) {
        EXPECT_EQ(event.imageID, 101u);
        EXPECT_NE(event.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(events[4].status, 5u);
    EXPECT_EQ(events[4].image.metaData.imageID, 101u);
    EXPECT_EQ(events[4].image.imageInfo.dimX, 16u);
    EXPECT_EQ(events[4].firstBytes[0], 0x5A);
    EXPECT_TRUE(core.Events().Named("ImageReady").empty());

    camera.StorageGetBlackRef(101, CCBuffer{buffer.data(), buffer.size()});
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("StorageBlackRefReady").size(), 5u);
}

TEST(CameraHubStorage, ADownloadWhoseMetadataFailsStillArrives)
{
    CardCamera core;
    CCCamera& camera = core.Camera();
    core.Back().SetAcquisitionScript({1, 9, 5}, false);
    core.Back().SetStatus(eImageMetaDataTag, 0, eQVP_UnableToGet);
    std::vector<UInt8> buffer(64);
    camera.StorageGetImage(102, CCBuffer{buffer.data(), buffer.size()});
    core.Back().WaitForAcquisition();
    const std::vector<CameraEvent> events = core.Events().Named("StorageImageReady");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].status, 0u);
    EXPECT_EQ(events[1].imageID, 102u);
    // The metadata keeps what it held: downloads do not reset it.
    EXPECT_EQ(events[2].image.metaData.rotation, -1);
    EXPECT_EQ(events[2].image.imageInfo.dimX, 16u);
    EXPECT_TRUE(core.Log().Contains(" BackPlugIn: GetImageMetaData returned: 1008\n"));
    EXPECT_EQ(ErrorCodeOf([&] { camera.StorageGetImage(102, CCBuffer{nullptr, 64}); }), eQVP_BadParameter);
}

TEST(CameraHubStorage, ThumbnailsAndHintsComeWithTheImageID)
{
    CardCamera core;
    CCCamera& camera = core.Camera();
    core.Back().SetAnswer(eThumbnailDataTag, 0, 103, "\x21", 1);
    UInt8 planes[3][8] = {};
    camera.StorageGetThumbnailData(103, 8, planes[0], planes[1], planes[2]);
    EXPECT_EQ(planes[1][7], 0x21);
    EXPECT_THROW(camera.StorageGetThumbnailData(101, 8, planes[0], planes[1], planes[2]), XTKError);

    PIBlackRefHintEntry held[2] = {};
    held[0].kind = eCCBlackRefType_ImageID;
    held[1].kind = eCCBlackRefType_Offset;
    core.Back().SetAnswer(eStorageTag, eBlackRefHintSubTag, 103, held, sizeof held);
    CCBlackRefHintInfo room[4] = {};
    CCBlackRefHint hint{1, 4, room};
    camera.StorageGetBlackRefHint(103, &hint);
    EXPECT_EQ(hint.num, 2u);
    EXPECT_EQ(room[1].blackRefType, eCCBlackRefType_Offset);
    EXPECT_THROW(camera.StorageGetBlackRefHint(101, &hint), std::out_of_range);
}
