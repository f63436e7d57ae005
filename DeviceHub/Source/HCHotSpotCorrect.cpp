#include "HCHotSpotCorrect.h"

#include "CCAP_Blemishes.h"
#include "HCCorrectionData.h"
#include "HCHotSpotMark.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCTransientIF.h"

#include <climits>
#include <cstdio>

HCHotSpotCorrect::HCHotSpotCorrect(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCHotSpotCorrect", "")
    , HCInPlaceWorker(queue, correction)
    , mFacade(std::make_unique<CCAP_Blemishes>(nullptr))
{
    Register(*this);
}

HCHotSpotCorrect::~HCHotSpotCorrect() noexcept(false) { Unregister(*this); }

int HCHotSpotCorrect::Work(unsigned int)
{
    const WorkPrologue step(*this);
    HCCorrectionData& data = step.Data();
    {
        HCMemoryIF& source = InPlaceMemory(step);
        const HCRawImage_v1& raw = step.Image().GetRawImage();
        const std::uint32_t theWidth = raw.Info.ImageDim.Dim.width;
        const std::uint32_t theHeight = raw.Info.ImageDim.Dim.height;
        HCMemoryIF* const marks = data.GetMemory(HCCorrectionData::eHotSpotBuffer);
        if (marks == nullptr)
            HCRaiseAssertion("theCorrectionData->GetMemory(HCCorrectionData::eHotSpotBuffer)", __FILE__, __LINE__);
        const HCRetainCountAutoRetain holdMarks(*marks);
        const HCTransientAutoLock lockMarks(*marks);
        if (!marks->IsValid())
            HCRaiseAssertion("theHotSpotBuffer.IsValid()", __FILE__, __LINE__);

        // Every buffer is checked against the image before the first
        // report: marks from a smaller image are refused.
        if (!(theWidth && theHeight))
            HCRaiseAssertion("theWidth && theHeight", __FILE__, __LINE__);
        const std::uint64_t pixelBytes = std::uint64_t(theWidth) * theHeight * 2;
        const std::uint64_t wordsPerRow = HCHotSpotMark::MarkWordsPerRow(theWidth);
        if (theWidth > unsigned(INT_MAX) || theHeight > unsigned(INT_MAX) || wordsPerRow * theHeight * 4 > INT_MAX
            || !RecordFits(raw, pixelBytes, source, pixelBytes, source)
            || !HCHotSpotMark::Holds("HCHotSpotCorrect", "mark buffer", *marks, wordsPerRow * theHeight * 4))
            return 0;

        const std::uint64_t bytes = source.GetSize();
        if (BeginSteps(bytes > UINT_MAX ? UINT_MAX : unsigned(bytes)))
            return GetState();
        mFacade->SetHotSpotMBuffer(int(wordsPerRow), int(theHeight), static_cast<unsigned int*>(marks->GetBuffer()));
        const int result =
            mFacade->HotSpotCorrect(int(theWidth), int(theHeight), static_cast<unsigned short*>(source.GetBuffer()));
        if (result != 0)
            LogFailure("Source/HCHotSpotCorrect", __LINE__, "virtual int HCHotSpotCorrect::Work(unsigned int)",
                       "HotSpotCorrect()", result);
        source.SetValid();
        const int end = EndSteps();
        if (end != 0)
            return end;
    }
    // The data held the buffer's only lasting reference.
    data.SetMemory(HCCorrectionData::eHotSpotBuffer, nullptr);
    return 0;
}
