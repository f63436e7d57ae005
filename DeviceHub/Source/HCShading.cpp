#include "HCShading.h"

#include "HCCameraBase.h"
#include "HCCorrection.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCJobIF.h"
#include "HCLayer.h"
#include "HCLinearization.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCRetainCountIF.h"
#include "HCTransientIF.h"
#include "TKCommonTime.h"
#include "TKGestalt.h"
#include "XErr.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSource = "Source/HCShading";
using K = HCShadingKernels;

std::uint32_t availableProcessors() { return static_cast<std::uint32_t>(std::max(1, TKGetNumAvailableCPUs())); }

// One line on the "Correction" channel, formatted as printf does.
template <class... Args>
void traceLine(const char* format, Args... args)
{
    if (!HCDebugOn(eHCDebugCorrection))
        return;
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    HCLogLine(eHCDebugCorrection, line);
}

[[noreturn]] void raiseMemoryError(int line)
{
    tk_raise(XMemoryErr(-108), kSource, line);
}

// Bytes of a 16-bit plane of the worker's geometry.
std::uint64_t planeBytes(std::uint32_t width, std::uint32_t height) { return std::uint64_t{width} * height * 2; }

} // namespace

// ---- construction --------------------------------------------------------------------

HCShading::HCShading(HCCameraBase& camera, HCCorrection& correction)
    : HCShading(camera, correction, correction,
                [&correction](std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize) {
                    correction.AddCacheSizeHint(minSize, optSize, maxSize);
                })
{
}

HCShading::HCShading(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction, CacheSizeHints hints)
    : HCDebug("HCShading", "")
    , HCWorker(queue, kModeInPlace)
    , HCCameraState(camera)
    , mCamera(camera)
    , mCorrection(correction)
    , mCacheSizeHints(std::move(hints))
    , mIsShadingTableEnabled(HCLayer::GetSettings().mShadingTableEnabled ? 1u : 0u)
    , mMaxThreadCount(availableProcessors())
{
    Register(*this);
    // The hooks run for the camera's present status.
    CameraChanged(camera);
}

HCShading::~HCShading() noexcept(false)
{
    // Off the camera first: a change it reports now must not reach a worker
    // whose members are going.
    UnlinkAll();
    Unregister(*this);
    Reset();
}

// ---- progress ------------------------------------------------------------------------

bool HCShading::Report(bool advanced)
{
    if (GetJob() == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    return advanced && ReportProgress(mCorrection, GetProgress(), GetTotal());
}

bool HCShading::SetProgress(unsigned int progress)
{
    if (GetJob() == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    return Report(HCWorker::SetProgress(progress));
}

bool HCShading::SetProgress(unsigned int progress, unsigned int total)
{
    if (GetJob() == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    return Report(HCWorker::SetProgress(progress, total));
}

bool HCShading::IncProgress(unsigned int steps)
{
    if (GetJob() == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    return Report(HCWorker::IncProgress(steps));
}

// ---- setup against steps ---------------------------------------------------------------

void HCShading::RequestSetup(std::uint32_t changes)
{
    {
        std::lock_guard<std::mutex> hold(mPendingLock);
        // Dropping the setup undoes whatever building of it is still marked.
        if (changes & kSetupDrop)
            mPendingSetup &= ~kSetupUsed;
        mPendingSetup |= changes;
    }
    std::unique_lock<std::mutex> setup(mSetupLock, std::try_to_lock);
    if (!setup.owns_lock() || mStepRunning)
        return;
    MakePendingSetup();
}

void HCShading::MakePendingSetup()
{
    for (;;) {
        std::uint32_t changes = 0;
        {
            std::lock_guard<std::mutex> hold(mPendingLock);
            changes = std::exchange(mPendingSetup, 0u);
        }
        if (changes == 0)
            return;
        MakeSetup(changes);
    }
}

void HCShading::MakeSetup(std::uint32_t changes)
{
    if (changes & kSetupDrop)
        DropCorrectionSetup();
    if (changes & kSetupProperties) {
        UpdateProperties();
        UpdateCacheSizeHint();
    }
    if (changes & kSetupLinearization) {
        UpdateLinearizationData();
        UpdateLinearizationLUT();
    }
    if (changes & kSetupWhite) {
        UpdateWhiteRef();
        UpdateWhiteValues();
    }
    if (changes & kSetupTable)
        UpdateShadingTable();
    if (changes & kSetupShaderInfo)
        UpdateShaderInfo();
}

void HCShading::Update() { RequestSetup(kSetupAll); }

// The hooks run inside the camera's change signal, which goes on to the
// other watchers: a setup that fails is logged here, not thrown into it.
void HCShading::RequestSetupFromHook(std::uint32_t changes)
{
    try {
        RequestSetup(changes);
    } catch (const std::exception& failure) {
        LogException(failure, kSource, __LINE__);
    }
}

void HCShading::OnValidCameraData() { RequestSetupFromHook(kSetupProperties | kSetupLinearization); }

void HCShading::OnCorrectionUsed() { RequestSetupFromHook(kSetupUsed); }

void HCShading::OnCorrectionUnused() { RequestSetupFromHook(kSetupDrop); }

void HCShading::DropCorrectionSetup()
{
    ResetShadingTable();
    ResetShaderData();
    ResetWhiteRef();
}

// ---- geometry and cache-size hints ------------------------------------------------------

void HCShading::UpdateProperties()
{
    HCBackMetaData_v1 meta = HCDefaultRecord(static_cast<const HCBackMetaData_v1*>(nullptr));
    mCamera.GetBackMetaData(meta);
    mWidth = meta.Sensor.DimX;
    mHeight = meta.Sensor.DimY;
    mDepth = meta.Sensor.BitsPerPixel;
}

void HCShading::UpdateCacheSizeHint()
{
    // In 64 bits: the hints of a large sensor must not wrap.
    const std::uint64_t pixels = std::uint64_t{mWidth} * mHeight;
    const std::uint64_t bytes = (std::uint64_t{mDepth} + 7) / 8;
    SetCacheSizeHint(8 * pixels, 3 * pixels * bytes + 8 * pixels, 3 * pixels * bytes + 8 * pixels);
}

void HCShading::SetCacheSizeHint(std::uint64_t minSize, std::uint64_t optSize, std::uint64_t maxSize)
{
    if (minSize == mMinSize && optSize == mOptSize && maxSize == mMaxSize)
        return;
    if (mCacheSizeHints)
        mCacheSizeHints(minSize - mMinSize, optSize - mOptSize, maxSize - mMaxSize);
    mMinSize = minSize;
    mOptSize = optSize;
    mMaxSize = maxSize;
}

// ---- linearisation ------------------------------------------------------------------

void HCShading::UpdateLinearizationData()
{
    if (mDepth < 1 || mDepth > 16) {
        // No table of that many values: shading fails until the camera
        // describes a depth of 1 to 16 bits.
        ResetLinearization();
        HCLogLine(eHCDebugAllways, "HCShading: no linearisation tables for a depth outside 1 to 16 bits");
        return;
    }
    const std::uint32_t count = 4u << mDepth;
    if (mLinearizationDataMemory.Alloc(count * sizeof(double)) != 0 || mLinearizationDataMemory.Buffer() == nullptr)
        raiseMemoryError(__LINE__);
    auto* const factors = static_cast<double*>(mLinearizationDataMemory.Buffer());
    // Fresh memory holds anything: without the camera's factors the tables
    // stay the identity.
    std::fill(factors, factors + count, 1.0);
    if (mIsLinearizationEnabled.load() == 0)
        return;
    try {
        if (!mCamera.IsConnected())
            HCRaiseAssertion("mCamera.IsConnected()", __FILE__, __LINE__);
        mCamera.GetLinearizationData(count, factors);
    } catch (...) {
        HCLogLine(eHCDebugAllways,
                  "ERROR: Could not get linearization Data's in HCShading::UpdateLinearizationData().");
    }
}

void HCShading::UpdateLinearizationLUT()
{
    if (mDepth < 1 || mDepth > 16) {
        ResetLinearization();
        return;
    }
    const std::uint32_t count = 4u << mDepth;
    if (mLinearizationLUTMemory.Alloc(count * sizeof(std::uint16_t)) != 0
        || mLinearizationLUTMemory.Buffer() == nullptr)
        raiseMemoryError(__LINE__);
    mShadingState |= kLUTDue;
}

void HCShading::CheckLinearizationLUT(double gain)
{
    if (mLinearizationGain == 0.0 || mLinearizationGain != gain)
        mShadingState |= kLUTDue;
    traceLine("%s(%d): %s: state=0x%x( gain=%lf)", kSource, __LINE__,
              "void HCShading::CheckLinearizationLUT(double)", mShadingState, gain);
}

int HCShading::PrepareLinearizationLUT(double gain)
{
    const double start = tk_ticks_ms();
    traceLine("%s(%d): %s: start=%lf", kSource, __LINE__, "int HCShading::PrepareLinearizationLUT(double, unsigned *)",
              start);
    mLinearizationGain = gain;
    auto* const tables = static_cast<std::uint16_t*>(mLinearizationLUTMemory.Buffer());
    const auto* const factors = static_cast<const double*>(mLinearizationDataMemory.Buffer());
    const int status = K::RunOnWorker(*this, K::Call::PrepareTable, mStepProgress, mStepShading,
                                      [&](HCShadingSteps* steps) {
                                          if (tables == nullptr || factors == nullptr)
                                              HCRaiseAssertion("*mLinearizationLUT && *mLinearizationData",
                                                               __FILE__, __LINE__);
                                          return HCLinearization::Prepare(tables, factors, mDepth, gain, steps);
                                      });
    const double finish = tk_ticks_ms();
    traceLine("%s(%d): %s: finish=%lf, time=%lfms", kSource, __LINE__,
              "int HCShading::PrepareLinearizationLUT(double, unsigned *)", finish, finish - start);
    return status;
}

void HCShading::ResetLinearization()
{
    mLinearizationDataMemory.Free();
    mLinearizationLUTMemory.Free();
    mShadingState |= kLUTDue;
}

// ---- white reference -----------------------------------------------------------------

void HCShading::UpdateWhiteRef()
{
    HCRawImage_v1 raw = HCDefaultRecord(static_cast<const HCRawImage_v1*>(nullptr));
    mCamera.GetWhiteRefInfo(raw.Info);
    const HCImageDim& dim = raw.Info.ImageDim;
    const std::uint64_t size = std::uint64_t{dim.Dim.width} * dim.Dim.height * ((dim.BitsPerPixel + 7) / 8);
    if (size == 0)
        return;
    if (mWhiteRef != nullptr) {
        HCMemoryIF& memory = mWhiteRef->GetMemory();
        if (memory.GetSize() == size) {
            memory.SetInvalid();
        } else {
            if (memory.GetSize() != 0)
                memory.Free();
            if (memory.Alloc(size) == nullptr)
                raiseMemoryError(__LINE__);
        }
        memory.Lock(0);
    } else {
        HCMemoryIF* const memory =
            HCMemoryMgr::GetInstance().Get(size, HCMemoryMgr::eVirtualMemory, 5, 1, nullptr);
        if (memory == nullptr)
            raiseMemoryError(__LINE__);
        mWhiteRef = new HCImage(*memory, HCImage::kTypeWhiteRef);
        memory->Release();
    }
    HCMemoryIF& memory = mWhiteRef->GetMemory();
    // The one lock taken above goes, whatever the camera does.
    struct Unlock {
        HCMemoryIF& memory;
        ~Unlock() { memory.Unlock(); }
    } unlock{memory};
    mWhiteRef->SetRawImage(raw);
    TKPath path;
    std::uint32_t user = 0;
    {
        std::lock_guard<std::mutex> hold(mChoiceLock);
        user = mIsUserShading;
        path = mUserShadingPath;
    }
    if (user != 0) {
        if (!path.HasPath())
            HCRaiseAssertion("mUserShadingPath.HasPath()", __FILE__, __LINE__);
        mCamera.LoadWhiteRef(mWhiteRef->GetRawImage(), path);
    } else {
        mCamera.GetWhiteRef(mWhiteRef->GetRawImage());
    }
    const auto* const words = static_cast<const std::uint32_t*>(memory.GetBuffer());
    const std::uint64_t count = memory.GetSize() / 4;
    if (words != nullptr && std::any_of(words, words + count, [](std::uint32_t word) { return word != 0; }))
        memory.SetValid();
}

void HCShading::UpdateWhiteValues()
{
    if (mWhiteRef == nullptr)
        return;
    HCMemoryIF& memory = mWhiteRef->GetMemory();
    const HCTransientAutoLock lock(memory);
    const auto* const pixels = static_cast<const std::uint16_t*>(memory.GetBuffer());
    if (pixels == nullptr)
        HCRaiseAssertion("theImage", __FILE__, __LINE__);
    // The aims change what every table entry holds.
    mShadingState |= kTableDue;
    if (mDepth < 1 || mDepth > 16 || memory.GetSize() < planeBytes(mWidth, mHeight)) {
        HCLogLine(eHCDebugAllways, "HCShading: the white reference does not hold a plane of the back's geometry");
        mWhiteRef99 = {};
        return;
    }
    const auto algorithm = static_cast<HCShadingHistogram::Algorithm>(mHistogramType.load());
    mWhiteRef99 = HCShadingHistogram::WhiteAims(pixels, mWidth, mHeight, mDepth, algorithm);
}

void HCShading::ResetWhiteRef()
{
    if (mWhiteRef != nullptr)
        mWhiteRef->Release();
    mWhiteRef = nullptr;
    mWhiteRef99 = {};
    mShadingState |= kTableDue;
}

// ---- black data, shading table and description ------------------------------------------

void HCShading::SetBlackShadingData(HCCorrectionData& data)
{
    if (mBlackShadingDatas.Select(data))
        mShadingState |= kBlackDataChanged | kBlackDataChangedToo | kTableDue;
}

bool HCShading::IsShadingTableNeeded() const { return mBlackShadingDatas.IsTableNeeded(mStepTable); }

void HCShading::CheckShadingTable(double time, double gain)
{
    if (HCShadingSelection::IsTableOutOfDate(mIntegrationTime, mLinearizationGain, time, gain))
        mShadingState |= kTableDue;
    traceLine("%s(%d): %s: state=0x%x", kSource, __LINE__, "void HCShading::CheckShadingTable(double, double)",
              mShadingState);
}

// The table pointer changes only here and in ResetShadingTable, with the
// setup held; the table lock guards just the pointer, so that LockTable
// never waits for an allocation (which may wait for the console).
void HCShading::UpdateShadingTable()
{
    const std::uint64_t size = std::uint64_t{mWidth} * mHeight * sizeof(HCShadingEntry);
    HCMemoryIF* current = nullptr;
    {
        std::lock_guard<std::mutex> hold(mTableLock);
        current = mShadingTableMemory;
    }
    if (mIsShadingTableEnabled.load() != 0) {
        const std::uint64_t currentSize = current != nullptr ? current->GetSize() : 0;
        if (size != currentSize) {
            if (current != nullptr) {
                if (currentSize != 0)
                    current->Free();
                if (current->Alloc(size) == nullptr && size != 0)
                    raiseMemoryError(__LINE__);
                current->Lock(0);
                current->Unlock();
            } else {
                HCMemoryIF* const fresh =
                    HCMemoryMgr::GetInstance().Get(size, HCMemoryMgr::eInternalMemory, 2, 1, nullptr);
                if (fresh == nullptr)
                    raiseMemoryError(__LINE__);
                fresh->UseMemMapFile(false);
                fresh->Unlock();
                std::lock_guard<std::mutex> hold(mTableLock);
                mShadingTableMemory = fresh;
            }
        }
    } else {
        ResetShadingTable();
    }
    mShadingState |= kTableDue;
    mIntegrationTime = 0.0;
}

void HCShading::ResetShadingTable()
{
    HCMemoryIF* table = nullptr;
    {
        std::lock_guard<std::mutex> hold(mTableLock);
        table = std::exchange(mShadingTableMemory, nullptr);
        mSkippedTableLocks = 0;
    }
    if (table != nullptr)
        table->Release();
    mShadingState |= kTableDue;
}

void HCShading::ResetShaderData()
{
    mBlackShadingDatas.Reset();
    {
        TKCriticalSectionAutoBlock block(mShaderInfoLock);
        mShaderInfo.Reset();
    }
    mShadingState |= kBlackDataChanged | kBlackDataChangedToo | kTableDue;
}

void HCShading::UpdateShaderInfo()
{
    TKCriticalSectionAutoBlock block(mShaderInfoLock);
    mShaderInfo.Reset();
    const TKList<HCBlackShadingData>& data = mBlackShadingDatas.GetData();
    for (std::uint64_t i = 0; i < data.Count(); ++i) {
        const unsigned int index = mShaderInfo.NumberOfEntries++;
        SetShaderInfo(*data.Get(i), index);
    }
}

void HCShading::SetShaderInfo(const HCBlackShadingData& datum, unsigned int index)
{
    TKCriticalSectionAutoBlock block(mShaderInfoLock);
    if (!(index < eHCMaxBlackShaderEntry))
        HCRaiseAssertion("iIndex < eHCMaxBlackShaderEntry", __FILE__, __LINE__);
    HCBlackShadingEntry& entry = mShaderInfo.ShaderImageInfo[index];
    if (datum.GetType() == HCBlackShadingData::kBST_BlackOffsetValue) {
        entry.Type = eHCBlackShadingType_Offset;
        entry.Value.Offset = datum.GetOffset();
        return;
    }
    if (datum.GetType() != HCBlackShadingData::kBST_BlackRefImage)
        return;
    entry.Type = eHCBlackShadingType_Image;
    HCShaderImageInfo& info = entry.Value.Image;
    info.Count = 1;
    HCImage* const image = datum.GetImage();
    if (image == nullptr)
        HCRaiseAssertion("iBlackShadingData.value.image", __FILE__, __LINE__);
    HCMemoryIF& memory = image->GetMemory();
    const HCTransientAutoLock lock(memory);
    const auto* const pixels = static_cast<const std::uint16_t*>(memory.GetBuffer());
    if (pixels == nullptr)
        HCRaiseAssertion("theImageBuffer", __FILE__, __LINE__);
    const HCRawImage_v1& raw = image->GetRawImage();
    const std::uint32_t width = raw.Info.ImageDim.Dim.width;
    const std::uint32_t height = raw.Info.ImageDim.Dim.height;
    if (mDepth != raw.Info.ImageDim.BitsPerPixel)
        HCRaiseAssertion("mDepth == theDepth", __FILE__, __LINE__);
    // The record comes with the device: it must describe what the memory holds.
    if (mDepth < 1 || mDepth > 16 || memory.GetSize() < planeBytes(width, height))
        HCRaiseAssertion("theImageBuffer holds width x height samples", __FILE__, __LINE__);
    HCShadingHistogram histogram(mDepth);
    const auto type = static_cast<HCShadingHistogram::Algorithm>(mHistogramType.load());
    histogram.Count(pixels, width, height,
                    type == HCShadingHistogram::eHistogram_Default ? HCShadingHistogram::eHistogram_Fast : type);
    const std::uint64_t threshold = HCShadingHistogram::Threshold(width, height);
    const HCShadingHistogram::Levels lower = histogram.Lower(threshold);
    const HCShadingHistogram::Levels upper = histogram.Upper(threshold);
    std::copy(lower.begin(), lower.end(), info.Lower);
    std::copy(upper.begin(), upper.end(), info.Upper);
    info.IntegrationTime = raw.MetaData.IntegrationTime;
    info.CaptureTime = raw.MetaData.CaptureTime;
    info.Temperature = raw.MetaData.Temperature;
}

// ---- the step ------------------------------------------------------------------------

void HCShading::TraceStep(const char* function, int line, HCCorrectionData& data, const char* suffix,
                          bool withBlackData) const
{
    if (!HCDebugOn(eHCDebugCorrection))
        return;
    char head[256];
    std::snprintf(head, sizeof head, "%s(%d): %s: ctx=%llu, id=%llu%s", kSource, line, function,
                  static_cast<unsigned long long>(data.GetContext()),
                  static_cast<unsigned long long>(data.GetImage()->GetImageID()), suffix);
    std::string text = head;
    for (unsigned long i = 0; withBlackData && i < data.GetBlackShadingDataCount(); ++i) {
        const HCBlackShadingData& datum = data.GetBlackShadingData(i);
        char item[96];
        if (datum.GetType() == HCBlackShadingData::kBST_BlackRefImage && datum.GetImage() != nullptr)
            std::snprintf(item, sizeof item, ", br[%lu]-id=%llu", i,
                          static_cast<unsigned long long>(datum.GetImage()->GetImageID()));
        else
            std::snprintf(item, sizeof item, ", br[%lu]-offset=%u/0x%x", i, unsigned{datum.GetOffset()},
                          unsigned{datum.GetOffset()});
        text += item;
    }
    HCLogLine(eHCDebugCorrection, text.c_str());
}

bool HCShading::StepInputsFit(const HCImage& image)
{
    const char* reason = nullptr;
    const std::uint64_t bytes = planeBytes(mWidth, mHeight);
    const HCImageDim& dim = image.GetRawImage().Info.ImageDim;
    const HCShadingSelection::Collected black = mBlackShadingDatas.Collect();
    if (mWidth == 0 || mHeight == 0 || mDepth < 1 || mDepth > 16)
        reason = "the back's geometry is unknown";
    else if (dim.Dim.width != mWidth || dim.Dim.height != mHeight || dim.BitsPerPixel > 16
             || const_cast<HCImage&>(image).GetMemory().GetSize() < bytes)
        reason = "the image is not a plane of the back's geometry";
    else if (mWhiteRef == nullptr || mWhiteRef->GetRawImage().Info.ImageDim.Dim.width != mWidth
             || mWhiteRef->GetRawImage().Info.ImageDim.Dim.height != mHeight
             || mWhiteRef->GetMemory().GetSize() < bytes)
        reason = "the white reference is not a plane of the back's geometry";
    else if (black.imageCount + black.offsetCount == 0)
        reason = "no black data";
    for (unsigned int i = 0; reason == nullptr && i < black.imageCount; ++i) {
        const HCImageDim& blackDim = black.images[i]->GetRawImage().Info.ImageDim;
        if (blackDim.Dim.width != mWidth || blackDim.Dim.height != mHeight
            || black.images[i]->GetMemory().GetSize() < bytes)
            reason = "a black reference is not a plane of the back's geometry";
    }
    if (reason == nullptr)
        return true;
    char line[320];
    std::snprintf(line, sizeof line, "HCShading: image %llu not shaded, %s (%ux%u, back %ux%u, %u bits)",
                  static_cast<unsigned long long>(image.GetImageID()), reason, dim.Dim.width, dim.Dim.height, mWidth,
                  mHeight, mDepth);
    HCLogLine(eHCDebugAllways, line);
    return false;
}

void HCShading::Started()
{
    HCWorker::Started();
    {
        // From here until Completed the setup stays as it is.
        std::lock_guard<std::mutex> hold(mSetupLock);
        mStepRunning = true;
    }
    mStepReady = false;
    mStepTableLocked = false;
    mTilesShaded = 0;
    mTablesPrepared = 0;
    HCJobIF* const job = GetJob();
    if (job == nullptr)
        HCRaiseAssertion("mJob", __FILE__, __LINE__);
    job->SetState(HCJobIF::kJobRunning);
    HCCorrectionData& data = JobData();
    const HCRetainCountAutoRetain hold(data);
    HCImage& image = *data.GetImage();
    mStartTime = tk_ticks_ms();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ", start=%lf", mStartTime);
    TraceStep("virtual void HCShading::Started()", __LINE__, data, suffix);

    MakePendingSetup();
    mStepTable = mIsShadingTableEnabled.load() != 0;
    mStepShading = mIsShadingEnabled.load() != 0;
    mStepProgress = mIsProgressEnabled.load() != 0;
    SetBlackShadingData(data);
    const HCImageMetaData_v1& meta = image.GetRawImage().MetaData;
    const double time = meta.IntegrationTime;
    const double gain = HCLinearization::EffectiveGain(meta.DigitalGain);
    CheckLinearizationLUT(gain);
    if (IsShadingTableNeeded()) {
        CheckShadingTable(time, gain);
        std::lock_guard<std::mutex> table(mTableLock);
        if (mShadingTableMemory == nullptr)
            HCRaiseAssertion("mShadingTableMemory", __FILE__, __LINE__);
        mShadingTableMemory->Lock(0);
        mStepTableLocked = true;
    }

    unsigned int total = (mShadingState & kLUTDue) ? HCLinearization::StepCount(mDepth) : 0;
    const bool prepare = IsShadingTableNeeded() && (mShadingState & kTableDue);
    for (unsigned int t = 0; t < mMaxThreadCount; ++t) {
        const unsigned int steps = HCShadingDispatch::StepCount(HCShadingDispatch::Tile(t, mMaxThreadCount, mWidth, mHeight));
        total += prepare ? 2 * steps : steps;
    }
    SetProgress(0, total);
    // Tables left part way by a stop are built again for the next image, and
    // this one is not shaded with them.
    bool tablesWhole = true;
    if ((mShadingState & kLUTDue) && PrepareLinearizationLUT(gain) != K::kDone) {
        mLinearizationGain = 0.0;
        tablesWhole = false;
    }

    mStep = HCShadingDispatch::Inputs{};
    mStep.width = mWidth;
    mStep.height = mHeight;
    mStep.depth = mDepth;
    mStep.time = time;
    mStep.gain = gain;
    mStep.tableEnabled = mStepTable;
    mStep.aims = mWhiteRef99;
    const auto* const luts = static_cast<const std::uint16_t*>(mLinearizationLUTMemory.Buffer());
    const std::uint64_t count = std::uint64_t{1} << std::min(mDepth, 16u);
    for (unsigned int c = 0; c < 4; ++c)
        mStep.luts[c] = luts != nullptr ? luts + c * count : nullptr;
    mStep.tracking.enabled = mIsTrackEnabled.load() != 0;
    mStep.tracking.pos = HCPos{mTrackX.load(), mTrackY.load()};
    mStepReady = tablesWhole && StepInputsFit(image);
}

int HCShading::Work(unsigned int tile)
{
    const WorkPrologue step(*this);
    TraceStep("virtual int HCShading::Work(unsigned int)", __LINE__, step.Data(), "");
    if (&step.Source() != &step.Destination())
        HCRaiseAssertion("theSrcBuffer && theSrcBuffer == theDstBuffer", __FILE__, __LINE__);
    if (!mStepReady)
        return 0;
    const bool shaded = ShadeTile(tile, step.Image());
    step.Source().SetValid();
    if (shaded && tile < mMaxThreadCount)
        ++mTilesShaded;
    return 0;
}

bool HCShading::ShadeTile(unsigned int tile, HCImage& image)
{
    const HCShadingTile range = HCShadingDispatch::Tile(tile, mMaxThreadCount, mWidth, mHeight);
    HCShadingDispatch::Inputs inputs = mStep;
    std::vector<std::unique_ptr<HCTransientAutoLock>> locks;
    const auto plane = [&locks](HCMemoryIF& memory, const char* condition) {
        locks.push_back(std::make_unique<HCTransientAutoLock>(memory));
        if (!memory.IsValid() || memory.GetBuffer() == nullptr)
            HCRaiseAssertion(condition, __FILE__, __LINE__);
        return static_cast<const std::uint16_t*>(memory.GetBuffer());
    };
    const HCShadingSelection::Collected black = mBlackShadingDatas.Collect();
    static const char* const kBlackConditions[] = {"theBR0Memory.IsValid() && theBR0ImageBuffer",
                                                   "theBRMemory.IsValid() && theBRImageBuffer"};
    for (unsigned int i = 0; i < black.imageCount; ++i)
        inputs.references[i] = plane(black.images[i]->GetMemory(), kBlackConditions[i]);

    const bool tableNeeded = IsShadingTableNeeded();
    const bool prepare = tableNeeded && (mShadingState & kTableDue);
    if (!tableNeeded || prepare)
        inputs.white = plane(mWhiteRef->GetMemory(), "theWRMemory.IsValid() && theWRImageBuffer");
    HCShadingEntry* table = nullptr;
    if (tableNeeded) {
        // Held by the tile too: a purge must not take the table under it.
        locks.push_back(std::make_unique<HCTransientAutoLock>(*mShadingTableMemory));
        table = static_cast<HCShadingEntry*>(mShadingTableMemory->GetBuffer());
        if (table == nullptr || (!prepare && !mShadingTableMemory->IsValid()))
            HCRaiseAssertion("mShadingTableMemory->IsValid()", __FILE__, __LINE__);
    }
    auto* const pixels = static_cast<std::uint16_t*>(image.GetMemory().GetBuffer());
    if (prepare) {
        const int prepared = K::RunOnWorker(*this, K::Call::PrepareTable, mStepProgress, mStepShading,
                                            [&](HCShadingSteps* steps) {
                                                return HCShadingDispatch::PrepareTable(mBlackShadingDatas, inputs,
                                                                                       table, range, steps);
                                            });
        if (prepared != K::kDone)
            return false;
        if (tile < mMaxThreadCount)
            ++mTablesPrepared;
    }
    const int status = K::RunOnWorker(*this, K::Call::Shade, mStepProgress, mStepShading, [&](HCShadingSteps* steps) {
        return HCShadingDispatch::Shade(mBlackShadingDatas, inputs, pixels, table, range, steps);
    });
    return status == K::kDone;
}

void HCShading::Completed()
{
    // However the completion ends, the step's hold on the setup and on the
    // table goes with it.
    struct EndStep {
        HCShading& worker;
        ~EndStep()
        {
            if (worker.mStepTableLocked) {
                std::lock_guard<std::mutex> table(worker.mTableLock);
                if (worker.mShadingTableMemory != nullptr)
                    worker.mShadingTableMemory->Unlock();
                worker.mStepTableLocked = false;
            }
            std::lock_guard<std::mutex> hold(worker.mSetupLock);
            worker.mStepRunning = false;
        }
    };
    {
        const EndStep end{*this};
        HCCorrectionData& data = JobData();
        const HCRetainCountAutoRetain hold(data);
        HCImage& image = *data.GetImage();
        mFinishTime = tk_ticks_ms();
        char suffix[96];
        std::snprintf(suffix, sizeof suffix, ", finish=%lf, time=%lfms", mFinishTime, mFinishTime - mStartTime);
        TraceStep("virtual void HCShading::Completed()", __LINE__, data, suffix, false);
        if (HCMemoryIF* const destination = data.GetMemory(HCCorrectionData::eDestination)) {
            image.SetMemory(*destination);
            data.SetMemory(HCCorrectionData::eDestination, nullptr);
        }

        // A table whose ranges were not all built must be built again.
        if (mStepReady && IsShadingTableNeeded() && (mShadingState & kTableDue)) {
            const bool whole = mTablesPrepared.load() >= mMaxThreadCount;
            mIntegrationTime = whole ? mStep.time : 0.0;
            std::lock_guard<std::mutex> table(mTableLock);
            if (mShadingTableMemory != nullptr) {
                if (whole)
                    mShadingTableMemory->SetValid();
                else
                    mShadingTableMemory->SetInvalid();
            }
        }
        // Shaded only when every tile was.
        const bool shaded = mStepReady && mStepShading && mTilesShaded.load() >= mMaxThreadCount;
        HCShaderInfo_v1 info{};
        {
            TKCriticalSectionAutoBlock block(mShaderInfoLock);
            if (mStepReady)
                mShaderInfo.BlackOffset = static_cast<UInt16>(K::BlackAim(mStep.gain));
            info = mShaderInfo;
        }
        HCRawImage_v1 raw = image.GetRawImage();
        raw.MetaData.BlackOffset = shaded ? info.BlackOffset : UInt16{0};
        raw.MetaData.IsShaded = shaded ? 1u : 0u;
        image.SetRawImage(raw);
        info.Enabled = shaded ? 1 : 0;
        data.SetShaderInfo(info);
        mShadingState = 0;
    }
    HCWorker::Completed();
}

// ---- table lock, shading choice, views -------------------------------------------------

HCMemoryIF* HCShading::TableToLock() const
{
    if (mIsShadingTableEnabled.load() == 0)
        return nullptr;
    if (mShadingTableMemory == nullptr) {
        std::lock_guard<std::mutex> pending(mPendingLock);
        // Switched on while a step ran: the table comes with the next step.
        if (mPendingSetup & kSetupTable)
            return nullptr;
        HCRaiseAssertion("mShadingTableMemory", __FILE__, __LINE__);
    }
    return mShadingTableMemory;
}

void HCShading::LockTable()
{
    std::lock_guard<std::mutex> hold(mTableLock);
    HCMemoryIF* const table = TableToLock();
    if (table != nullptr)
        table->Lock(0);
    else if (mIsShadingTableEnabled.load() != 0)
        ++mSkippedTableLocks;
}

void HCShading::UnlockTable()
{
    std::lock_guard<std::mutex> hold(mTableLock);
    // The unlock of a lock that found no table yet gives back nothing: the
    // table made since may be locked by a step.
    if (mSkippedTableLocks != 0 && mShadingTableMemory != nullptr) {
        --mSkippedTableLocks;
        return;
    }
    if (HCMemoryIF* const table = TableToLock()) {
        table->Unlock();
    } else if (mSkippedTableLocks != 0) {
        --mSkippedTableLocks;
    }
}

void HCShading::SetFactoryShading()
{
    {
        std::lock_guard<std::mutex> hold(mChoiceLock);
        mIsUserShading = 0;
        mUserShadingPath.ClearPath();
    }
    Update();
}

void HCShading::SetUserShading(TKPath path)
{
    {
        std::lock_guard<std::mutex> hold(mChoiceLock);
        mUserShadingPath = path;
        mIsUserShading = 1;
    }
    Update();
}

TKPath HCShading::GetUserShading() const
{
    std::lock_guard<std::mutex> hold(mChoiceLock);
    return mIsUserShading != 0 ? mUserShadingPath : TKPath();
}

std::uint32_t HCShading::GetShadingState() const
{
    std::lock_guard<std::mutex> hold(mSetupLock);
    return mShadingState;
}

HCShadingHistogram::Levels HCShading::GetWhiteAims() const
{
    std::lock_guard<std::mutex> hold(mSetupLock);
    return mWhiteRef99;
}

HCShaderInfo_v1 HCShading::GetShaderInfo() const
{
    TKCriticalSectionAutoBlock block(mShaderInfoLock);
    return mShaderInfo;
}

bool HCShading::HasShadingTable() const
{
    std::lock_guard<std::mutex> hold(mTableLock);
    return mShadingTableMemory != nullptr;
}

bool HCShading::HasWhiteRef() const
{
    std::lock_guard<std::mutex> hold(mSetupLock);
    return mWhiteRef != nullptr;
}

void HCShading::Reset()
{
    ResetShaderData();
    ResetWhiteRef();
    ResetShadingTable();
    ResetLinearization();
    SetCacheSizeHint(0, 0, 0);
    mIsConnected = 0;
    mIntegrationTime = 0.0;
    mLinearizationGain = 0.0;
    mIsShadingTableEnabled = 0;
    mIsLinearizationEnabled = 0;
    mIsShadingEnabled = 0;
    mShadingState = 0;
    mWidth = mHeight = mDepth = 0;
    mIsTrackEnabled = 0;
    mTrackX = 0;
    mTrackY = 0;
    mIsProgressEnabled = 0;
    mHistogramType = HCShadingHistogram::eHistogram_Default;
    mStartTime = mFinishTime = 0.0;
}
