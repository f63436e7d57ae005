#include "HCHotSpotMark.h"

#include "CCAP_Blemishes.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTransientIF.h"

#include <climits>
#include <cstdio>
#include <cstring>

HCHotSpotMark::HCHotSpotMark(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCHotSpotMark", "")
    , HCInPlaceWorker(queue, correction)
    , mFacade(std::make_unique<CCAP_Blemishes>(nullptr))
{
    Register(*this);
}

HCHotSpotMark::~HCHotSpotMark() noexcept(false)
{
    Unregister(*this);
    if (mBlackRef != nullptr)
        mBlackRef->Release();
}

bool HCHotSpotMark::Holds(const char* worker, const char* what, const HCMemoryIF& memory, std::uint64_t bytes)
{
    if (memory.GetBuffer() != nullptr && bytes <= memory.GetSize())
        return true;
    char line[256];
    std::snprintf(line, sizeof line, "%s: image record refused, the %s holds %llu of %llu bytes", worker, what,
                  static_cast<unsigned long long>(memory.GetSize()), static_cast<unsigned long long>(bytes));
    HCLogLine(eHCDebugAllways, line);
    return false;
}

void HCHotSpotMark::SetBlackRef(HCImage& blackRef)
{
    if (!(HCImage::kTypeBlackRef == blackRef.GetType()))
        HCRaiseAssertion("HCImage::kTypeBlackRef == iBlackRef.GetType()", __FILE__, __LINE__);
    std::lock_guard<std::mutex> hold(mBlackRefLock);
    if (mBlackRef != nullptr && mBlackRef->GetImageID() == blackRef.GetImageID())
        return;
    char line[256];
    if (mBlackRef != nullptr) {
        if (HCDebugOn(eHCDebugCorrection)) {
            std::snprintf(line, sizeof line, "%s(%d): %s: Release() old-br=%llu", "Source/HCHotSpotMark", __LINE__,
                          "void HCHotSpotMark::SetBlackRef(HCImage &)",
                          static_cast<unsigned long long>(mBlackRef->GetImageID()));
            HCLogLine(eHCDebugCorrection, line);
        }
        mBlackRef->Release();
    }
    blackRef.Retain();
    mBlackRef = &blackRef;
    if (HCDebugOn(eHCDebugCorrection)) {
        std::snprintf(line, sizeof line, "%s(%d): %s: Retain() new-br=%llu", "Source/HCHotSpotMark", __LINE__,
                      "void HCHotSpotMark::SetBlackRef(HCImage &)",
                      static_cast<unsigned long long>(blackRef.GetImageID()));
        HCLogLine(eHCDebugCorrection, line);
    }
}

HCImage& HCHotSpotMark::GetBlackRef() const
{
    std::lock_guard<std::mutex> hold(mBlackRefLock);
    if (mBlackRef == nullptr)
        HCRaiseAssertion("mBlackRef", __FILE__, __LINE__);
    return *mBlackRef;
}

int HCHotSpotMark::Work(unsigned int)
{
    const WorkPrologue step(*this);
    HCCorrectionData& data = step.Data();
    for (unsigned long i = 0; i < data.GetBlackShadingDataCount(); ++i) {
        const HCBlackShadingData& datum = data.GetBlackShadingData(i);
        if (datum.type != HCBlackShadingData::kBST_BlackRefImage)
            continue;
        HCImage* const image = datum.GetImage();
        if (image == nullptr)
            HCRaiseAssertion("theBlackShadingData.value.image", __FILE__, __LINE__);
        if (image->GetType() == HCImage::kTypeBlackRef)
            SetBlackRef(*image);
    }
    HCMemoryIF& source = InPlaceMemory(step);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const std::uint32_t theWidth = raw.Info.ImageDim.Dim.width;
    const std::uint32_t theHeight = raw.Info.ImageDim.Dim.height;

    // Held for the step, taken under the lock: a reference set meanwhile
    // releases only the worker's hold.
    std::unique_ptr<HCRetainCountAutoRetain> holdBlackRef;
    HCImage* blackRef = nullptr;
    {
        std::lock_guard<std::mutex> hold(mBlackRefLock);
        if (mBlackRef == nullptr)
            HCRaiseAssertion("mBlackRef", __FILE__, __LINE__);
        blackRef = mBlackRef;
        holdBlackRef = std::make_unique<HCRetainCountAutoRetain>(*blackRef);
    }
    HCMemoryIF& reference = blackRef->GetMemory();
    const HCTransientAutoLock lockBlackRef(reference);

    // Every buffer is checked against the image before the first report.
    if (!(theWidth && theHeight))
        HCRaiseAssertion("theWidth && theHeight", __FILE__, __LINE__);
    const std::uint64_t pixelBytes = std::uint64_t(theWidth) * theHeight * 2;
    const std::uint64_t wordsPerRow = MarkWordsPerRow(theWidth);
    if (theWidth > unsigned(INT_MAX) || theHeight > unsigned(INT_MAX) || wordsPerRow * theHeight * 4 > INT_MAX
        || !RecordFits(raw, pixelBytes, source, pixelBytes, source)
        || !Holds("HCHotSpotMark", "black reference", reference, pixelBytes))
        return 0;

    const std::uint64_t bytes = source.GetSize();
    if (BeginSteps(bytes > UINT_MAX ? UINT_MAX : unsigned(bytes)))
        return GetState();

    // Created locked, with the creator's reference; that reference ends with
    // this step, so from the hand-over on the data alone own the buffer and
    // a job that ends before the repair frees it with its data.
    HCMemoryIF* const marks =
        HCMemoryMgr::GetInstance().Get(wordsPerRow * theHeight * 4, HCMemoryMgr::eInternalMemory, 3, 0, nullptr);
    const HCRetainCountAutoRetain creatorReference(*marks);
    marks->Release();
    // A marking that fails hands on no marks, never the bits of a reused
    // memory's last use.
    std::memset(marks->GetBuffer(), 0, wordsPerRow * theHeight * 4);
    auto* const words = static_cast<unsigned int*>(marks->GetBuffer());
    mFacade->SetHotSpotMBuffer(int(wordsPerRow), int(theHeight), words);
    const int result =
        mFacade->HotSpotMark(int(theWidth), int(theHeight), static_cast<unsigned short*>(source.GetBuffer()),
                             static_cast<unsigned short*>(reference.GetBuffer()));
    if (result != 0)
        LogFailure("Source/HCHotSpotMark", __LINE__, "virtual int HCHotSpotMark::Work(unsigned int)", "HotSpotMark()",
                   result);
    marks->SetValid();
    source.SetValid();
    const int end = EndSteps();
    marks->Unlock();
    if (end != 0)
        return end;
    data.SetMemory(HCCorrectionData::eHotSpotBuffer, marks);
    return 0;
}
