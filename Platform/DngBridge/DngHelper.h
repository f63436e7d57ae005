#pragma once

#include "DngBlockStore.h"
#include "DngBridgeExport.h"
#include "DngRecords.h"
#include "LargeBuffer.h"

#include "TKPath.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTIFFImageExpansion;

// How a file is tried: 1 for the bridge's own files (new ones and those it
// wrote, with or without Marlo65 data), 5 for other makers' DNG files.
using DNGType = unsigned int;
constexpr DNGType kDNGTypeOwn = 1;
constexpr DNGType kDNGTypeForeign = 5;

// Answers of GetDngPrivateDataFormat.
namespace DngPrivateDataFormat {
constexpr int kOwn = 1;       // written by the bridge
constexpr int kMarlo65 = 2;   // the bridge's layout with Marlo65 data only
constexpr int kDeclined = 3;  // not for the bridge: the plug-in's container reads it
constexpr int kForeign = 4;   // another maker's DNG, read only
} // namespace DngPrivateDataFormat

// One DNG file and the bridge's records of it. The file stays open from the
// constructor (or CreateOstraneDNG) to the destructor; Flush writes through
// that open file, so it follows a rename of the file and never rewrites a
// path. Not thread-safe: one caller at a time per object.
class DNGBRIDGE_EXPORT DngHelper
{
public:
    DngHelper(const TKPath& path, DNGType type);
    virtual ~DngHelper();
    DngHelper(const DngHelper&) = delete;
    DngHelper& operator=(const DngHelper&) = delete;

    int CreateOstraneDNG();
    int Flush();
    int GetDngPrivateDataFormat() const { return m_format; }

    bool HasOstranePrivateData() const { return m_open && m_hasOstrane; }
    bool HasMarlo65PrivateData() const { return m_open && m_hasMarlo65; }
    bool HasXMPMetaDataData() const { return m_open && m_hasXmp; }

    // Copies. A PublicData copy owns `array` (the public thumbnail's bytes,
    // `arrayCount` long, or null), which the caller frees with delete[].
    int GetPublicData(PublicData& record) const;
    int GetOstranePrivateData(OstranePrivateData& record) const;
    int GetMarlo65PrivateData(Marlo65PrivateData& record) const;
    int GetXMPMetaData(XMPMetaData& record) const;

    // The live records, changed in place by the caller; null when the file
    // cannot hold them.
    PublicData* GetPublicData();
    OstranePrivateData* GetOstranePrivateData();
    XMPMetaData* GetXMPMetaData();
    int SetOstranePrivateData(bool present);
    int SetXMPMetaDataData(bool present);
    int SetPublicData();

    int ReadImageData(void* buffer, std::uint64_t size);
    int WriteImageData(const void* buffer, std::uint64_t size);
    int ReadPreviewData(void* buffer, std::uint64_t size) const;
    int WritePreviewData(const void* buffer, std::uint64_t size);
    int ReadThumbnailData(void* buffer, std::uint64_t size) const;
    int WriteThumbnailData(const void* buffer, std::uint64_t size);
    int ReadPublicThumbnailData(void* buffer, std::uint64_t size) const;
    int WritePublicThumbnailData(const void* buffer, std::uint64_t size);
    int ReadCameraICCProfile(void* buffer, std::uint64_t size) const;
    int WriteCameraICCProfile(const void* buffer, std::uint64_t size);
    int ReadCameraMatrixProfile(void* buffer, std::uint64_t size) const;
    int WriteCameraMatrixProfile(const void* buffer, std::uint64_t size);
    int ReadCameraMultiChProfile(void* buffer, std::uint64_t size) const;
    int WriteCameraMultiChProfile(const void* buffer, std::uint64_t size);
    int ReadWorkspaceICCProfile(void* buffer, std::uint64_t size) const;
    int WriteWorkspaceICCProfile(const void* buffer, std::uint64_t size);
    int DeleteCameraICCProfile();
    int DeleteCameraMatrixProfile();
    int DeleteCameraMultiChProfile();
    int DeleteWorkspaceICCProfile();

private:
    void Classify();
    void FillFromForeignTags();
    bool Writable() const { return m_open && (m_format == DngPrivateDataFormat::kOwn || m_format == DngPrivateDataFormat::kMarlo65); }
    int ReadBlock(std::uint32_t id, void* buffer, std::uint64_t size) const;
    int WriteBlock(std::uint32_t id, const void* buffer, std::uint64_t size);
    int DeleteBlock(std::uint32_t id);
    void NoteBlock(std::uint32_t id, std::uint64_t size);
    std::uint64_t RawBytes() const;
    unsigned int WriteTags();
    int Container(unsigned int code) const;

    TKPath m_path;
    DNGType m_type;
    std::unique_ptr<CTIFFImageExpansion> m_image;
    bool m_open = false;
    int m_format = DngPrivateDataFormat::kDeclined;
    unsigned int m_rawIfd = 1;
    bool m_rawCompressed = false;
    bool m_hasOstrane = false;
    bool m_hasMarlo65 = false;
    bool m_hasXmp = false;
    PublicData m_public{};
    OstranePrivateData m_ostrane{};
    Marlo65PrivateData m_marlo65{};
    XMPMetaData m_xmp{};
    DngBlockStore::Blocks m_blocks;
    LargeBuffer m_rawPending;
    bool m_rawChanged = false;
};
