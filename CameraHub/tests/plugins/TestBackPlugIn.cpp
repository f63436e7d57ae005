// A camera-back plug-in for the camera core's tests: it answers from the
// scripted state of ScriptedPlugIn and reports acquisitions, black
// references and downloads from threads of its own. Built in variants that
// leave out exports (TEST_OMIT_CAPTURE, TEST_OMIT_BACKPROBE,
// TEST_OMIT_OPTIONAL) to prove that incomplete bundles are refused.
#include "ScriptedPlugIn.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Back {
    UInt64 guid;
};

std::mutex gBacksLock;
std::map<UInt64, std::unique_ptr<Back>> gBacks;

// Fills the first bytes of a buffer with a pattern the tests recognise.
void FillPattern(void* buffer, UInt32 size)
{
    auto* bytes = static_cast<UInt8*>(buffer);
    for (UInt32 i = 0; i < std::min<UInt32>(size, 256); ++i)
        bytes[i] = static_cast<UInt8>(i ^ 0x5A);
}

// What the back tells about the image it just delivered.
void AnswerImage(TKType infoId, TKType metaId, UInt64 imageID, UInt32 multiShotIndex)
{
    PIImageInfo info{};
    info.dimX = 16;
    info.dimY = 8;
    info.bitsPerPixel = 16;
    info.acquisitionMode = tk_fourcc("1Sht");
    info.imageType = tk_fourcc("RGB ");
    Plugin().SetAnswer(infoId, 0, imageID, &info, sizeof info);
    PIMetaData meta{};
    meta.imageSource = tk_fourcc("TBCK");
    meta.numShots = 1;
    meta.integrationTime = 0.25;
    meta.exposureTime = {1, 60};
    meta.imageID = imageID;
    meta.multishotIndex = multiShotIndex;
    meta.isBlackRefRequired = 1;
    meta.wordCount = 2;
    meta.words[0] = 7;
    meta.words[1] = 9;
    Plugin().SetAnswer(metaId, 0, imageID, &meta, sizeof meta);
}

// The card's commands: listing the images reports each as new, deleting one
// reports it removed; both from a thread of the plug-in's own.
TKStatus CardCommand(QVPData* data)
{
    const PluginCallbackIF table = Plugin().Callbacks();
    if (data->tagID == eStorageTag && data->subTagID == eStorageIterateSubTag) {
        const std::vector<UInt64> card = Plugin().TakeCard();
        std::thread([&] {
            for (const UInt64 id : card)
                if (table.NewImage != nullptr)
                    table.NewImage(table.context, id);
        }).join();
        return eQVP_NoError;
    }
    if (data->tagID == eStorageDeleteImageTag) {
        if (!Plugin().RemoveFromCard(data->index))
            return eQVP_OutOfRange;
        std::thread([&] {
            if (table.ImageRemoved != nullptr)
                table.ImageRemoved(table.context, data->index);
        }).join();
        return eQVP_NoError;
    }
    return -1;
}

// What the card answers about its images before any is downloaded.
void PrepareCard()
{
    for (const UInt64 id : Plugin().TakeCard()) {
        AnswerImage(eImageInfoTag, eImageMetaDataTag, id, 0);
        AnswerImage(eThumbnailInfoTag, tk_fourcc("TMET"), id, 0);
        PIString name{};
        name.AssignASCII(("IMG_" + std::to_string(id)).c_str());
        Plugin().SetAnswer(eImageDisplayNameTag, 0, id, &name, sizeof name);
    }
    const UInt32 kind = 1;
    Plugin().SetAnswer(eStorageTag, eStorageTypeSubTag, 0, &kind, sizeof kind);
    for (const TKType command : {eStorageOpenSubTag, eStorageCloseSubTag, eStorageIterateSubTag})
        Plugin().SetAnswer(eStorageTag, command, 0, nullptr, 0);
    Plugin().commandHook = CardCommand;
}

TKStatus Entry(const char* name, QVPHandle handle)
{
    Plugin().Log(name, handle);
    return static_cast<TKStatus>(Plugin().EntryAnswer(name, eQVP_NoError));
}

// An acquisition, black reference or download: unless the entry is scripted
// to fail, reports from a thread of the plug-in's own, and at their end the
// buffer filled and the image's answers set.
TKStatus Transfer(const char* entry, QVPHandle handle, void* buffer, UInt32 size, TKType infoId, TKType metaId,
                  UInt64 imageID, UInt32 multiShotIndex, std::function<void(UInt32, UInt32, UInt32)> report)
{
    if (const TKStatus answer = Entry(entry, handle))
        return answer;
    Plugin().StartReports(handle, std::move(report), [=] {
        FillPattern(buffer, size);
        AnswerImage(infoId, metaId, imageID, multiShotIndex);
    });
    return eQVP_NoError;
}

#ifndef TEST_OMIT_OPTIONAL
// A download from the card: the pixels the card holds for the id (the test
// set the id's answers with them), else the pattern and the usual answers.
TKStatus CardTransfer(const char* entry, QVPHandle handle, void* buffer, UInt32 size, TKType infoId, TKType metaId,
                      UInt64 imageID, std::function<void(UInt32, UInt32, UInt32)> report)
{
    std::vector<UInt8> pixels;
    if (!Plugin().CardPixels(imageID, pixels))
        pixels.clear();
    const bool held = !pixels.empty();
    if (const TKStatus answer = Entry(entry, handle))
        return answer;
    Plugin().StartReports(
        handle, std::move(report),
        [=] {
            if (!held) {
                FillPattern(buffer, size);
                AnswerImage(infoId, metaId, imageID, 0);
                return;
            }
            std::memcpy(buffer, pixels.data(), std::min<std::size_t>(size, pixels.size()));
        },
        &imageID);
    return eQVP_NoError;
}
#endif

} // namespace

ScriptedPlugIn& Plugin()
{
    static ScriptedPlugIn plugin({{tk_fourcc("TBCK"), "Test Back"}});
    return plugin;
}

TEST_EXPORT TKStatus DeleteData(QVPHandle handle, QVPData* data, QVPProgress*, void*)
{
    Plugin().Log("DeleteData", handle, data);
    return static_cast<TKStatus>(Plugin().EntryAnswer("DeleteData", eQVP_NoError));
}
#ifndef TEST_OMIT_CAPTURE
TEST_EXPORT TKStatus Capture(QVPHandle handle, UInt32) { return Entry("Capture", handle); }
#endif

TEST_EXPORT void BackInit(CAMBACKConnect connect, void* user)
{
    Plugin().ReadConfiguration();
    Plugin().Log("BackInit");
    if (!Plugin().TakeCard().empty())
        PrepareCard();
    Plugin().SetConnect(connect, user);
    // Backs already on the bus are reported at once, before the host has
    // decided to keep the plug-in.
    for (const UInt64 guid : Plugin().AttachAtInit())
        Plugin().ReportBack(guid, true);
}
#ifndef TEST_OMIT_BACKPROBE
TEST_EXPORT void BackProbe(UInt64) { Plugin().Log("BackProbe"); }
#endif
TEST_EXPORT TKStatus AutoDetectBody(QVPHandle handle, TKType* bodyType)
{
    Plugin().Log("AutoDetectBody", handle);
    *bodyType = static_cast<TKType>(Plugin().EntryAnswer("AutoDetectBodyType", 0));
    return static_cast<TKStatus>(Plugin().EntryAnswer("AutoDetectBody", 0));
}
TEST_EXPORT QVPHandle BackConnect(UInt64 guid, PluginCallbackIF* callbacks)
{
    Plugin().Log("BackConnect");
    Plugin().SetCallbacks(callbacks);
    if (Plugin().EntryAnswer("BackConnect", 0) != 0)
        return nullptr;
    const std::lock_guard<std::mutex> lock(gBacksLock);
    auto& back = gBacks[guid];
    if (!back)
        back = std::make_unique<Back>(Back{guid});
    return back.get();
}
TEST_EXPORT TKStatus BackDisconnect(QVPHandle handle) { return Entry("BackDisconnect", handle); }
TEST_EXPORT TKStatus StartAcquisition(QVPHandle handle, void* buffer, UInt32 size, UInt32 multiShotIndex,
                                      CAMBACKAcquisitionStatus status, void* user)
{
    return Transfer("StartAcquisition", handle, buffer, size, eImageInfoTag, eImageMetaDataTag, 0, multiShotIndex,
                    [=](UInt32 report, UInt32 done, UInt32 total) { status(report, done, total, user); });
}
TEST_EXPORT TKStatus AbortAcquisition(QVPHandle handle) { return Entry("AbortAcquisition", handle); }
TEST_EXPORT TKStatus SetCameraDataPath(QVPHandle handle, PIPath, QVPProgress* progress, void* user)
{
    if (progress != nullptr && progress(1, 2, user))
        Plugin().Log("SetCameraDataPath stopped", handle);
    return Entry("SetCameraDataPath", handle);
}
TEST_EXPORT TKStatus CopyCameraData(QVPHandle handle, PIPath, QVPProgress* progress, void* user)
{
    if (progress != nullptr && progress(1, 2, user))
        Plugin().Log("CopyCameraData stopped", handle);
    return Entry("CopyCameraData", handle);
}

#ifndef TEST_OMIT_OPTIONAL
TEST_EXPORT void DisconnectAndReconnectCurrentBack() { Plugin().Log("DisconnectAndReconnectCurrentBack"); }
TEST_EXPORT TKStatus PrepareAcquisition(QVPHandle handle) { return Entry("PrepareAcquisition", handle); }
TEST_EXPORT TKStatus EnableAcquisition(QVPHandle handle, UInt32* value)
{
    *value = static_cast<UInt32>(Plugin().EntryAnswer("BufferSize", 4096));
    return Entry("EnableAcquisition", handle);
}
TEST_EXPORT TKStatus DisableAcquisition(QVPHandle handle) { return Entry("DisableAcquisition", handle); }
TEST_EXPORT TKStatus GetBlackRef(QVPHandle handle, void* buffer, UInt32 size, double, CAMBACKAcquisitionStatus status,
                                 void* user)
{
    return Transfer("GetBlackRef", handle, buffer, size, eBlackRefInfoTag, eBlackRefMetaDataTag, 0, 0,
                    [=](UInt32 report, UInt32 done, UInt32 total) { status(report, done, total, user); });
}
TEST_EXPORT TKStatus GetWhiteRef(QVPHandle handle, void* buffer, UInt32 size)
{
    if (const TKStatus answer = Entry("GetWhiteRef", handle))
        return answer;
    // A white reference the card holds (under id 0), else the pattern.
    std::vector<UInt8> pixels;
    if (Plugin().CardPixels(0, pixels))
        std::memcpy(buffer, pixels.data(), std::min<std::size_t>(size, pixels.size()));
    else
        FillPattern(buffer, size);
    return eQVP_NoError;
}
TEST_EXPORT TKStatus LoadWhiteRef(QVPHandle handle, void* buffer, UInt32 size, PIPath)
{
    if (const TKStatus answer = Entry("LoadWhiteRef", handle))
        return answer;
    FillPattern(buffer, size);
    return eQVP_NoError;
}
TEST_EXPORT TKStatus SaveWhiteRef(QVPHandle handle, const void*, UInt32, const PIImageInfo* info,
                                  const PIMetaData* meta, PIPath)
{
    Plugin().SetAnswer(tk_fourcc("SWRI"), 0, 0, info, sizeof *info);
    Plugin().SetAnswer(tk_fourcc("SWRM"), 0, 0, meta, sizeof *meta);
    return Entry("SaveWhiteRef", handle);
}
TEST_EXPORT bool MountPath(PIPath)
{
    Plugin().Log("MountPath");
    return Plugin().EntryAnswer("MountPath", 1) != 0;
}
TEST_EXPORT TKStatus UnmountPath(PIPath) { return Entry("UnmountPath", nullptr); }
TEST_EXPORT TKStatus EnableTransfer(QVPHandle handle) { return Entry("EnableTransfer", handle); }
TEST_EXPORT TKStatus DisableTransfer(QVPHandle handle) { return Entry("DisableTransfer", handle); }
TEST_EXPORT TKStatus StorageGetImageBufferSize(UInt64 imageID, QVPHandle handle, UInt32* size)
{
    std::vector<UInt8> pixels;
    if (Plugin().CardPixels(imageID, pixels))
        *size = static_cast<UInt32>(pixels.size());
    else
        *size = static_cast<UInt32>(Plugin().EntryAnswer("BufferSize", 4096) + imageID % 2);
    return Entry("StorageGetImageBufferSize", handle);
}
TEST_EXPORT TKStatus StorageGetImage(UInt64 imageID, QVPHandle handle, void* buffer, UInt32 size,
                                     CAMBACKStorageStatus status, void* user)
{
    return CardTransfer("StorageGetImage", handle, buffer, size, eImageInfoTag, eImageMetaDataTag, imageID,
                        [=](UInt32 report, UInt32 done, UInt32 total) { status(imageID, report, done, total, user); });
}
TEST_EXPORT TKStatus StorageGetBlackRef(UInt64 imageID, QVPHandle handle, void* buffer, UInt32 size,
                                        CAMBACKStorageStatus status, void* user)
{
    return CardTransfer("StorageGetBlackRef", handle, buffer, size, eBlackRefInfoTag, eBlackRefMetaDataTag, imageID,
                        [=](UInt32 report, UInt32 done, UInt32 total) { status(imageID, report, done, total, user); });
}
#endif
