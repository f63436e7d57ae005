// The enumerated properties that back and body may both serve: six list
// properties over the values both sides describe, the mirror-up mode, the
// interval settings, the sensitivity graduation and their feature words.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCDebug.h"
#include "TKLogFile.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UInt32 kNoValue = 0xFFFFFFFF;
// The back plug-in that drives its bodies itself; it never offers a body's
// feature words.
constexpr TKType kBackTypeDrivingBodies = tk_fourcc("kRsB");

CCOp ListOp(const CCOp& pattern, const CCListProperty<UInt32>& property)
{
    return CCPropertyOp(pattern, property.namePart);
}

std::string Words(const char* before, const CCListProperty<UInt32>& property, const char* after)
{
    return std::string(before) + property.words + after;
}

// A side's answer to a question: its status, value and text.
struct Answer {
    TKStatus status = eQVP_NoError;
    UInt32 value = kNoValue;
    TKString text;
};

} // namespace

void CCCamera::GetSharedValueRange(const CCListProperty<UInt32>& property, TKList<UInt32>& values,
                                   TKList<TKString>& texts) const
{
    const CCOp op = ListOp(CCOps::kGetShared, property);
    const CCBackPlugIn& back = RequireBack(op);
    UInt32 backCount = 0;
    const TKStatus backStatus = back.GetNumDescs(BackHandle(), property, &backCount);
    const CCBodyPlugIn& body = RequireBody(op);
    UInt32 bodyCount = 0;
    const TKStatus bodyStatus = body.GetNumDescs(BodyHandle(), property, &bodyCount);
    if (backStatus != eQVP_NoError && bodyStatus != eQVP_NoError)
        CCRaiseStatus(op, bodyStatus);
    if (backStatus != eQVP_NoError || bodyStatus != eQVP_NoError)
        return;
    // Each body description is read once, when the search through the body's
    // list first reaches it: the search asks the same questions in the same
    // order as one that reads the body's list anew for every back value, so
    // it fails at the same description, but asks nD + nB questions at most.
    std::vector<std::pair<UInt32, TKString>> bodyList;
    for (UInt32 i = 0; i < backCount; ++i) {
        UInt32 backValue = kNoValue;
        TKString text;
        if (const TKStatus status = back.GetDescByIndex(BackHandle(), property, i, &backValue, text))
            CCRaiseError(op, status);
        for (UInt32 j = 0; j < bodyCount; ++j) {
            if (j == bodyList.size()) {
                UInt32 bodyValue = kNoValue;
                if (const TKStatus status = body.GetDescByIndex(BodyHandle(), property, j, &bodyValue, text))
                    CCRaiseError(op, status);
                bodyList.emplace_back(bodyValue, text);
            }
            if (bodyList[j].first == backValue) {
                values.Append(backValue);
                texts.Append(bodyList[j].second);
                break;
            }
        }
    }
}

UInt32 CCCamera::ListCount(const CCListProperty<UInt32>& property) const
{
    const CCOp op = ListOp(CCOps::kGetNumDescs, property);
    UInt32 backCount = 0;
    const TKStatus backStatus = RequireBack(op).GetNumDescs(BackHandle(), property, &backCount);
    UInt32 bodyCount = 0;
    const TKStatus bodyStatus = RequireBody(op).GetNumDescs(BodyHandle(), property, &bodyCount);
    if (backStatus != eQVP_NoError && bodyStatus != eQVP_NoError)
        CCRaiseStatus(op, bodyStatus);
    if (bodyStatus != eQVP_NoError)
        return backCount;
    if (backStatus != eQVP_NoError)
        return bodyCount;
    TKList<UInt32> values;
    TKList<TKString> texts;
    GetSharedValueRange(property, values, texts);
    return static_cast<UInt32>(values.Count());
}

UInt32 CCCamera::ListDescription(const CCListProperty<UInt32>& property, UInt32 index, TKString& text) const
{
    const CCOp op = ListOp(CCOps::kGetDescByIndex, property);
    Answer back;
    back.status = RequireBack(op).GetDescByIndex(BackHandle(), property, index, &back.value, back.text);
    Answer body;
    body.status = RequireBody(op).GetDescByIndex(BodyHandle(), property, index, &body.value, body.text);
    if (back.status != eQVP_NoError && body.status != eQVP_NoError)
        CCRaiseStatus(op, body.status);
    if (back.status != eQVP_NoError || body.status != eQVP_NoError) {
        const Answer& only = back.status == eQVP_NoError ? back : body;
        text = only.text;
        return only.value;
    }
    TKList<UInt32> values;
    TKList<TKString> texts;
    GetSharedValueRange(property, values, texts);
    if (index < texts.Count())
        text = *texts.Get(index);
    else
        CCLogText(op, Words("Could not get ", property, " description. Index is out of range. "));
    if (index < values.Count())
        return *values.Get(index);
    CCLogText(op, Words("Could not get ", property, " value. Index is out of range. "));
    return kNoValue;
}

UInt32 CCCamera::ListValue(const CCListProperty<UInt32>& property, UInt32* index) const
{
    const CCOp op = ListOp(CCOps::kGetValueAndIndex, property);
    UInt32 backValue = kNoValue;
    const TKStatus backStatus = RequireBack(op).GetValue(BackHandle(), property, &backValue, index);
    UInt32 bodyValue = kNoValue;
    const TKStatus bodyStatus = RequireBody(op).GetValue(BodyHandle(), property, &bodyValue, index);
    if (backStatus != eQVP_NoError && bodyStatus != eQVP_NoError)
        CCRaiseStatus(op, bodyStatus);
    if (bodyStatus != eQVP_NoError)
        return backValue;
    if (backStatus != eQVP_NoError)
        return bodyValue;
    TKList<UInt32> values;
    TKList<TKString> texts;
    GetSharedValueRange(property, values, texts);
    std::uint64_t position = 0;
    for (const TKElement<UInt32>* element = values.Element(0); element != nullptr; element = element->Next()) {
        const UInt32 value = *element;
        if (value == backValue || value == bodyValue) {
            if (index != nullptr)
                *index = static_cast<UInt32>(position);
            return value;
        }
        ++position;
    }
    // Neither current value is one both sides offer: the back's value, which
    // decides where the back answers, with no position in the shared range.
    CCLogText(op, Words(" The current ", property, " is not in the shared range.\n"));
    if (index != nullptr)
        *index = kNoValue;
    return backValue;
}

void CCCamera::ListSet(const CCListProperty<UInt32>& property, UInt32 value) const
{
    const CCOp op = ListOp(CCOps::kSetValue, property);
    const bool backServes = RequireBack(op).HasData(BackHandle(), property.id, eIndexSubTag);
    const bool bodyServes = RequireBody(op).HasData(BodyHandle(), property.id, eIndexSubTag);
    if (!backServes && !bodyServes) {
        CCLogText(op, Words("Could not set ", property, ".\n"));
        return;
    }
    TKStatus status = eQVP_NoError;
    if (!bodyServes) {
        status = mBackPlugIn->SetValue(BackHandle(), property, value);
    } else if (!backServes) {
        status = mBodyPlugIn.load()->SetValue(BodyHandle(), property, value);
    } else {
        TKList<UInt32> values;
        TKList<TKString> texts;
        GetSharedValueRange(property, values, texts);
        bool shared = false;
        for (const TKElement<UInt32>* element = values.Element(0); element != nullptr && !shared;
             element = element->Next())
            shared = static_cast<UInt32>(*element) == value;
        // A value outside the shared range is sent to neither side.
        if (!shared)
            status = eQVP_OutOfRange;
        else if ((status = mBodyPlugIn.load()->SetValue(BodyHandle(), property, value)) == eQVP_NoError)
            status = mBackPlugIn->SetValue(BackHandle(), property, value);
    }
    if (status != eQVP_NoError)
        CCLogStatus(op, Words(" Could not set ", property, " with status ").c_str(), status);
}

void CCCamera::ListSetByIndex(const CCListProperty<UInt32>& property, UInt32 index) const
{
    const CCOp op = ListOp(CCOps::kSetValueByIndex, property);
    const bool backServes = RequireBack(op).HasData(BackHandle(), property.id, eIndexSubTag);
    const bool bodyServes = RequireBody(op).HasData(BodyHandle(), property.id, eIndexSubTag);
    if (!backServes && !bodyServes) {
        CCLogText(op, Words("Could not set ", property, ".\n"));
        return;
    }
    TKStatus status = eQVP_NoError;
    if (!bodyServes) {
        status = mBackPlugIn->SetValueByIndex(BackHandle(), property, index);
    } else if (!backServes) {
        status = mBodyPlugIn.load()->SetValueByIndex(BodyHandle(), property, index);
    } else {
        TKList<UInt32> values;
        TKList<TKString> texts;
        GetSharedValueRange(property, values, texts);
        if (index >= values.Count()) {
            CCLogText(op, Words("Could not set ", property, " value. Index is out of range. "));
            return;
        }
        const UInt32 value = *values.Get(index);
        if ((status = mBackPlugIn->SetValue(BackHandle(), property, value)) == eQVP_NoError)
            status = mBodyPlugIn.load()->SetValue(BodyHandle(), property, value);
    }
    if (status != eQVP_NoError)
        CCLogStatus(op, Words(" Could not set ", property, " with status ").c_str(), status);
}

UInt32 CCCamera::SharedFeatures(TKType id, std::string_view namePart) const
{
    const CCOp op = CCPropertyOp(CCOps::kGetFeatures, namePart);
    UInt32 features = 0;
    const CCBackPlugIn& back = RequireBack(op);
    if (back.Get(BackHandle(), CCData::Features(id), &features) == eQVP_NoError)
        return features;
    RequireBody(op).Get(BodyHandle(), CCData::Features(id), &features);
    UInt32 backType = 0;
    back.GetPlugInType(&backType, 0);
    return backType == kBackTypeDrivingBodies ? 0 : features;
}

bool CCCamera::GetMirrorUpMode() const
{
    const CCOp& op = CCOps::kGetMirrorUpMode;
    bool backValue = false;
    const TKStatus backStatus = RequireBack(op).Get(BackHandle(), CCData::kMirrorUpMode, &backValue);
    bool bodyValue = false;
    const TKStatus bodyStatus = RequireBody(op).Get(BodyHandle(), CCData::kMirrorUpMode, &bodyValue);
    if (backStatus != eQVP_NoError && bodyStatus != eQVP_NoError)
        CCRaiseStatus(op, bodyStatus);
    return backStatus == eQVP_NoError ? backValue : bodyValue;
}

void CCCamera::SetMirrorUpMode(bool on)
{
    const CCOp& op = CCOps::kSetMirrorUpMode;
    const bool backServes = RequireBack(op).HasData(BackHandle(), eMirrorUpModeTag, eValueSubTag);
    const bool bodyServes = RequireBody(op).HasData(BodyHandle(), eMirrorUpModeTag, eValueSubTag);
    if (!backServes && !bodyServes) {
        CCLogText(op, "Could not set mirror up mode.\n");
        return;
    }
    TKStatus status = eQVP_NoError;
    if (bodyServes)
        status = mBodyPlugIn.load()->Set(BodyHandle(), CCData::kMirrorUpMode, on);
    if (backServes && status == eQVP_NoError)
        status = mBackPlugIn->Set(BackHandle(), CCData::kMirrorUpMode, on);
    if (status != eQVP_NoError)
        CCLogStatus(op, " Could not set mirror up mode with status ", status);
}

// The list properties, each through the rules above.
UInt32 CCCamera::GetNumExposureCompensationDescs() const { return ListCount(CCData::kExposureCompensation); }
UInt32 CCCamera::GetExposureCompensationDescByIndex(UInt32 index, TKString& text) const
{
    return ListDescription(CCData::kExposureCompensation, index, text);
}
UInt32 CCCamera::GetExposureCompensation(UInt32* index) const { return ListValue(CCData::kExposureCompensation, index); }
void CCCamera::SetExposureCompensation(UInt32 value) { ListSet(CCData::kExposureCompensation, value); }
void CCCamera::SetExposureCompensationByIndex(UInt32 index) { ListSetByIndex(CCData::kExposureCompensation, index); }
UInt32 CCCamera::GetExposureCompensationFeatures() const
{
    return SharedFeatures(eExposureCompensationTag, CCData::kExposureCompensation.namePart);
}

UInt32 CCCamera::GetNumExposureMeteringDescs() const { return ListCount(CCData::kExposureMetering); }
UInt32 CCCamera::GetExposureMeteringDescByIndex(UInt32 index, TKString& text) const
{
    return ListDescription(CCData::kExposureMetering, index, text);
}
UInt32 CCCamera::GetExposureMetering(UInt32* index) const { return ListValue(CCData::kExposureMetering, index); }
void CCCamera::SetExposureMetering(UInt32 value) { ListSet(CCData::kExposureMetering, value); }
void CCCamera::SetExposureMeteringByIndex(UInt32 index) { ListSetByIndex(CCData::kExposureMetering, index); }
UInt32 CCCamera::GetExposureMeteringFeatures() const
{
    return SharedFeatures(eExposureMeteringTag, CCData::kExposureMetering.namePart);
}

UInt32 CCCamera::GetMirrorUpModeFeatures() const { return SharedFeatures(eMirrorUpModeTag, "MirrorUpMode"); }

UInt32 CCCamera::GetNumDriveModeDescs() const { return ListCount(CCData::kDriveMode); }
UInt32 CCCamera::GetDriveModeDescByIndex(UInt32 index, TKString& text) const
{
    return ListDescription(CCData::kDriveMode, index, text);
}
UInt32 CCCamera::GetDriveMode(UInt32* index) const { return ListValue(CCData::kDriveMode, index); }
void CCCamera::SetDriveMode(UInt32 value) { ListSet(CCData::kDriveMode, value); }
void CCCamera::SetDriveModeByIndex(UInt32 index) { ListSetByIndex(CCData::kDriveMode, index); }
UInt32 CCCamera::GetDriveModeFeatures() const { return SharedFeatures(eDriveModeTag, CCData::kDriveMode.namePart); }

UInt32 CCCamera::GetNumBracketImgNumsDescs() const { return ListCount(CCData::kBracketImgNums); }
UInt32 CCCamera::GetBracketImgNumsDescByIndex(UInt32 index, TKString& text) const
{
    return ListDescription(CCData::kBracketImgNums, index, text);
}
UInt32 CCCamera::GetBracketImgNums(UInt32* index) const { return ListValue(CCData::kBracketImgNums, index); }
void CCCamera::SetBracketImgNums(UInt32 value) { ListSet(CCData::kBracketImgNums, value); }
void CCCamera::SetBracketImgNumsByIndex(UInt32 index) { ListSetByIndex(CCData::kBracketImgNums, index); }
UInt32 CCCamera::GetBracketImgNumsFeatures() const
{
    return SharedFeatures(eBracketImgNumsTag, CCData::kBracketImgNums.namePart);
}

UInt32 CCCamera::GetNumBracketDeltaEVDescs() const { return ListCount(CCData::kBracketDeltaEV); }
UInt32 CCCamera::GetBracketDeltaEVDescByIndex(UInt32 index, TKString& text) const
{
    return ListDescription(CCData::kBracketDeltaEV, index, text);
}
UInt32 CCCamera::GetBracketDeltaEV(UInt32* index) const { return ListValue(CCData::kBracketDeltaEV, index); }
void CCCamera::SetBracketDeltaEV(UInt32 value) { ListSet(CCData::kBracketDeltaEV, value); }
void CCCamera::SetBracketDeltaEVByIndex(UInt32 index) { ListSetByIndex(CCData::kBracketDeltaEV, index); }
UInt32 CCCamera::GetBracketDeltaEVFeatures() const
{
    return SharedFeatures(eBracketDeltaEVTag, CCData::kBracketDeltaEV.namePart);
}

UInt32 CCCamera::GetNumSensitivityDescs() const { return ListCount(CCData::kSensitivity); }
UInt32 CCCamera::GetSensitivityDescByIndex(UInt32 index, TKString& text) const
{
    return ListDescription(CCData::kSensitivity, index, text);
}
UInt32 CCCamera::GetSensitivity(UInt32* index) const { return ListValue(CCData::kSensitivity, index); }
void CCCamera::SetSensitivity(UInt32 value) { ListSet(CCData::kSensitivity, value); }
void CCCamera::SetSensitivityByIndex(UInt32 index) { ListSetByIndex(CCData::kSensitivity, index); }
UInt32 CCCamera::GetSensitivityFeatures() const
{
    return SharedFeatures(eSensitivityTag, CCData::kSensitivity.namePart);
}
UInt32 CCCamera::GetSensitivityGraduation() const
{
    return GetBackThenBody(CCOps::kGetSensitivityGraduation, CCData::kSensitivity.Graduation(), UInt32(1));
}
void CCCamera::SetSensitivityGraduation(UInt32 graduation)
{
    SetBackThenBody(CCOps::kSetSensitivityGraduation, CCData::kSensitivity.Graduation(), graduation);
}

// The interval settings: the back first, the body when the back fails.
UInt32 CCCamera::GetMinIntervalFrames() const { return GetRange(CCData::kIntervalFrames, RangePart::kMinimum); }
UInt32 CCCamera::GetMaxIntervalFrames() const { return GetRange(CCData::kIntervalFrames, RangePart::kMaximum); }
UInt32 CCCamera::GetIntervalFrames() const { return GetRange(CCData::kIntervalFrames, RangePart::kCurrent); }
void CCCamera::SetIntervalFrames(UInt32 frames) { SetRange(CCData::kIntervalFrames, frames); }
UInt32 CCCamera::GetIntervalFramesFeatures() const
{
    return SharedFeatures(eIntervalFramesTag, CCData::kIntervalFrames.namePart);
}
UInt32 CCCamera::GetMinIntervalTime() const { return GetRange(CCData::kIntervalTime, RangePart::kMinimum); }
UInt32 CCCamera::GetMaxIntervalTime() const { return GetRange(CCData::kIntervalTime, RangePart::kMaximum); }
UInt32 CCCamera::GetIntervalTime() const { return GetRange(CCData::kIntervalTime, RangePart::kCurrent); }
void CCCamera::SetIntervalTime(UInt32 time) { SetRange(CCData::kIntervalTime, time); }
UInt32 CCCamera::GetIntervalTimeFeatures() const
{
    return SharedFeatures(eIntervalTimeTag, CCData::kIntervalTime.namePart);
}
