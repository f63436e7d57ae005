#include "HCSmear.h"

#include "BayerMatrix.h"
#include "HCCameraBase.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HalmoInterpolationsInterface.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr unsigned int kSmearBits = 14;
// Entries of the de-smear block the worker sets: the binning factor, and
// the integration, line readout and line summation times in microseconds.
constexpr int kSmearInts = 1;
constexpr int kSmearDoubles = 3;
constexpr double kMicroseconds = 1000000.0;

} // namespace

HCSmear::HCSmear(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCSmear", "")
    , HCReportingWorker(queue, kModeInPlace, correction)
    , HCCameraState(camera)
    , mCamera(camera)
    , mInterpolation(CreateHalmoInterpolationsInterface(kMaxGrey))
{
    if (!mInterpolation)
        HCRaiseAssertion("mInterpolation", __FILE__, __LINE__);
    Register(*this);
    // A camera connected already gives its timing now.
    CameraChanged(camera);
}

HCSmear::~HCSmear() noexcept(false)
{
    // Off the camera first: a change it reports now must not reach a worker
    // whose members are going.
    UnlinkAll();
    Unregister(*this);
}

void HCSmear::Update()
{
    HCBackMetaData_v1 meta{};
    mCamera.GetBackMetaData(meta);
    std::lock_guard<std::mutex> hold(mTimingLock);
    mLineReadOutTime = meta.Sensor.LineReadOutTime;
    mLineSummationTime = meta.Sensor.LineSummationTime;
    mSensorType = meta.Sensor.SensorType;
}

double HCSmear::GetLineReadOutTime() const
{
    std::lock_guard<std::mutex> hold(mTimingLock);
    return mLineReadOutTime;
}

double HCSmear::SetLineReadOutTime(double seconds)
{
    std::lock_guard<std::mutex> hold(mTimingLock);
    return std::exchange(mLineReadOutTime, seconds);
}

double HCSmear::GetLineSummationTime() const
{
    std::lock_guard<std::mutex> hold(mTimingLock);
    return mLineSummationTime;
}

double HCSmear::SetLineSummationTime(double seconds)
{
    std::lock_guard<std::mutex> hold(mTimingLock);
    return std::exchange(mLineSummationTime, seconds);
}

unsigned int HCSmear::GetSensorType() const
{
    std::lock_guard<std::mutex> hold(mTimingLock);
    return mSensorType;
}

unsigned int HCSmear::SetSensorType(unsigned int type)
{
    std::lock_guard<std::mutex> hold(mTimingLock);
    return std::exchange(mSensorType, type);
}

int HCSmear::Work(unsigned int)
{
    const WorkPrologue step(*this);
    if (step.Data().GetMemory(HCCorrectionData::eDestination) != nullptr)
        HCRaiseAssertion("! theCorrectionData->GetMemory(HCCorrectionData::eDestination)", __FILE__, __LINE__);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    if (raw.Info.ImageDim.BitsPerPixel != kSmearBits)
        HCRaiseAssertion("theMaxValue == Bit14_MAX", __FILE__, __LINE__);
    const int theBinningFactor = int(raw.MetaData.Spare16[0]) * int(raw.MetaData.Spare16[1]);
    if (!(theBinningFactor > 0))
        HCRaiseAssertion("theBinningFactor > 0", __FILE__, __LINE__);
    const std::uint32_t w = raw.Info.ImageDim.Dim.width;
    const std::uint32_t h = raw.Info.ImageDim.Dim.height;
    // The library's planes take int sides.
    const std::uint32_t kMaxSide = std::numeric_limits<int>::max();
    const std::uint64_t bytes = std::uint64_t(w) * h * 2;
    if (w > kMaxSide || h > kMaxSide || !RecordFits(raw, bytes, step.Source(), bytes, step.Source()))
        return 0;
    // A failed de-smear leaves the image as it left it; the job goes on.
    DeSmear(static_cast<unsigned short*>(step.Source().GetBuffer()), w, int(h), raw.MetaData.IntegrationTime,
            theBinningFactor);
    return 0;
}

int HCSmear::DeSmear(unsigned short* pixels, unsigned int columns, int rows, double integrationTime,
                     int binningFactor)
{
    const std::uint64_t total = std::uint64_t(columns) * std::uint64_t(std::max(rows, 0));
    if (BeginSteps(unsigned(std::min<std::uint64_t>(total, std::numeric_limits<unsigned int>::max()))))
        return GetState();
    if (!mInterpolation)
        HCRaiseAssertion("mInterpolation", __FILE__, __LINE__);
    int theNumInt = 0;
    int theNumDbl = 0;
    if (mInterpolation->GetParameterLen(kSmearBlock, theNumInt, theNumDbl) != 0)
        return eBlockSizeUnread;
    // Checked before the arrays are made of these lengths.
    if (!(theNumInt >= kSmearInts))
        HCRaiseAssertion("theNumInt >= IIPRM_ENTSCHMIERUNG_ANZ", __FILE__, __LINE__);
    if (!(theNumDbl >= kSmearDoubles))
        HCRaiseAssertion("theNumDbl >= IDPRM_ENTSCHMIERUNG_ANZ", __FILE__, __LINE__);
    std::vector<int> ints(static_cast<std::size_t>(theNumInt));
    std::vector<double> doubles(static_cast<std::size_t>(theNumDbl));
    if (mInterpolation->GetParameter(kSmearBlock, ints.data(), doubles.data()) != 0)
        return eBlockUnread;
    unsigned int sensorType = 0;
    {
        std::lock_guard<std::mutex> hold(mTimingLock);
        doubles[1] = mLineReadOutTime * kMicroseconds;
        doubles[2] = mLineSummationTime * kMicroseconds;
        sensorType = mSensorType;
    }
    ints[0] = binningFactor;
    doubles[0] = integrationTime * kMicroseconds;
    if (mInterpolation->SetParameter(kSmearBlock, ints.data(), doubles.data()) != 0)
        return eBlockUnread;
    if (!(pixels != nullptr && columns != 0 && rows != 0))
        HCRaiseAssertion("ioBuffer && iColumns && iRows", __FILE__, __LINE__);

    CI2Matrix plane;
    plane.Init(rows, int(columns), pixels);
    const bool kodak = sensorType == kSensorKodak;
    const bool binned = binningFactor >= 2;
    const int id = binned ? kBinnedVariant : kUnbinnedVariant;
    int result = 0;
    if (kodak)
        result = binned ? mInterpolation->KodakBinningEntschmierung(id, &plane)
                        : mInterpolation->KodakEntschmierung(id, &plane);
    else
        result = binned ? mInterpolation->BinningEntschmierung(id, &plane) : mInterpolation->Entschmierung(id, &plane);
    if (result != 0)
        return eOperationFailed;
    return EndSteps();
}


void HCSmear::Reset()
{
    mInterpolation.reset();
    std::lock_guard<std::mutex> hold(mTimingLock);
    mLineReadOutTime = 0;
    mLineSummationTime = 0;
}

void HCSmear::Print(const TKList<TKString>& params, int level) { HCRetainCount::Print(params, level); }
