// Lens, focus and accessory properties: focus distance and drive, focal
// length, focus mode and status, shutter, flash, orientation, the back's
// buzzer, sensor region, binning and cooling, the body's LC shutter and
// filter slider, and whether the camera can be released by software.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCDebug.h"
#include "TKLogFile.h"

namespace {

CCOp FeaturesOp(std::string_view namePart) { return CCPropertyOp(CCOps::kGetFeatures, namePart); }
} // namespace

// Distance and focal length: the back first, then the body.
TKURat32_t CCCamera::GetMinDistance() const { return GetRange(CCData::kDistance, RangePart::kMinimum); }
TKURat32_t CCCamera::GetMaxDistance() const { return GetRange(CCData::kDistance, RangePart::kMaximum); }
TKURat32_t CCCamera::GetDistance() const { return GetRange(CCData::kDistance, RangePart::kCurrent); }
void CCCamera::SetDistance(TKURat32_t distance) { SetRange(CCData::kDistance, distance); }
TKURat32_t CCCamera::GetMinFocalLength() const { return GetRange(CCData::kFocalLength, RangePart::kMinimum); }
TKURat32_t CCCamera::GetMaxFocalLength() const { return GetRange(CCData::kFocalLength, RangePart::kMaximum); }
TKURat32_t CCCamera::GetFocalLength() const { return GetRange(CCData::kFocalLength, RangePart::kCurrent); }
void CCCamera::SetFocalLength(TKURat32_t length) { SetRange(CCData::kFocalLength, length); }

void CCCamera::SetDistanceMove(SInt32 direction)
{
    BackThenBody(CCOps::kSetDistanceMove, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.SetDistanceMove(handle, direction);
    });
}

void CCCamera::SetDistanceSteps(UInt32 step)
{
    BackThenBody(CCOps::kSetDistanceSteps,
                 [&](const CCPlugIn& side, QVPHandle handle) { return side.SetDistanceSteps(handle, step); });
}

// A mode or status the plug-in reports outside the defined codes reads 0.
UInt32 CCCamera::GetFocusMode() const
{
    UInt32 mode = 0;
    BackThenBody(CCOps::kGetFocusMode,
                 [&](const CCPlugIn& side, QVPHandle handle) { return side.GetFocusMode(handle, &mode); });
    return mode;
}

void CCCamera::SetFocusMode(UInt32 mode)
{
    BackThenBody(CCOps::kSetFocusMode,
                 [&](const CCPlugIn& side, QVPHandle handle) { return side.SetFocusMode(handle, mode); });
}

UInt32 CCCamera::GetFocusStatus() const
{
    UInt32 status = 0;
    BackThenBody(CCOps::kGetFocusStatus,
                 [&](const CCPlugIn& side, QVPHandle handle) { return side.GetFocusStatus(handle, &status); });
    return status;
}

void CCCamera::AutoFocus()
{
    BackThenBody(CCOps::kAutoFocus,
                 [&](const CCPlugIn& side, QVPHandle handle) { return side.Send(handle, CCData::kAutoFocus); });
}

bool CCCamera::GetUseShutterInLive() const { return GetBackThenBody(CCOps::kGetUseShutterInLive, CCData::kUseShutterInLive); }
void CCCamera::SetUseShutterInLive(bool use) { SetBackThenBody(CCOps::kSetUseShutterInLive, CCData::kUseShutterInLive, use); }

void CCCamera::GetShutterCounter(UInt32* released, UInt32* serviceAt, UInt32* rated) const
{
    BackThenBody(CCOps::kGetShutterCounter, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.GetShutterCounter(handle, released, serviceAt, rated);
    });
}

UInt32 CCCamera::GetFlashMode() const { return GetBackThenBody(CCOps::kGetFlashMode, CCData::kFlashMode); }
void CCCamera::SetFlashMode(UInt32 mode) { SetBackThenBody(CCOps::kSetFlashMode, CCData::kFlashMode, mode); }
UInt32 CCCamera::GetOrientation() const { return GetBackThenBody(CCOps::kGetOrientation, CCData::kOrientation); }
void CCCamera::SetOrientation(UInt32 orientation)
{
    SetBackThenBody(CCOps::kSetOrientation, CCData::kOrientation, orientation);
}
bool CCCamera::GetOrientationSensorActiv() const
{
    return GetBackThenBody(CCOps::kGetOrientationSensorActiv, CCData::kOrientationSensorActive);
}
void CCCamera::SetOrientationSensorActiv(bool active)
{
    SetBackThenBody(CCOps::kSetOrientationSensorActiv, CCData::kOrientationSensorActive, active);
}

// Feature masks: the back's, else whatever the body wrote; never combined.
UInt32 CCCamera::GetDistanceFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("Distance"), CCData::Features(eDistanceTag));
}
UInt32 CCCamera::GetDistanceMoveFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("DistanceMove"), CCData::Features(eDistanceMoveTag));
}
UInt32 CCCamera::GetDistanceStepFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("DistanceStep"), CCData::Features(eDistanceStepTag));
}
UInt32 CCCamera::GetFocalLengthFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("FocalLength"), CCData::Features(eFocalLengthTag));
}
UInt32 CCCamera::GetFocusFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("Focus"), CCData::Features(eFocusTag));
}
UInt32 CCCamera::GetShutterFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("Shutter"), CCData::Features(eShutterTag));
}
UInt32 CCCamera::GetFlashFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("Flash"), CCData::Features(eFlashTag));
}
UInt32 CCCamera::GetOrientationFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("Orientation"), CCData::Features(eOrientationTag));
}
UInt32 CCCamera::GetOrientationSensorFeatures() const
{
    return GetBackThenBodyIgnored(FeaturesOp("OrientationSensor"), CCData::Features(eOrientationSensorTag));
}

UInt32 CCCamera::ModeMask(const CCOp& op, CCDataItem<UInt32> item, const char* none) const
{
    UInt32 mask = 0;
    const auto ask = [&](const CCPlugIn& side, QVPHandle handle) { return side.Get(handle, item, &mask); };
    if (AskBack(op, ask) == eQVP_NoError)
        return mask;
    const TKStatus status = AskBody(op, ask);
    if (status == eQVP_NoError)
        return mask;
    if (!CCIsNotImplemented(status))
        CCRaiseAnyStatus(op, " with status ", status);
    if (CCDebugOn(5))
        DebugStream() << op.Text().c_str() << " with status " << static_cast<long long>(status) << none << "\n";
    return 0;
}

UInt32 CCCamera::GetAllFocusModes() const
{
    return ModeMask(CCOps::kGetAllFocusModes, CCData::kAllFocusModes, "; no focus modes are avaiable");
}

UInt32 CCCamera::GetAllFlashModes() const
{
    return ModeMask(CCOps::kGetAllFlashModes, CCData::kAllFlashModes, "; no flash modes are avaiable");
}

// The back's own accessories.
bool CCCamera::GetBackReadyBuzzerEnabled() const
{
    return GetFromBack(CCOps::kGetBackReadyBuzzerEnabled, CCData::kBackReadyBuzzerEnabled, StatusUse::kIgnored);
}
void CCCamera::SetBackReadyBuzzerEnabled(bool enabled)
{
    SetOnBack(CCOps::kSetBackReadyBuzzerEnabled, CCData::kBackReadyBuzzerEnabled, enabled, StatusUse::kIgnored);
}
// The region holds what the back left in the request, zeros when it wrote
// nothing, also when the status is raised.
void CCCamera::GetSensorRegion(CCRect& region) const
{
    region = CCRect{};
    BackOnly(CCOps::kGetSensorRegion, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.Get(handle, CCData::kSensorRegion, &region);
    });
}
void CCCamera::SetSensorRegion(const CCRect& region)
{
    SetOnBack(CCOps::kSetSensorRegion, CCData::kSensorRegion, region, StatusUse::kMapped);
}
UInt32 CCCamera::GetBinningFactor() const
{
    return GetFromBack(CCOps::kGetBinningFactor, CCData::kBinningFactor, StatusUse::kMapped);
}
void CCCamera::SetBinningFactor(UInt32 factor)
{
    SetOnBack(CCOps::kSetBinningFactor, CCData::kBinningFactor, factor, StatusUse::kMapped);
}
UInt32 CCCamera::GetCoolingFeatures() const
{
    return GetFromBack(CCOps::kGetCoolingFeatures, CCData::Features(eCoolingTag), StatusUse::kIgnored);
}
void CCCamera::SetCooling(double level) { SetOnBack(CCOps::kSetCooling, CCData::kCooling, level, StatusUse::kMapped); }

// The body's own accessories.
UInt32 CCCamera::GetLCShutterFeatures() const
{
    return GetFromBody(CCOps::kGetLCShutterFeatures, CCData::Features(eLCShutterTag), StatusUse::kIgnored);
}
void CCCamera::SetLCShutter(bool on) { SetOnBody(CCOps::kSetLCShutter, CCData::kLCShutter, on); }
bool CCCamera::GetLCShutter() const { return GetFromBody(CCOps::kGetLCShutter, CCData::kLCShutter, StatusUse::kMapped); }
UInt32 CCCamera::GetFilterSliderFeatures() const
{
    return GetFromBody(CCOps::kGetFilterSliderFeatures, CCData::Features(eFilterSliderTag), StatusUse::kIgnored);
}
void CCCamera::SetFilterSlider(bool on) { SetOnBody(CCOps::kSetFilterSlider, CCData::kFilterSlider, on); }
bool CCCamera::GetFilterSlider() const
{
    return GetFromBody(CCOps::kGetFilterSlider, CCData::kFilterSlider, StatusUse::kMapped);
}

bool CCCamera::CanSoftwareTrigger() const
{
    const CCOp& op = CCOps::kCanSoftwareTrigger;
    const CCBodyPlugIn& body = RequireBody(op);
    const CCBackPlugIn& back = RequireBack(op);
    for (const TKType kind : {tk_fourcc("DI2C"), tk_fourcc("D232"), tk_fourcc("HWSI"), tk_fourcc("WIND")})
        if (body.HasData(BodyHandle(), eBodyHasInterfaceTag, kind) && back.HasData(BackHandle(), eBackHasInterfaceTag, kind))
            return true;
    return false;
}
