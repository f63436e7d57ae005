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
    // Development records (DNGFileDevelop.cpp): colour balance, temperature
    // and tint, camera matrix, gamma, brightness, contrast, saturation and
    // exposure compensation.
    bool HasColorBalance();
    int GetColorBalance(QVPData* record, QVPProgress* progress, void* user);
    int SetColorBalance(QVPData* record, QVPProgress* progress, void* user);
    bool HasColorTempAndTint();
    int GetColorTempAndTint(QVPData* record, QVPProgress* progress, void* user);
    int SetColorTempAndTint(QVPData* record, QVPProgress* progress, void* user);
    bool Has3x3CameraMatrix();
    int Get3x3CameraMatrix(QVPData* record, QVPProgress* progress, void* user);
    int Set3x3CameraMatrix(QVPData* record, QVPProgress* progress, void* user);
    bool HasGamma();
    int GetGamma(QVPData* record, QVPProgress* progress, void* user);
    int SetGamma(QVPData* record, QVPProgress* progress, void* user);
    bool HasBrightness();
    int GetBrightness(QVPData* record, QVPProgress* progress, void* user);
    int SetBrightness(QVPData* record, QVPProgress* progress, void* user);
    bool HasContrast();
    int GetContrast(QVPData* record, QVPProgress* progress, void* user);
    int SetContrast(QVPData* record, QVPProgress* progress, void* user);
    bool HasSaturation();
    int GetSaturation(QVPData* record, QVPProgress* progress, void* user);
    int SetSaturation(QVPData* record, QVPProgress* progress, void* user);
    bool HasExposureCompensation();
    int GetExposureCompensation(QVPData* record, QVPProgress* progress, void* user);
    int SetExposureCompensation(QVPData* record, QVPProgress* progress, void* user);
    // Detail, geometry and state.
    bool HasParamMask();
    int GetParamMask(QVPData* record, QVPProgress* progress, void* user);
    int SetParamMask(QVPData* record, QVPProgress* progress, void* user);
    bool HasLock();
    int GetLock(QVPData* record, QVPProgress* progress, void* user);
    int SetLock(QVPData* record, QVPProgress* progress, void* user);
    bool HasRating();
    int GetRating(QVPData* record, QVPProgress* progress, void* user);
    int SetRating(QVPData* record, QVPProgress* progress, void* user);
    bool HasCrop();
    int GetCrop(QVPData* record, QVPProgress* progress, void* user);
    int SetCrop(QVPData* record, QVPProgress* progress, void* user);
    bool HasScale();
    int GetScale(QVPData* record, QVPProgress* progress, void* user);
    int SetScale(QVPData* record, QVPProgress* progress, void* user);
    bool HasOutputRange();
    int GetOutputRange(QVPData* record, QVPProgress* progress, void* user);
    int SetOutputRange(QVPData* record, QVPProgress* progress, void* user);
    bool HasSensitivity();
    int GetSensitivity(QVPData* record, QVPProgress* progress, void* user);
    int SetSensitivity(QVPData* record, QVPProgress* progress, void* user);
    bool HasOrientation();
    int GetOrientation(QVPData* record, QVPProgress* progress, void* user);
    int SetOrientation(QVPData* record, QVPProgress* progress, void* user);
    bool HasUnsharpMask();
    int GetUnsharpMask(QVPData* record, QVPProgress* progress, void* user);
    int SetUnsharpMask(QVPData* record, QVPProgress* progress, void* user);
    bool HasDesaturateNeutrals();
    int GetDesaturateNeutrals(QVPData* record, QVPProgress* progress, void* user);
    int SetDesaturateNeutrals(QVPData* record, QVPProgress* progress, void* user);
    bool HasNINoiseFilter();
    int GetNINoiseFilter(QVPData* record, QVPProgress* progress, void* user);
    int SetNINoiseFilter(QVPData* record, QVPProgress* progress, void* user);
    // Gradation curves and film type.
    bool HasGradationCurve();
    int GetGradationCurve(QVPData* record, QVPProgress* progress, void* user);
    int SetGradationCurve(QVPData* record, QVPProgress* progress, void* user);
    bool HasFilmType();
    int GetFilmType(QVPData* record, QVPProgress* progress, void* user);
    int SetFilmType(QVPData* record, QVPProgress* progress, void* user);
    // Colour world, and the byte counts of the profile blocks (the blocks'
    // bytes are read and written by the dispatchers).
    bool HasColorWorld();
    int GetColorWorld(QVPData* record, QVPProgress* progress, void* user);
    int SetColorWorld(QVPData* record, QVPProgress* progress, void* user);
    bool HasCameraMatProfileSize();
    bool HasCameraICCProfileSize();
    bool HasWorkspaceICCProfileSize();
    bool HasCameraMultiChProfileSize();
    // The "Size" read of the profile block `id`.
    int GetProfileSize(QVPData* record);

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
