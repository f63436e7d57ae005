#include "HCCorrectionStatus.h"

#include "HCCorrectionData.h"
#include "HCCorrectionIF.h"
#include "HCImage.h"
#include "HCJobIF.h"
#include "HCWorkerIF.h"

HCCorrectionIF::~HCCorrectionIF() noexcept(false) = default;
HCCorrectionCallbackIF::~HCCorrectionCallbackIF() noexcept(false) = default;

namespace {

struct ProgressCode {
    unsigned int type;
    unsigned int working;
    unsigned int stopping;
};

constexpr ProgressCode kProgressCodes[] = {
    {eHCWorkerCompression, 6, 4},
    {eHCWorkerBlemish, 7, 5},
    {eHCWorkerShading, 8, 6},
    {eHCWorkerSmear, 9, 7},
};

// Indexed by image type.
constexpr unsigned int kTypeBits[HCImage::kMaxTypes] = {0x120, 0x110, 0x100, 0};
constexpr unsigned int kEndWords[HCImage::kMaxTypes] = {
    eHCCorrectionImageDone, eHCCorrectionBlackRefDone, eHCCorrectionBlackRef0Done, eHCCorrectionWhiteRefDone};

void checkImageType(int type)
{
    if (type < 0 || type >= HCImage::kMaxTypes)
        HCRaiseAssertion("theCorrectionData->GetImage()->GetType() < HCImage::kMaxTypes", __FILE__, __LINE__);
}

} // namespace

unsigned int HCCorrectionProgressStatus(unsigned int workerType, unsigned int workerState,
                                        const HCCorrectionData* data)
{
    const bool stopping = workerState >= kHCWorkerStopRequested;
    unsigned int status = 0;
    for (const ProgressCode& code : kProgressCodes)
        if (code.type == workerType)
            status = stopping ? code.stopping : code.working;
    if (stopping)
        return status;
    const HCImage* const image = data != nullptr ? data->GetImage() : nullptr;
    if (image == nullptr)
        HCRaiseAssertion("theCorrectionData && theCorrectionData->GetImage()", __FILE__, __LINE__);
    checkImageType(image->GetType());
    return status + kTypeBits[image->GetType()];
}

unsigned int HCCorrectionEndStatus(int imageType, int jobState)
{
    if (jobState == HCJobIF::kJobAborted)
        return eHCCorrectionAborted;
    checkImageType(imageType);
    return kEndWords[imageType];
}

int HCCacheSizeHints::SetCacheSizeHint(std::uint64_t minimum, std::uint64_t optimal, std::uint64_t maximum)
{
    if (minimum == mMinSize && optimal == mOptSize && maximum == mMaxSize)
        return 0;
    mMinSize = minimum;
    mOptSize = optimal;
    mMaxSize = maximum;
    return 1;
}

int HCCacheSizeHints::AddCacheSizeHint(std::uint64_t minimum, std::uint64_t optimal, std::uint64_t maximum)
{
    if (minimum == 0 && optimal == 0 && maximum == 0)
        return 0;
    mMinSize += minimum;
    mOptSize += optimal;
    mMaxSize += maximum;
    return 1;
}
