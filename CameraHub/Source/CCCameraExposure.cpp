// Exposure program, exposure time and aperture. Exposure times come from the
// body's list, restricted to the range the back can time; in live mode a body
// that refused the mode leaves the exposure to the back's integration time.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCDebug.h"
#include "TKLogFile.h"
#include "TKRational.h"

#include <cmath>

namespace {

// The fraction that stands for no value.
constexpr TKURat32_t kNoValue{0xFFFFFFFF, 0};

// The position of the element of an ascending list nearest to t; a tie goes
// to the longer time. The list is not empty.
std::uint64_t NearestPosition(const TKList<TKURat32_t>& values, double t)
{
    const std::uint64_t n = values.Count();
    std::uint64_t i = 0;
    const TKElement<TKURat32_t>* element = values.Element(0);
    while (element != nullptr && !(CCValueOf(*element) > t)) {
        element = element->Next();
        ++i;
    }
    if (element == nullptr)
        return n - 1;
    if (i == 0)
        return 0;
    const double up = CCValueOf(*element) - t;
    const double down = t - CCValueOf(*element->Previous());
    return up <= down ? i : i - 1;
}

// Whether the body serves exposure times only with the backs that time
// them: without a shutter of its own or without an end-of-exposure signal.
bool BodyNeedsTimingBack(const CCPlugIn& body, QVPHandle handle)
{
    return body.HasData(handle, eBodyFeatureTag, 3) || body.HasData(handle, eBodyFeatureTag, 2);
}

bool BackTimesExposures(TKType backType)
{
    return backType == tk_fourcc("LeBk") || backType == tk_fourcc("NRVK") || backType == tk_fourcc("lDnB");
}

} // namespace

UInt8 CCCamera::GetExposureProgram() const
{
    return GetBackThenBodyIgnored(CCOps::kGetExposureProgram, CCData::kExposureProgram);
}

void CCCamera::SetExposureProgram(UInt8 program)
{
    BackThenBodyIgnored(CCOps::kSetExposureProgram, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.Set(handle, CCData::kExposureProgram, program);
    });
}

UInt32 CCCamera::GetExposureProgramFeatures() const
{
    return GetBackThenBodyIgnored(CCOps::kGetExposureProgramFeatures, CCData::Features(eExposureProgramTag));
}

bool CCCamera::BackOffersExposureRange(const CCOp& op) const
{
    const CCBackPlugIn& back = RequireBack(op);
    return back.HasData(BackHandle(), eExposureTimeTag, eMinValueSubTag) &&
           back.HasData(BackHandle(), eExposureTimeTag, eMaxValueSubTag);
}

bool CCCamera::BodyOffersExposureTimes(const CCOp& op) const
{
    return RequireBody(op).HasData(BodyHandle(), eExposureTimeTag, eDescSubTag);
}

void CCCamera::GetSharedExposureTimeValueRange(TKList<TKURat32_t>& values, TKList<TKString>& texts) const
{
    const CCOp& op = CCOps::kGetSharedExposureTimeValueRange;
    const CCBackPlugIn& back = RequireBack(op);
    double minimum = 0.0;
    double maximum = 0.0;
    TKStatus backStatus = back.Get(BackHandle(), CCData::kMinExposureTime, &minimum);
    if (backStatus == eQVP_NoError)
        backStatus = back.Get(BackHandle(), CCData::kMaxExposureTime, &maximum);
    const CCBodyPlugIn& body = RequireBody(op);
    UInt32 count = 0;
    const TKStatus bodyStatus = body.GetNumDescs(BodyHandle(), CCData::kExposureTime, &count);
    if (backStatus != eQVP_NoError && bodyStatus != eQVP_NoError)
        CCRaiseStatus(op, bodyStatus);
    if (backStatus != eQVP_NoError || bodyStatus != eQVP_NoError)
        return;
    for (UInt32 i = 0; i < count; ++i) {
        TKURat32_t value = kNoValue;
        TKString text;
        if (const TKStatus status = body.GetDescByIndex(BodyHandle(), CCData::kExposureTime, i, &value, text))
            CCRaiseError(op, status);
        // A value that cannot be compared (0/0) fails both tests.
        const double seconds = CCValueOf(value);
        if (seconds >= minimum && seconds <= maximum) {
            values.Append(value);
            texts.Append(text);
        }
    }
}

UInt32 CCCamera::GetNumExposureTimeDescs() const
{
    const CCOp& op = CCOps::kGetNumExposureTimeDescs;
    const bool range = BackOffersExposureRange(op);
    if (!BodyOffersExposureTimes(op)) {
        CCLogLine(op, " Cannot get exposure time description.");
        return 0;
    }
    if (range) {
        TKList<TKURat32_t> values;
        TKList<TKString> texts;
        GetSharedExposureTimeValueRange(values, texts);
        return static_cast<UInt32>(values.Count());
    }
    UInt32 count = 0;
    RequireBody(op).GetNumDescs(BodyHandle(), CCData::kExposureTime, &count);
    return count;
}

TKURat32_t CCCamera::GetExposureTimeDescByIndex(UInt32 index, TKString& text) const
{
    const CCOp& op = CCOps::kGetExposureTimeDescByIndex;
    const bool range = BackOffersExposureRange(op);
    if (!BodyOffersExposureTimes(op)) {
        CCLogLine(op, " Cannot get exposure time description.");
        return kNoValue;
    }
    if (!range) {
        TKURat32_t value = kNoValue;
        TKString described;
        RequireBody(op).GetDescByIndex(BodyHandle(), CCData::kExposureTime, index, &value, described);
        text = described;
        return value;
    }
    TKList<TKURat32_t> values;
    TKList<TKString> texts;
    GetSharedExposureTimeValueRange(values, texts);
    if (index < texts.Count())
        text = *texts.Get(index);
    else
        CCLogText(op, "Could not get exposure time description. Index is out of range. ");
    if (index < values.Count())
        return *values.Get(index);
    CCLogText(op, "Could not get exposure time value. Index is out of range. ");
    return kNoValue;
}

TKURat32_t CCCamera::GetExposureTime(UInt32* index) const
{
    const CCOp& op = CCOps::kGetExposureTime;
    if (mLiveExposureByBack.load()) {
        if (index != nullptr)
            *index = mLiveExposureTimeIndex.load();
        return TKRational<TKURat32_t, unsigned int>(mLiveIntegrationTime.load());
    }
    const bool range = BackOffersExposureRange(op);
    TKURat32_t value = kNoValue;
    if (const TKStatus status = RequireBody(op).GetValue(BodyHandle(), CCData::kExposureTime, &value, index))
        CCRaiseStatus(op, status);
    if (!range)
        return value;
    TKList<TKURat32_t> values;
    TKList<TKString> texts;
    GetSharedExposureTimeValueRange(values, texts);
    if (values.Count() == 0)
        return kNoValue;
    const std::uint64_t position = NearestPosition(values, CCValueOf(value));
    if (index != nullptr)
        *index = static_cast<UInt32>(position);
    return *values.Get(position);
}

void CCCamera::SetExposureTime(TKURat32_t time)
{
    const CCOp& op = CCOps::kSetExposureTime;
    const TKStatus status = RequireBack(op).SetValue(BackHandle(), CCData::kExposureTime, time);
    if (mLiveMode.load()) {
        TKList<TKURat32_t> values;
        TKList<TKString> texts;
        GetSharedExposureTimeValueRange(values, texts);
        if (values.Count() > 0) {
            const std::uint64_t position = NearestPosition(values, CCValueOf(time));
            mLiveExposureTimeIndex.store(static_cast<UInt32>(position));
            mLiveIntegrationTime.store(CCValueOf(*values.Get(position)));
        }
    }
    if (status == eQVP_NoError)
        return;
    if (mLiveExposureByBack.load()) {
        const TKStatus set = mBackPlugIn->Set(BackHandle(), CCData::kIntegrationTime, mLiveIntegrationTime.load());
        CCLogStatus(op, " set integration time with status ", set);
        return;
    }
    if (const TKStatus bodyStatus = RequireBody(op).SetValue(BodyHandle(), CCData::kExposureTime, time))
        CCRaiseStatus(op, bodyStatus);
}

void CCCamera::SetExposureTimeByIndex(UInt32 index)
{
    const CCOp& op = CCOps::kSetExposureTimeByIndex;
    const bool range = BackOffersExposureRange(op);
    if (!BodyOffersExposureTimes(op)) {
        CCLogLine(op, " Cannot set exposure time.");
        return;
    }
    const CCBodyPlugIn& body = RequireBody(op);
    if (!range) {
        body.SetValueByIndex(BodyHandle(), CCData::kExposureTime, index);
        return;
    }
    TKList<TKURat32_t> values;
    TKList<TKString> texts;
    GetSharedExposureTimeValueRange(values, texts);
    if (index >= values.Count()) {
        CCLogText(op, "Could not set exposure time. Index is out of range. ");
        return;
    }
    if (const TKStatus status = body.SetValue(BodyHandle(), CCData::kExposureTime, *values.Get(index))) {
        CCLogStatus(op, "Could not set exposure time with status ", status);
        return;
    }
    if (mLiveMode.load()) {
        mLiveIntegrationTime.store(CCValueOf(GetExposureTime(nullptr)));
        mLiveExposureTimeIndex.store(index);
    }
}

UInt32 CCCamera::GetExposureTimeGraduation() const
{
    return GetBackThenBody(CCOps::kGetExposureTimeGraduation, CCData::kExposureTime.Graduation(), UInt32(1));
}

void CCCamera::SetExposureTimeGraduation(UInt32 graduation)
{
    SetBackThenBody(CCOps::kSetExposureTimeGraduation, CCData::kExposureTime.Graduation(), graduation);
}

UInt32 CCCamera::GetExposureTimeFeatures() const
{
    const CCOp& op = CCOps::kGetExposureTimeFeatures;
    UInt32 features = 0;
    const CCBackPlugIn& back = RequireBack(op);
    if (back.Get(BackHandle(), CCData::kExposureTime.Features(), &features) == eQVP_NoError)
        return features;
    const CCBodyPlugIn& body = RequireBody(op);
    body.Get(BodyHandle(), CCData::kExposureTime.Features(), &features);
    UInt32 backType = 0;
    back.GetPlugInType(&backType, 0);
    if (features == 0)
        return 0;
    if (BodyNeedsTimingBack(body, BodyHandle()) && !BackTimesExposures(backType))
        return 0;
    return features;
}

UInt32 CCCamera::GetNumApertureDescs() const
{
    UInt32 count = 0;
    BackThenBody(CCOps::kGetNumApertureDescs, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.GetNumDescs(handle, CCData::kAperture, &count);
    });
    return count;
}

TKURat32_t CCCamera::GetApertureDescByIndex(UInt32 index, TKString& text) const
{
    TKURat32_t value = kNoValue;
    BackThenBody(CCOps::kGetApertureDescByIndex, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.GetDescByIndex(handle, CCData::kAperture, index, &value, text);
    });
    return value;
}

TKURat32_t CCCamera::GetAperture(UInt32* index) const
{
    TKURat32_t value = kNoValue;
    BackThenBody(CCOps::kGetAperture, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.GetValue(handle, CCData::kAperture, &value, index);
    });
    return value;
}

void CCCamera::SetAperture(TKURat32_t aperture)
{
    BackThenBody(CCOps::kSetAperture, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.SetValue(handle, CCData::kAperture, aperture);
    });
}

void CCCamera::SetApertureByIndex(UInt32 index)
{
    BackThenBody(CCOps::kSetApertureByIndex, [&](const CCPlugIn& side, QVPHandle handle) {
        return side.SetValueByIndex(handle, CCData::kAperture, index);
    });
}

UInt32 CCCamera::GetApertureGraduation() const
{
    return GetBackThenBody(CCOps::kGetApertureGraduation, CCData::kAperture.Graduation(), UInt32(1));
}

void CCCamera::SetApertureGraduation(UInt32 graduation)
{
    SetBackThenBody(CCOps::kSetApertureGraduation, CCData::kAperture.Graduation(), graduation);
}

UInt32 CCCamera::GetApertureFeatures() const
{
    return GetBackThenBodyIgnored(CCOps::kGetApertureFeatures, CCData::kAperture.Features());
}

void CCCamera::SetApertureOpen(bool open)
{
    SetBackThenBody(CCOps::kSetApertureOpen, CCData::kApertureOpen, open);
}

bool CCCamera::GetApertureOpen() const
{
    return GetBackThenBody(CCOps::kGetApertureOpen, CCData::kApertureOpen);
}

UInt32 CCCamera::GetApertureOpenFeatures() const
{
    return GetBackThenBodyIgnored(CCOps::kGetApertureOpenFeatures, CCData::Features(eApertureOpenTag));
}
