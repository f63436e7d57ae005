#include "HCScannerCalibration.h"

#include "HCCamera.h"
#include "HCCorrectionStatus.h"
#include "HCFrameLoop.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCROI.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

HCScannerCalibrationIF::~HCScannerCalibrationIF() noexcept(false) = default;
HCScannerCalibrationCallbackIF::~HCScannerCalibrationCallbackIF() = default;

namespace {

constexpr UInt32 kStatusComplete = 5;
constexpr UInt32 kStatusFailure = 0x10000;
constexpr TKType kFourShot = tk_fourcc("4Sht");
constexpr double kMaxDeviation = 0.05;

void LogFailure(const char* what, const std::exception_ptr& failure)
{
    std::string line = "HCScannerCalibration: ";
    line += what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        line += ": ";
        line += exception.what();
    } catch (...) {
        line += ": unknown exception";
    }
    HCLogLine(eHCDebugAllways, line.c_str());
}

// One line of the evaluation's log on the correction channel.
void LogValue(const char* label, unsigned int index, double value, const char* tail)
{
    if (!HCDebugOn(eHCDebugCorrection))
        return;
    std::ostringstream line;
    line << label << index << "]   = " << value << tail;
    HCLogLine(eHCDebugCorrection, line.str().c_str());
}

std::string RangeText(const HCRange& range)
{
    std::ostringstream text;
    text << "   [" << range.Min << ".." << range.Max << "]";
    return text.str();
}

} // namespace

HCScannerCalibration* HCScannerCalibration::Create(HCCamera& camera)
{
    return new HCScannerCalibration(camera);
}

HCScannerCalibration::HCScannerCalibration(HCCamera& camera)
    : HCDebug("HCScannerCalibration", "")
    , HCCameraState(camera)
    , mCamera(camera)
{
    CameraChanged(camera);
    try {
        mCamera.GetScannerData(kFourShot, mScannerData);
    } catch (...) {
        LogFailure("reading the scanner data of '4Sht'", std::current_exception());
    }
    Register(*this);
}

HCScannerCalibration::~HCScannerCalibration() noexcept
{
    Unregister(*this);
    if (HCScannerCalibrationCallbackIF* const callback = mCallback.exchange(nullptr)) {
        try {
            callback->ScannerCalibrationDestroyed();
        } catch (...) {
            LogFailure("the callback's end report", std::current_exception());
        }
    }
    StopAcquisition();
    const std::lock_guard<std::mutex> hold(mLock);
    ResetImages();
    mDeviationX = mDeviationY = 0.0;
    mError = mDone = 0;
}

HCScannerCalibrationCallbackIF* HCScannerCalibration::SetCallback(HCScannerCalibrationCallbackIF* callback)
{
    return mCallback.exchange(callback);
}

HCScannerCalibrationCallbackIF* HCScannerCalibration::GetCallback()
{
    return mCallback.load();
}

unsigned int HCScannerCalibration::GetMultiShotIndex() const
{
    const std::lock_guard<std::mutex> hold(mLock);
    return mShotIndex;
}

double HCScannerCalibration::Deviation(const HCScannerPos& position)
{
    double deviation = 0.0;
    static_assert(sizeof deviation == sizeof position.Spare);
    std::memcpy(&deviation, &position.Spare, sizeof deviation);
    return deviation;
}

void HCScannerCalibration::SetDeviation(HCScannerPos& position, double deviation)
{
    std::memcpy(&position.Spare, &deviation, sizeof deviation);
}

bool HCScannerCalibration::Calibrate(unsigned int mode, double* deviationX, double* deviationY)
{
    // The run holds the object: the camera lets go of it when the back goes
    // (an unplug during the run), while this thread still waits in it.
    const HCRetainCountAutoRetain running(*this);
    std::unique_lock<std::mutex> hold(mLock);
    if (mIsEnabled || mRunning)
        HCRaiseAssertion("! mIsEnabled", __FILE__, __LINE__);
    mRunning = true;
    mShotIndex = 0;
    mError = mDone = 0;
    mCorrected = 0;
    hold.unlock();

    // The camera calls below wait for the camera core's acquisition lock:
    // none of them is made under the object's lock.
    try {
        mCamera.SetAcquisitionMode(mode);
        mCamera.PrepareAcquisition();
        size_t size = 0;
        mCamera.EnableAcquisition(size);
        hold.lock();
        mIsEnabled = 1;
        mBufferSize = size;
        mAbort = false;
        HCScannerData_v1 data = mScannerData;
        hold.unlock();
        mCamera.GetScannerData(mode, data);
        hold.lock();
        mScannerData = data;
        StartShot(hold, 0, false);
    } catch (...) {
        if (hold.owns_lock())
            hold.unlock();
        StopAcquisition();
        hold.lock();
        ResetImages();
        mRunning = false;
        throw;
    }

    mRunEvent.wait(hold, [this] { return RunEnded(); });
    hold.unlock();
    StopAcquisition();
    hold.lock();
    ResetImages();
    mRunning = false;
    if (mError)
        return false;
    if (deviationX != nullptr)
        *deviationX = mDeviationX;
    if (deviationY != nullptr)
        *deviationY = mDeviationY;
    return true;
}

void HCScannerCalibration::AbortCalibration()
{
    mAbort = true;
}

void HCScannerCalibration::GetMaxCalibrationDeviation(double* deviationX, double* deviationY) const
{
    if (deviationX != nullptr)
        *deviationX = kMaxDeviation;
    if (deviationY != nullptr)
        *deviationY = kMaxDeviation;
}

void HCScannerCalibration::SetROI(const HCRect& region)
{
    const std::lock_guard<std::mutex> hold(mLock);
    mROI = region;
}

void HCScannerCalibration::GetROI(HCRect& region) const
{
    const std::lock_guard<std::mutex> hold(mLock);
    region = mROI;
}

void HCScannerCalibration::GetROIMinSize(HCRect&) const {}
void HCScannerCalibration::GetROIMaxSize(HCRect&) const {}

void HCScannerCalibration::SetScannerData(unsigned int mode, HCScannerData_v1 data)
{
    mCamera.SetScannerData(mode, data);
}

void HCScannerCalibration::GetScannerData(HCScannerData_v1& data) const
{
    const std::lock_guard<std::mutex> hold(mLock);
    data = mScannerData;
}

void HCScannerCalibration::SaveCalibration(unsigned int mode) const
{
    mCamera.SaveScannerData(mode);
}

void HCScannerCalibration::ResetScannerData(unsigned int mode)
{
    mCamera.ResetScannerData(mode);
}

void HCScannerCalibration::StartShot(std::unique_lock<std::mutex>& hold, unsigned int index, bool onReportThread)
{
    if (!(index < eHCMaxNumShots && !mImages[index] && !mIsStarted))
        HCRaiseAssertion("! mImages[ iMultiShotIndex ] && ! mIsStarted", __FILE__, __LINE__);
    HCMemoryIF* const memory =
        HCMemoryMgr::GetInstance().Get(mBufferSize, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr);
    HCImage* image = nullptr;
    try {
        image = new HCImage(*memory, HCImage::kTypeImage);
    } catch (...) {
        memory->Unlock();
        memory->Release();
        throw;
    }
    // The image holds the memory; it stays locked until the shot is complete.
    memory->Release();
    mImages[index] = image;
    mShotLocked[index] = true;
    if (index == 0)
        mFirstImageID = image->GetImageID();
    mIsStarted = 1;
    const HCBufferIF* const buffer = image->GetRawImage().Data;

    if (!onReportThread)
        hold.unlock();
    bool started = false;
    try {
        mCamera.StartAcquisition(buffer, *this, index);
        started = true;
        mCamera.Capture();
    } catch (...) {
        if (started) {
            try {
                mCamera.AbortAcquisition();
            } catch (...) {
                LogFailure("aborting a shot that could not be triggered", std::current_exception());
            }
        }
        if (!onReportThread)
            hold.lock();
        // Unless a report ended the shot meanwhile, the image is dropped.
        if (mImages[index] == image) {
            mIsStarted = 0;
            if (mShotLocked[index])
                image->GetMemory().Unlock();
            mShotLocked[index] = false;
            mImages[index] = nullptr;
            image->Release();
        }
        throw;
    }
    if (!onReportThread)
        hold.lock();
}

void HCScannerCalibration::StartShotCorrection(HCImage& image)
{
    // The region is taken when the job's crop step is prepared.
    mCamera.GetROI().SetRegion(mROI);
    TKList<unsigned int> subActions;
    subActions.Append(tk_fourcc("Comp"));
    subActions.Append(tk_fourcc("Blem"));
    subActions.Append(tk_fourcc("ROI "));
    HCStartLiveCorrection(mCamera, image, subActions, *this, mFirstImageID);
}

void HCScannerCalibration::EndRun(bool failed)
{
    if (failed)
        mError = 1;
    mDone = 1;
    mRunEvent.notify_all();
}

void HCScannerCalibration::AcquisitionReady(const HCRawImage_v1& raw, UInt32 status, UInt32, UInt32)
{
    std::unique_lock<std::mutex> hold(mLock);
    const bool shotOver = status == kStatusComplete || status >= kStatusFailure;
    const unsigned int index = mShotIndex;
    if (!mRunning || RunEnded()) {
        // The run ended while the shot was armed: nothing more is started.
        if (shotOver && mIsStarted) {
            mIsStarted = 0;
            if (index < eHCMaxNumShots && mImages[index] && mShotLocked[index]) {
                mImages[index]->GetMemory().Unlock();
                mShotLocked[index] = false;
            }
        }
        return;
    }
    if (!(index < eHCMaxNumShots && mImages[index]))
        HCRaiseAssertion("mCamera.GetMultiShotIndex() < eHCMaxNumShots && mImages[ mCamera.GetMultiShotIndex() ]",
                         __FILE__, __LINE__);
    HCImage& image = *mImages[index];
    image.SetRawImage(raw);

    if (status == kStatusComplete && !mAbort) {
        mIsStarted = 0;
        image.GetMemory().SetValid();
        image.GetMemory().Unlock();
        mShotLocked[index] = false;
        if (image.GetRawImage().MetaData.MultiShotIndex != index) {
            HCLogAssertion("mCamera.GetMultiShotIndex() == theHCImage.GetRawImage().MetaData.MultiShotIndex",
                           __FILE__, __LINE__);
            EndRun(true);
            return;
        }
        // Read before the correction job may rewrite the record.
        const UInt32 shots = image.GetRawImage().MetaData.NumShots;
        try {
            StartShotCorrection(image);
            if (index + 1 < shots && index + 1 < eHCMaxNumShots) {
                mShotIndex = index + 1;
                StartShot(hold, index + 1, true);
            } else {
                mShotIndex = 0;
            }
        } catch (...) {
            // Nobody would start the shots still missing: the run fails.
            LogFailure("starting the next step of the series", std::current_exception());
            EndRun(true);
        }
        return;
    }
    if (status < kStatusFailure && !mAbort)
        return;
    // A failed shot, or any report once the run was asked to stop.
    if (shotOver) {
        mIsStarted = 0;
        if (mShotLocked[index]) {
            image.GetMemory().Unlock();
            mShotLocked[index] = false;
        }
    }
    EndRun(true);
}

bool HCScannerCalibration::CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData&,
                                           unsigned int status, unsigned int, unsigned int)
{
    const bool ends = status == eHCCorrectionAborted || status >= kStatusFailure;
    if (status != eHCCorrectionFinal && !ends)
        return false;
    std::unique_lock<std::mutex> hold(mLock);
    const auto ours = [&] { return mRunning && !RunEnded() && context == mFirstImageID; };
    if (!ours())
        return false;
    if (ends) {
        // A shot whose correction failed or was aborted cannot be measured.
        EndRun(true);
        return false;
    }
    const UInt32 index = image.GetRawImage().MetaData.MultiShotIndex;
    const UInt32 shots = image.GetRawImage().MetaData.NumShots;
    if (shots == 0 || shots > eHCMaxNumShots || index >= shots) {
        HCLogAssertion("iMultiShotIndex < iNumShots && iNumShots <= eHCMaxNumShots", __FILE__, __LINE__);
        EndRun(true);
        return false;
    }
    // The callback is told without the lock: it may ask the object back.
    HCScannerCalibrationCallbackIF* const callback = mCallback.load();
    hold.unlock();
    const bool stop = callback != nullptr && callback->UpdateProgress(index, shots + 1);
    hold.lock();
    if (!ours())
        return false;
    if (stop) {
        EndRun(true);
        return false;
    }
    // The measurement waits for every shot's correction, whatever order the
    // job threads finish them in.
    if (++mCorrected < shots)
        return false;
    const std::uint32_t width = image.GetRawImage().Info.ImageDim.Dim.width;
    const std::uint32_t height = image.GetRawImage().Info.ImageDim.Dim.height;
    const int result = Evaluate(width, height, shots);
    hold.unlock();
    const bool stopAfter = callback != nullptr && callback->UpdateProgress(shots + 1, shots + 1);
    hold.lock();
    if (!ours())
        return false;
    EndRun(result != 0 || stopAfter);
    return false;
}

int HCScannerCalibration::Evaluate(std::uint32_t width, std::uint32_t height, std::uint32_t count)
{
    if (HCDebugOn(eHCDebugCorrection)) {
        std::ostringstream line;
        line << "iWidth " << width << "iHeight " << height;
        HCLogLine(eHCDebugCorrection, line.str().c_str());
    }
    std::vector<unsigned short*> buffers(count, nullptr);
    std::array<int, eHCMaxNumShots> piezoX{};
    std::array<int, eHCMaxNumShots> piezoY{};
    std::array<double, eHCMaxNumShots> nominalX{};
    std::array<double, eHCMaxNumShots> nominalY{};
    // Every shot stays locked in memory while it is measured.
    std::vector<HCImage*> locked;
    const auto unlockAll = [&locked] {
        for (HCImage* image : locked)
            image->Unlock();
        locked.clear();
    };
    try {
        for (std::uint32_t i = 0; i < count; ++i) {
            HCImage* const image = mImages[i];
            if (image == nullptr)
                HCRaiseAssertion("mImages[ i ]", __FILE__, __LINE__);
            const HCRawImage_v1& raw = image->GetRawImage();
            if (raw.Info.ImageDim.Dim.width != width || raw.Info.ImageDim.Dim.height != height ||
                image->GetMemory().GetSize() < std::uint64_t(width) * height * sizeof(unsigned short))
                HCRaiseAssertion("theImage.GetWidth() == iWidth && theImage.GetHeight() == iHeight", __FILE__,
                                 __LINE__);
            image->Lock();
            locked.push_back(image);
            buffers[i] = static_cast<unsigned short*>(image->GetMemory().GetBuffer());
            piezoX[i] = int(raw.MetaData.PiezoPosition[i].x);
            piezoY[i] = int(raw.MetaData.PiezoPosition[i].y);
            nominalX[i] = double(raw.MetaData.ShotPosition[i].x);
            nominalY[i] = double(raw.MetaData.ShotPosition[i].y);
            mScannerData.Positions[i].X = raw.MetaData.ShotPosition[i].x;
            mScannerData.Positions[i].Y = raw.MetaData.ShotPosition[i].y;
        }
    } catch (...) {
        unlockAll();
        LogFailure("preparing the measurement", std::current_exception());
        return -1;
    }
    // The window is the shot less a margin of 50 on every side; a smaller
    // shot leaves no window to measure.
    if (width < kMinShotSide || height < kMinShotSide) {
        unlockAll();
        std::ostringstream line;
        line << "HCScannerCalibration: shots of " << width << " x " << height << " are too small to measure";
        HCLogLine(eHCDebugAllways, line.str().c_str());
        return -1;
    }
    const std::uint32_t windowWidth = width - 2 * kWindowMargin;
    const std::uint32_t windowHeight = height - 2 * kWindowMargin;
    const auto firstColumn = int((width - windowWidth) / 2);
    const auto lastColumn = int((width + windowWidth) / 2);
    const auto firstRow = int((height - windowHeight) / 2);
    const auto lastRow = int((height + windowHeight) / 2);
    CBereich_Offset region;
    region.Init(firstColumn, firstRow, lastColumn, lastRow);
    mPiezo.IntParameter[1] = int(std::sqrt(double(lastRow - firstRow) * double(lastColumn - firstColumn)));

    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string range = RangeText(mPiezoRangeX);
        LogValue("thePiezoX                 [", i, piezoX[i], range.c_str());
        LogValue("thePiezoY                 [", i, piezoY[i], RangeText(mPiezoRangeY).c_str());
        LogValue("thePosNormX               [", i, nominalX[i], "   [0.0..1.0]  ");
        LogValue("thePosNormY               [", i, nominalY[i], "   [0.0..1.0]  ");
    }
    const int steps = int(std::sqrt(double(count)));
    std::array<int, eHCMaxNumShots> piezoXOut{};
    std::array<int, eHCMaxNumShots> piezoYOut{};
    std::array<double, eHCMaxNumShots> measuredX{};
    std::array<double, eHCMaxNumShots> measuredY{};
    const int result = mPiezo.CalibrationStep(&region, steps, steps, int(width), int(height), buffers.data(),
                                              piezoX.data(), piezoY.data(), nominalX.data(), nominalY.data(),
                                              piezoXOut.data(), piezoYOut.data(), measuredX.data(), measuredY.data());
    unlockAll();
    if (result != 0) {
        std::ostringstream line;
        line << "CalibrationStep error =" << result;
        HCLogLine(eHCDebugAllways, line.str().c_str());
        return result;
    }
    HCLogLine(eHCDebugCorrection, "-------------------------------------------------");
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const double dx = std::fabs(measuredX[i] - nominalX[i]);
        const double dy = std::fabs(measuredY[i] - nominalY[i]);
        sumX += dx;
        sumY += dy;
        HCScannerPos& entry = mScannerData.Positions[i];
        entry.PiezoX = piezoXOut[i];
        entry.PiezoY = piezoYOut[i];
        SetDeviation(entry, (dx + dy) / 2.0);
        LogValue("thePiezoXOut              [", i, piezoXOut[i], RangeText(mPiezoRangeX).c_str());
        LogValue("thePiezoYOut              [", i, piezoYOut[i], RangeText(mPiezoRangeY).c_str());
        LogValue("thePosNormXOut            [", i, measuredX[i], "   [0.0..1.0]");
        LogValue("thePosNormYOut            [", i, measuredY[i], "   [0.0..1.0]");
        LogValue("deviationx                [", i, dx, "");
        LogValue("deviationy                [", i, dy, "");
    }
    mDeviationX = sumX / count;
    mDeviationY = sumY / count;
    return 0;
}

void HCScannerCalibration::StopAcquisition()
{
    std::unique_lock<std::mutex> hold(mLock);
    const bool started = mIsStarted != 0;
    const bool enabled = mIsEnabled != 0;
    hold.unlock();
    if (started) {
        try {
            mCamera.AbortAcquisition();
        } catch (...) {
            LogFailure("aborting the shot", std::current_exception());
        }
        hold.lock();
        mIsStarted = 0;
        hold.unlock();
    }
    if (enabled) {
        try {
            mCamera.DisableAcquisition();
        } catch (...) {
            LogFailure("disabling the acquisition", std::current_exception());
        }
        hold.lock();
        mIsEnabled = 0;
        mBufferSize = 0;
    }
}

void HCScannerCalibration::ResetImages()
{
    for (std::size_t i = 0; i < mImages.size(); ++i) {
        HCImage* const image = mImages[i];
        if (image == nullptr)
            continue;
        if (mShotLocked[i])
            image->GetMemory().Unlock();
        mShotLocked[i] = false;
        mImages[i] = nullptr;
        image->Release();
    }
    mFirstImageID = 0;
    mShotIndex = 0;
    mIsStarted = 0;
}

void HCScannerCalibration::OnConnect()
{
    HCBackMetaData_v1 meta{};
    try {
        mCamera.GetBackMetaData(meta);
    } catch (...) {
        LogFailure("reading the back's piezo ranges", std::current_exception());
        return;
    }
    const std::lock_guard<std::mutex> hold(mLock);
    mPiezoRangeX = meta.PiezoRangeX;
    mPiezoRangeY = meta.PiezoRangeY;
    mPiezo.DoubleParameter[0] = mPiezoRangeX.Min;
    mPiezo.DoubleParameter[1] = mPiezoRangeX.Max;
    mPiezo.DoubleParameter[2] = mPiezoRangeY.Min;
    mPiezo.DoubleParameter[3] = mPiezoRangeY.Max;
}
