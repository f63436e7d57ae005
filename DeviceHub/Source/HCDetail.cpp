#include "HCDetail.h"

#include "HCCamera.h"
#include "HCCorrectionStatus.h"
#include "HCFrameLoop.h"
#include "HCImage.h"
#include "HCLive.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTransientIF.h"
#include "HCWorkerIF.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

HCDetailIF::~HCDetailIF() noexcept(false) = default;
HCDetailCallbackIF::~HCDetailCallbackIF() noexcept(false) = default;

namespace {

constexpr TKType kModeDetail = tk_fourcc("Detl");
constexpr UInt32 kFrameComplete = 5;
constexpr UInt32 kFirstFailure = 0x10000;
constexpr int kDelivered = 512;
constexpr int kEmulated = 100;
// The emulator's period is the exposure plus this.
constexpr double kEmulatorExtraSeconds = 0.005;
// Full scale of the emulated 14-bit samples, reached by the pattern's 15 + 15.
constexpr double kEmulatorScale = 8191.5 / 15.0;
constexpr int kEmulatorMaxSample = (1 << HCDetail::kEmulatorBits) - 1;

// Where each Bayer site's pattern stands, shared by every detail, and how it
// moves per frame (unsigned steps: -1 wraps).
std::atomic<std::uint32_t> sOffsetX[4];
std::atomic<std::uint32_t> sOffsetY[4];
constexpr std::uint32_t kStepX[4] = {1, std::uint32_t(-1), std::uint32_t(-1), 0};
constexpr std::uint32_t kStepY[4] = {1, 0, 0, std::uint32_t(-1)};

// The backs whose detail frames get neither blemish nor smear correction.
bool isVozodBack(HCCamera& camera)
{
    if (camera.GetCaptureIF() == nullptr)
        return false;
    HCBackMetaData_v1 meta{};
    camera.GetBackMetaData(meta);
    for (const TKType code : {tk_fourcc("LeS2"), tk_fourcc("LeS6"), tk_fourcc("LeS7"), tk_fourcc("Le34")})
        if (meta.Model == code)
            return true;
    return false;
}

} // namespace

HCDetail* HCDetail::Create(HCLive& live, const HCRect& rect)
{
    return new HCDetail(live, rect);
}

HCDetail::HCDetail(HCLive& live, const HCRect& rect)
    : HCDebug("HCDetail", "")
    , HCCameraState(live.GetCamera())
    , mLive(live)
    , mAOI(rect)
{
    // An inverted rectangle becomes an empty one at its upper left corner.
    mAOI.lowerright.x = std::max(mAOI.upperleft.x, mAOI.lowerright.x);
    mAOI.lowerright.y = std::max(mAOI.upperleft.y, mAOI.lowerright.y);
    mBufferSize = live.GetCamera().GetImageBufferSize();
    CameraChanged(live.GetCamera());
    Register(*this);
}

HCDetail::~HCDetail() noexcept
{
    Unregister(*this);
    try {
        Reset();
    } catch (...) {
        HCLogCaught("virtual HCDetail::~HCDetail()");
    }
    mStopper.Join();
    DestroyDetailImageBuffers();
}

void HCDetail::Reset()
{
    mCallback = nullptr;
    mStopper.Join();
    if (mIsActive != 0)
        DisableUpdate();
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    mBufferSize = 0;
    mExposureTime = 0.0;
    mImageInfo = _HCImageInfo_();
}

void HCDetail::Destroy()
{
    mLive.DestroyDetail(*this);
}

HCDetailCallbackIF* HCDetail::SetCallback(HCDetailCallbackIF* callback)
{
    HCDetailCallbackIF* const previous = mCallback.exchange(callback);
    // A delivery on this thread (the callback replacing itself) is not waited for.
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(mDeliveryLock);
    mDeliveryEnded.wait(hold, [&] {
        return std::all_of(mDelivering.begin(), mDelivering.end(), [&](std::thread::id id) { return id == self; });
    });
    return previous;
}

int HCDetail::Deliver(int status, int progress, int total, const HCRawImage_v1& image)
{
    {
        const std::lock_guard<std::mutex> hold(mDeliveryLock);
        mDelivering.push_back(std::this_thread::get_id());
    }
    const auto done = [this] {
        {
            const std::lock_guard<std::mutex> hold(mDeliveryLock);
            mDelivering.erase(std::find(mDelivering.begin(), mDelivering.end(), std::this_thread::get_id()));
        }
        mDeliveryEnded.notify_all();
    };
    int answer = 0;
    try {
        if (HCDetailCallbackIF* const callback = mCallback.load())
            answer = callback->ImageReady(status, progress, total, image);
    } catch (...) {
        done();
        throw;
    }
    done();
    return answer;
}

void HCDetail::EnableUpdate()
{
    mStopper.Join();
    const std::lock_guard<std::recursive_mutex> control(mControlLock);
    if (mIsActive != 0)
        return;
    CreateDetailImageBuffers();
    StartDetail();
}

void HCDetail::DisableUpdate()
{
    mStopper.Join();
    const std::lock_guard<std::recursive_mutex> control(mControlLock);
    if (mIsActive == 0)
        return;
    EndLoop();
    mIsActive = 0;
    DestroyDetailImageBuffers();
}

bool HCDetail::IsUpdateEnabled() const
{
    // Read without the state lock: a callback may ask while the loop ends.
    return mIsActive.load() != 0;
}

void HCDetail::StartDetail()
{
    if (mIsActive != 0)
        return;
    if (mIsEmulating != 0) {
        const std::lock_guard<std::recursive_mutex> state(mStateLock);
        const auto period = static_cast<unsigned long>((mExposureTime + kEmulatorExtraSeconds) * 1000.0);
        if (tk_timer_create_repeative(&mEmulatorTimer, period, &HCDetail::SpendTime, this) == 0)
            mEmulatorTimerExists = true;
        mIsActive = 1;
        return;
    }
    // Active before the start: the first frame may report before it returns.
    mIsActive = 1;
    try {
        std::unique_lock<std::mutex> acquisition(mAcquisitionLock);
        mLoopOpen = true;
        StartAcquisition(acquisition, false);
    } catch (...) {
        {
            const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
            mLoopOpen = false;
        }
        mIsActive = 0;
        throw;
    }
}

void HCDetail::EndLoop()
{
    bool timer = false;
    {
        const std::lock_guard<std::recursive_mutex> state(mStateLock);
        timer = mEmulatorTimerExists;
    }
    // Joins a tick under way; no lock is held that a tick needs.
    if (timer) {
        tk_timer_destroy(&mEmulatorTimer);
        const std::lock_guard<std::recursive_mutex> state(mStateLock);
        std::memset(static_cast<void*>(&mEmulatorTimer), 0, sizeof mEmulatorTimer);
        mEmulatorTimerExists = false;
    }
    HCMemoryIF* buffer = nullptr;
    bool current = false;
    {
        // Waits for a report that is starting the next acquisition.
        const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
        mLoopOpen = false;
        buffer = std::exchange(mAcquisitionBuffer, nullptr);
        current = std::exchange(mIsCurrent, false);
    }
    if (buffer != nullptr) {
        mLive.AbortDetailAcquisition();
        buffer->Release();
    } else if (current) {
        // The loop had stopped without an acquisition outstanding (no free
        // buffer, or a start that failed): the detail stops being the
        // acquiring one, so that another detail may acquire.
        mLive.SetDetail(nullptr);
    }
}

void HCDetail::StartAcquisition(std::unique_lock<std::mutex>& acquisition, bool onReportThread)
{
    if (!mLoopOpen || mAcquisitionBuffer != nullptr)
        return;
    // Off the report thread the camera calls are made without the lock.
    if (!onReportThread)
        acquisition.unlock();
    mLive.SetDetail(this);
    if (!onReportThread)
        acquisition.lock();
    mIsCurrent = true;
    if (!onReportThread)
        acquisition.unlock();
    mLive.SetDetailAcquisitionMode();
    mLive.SetSensorRegion(mAOI);
    if (!onReportThread)
        acquisition.lock();
    if (!mLoopOpen || mAcquisitionBuffer != nullptr)
        return;
    HCMemoryIF* const buffer = GetFreeDetailImage();
    mAcquisitionBuffer = buffer;
    if (!onReportThread)
        acquisition.unlock();
    mLive.StartDetailAcquisition(buffer);
}

void HCDetail::AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 done, UInt32 total)
{
    if (mIsActive == 0 || !(status == kFrameComplete || status >= kFirstFailure))
        return;
    // Held for the report: a stop that finds no acquisition outstanding
    // (no buffer was free for the next) aborts nothing and so does not wait
    // for this report, and the detail may be let go of meanwhile.
    const HCRetainCountAutoRetain alive(*this);
    HCMemoryIF* memory = nullptr;
    try {
        memory = image.Data != nullptr ? HCMemoryMgr::GetInstance().Get(image.Data->Buffer()) : nullptr;
    } catch (...) {
        HCLogCaught("virtual void HCDetail::AcquisitionReady(const HCRawImage_v1 &, unsigned int, unsigned int, "
                  "unsigned int)");
    }
    if (memory == nullptr)
        return;
    {
        std::unique_lock<std::mutex> acquisition(mAcquisitionLock);
        if (mAcquisitionBuffer != memory) {
            // Not the outstanding acquisition (the loop was stopped meanwhile).
            acquisition.unlock();
            memory->Release();
            return;
        }
        mAcquisitionBuffer = nullptr;
        // Ends the reference the acquisition held.
        memory->Release();
        try {
            StartAcquisition(acquisition, true);
        } catch (...) {
            // No acquisition is outstanding now until the update is enabled again.
            HCLogCaught("void HCDetail::StartAcquisition()");
        }
    }
    try {
        auto* const frame = new HCImage(*memory, HCImage::kTypeImage);
        frame->SetRawImage(image);
        status = HCCheckFrame("HCDetail", image, status);
        try {
            if (status < kFirstFailure) {
                memory->SetValid();
                StartCorrection(*frame);
            } else {
                Deliver(int(status), int(done), int(total), frame->GetRawImage());
            }
        } catch (...) {
            frame->Release();
            throw;
        }
        frame->Release();
    } catch (...) {
        HCLogCaught("virtual void HCDetail::AcquisitionReady(const HCRawImage_v1 &, unsigned int, unsigned int, "
                  "unsigned int)");
    }
    memory->Release();
}

void HCDetail::StartCorrection(HCImage& image)
{
    TKList<unsigned int> subActions;
    subActions.Append(eHCWorkerCompression);
    if (!isVozodBack(mLive.GetCamera())) {
        subActions.Append(eHCWorkerBlemish);
        if (image.GetRawImage().MetaData.Spare32 == 0)
            subActions.Append(eHCWorkerSmear);
    }
    HCStartLiveCorrection(mLive.GetCamera(), image, subActions, *this);
}

bool HCDetail::CorrectionReady(std::uint64_t, HCImage& image, const HCCorrectionData&, unsigned int status,
                               unsigned int, unsigned int)
{
    if (mIsActive == 0 || !(status == eHCCorrectionFinal || status >= kFirstFailure))
        return false;
    const HCTransientAutoLock locked(image.GetMemory());
    return Deliver(kDelivered, kDelivered, kDelivered, image.GetRawImage()) != 0;
}

void HCDetail::BufferSizeChanged(unsigned long size)
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    if (size == mBufferSize)
        return;
    mBufferSize = size;
    CreateDetailImageBuffers();
}

HCImageInfo_v1 HCDetail::ImageInfo() const
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    return mImageInfo;
}

void HCDetail::CreateDetailImageBuffers()
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    int type = HCMemoryMgr::eVirtualMemory;
    if (mIsEmulating != 0) {
        const HCImageInfo_v1& info = mImageInfo;
        mBufferSize = std::uint64_t(info.ImageDim.Dim.width) * info.ImageDim.Dim.height *
            ((info.ImageDim.BitsPerPixel + 7) / 8);
        type = HCMemoryMgr::eInternalMemory;
    } else {
        mBufferSize = mLive.GetCamera().GetImageBufferSize();
    }
    mLiveImageBuffers.Create(mBufferSize, type);
}

void HCDetail::DestroyDetailImageBuffers()
{
    mLiveImageBuffers.Destroy();
}

HCMemoryIF* HCDetail::GetFreeDetailImage()
{
    // No waiting for a buffer, unlike the overview.
    bool missing = false;
    HCMemoryIF* const buffer = mLiveImageBuffers.TakeFree(missing);
    if (missing)
        HCRaiseAssertion("( theHCMemoryIF = mLiveImageBuffers[ i ] )", __FILE__, __LINE__);
    if (buffer == nullptr)
        HCRaiseAssertion("theHCMemoryIF", __FILE__, __LINE__);
    return buffer;
}

void HCDetail::OnConnect()
{
    try {
        UpdateImageInfo();
    } catch (...) {
        HCLogCaught("virtual void HCDetail::OnConnect()");
    }
}

void HCDetail::UpdateImageInfo()
{
    if (mIsEmulating != 0) {
        const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
        mImageInfo.ImageDim.Dim.width = mAOI.lowerright.x - mAOI.upperleft.x;
        mImageInfo.ImageDim.Dim.height = mAOI.lowerright.y - mAOI.upperleft.y;
        mImageInfo.ImageDim.BitsPerPixel = kEmulatorBits;
        mImageInfo.AcquisitionMode = kModeDetail;
        mImageInfo.ImageType = tk_fourcc("RGGB");
        mImageInfo.PixelOrder = 0;
        mImageInfo.Compression = 0;
        return;
    }
    mLive.SetSensorRegion(mAOI);
    HCImageInfo_v1 info = ImageInfo();
    mLive.GetCamera().GetImageInfoForAcquisitionMode(kModeDetail, info);
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    mImageInfo = info;
}

// The emulator.

int HCDetail::SpendTime(void* object)
{
    if (object == nullptr)
        HCRaiseAssertion("theHCDetail", __FILE__, __LINE__);
    return static_cast<HCDetail*>(object)->DoSpendTime();
}

int HCDetail::DoSpendTime()
{
    try {
        const HCImageInfo_v1 info = ImageInfo();
        HCEmulateFrame(
            *GetFreeDetailImage(), info, [&info](HCMemoryIF& buffer) { Draw(info, buffer); },
            [this](const HCRawImage_v1& raw) { Deliver(kDelivered, kEmulated, kEmulated, raw); });
    } catch (...) {
        HCLogCaught("virtual int HCDetail::DoSpendTime()");
    }
    return 0;
}

void HCDetail::Draw(const HCImageInfo_v1& info, HCMemoryIF& buffer)
{
    const std::uint32_t w = info.ImageDim.Dim.width;
    const std::uint32_t h = info.ImageDim.Dim.height;
    // Too small for the pattern's tiles, or a buffer smaller than the frame:
    // nothing is painted.
    if (w < kEmulatorMinSide || h < kEmulatorMinSide || buffer.GetBuffer() == nullptr ||
        buffer.GetSize() < std::uint64_t(w) * h * sizeof(std::uint16_t))
        return;
    const std::uint32_t cellsX = w / 2;
    const std::uint32_t cellsY = h / 2;
    const std::uint32_t tileW = w / 32;
    const std::uint32_t tileH = h / 32;
    auto* const samples = static_cast<std::uint16_t*>(buffer.GetBuffer());
    for (std::uint32_t site = 0; site < 4; ++site) {
        const std::uint32_t xo = sOffsetX[site].load();
        const std::uint32_t yo = sOffsetY[site].load();
        for (std::uint32_t r = 0; r < cellsY; ++r) {
            const std::uint32_t yy = (yo + r) % tileH;
            std::uint16_t* const row = samples + std::uint64_t(2 * r + site / 2) * w + site % 2;
            for (std::uint32_t k = 0; k < cellsX; ++k)
                row[2 * k] = static_cast<std::uint16_t>(
                    HCPatternSample(xo + k, yy, tileW, kEmulatorScale, kEmulatorMaxSample));
        }
        HCAdvanceOffset(sOffsetX[site], kStepX[site], cellsX);
        HCAdvanceOffset(sOffsetY[site], kStepY[site], cellsY);
    }
}

// The console.

const TKList<HCDebug::Command<HCDetail>>& HCDetail::sCommands()
{
    static const TKList<Command<HCDetail>>* const sTable = [] {
        auto* table = new TKList<Command<HCDetail>>;
        table->Append(Command<HCDetail>{"Emulate", "Emulate [0|1|on|off] - enable/disables live image emulator",
                                        &HCDetail::Emulate});
        return table;
    }();
    return *sTable;
}

int HCDetail::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCDetail::Emulate(const TKList<TKString>& params, int)
{
    HCEmulateCommand(*this, params, mIsEmulating, mIsActive, mStopper, [this] { EndLoop(); });
}

void HCDetail::Help(const TKList<TKString>& params, int level)
{
    HCPrintCommandHelp(*this, "HCDetail:", sCommands(), params, level);
}

void HCDetail::Print(const TKList<TKString>& params, int level)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    char text[256];
    std::snprintf(text, sizeof text, "HCDetail@%p/%p={", static_cast<const void*>(this),
                  static_cast<const void*>(static_cast<HCDebug*>(this)));
    PrintLine(level, text);
    HCDebug::Print(params, level + 1);
    const int inner = level + 1;
    PrintStruct("mAOI", mAOI, inner);
    PrintStruct("mImageInfo", ImageInfo(), inner);
    std::snprintf(text, sizeof text, "mExposureTime=%g,", mExposureTime);
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mIsActive=%d,", mIsActive.load());
    PrintLine(inner, text);
    const std::array<const void*, 3> buffers = mLiveImageBuffers.Addresses();
    std::snprintf(text, sizeof text, "mLiveImageBuffers@%p={%p,%p,%p},", static_cast<const void*>(&mLiveImageBuffers),
                  buffers[0], buffers[1], buffers[2]);
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mIsEmulating=%d", mIsEmulating.load());
    PrintLine(inner, text);
    PrintLine(level, "}");
}
