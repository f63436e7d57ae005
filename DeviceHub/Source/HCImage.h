// One raw image of the layer (a capture, a black reference, a black offset
// image or a white reference): the memory object with its samples, the raw
// image record that describes them, the body at capture time, a unique id
// and a lock count that keeps the samples present while somebody works on
// them. Images and their lists are linked both ways.
#pragma once

#include "HCConversion.h"
#include "HCLink.h"

#include <cstdint>

class HCMemoryIF;

class HC_EXPORT HCImage final : public HCLink {
public:
    static constexpr int kTypeImage = 0;
    static constexpr int kTypeBlackRef = 1;
    static constexpr int kTypeBlackRef0 = 2;
    static constexpr int kTypeWhiteRef = 3;
    static constexpr int kMaxTypes = 4;

    // Process-wide ids: the first is 1.
    static std::uint64_t GetUniqueImageID();

    // Retains the memory; a type outside the four is refused.
    HCImage(HCMemoryIF& memory, int type);
    HCImage(std::uint64_t imageID, HCMemoryIF& memory, int type);
    ~HCImage() noexcept(false) override;

    void LinkChanged(HCLinkIF&) override {}
    void Print(const TKList<TKString>& params, int level) override;

    int GetType() const { return mType; }
    void SetType(int type);
    const HCRawImage_v1& GetRawImage() const { return mRawImage; }
    // Copies the record; its Data names this image's memory whatever the
    // record named.
    void SetRawImage(const HCRawImage_v1& rawImage);
    HCMemoryIF& GetMemory();
    // Takes the new memory (locked once when the image is locked) and lets
    // the old one go.
    void SetMemory(HCMemoryIF& memory);
    std::uint64_t GetImageID() const { return mImageID; }
    const HCBodyMetaData_v1& GetBodyMetaData() const { return mBodyMetaData; }
    void SetBodyMetaData(const HCBodyMetaData_v1& body) { mBodyMetaData = body; }
    // Points Data at the memory again.
    void Update();

    // The first lock locks the memory, which restores purged samples; a
    // restore that fails leaves the count as it was and throws.
    std::uint32_t Lock();
    // The last unlock unlocks the memory; unlocking at 0 is refused.
    std::uint32_t Unlock();
    // Clamps the samples to the bit depth of the format and answers how
    // many were changed; for more than 16 bits nothing is touched and the
    // pixel count is answered.
    std::uint32_t RangeCheck();
    // Back to an empty image without memory; refused while locked.
    void Reset();

private:
    void trace(int line, const char* operation) const;
    void releaseMemory();

    int mType;
    _HCRawImage_ mRawImage;
    HCMemoryIF* mMemory;
    std::uint64_t mImageID;
    _HCBodyMetaData_ mBodyMetaData;
    std::uint32_t mLockCount = 0;
};
