#include "HCBlemish.h"

#include "CCAP_Blemishes.h"
#include "HCCameraBase.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCPrintLayout.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

double nowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The metadata's four 16-bit mode words: the binning factors in x and y,
// then the second reduction factors in x and y.
unsigned reductionX(const HCImageMetaData_v1& meta) { return unsigned(meta.Spare16[0]) * meta.Spare16[2]; }
unsigned reductionY(const HCImageMetaData_v1& meta) { return unsigned(meta.Spare16[1]) * meta.Spare16[3]; }

} // namespace

HCBlemish::HCBlemish(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCBlemish", "")
    , HCInPlaceWorker(queue, correction)
    , HCCameraState(camera)
    , mCamera(camera)
    , mCCAPBlemish(std::make_shared<CCAP_Blemishes>(nullptr))
{
    Register(*this);
    // The watcher's hooks of a status that is already set.
    CameraChanged(camera);
}

HCBlemish::~HCBlemish() noexcept(false) { Unregister(*this); }

void HCBlemish::Update()
{
    const std::size_t size = mCamera.GetBlemishDataSize();
    if (size == 0)
        return;
    // The facade takes the length in 16-bit words as an int.
    if (size / 2 > std::size_t(INT_MAX)) {
        LogFailure("Source/HCBlemish", __LINE__, "void HCBlemish::Update()", "the defect data size", -2);
        return;
    }
    std::vector<unsigned short> words((size + 1) / 2);
    mCamera.GetBlemishData(HCBuffer{words.data(), size});
    auto facade = std::make_shared<CCAP_Blemishes>(nullptr);
    const int result = facade->ReadFromBuffer(int(size / 2), words.data());
    if (result != 0) {
        LogFailure("Source/HCBlemish", __LINE__, "void HCBlemish::Update()", "ReadFromBuffer()", result);
        return;
    }
    std::lock_guard<std::mutex> hold(mFacadeLock);
    mCCAPBlemish = std::move(facade);
}

int HCBlemish::Work(unsigned int)
{
    const WorkPrologue step(*this);
    const double start = nowMilliseconds();
    if (HCDebugOn(eHCDebugCorrection)) {
        char line[256];
        std::snprintf(line, sizeof line, "%s(%d): %s: ctx=%llu, id=%llu, start=%lf", "Source/HCBlemish", __LINE__,
                      "virtual int HCBlemish::Work(unsigned int)",
                      static_cast<unsigned long long>(step.Data().GetContext()),
                      static_cast<unsigned long long>(step.Image().GetImageID()), start);
        HCLogLine(eHCDebugCorrection, line);
    }
    HCMemoryIF& memory = InPlaceMemory(step);

    // The record is checked before the first report: a step that cannot
    // work reports nothing.
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const std::uint32_t theWidth = raw.Info.ImageDim.Dim.width;
    const std::uint32_t theHeight = raw.Info.ImageDim.Dim.height;
    if (!(theWidth && theHeight))
        HCRaiseAssertion("theWidth && theHeight", __FILE__, __LINE__);
    const unsigned theReductionFactorX = reductionX(raw.MetaData);
    const unsigned theReductionFactorY = reductionY(raw.MetaData);
    if (!(theReductionFactorX > 0 && theReductionFactorY > 0))
        HCRaiseAssertion("theReductionFactorX > 0 && theReductionFactorY > 0", __FILE__, __LINE__);
    // The facade takes int sides and 16-bit samples.
    if (theWidth > unsigned(INT_MAX) || theHeight > unsigned(INT_MAX)
        || !RecordFits(raw, std::uint64_t(theWidth) * theHeight * 2, memory, 0, memory))
        return 0;

    // The list that is complete now serves this whole correction.
    std::shared_ptr<CCAP_Blemishes> facade;
    {
        std::lock_guard<std::mutex> hold(mFacadeLock);
        facade = mCCAPBlemish;
    }

    const std::uint64_t bytes = memory.GetSize();
    if (BeginSteps(bytes > UINT_MAX ? UINT_MAX : unsigned(bytes)))
        return GetState();

    // The list is in sensor coordinates: the image's first row and column.
    facade->CorrectionValue0 = int(raw.Info.PosY);
    facade->CorrectionValue1 = int(raw.Info.PosX);
    auto* const pixels = static_cast<unsigned short*>(memory.GetBuffer());
    const int result = theReductionFactorX > 1 || theReductionFactorY > 1
                           ? facade->BlemishCorrectColumn2(int(theWidth), int(theHeight), int(theReductionFactorX),
                                                           int(theReductionFactorY), pixels)
                           : facade->BlemishCorrect(int(theWidth), int(theHeight), pixels);
    if (result != 0)
        LogFailure("Source/HCBlemish", __LINE__, "virtual int HCBlemish::Work(unsigned int)", "the correction", result);

    memory.SetValid();
    const int end = EndSteps();
    if (HCDebugOn(eHCDebugCorrection)) {
        const double finish = nowMilliseconds();
        char line[256];
        std::snprintf(line, sizeof line, "%s(%d): %s: finish=%lf, time=%lfms", "Source/HCBlemish", __LINE__,
                      "virtual int HCBlemish::Work(unsigned int)", finish, finish - start);
        HCLogLine(eHCDebugCorrection, line);
    }
    return end;
}

void HCBlemish::Print(const TKList<TKString>& params, int level)
{
    HCPrintLayout out("HCBlemish", this, level);
    HCDebug::Print(params, level + 1);
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&mCamera));
    out.Member("mCamera", address);
    out.Member("mIsConnected", static_cast<long long>(mIsConnected));
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&Correction()));
    out.Member("mCorrection", address);
    std::shared_ptr<CCAP_Blemishes> facade;
    {
        std::lock_guard<std::mutex> hold(mFacadeLock);
        facade = mCCAPBlemish;
    }
    HCPrintLayout list("mCCAPBlemish", facade.get(), out.Level() + 1);
    PrintStruct("theBlemishes", facade->DefectList, list.Level() + 1);
}
