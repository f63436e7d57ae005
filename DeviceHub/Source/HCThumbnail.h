// The thumbnails of the images on a back's storage as the storage object
// serves them. A back keeps a thumbnail as three planes, often with 8-bit
// samples; they are expanded to 16 bits in the caller's planes, and a black
// level, interpolated sample by sample between the back's two thumbnail black
// references by integration time, is subtracted. The references and the
// black-level planes are kept between thumbnails and rebuilt only when the
// back names other references, the size changes or the time moves.
#pragma once

#include "CCRecords.h"
#include "HCExport.h"
#include "HCRecords.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

class HCCameraBase;

// Codes of HCImageInfo_v1::Compression.
enum : UInt32 {
    eCompression_None = 0,
    eCompression_8BITSQRT = tk_fourcc("SQRT"), // 8-bit samples on a square-root scale
    eCompression_8BITLINR = tk_fourcc("LINR"), // 8-bit samples on a linear scale
};

// The two fields of a black-reference hint entry: its value (the black
// reference's image id for 'BRIM', the offset in the low 16 bits for 'BROF')
// and the integration time the reference belongs to.
HC_EXPORT UInt64 HCBlackRefHintValue(const CCBlackRefHintInfo& entry);
HC_EXPORT double HCBlackRefHintTime(const CCBlackRefHintInfo& entry);

// The thumbnail cache of one storage object. Every member function is safe
// to call from several threads; requests are served one at a time.
class HC_EXPORT HCThumbnail {
public:
    static constexpr UInt32 eNumThumbBlackRefs = 2;

    // One thumbnail black reference: the hint entry it was made from and its
    // three planes of width x height samples (empty until first needed).
    struct ThumbBlackRef {
        CCBlackRefHintInfo hint{};
        std::array<std::vector<UInt16>, 3> planes;
    };

    HCThumbnail() = default;
    HCThumbnail(const HCThumbnail&) = delete;
    HCThumbnail& operator=(const HCThumbnail&) = delete;

    // The camera's thumbnail information with Compression 0: thumbnails are
    // always served with 16-bit samples.
    static void GetThumbnailInfo(const HCCameraBase& camera, UInt64 imageId, HCImageInfo_v1& info);

    // The thumbnail of an image into three planes of planeBytes bytes each:
    // fetched from the camera, expanded and black-corrected. Samples beyond
    // planeBytes / 2 are never touched. Camera errors pass to the caller; a
    // hint without two entries, an entry of unknown type or an unknown
    // compression is a broken rule (logged and thrown as XAssertion).
    void GetThumbnailData(HCCameraBase& camera, UInt64 imageId, UInt32 planeBytes, void* plane0, void* plane1,
                          void* plane2);

    // Frees the references' planes and the black-level planes and forgets the
    // thumbnail information.
    void PurgeThumbnailShadingData();

    // Expands the first min(width x height, planeBytes / 2) samples of three
    // planes from 8 to 16 bits in place, with the table of the information's
    // compression and bit depth. Compression 0 leaves the planes as they are;
    // any other unknown compression is refused before a sample changes.
    static void UncompressThumbnailData(const HCImageInfo_v1& info, std::size_t planeBytes, void* plane0,
                                        void* plane1, void* plane2);

    // The per-sample steps, one plane at a time.
    // levels[i] = r0[i] + (r1[i] - r0[i]) * factor, truncated and clamped to 0..65535.
    static void InterpolateBlackLevel(const UInt16* r0, const UInt16* r1, double factor, UInt16* levels,
                                      std::size_t count);
    // samples[i] -= levels[i], or 0 where the level is not below the sample.
    static void SubtractBlackLevel(UInt16* samples, const UInt16* levels, std::size_t count);

private:
    bool PrepareThumbnailShading(HCCameraBase& camera, UInt64 imageId, const HCImageInfo_v1& info);
    bool UpdateThumbnailBlackRef(const HCCameraBase& camera, unsigned int index, const CCBlackRefHintInfo& entry);
    void GetThumbnailBlackRefImage(const HCCameraBase& camera, UInt64 imageId, ThumbBlackRef& ref) const;
    static void SetThumbnailBlackRefImage(UInt16 value, ThumbBlackRef& ref);
    void UpdateThumbnailShadingTable(double integrationTime);
    void ShadeThumbnail(std::size_t planeBytes, void* plane0, void* plane1, void* plane2) const;
    void PurgeLocked();

    std::mutex mLock;
    std::array<ThumbBlackRef, eNumThumbBlackRefs> mBlackRefs;
    HCImageInfo_v1 mInfo{};
    std::array<std::vector<UInt16>, 3> mTables;
    double mTableTime = 0; // the integration time the tables were built for; 0 = none
};
