#pragma once

#include "DngHelper.h"
#include "QVPData.h"

#include "TKPath.h"

// One file on the bridge road: the bridge's object plus a copy of its path,
// and the per-id dispatchers of the raw-file data calls.
class DNGFile : public DngHelper
{
public:
    DNGFile(const TKPath& path, DNGType type);
    ~DNGFile() override;

    bool IsDngFileSupported() const;
    bool HasData(TKType id, TKType subId);
    int GetData(QVPData* record, QVPProgress* progress, void* user);
    int SetData(QVPData* record, QVPProgress* progress, void* user);
    int DeleteData(QVPData* record, QVPProgress* progress, void* user);
    UInt32 GetSupportedDataVersion(TKType id, TKType subId) const;

    const TKPath& GetPath() const { return m_path; }

    // A copy of the bridge's PublicData without its thumbnail array (which
    // is released here); the bridge's status.
    int CopyPublicData(PublicData& copy) const;

    // Raw image, preview, thumbnails, correction and image name.
    struct PixmapFields; // where a preview's or thumbnail's fields live
    bool HasRawImageInfo();
    int GetRawImageInfo(QVPData* record, QVPProgress* progress, void* user);
    int SetRawImageInfo(QVPData* record, QVPProgress* progress, void* user);
    bool HasRawImageData();
    bool HasPreviewImageInfo();
    int GetPreviewImageInfo(QVPData* record, QVPProgress* progress, void* user);
    int SetPreviewImageInfo(QVPData* record, QVPProgress* progress, void* user);
    bool HasPreviewImageData();
    int GetPreviewImageData(QVPData* record, QVPProgress* progress, void* user);
    bool HasThumbnailImageInfo();
    int GetThumbnailImageInfo(QVPData* record, QVPProgress* progress, void* user);
    int SetThumbnailImageInfo(QVPData* record, QVPProgress* progress, void* user);
    bool HasThumbnailImageData();
    int GetThumbnailImageData(QVPData* record, QVPProgress* progress, void* user);
    bool HasPublicThumbnailImageInfo();
    int GetPublicThumbnailImageInfo(QVPData* record, QVPProgress* progress, void* user);
    int SetPublicThumbnailImageInfo(QVPData* record, QVPProgress* progress, void* user);
    bool HasCorrectionMetaData();
    int GetCorrectionMetaData(QVPData* record, QVPProgress* progress, void* user);
    int SetCorrectionMetaData(QVPData* record, QVPProgress* progress, void* user);
    bool HasImageName();
    int GetImageName(QVPData* record, QVPProgress* progress, void* user);
    int SetImageName(QVPData* record, QVPProgress* progress, void* user);

    // Application, back, body, Exif and acquisition metadata in the bridge's
    // records.
    bool HasAppMetaData();
    bool HasCameraBackMetaData();
    bool HasCameraBodyMetaData();
    bool HasBasicExifMetaData();
    bool HasAcquisitionMetaData();
    int GetAppMetaData(QVPData* record, QVPProgress* progress, void* user);
    int SetAppMetaData(QVPData* record, QVPProgress* progress, void* user);
    int GetCameraBackMetaData(QVPData* record, QVPProgress* progress, void* user);
    int SetCameraBackMetaData(QVPData* record, QVPProgress* progress, void* user);
    int GetCameraBodyMetaData(QVPData* record, QVPProgress* progress, void* user);
    int SetCameraBodyMetaData(QVPData* record, QVPProgress* progress, void* user);
    int GetBasicExifMetaData(QVPData* record, QVPProgress* progress, void* user);
    int SetBasicExifMetaData(QVPData* record, QVPProgress* progress, void* user);
    int GetAcquisitionMetaData(QVPData* record, QVPProgress* progress, void* user);
    int SetAcquisitionMetaData(QVPData* record, QVPProgress* progress, void* user);

private:
    using ReadConst = int (DngHelper::*)(void*, std::uint64_t) const;
    using Write = int (DngHelper::*)(const void*, std::uint64_t);

    int BlockRead(QVPData* record, ReadConst read);
    int BlockWrite(QVPData* record, Write write);
    static int BlockCheck(const QVPData* record);

    bool HasPixmapInfo(const PixmapFields& pixmap);
    int GetPixmapInfo(const PixmapFields& pixmap, QVPData* record);
    int SetPixmapInfo(const PixmapFields& pixmap, QVPData* record);
    int GetPixmapData(const PixmapFields& pixmap, QVPData* record);

    TKPath m_path;
};
