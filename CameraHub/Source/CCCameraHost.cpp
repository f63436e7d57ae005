// The host functions of the callback tables that the camera hands to its
// plug-ins: data calls from one plug-in to the other, and the notifications
// that become events of the camera callback.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCCameraUse.h"
#include "CCDebug.h"
#include "CCGuard.h"
#include "TKLogFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
constexpr const char* kSourceFile = "Source/CCCamera";

void LogNoCounterpart(const char* function, const char* text)
{
    if (CCDebugOn(0))
        DebugStream() << function << text << "\n";
}

// The position of the first element of `values` that `matches`, if any.
template <class T, class Matches>
std::optional<UInt32> PositionOf(const TKList<T>& values, Matches matches)
{
    UInt32 position = 0;
    for (const TKElement<T>* e = values.Element(0); e != nullptr; e = e->Next(), ++position)
        if (matches(static_cast<const T&>(*e)))
            return position;
    return std::nullopt;
}

} // namespace

template <class R, class Call>
R CCCamera::ReachBody(void* context, const char* function, R neutral, Call&& call)
{
    return CCGuarded(neutral, kSourceFile, __LINE__, [&]() -> R {
        const CCCameraUse camera(context);
        if (!camera)
            return neutral;
        CCBodyPlugIn* const body = camera->mBodyPlugIn.load();
        QVPHandle const handle = camera->BodyHandle();
        if (body == nullptr || handle == nullptr) {
            LogNoCounterpart(function, " Warning: no body plugin available!");
            return neutral;
        }
        return call(*body, handle);
    });
}

template <class R, class Call>
R CCCamera::ReachBack(void* context, const char* function, R neutral, Call&& call)
{
    return CCGuarded(neutral, kSourceFile, __LINE__, [&]() -> R {
        const CCCameraUse camera(context);
        if (!camera)
            return neutral;
        if (camera->mBackPlugIn == nullptr) {
            LogNoCounterpart(function, " no back plugin available!");
            return neutral;
        }
        return call(*camera->mBackPlugIn, camera->BackHandle());
    });
}

UInt32 CCCamera::BackPlugIn_GetSupportedDataVersion(void* context, TKType id, TKType subId)
{
    return ReachBody(context, "static UInt32 CCCamera::BackPlugIn_GetSupportedDataVersion(void *, TKType, TKType)", 0u,
                     [&](CCPlugIn& body, QVPHandle handle) { return body.GetSupportedDataVersion(handle, id, subId); });
}

bool CCCamera::BackPlugIn_HasData(void* context, TKType id, TKType subId)
{
    return ReachBody(context, "static bool CCCamera::BackPlugIn_HasData(void *, TKType, TKType)", false,
                     [&](CCPlugIn& body, QVPHandle handle) { return body.HasData(handle, id, subId); });
}

TKStatus CCCamera::BackPlugIn_SetData(void* context, QVPData* data, QVPProgress* progress, void* user)
{
    return ReachBody(context, "static int CCCamera::BackPlugIn_SetData(void *, QVPData *, QVPProgress *, void *)",
                     TKStatus(eQVP_UnableToSet),
                     [&](CCPlugIn& body, QVPHandle handle) { return body.SetData(handle, data, progress, user); });
}

TKStatus CCCamera::BackPlugIn_GetData(void* context, QVPData* data, QVPProgress* progress, void* user)
{
    return ReachBody(context, "static int CCCamera::BackPlugIn_GetData(void *, QVPData *, QVPProgress *, void *)",
                     TKStatus(eQVP_UnableToGet),
                     [&](CCPlugIn& body, QVPHandle handle) { return body.GetData(handle, data, progress, user); });
}

UInt32 CCCamera::BodyPlugIn_GetSupportedDataVersion(void* context, TKType id, TKType subId)
{
    return ReachBack(context, "static UInt32 CCCamera::BodyPlugIn_GetSupportedDataVersion(void *, TKType, TKType)", 0u,
                     [&](CCPlugIn& back, QVPHandle handle) { return back.GetSupportedDataVersion(handle, id, subId); });
}

bool CCCamera::BodyPlugIn_HasData(void* context, TKType id, TKType subId)
{
    return ReachBack(context, "static bool CCCamera::BodyPlugIn_HasData(void *, TKType, TKType)", false,
                     [&](CCPlugIn& back, QVPHandle handle) { return back.HasData(handle, id, subId); });
}

TKStatus CCCamera::BodyPlugIn_SetData(void* context, QVPData* data, QVPProgress* progress, void* user)
{
    return ReachBack(context, "static int CCCamera::BodyPlugIn_SetData(void *, QVPData *, QVPProgress *, void *)",
                     TKStatus(eQVP_UnableToSet),
                     [&](CCPlugIn& back, QVPHandle handle) { return back.SetData(handle, data, progress, user); });
}

TKStatus CCCamera::BodyPlugIn_GetData(void* context, QVPData* data, QVPProgress* progress, void* user)
{
    return ReachBack(context, "static int CCCamera::BodyPlugIn_GetData(void *, QVPData *, QVPProgress *, void *)",
                     TKStatus(eQVP_UnableToGet),
                     [&](CCPlugIn& back, QVPHandle handle) { return back.GetData(handle, data, progress, user); });
}

void CCCamera::SendDataChanged(TKType id, TKType subId, const void* value, UInt64 length)
{
    CCCameraCallbackIF* const callback = mCameraCallback.load();
    if (callback == nullptr)
        return;
    UInt8 copy[8] = {};
    length = std::min<UInt64>(length, sizeof copy);
    std::memcpy(copy, value, static_cast<std::size_t>(length));
    QVPData record = QVPRecord(id, subId, copy, length);
    callback->DataChanged(this, &record);
}

template <auto Notify, class... Args>
void CCCamera::PlugIn_Notify(void* context, Args... args)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        if (CCCameraCallbackIF* const callback = camera->mCameraCallback.load())
            (callback->*Notify)(&*camera, args...);
    });
}

template <auto Notify, TKType Id, TKType SubId, class Arg>
void CCCamera::PlugIn_NotifyWithData(void* context, Arg value)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        if (CCCameraCallbackIF* const callback = camera->mCameraCallback.load())
            (callback->*Notify)(&*camera, value);
        const typename CCWire::Form<Arg>::type wire = CCWire::Form<Arg>::To(value);
        camera->SendDataChanged(Id, SubId, &wire, sizeof wire);
    });
}

void CCCamera::PlugIn_ApertureChanged(void* context, TKURat32_t value, UInt32 index)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        if (CCCameraCallbackIF* const callback = camera->mCameraCallback.load())
            callback->ApertureChanged(&*camera, value, index);
        camera->SendDataChanged(eApertureTag, eValueSubTag, &value, sizeof value);
        camera->SendDataChanged(eApertureTag, eIndexSubTag, &index, sizeof index);
    });
}

void CCCamera::PlugIn_ExposureTimeChanged(void* context, TKURat32_t value, UInt32 index)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        CCCamera& self = *camera;
        const CCOp& op = CCOps::kPlugIn_ExposureTimeChanged;
        const bool range = self.BackOffersExposureRange(op);
        bool announce = true;
        if (range && self.BodyOffersExposureTimes(op)) {
            // The position of the value in the list the hardware layer sees;
            // a value not in it is not announced.
            TKList<TKURat32_t> values;
            TKList<TKString> texts;
            self.GetSharedExposureTimeValueRange(values, texts);
            const std::optional<UInt32> position =
                PositionOf(values, [&](const TKURat32_t& element) { return CCValueOf(element) == CCValueOf(value); });
            announce = position.has_value();
            index = position.value_or(index);
        } else {
            self.RequireBody(op);
        }
        if (CCCameraCallbackIF* const callback = self.mCameraCallback.load(); callback != nullptr && announce)
            callback->ExposureTimeChanged(&self, value, index);
        self.SendDataChanged(eExposureTimeTag, eValueSubTag, &value, sizeof value);
        self.SendDataChanged(eExposureTimeTag, eIndexSubTag, &index, sizeof index);
    });
}

void CCCamera::NotifySensitivity(const CCPlugIn& other, QVPHandle otherHandle, UInt32 value, UInt32 index)
{
    bool announce = true;
    if (other.HasData(otherHandle, eSensitivityTag, eIndexSubTag)) {
        other.SetValue(otherHandle, CCData::kSensitivity, value);
        TKList<UInt32> values;
        TKList<TKString> texts;
        GetSharedValueRange(CCData::kSensitivity, values, texts);
        const std::optional<UInt32> position = PositionOf(values, [&](UInt32 element) { return element == value; });
        announce = position.has_value();
        index = position.value_or(index);
    }
    if (CCCameraCallbackIF* const callback = mCameraCallback.load(); callback != nullptr && announce)
        callback->SensitivityChanged(this, value, index);
    SendDataChanged(eSensitivityTag, eValueSubTag, &value, sizeof value);
}

void CCCamera::PlugIn_BackSensitivityChanged(void* context, UInt32 value, UInt32 index)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        const CCBodyPlugIn& body = camera->RequireBody(CCOps::kPlugIn_BackSensitivityChanged);
        camera->NotifySensitivity(body, camera->BodyHandle(), value, index);
    });
}

void CCCamera::PlugIn_BodySensitivityChanged(void* context, UInt32 value, UInt32 index)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        const CCBackPlugIn& back = camera->RequireBack(CCOps::kPlugIn_BodySensitivityChanged);
        camera->NotifySensitivity(back, camera->BackHandle(), value, index);
    });
}

void CCCamera::PlugIn_BodyChanged(void* context, UInt32 bodyType)
{
    CCGuarded(kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(context);
        if (!camera)
            return;
        camera->DisconnectBody();
        const TKStatus status = camera->SelectBody(bodyType);
        if (CCCameraCallbackIF* const callback = camera->mCameraCallback.load())
            callback->BodyChanged(&*camera, status == eQVP_NoError, bodyType);
        camera->SendDataChanged(eBodyTypeTag, 0, &bodyType, sizeof bodyType);
    });
}

void CCCamera::FillCallbackTables()
{
    using CB = CCCameraCallbackIF;
    PluginCallbackIF common{};
    common.ApertureChanged = PlugIn_ApertureChanged;
    common.ApertureOpenChanged = PlugIn_NotifyWithData<&CB::ApertureOpenChanged, eApertureTag, eOpenSubTag, bool>;
    common.ExposureProgramChanged = PlugIn_Notify<&CB::ExposureProgramChanged, UInt32>;
    common.ExposureTimeChanged = PlugIn_ExposureTimeChanged;
    common.DistanceChanged =
        PlugIn_NotifyWithData<&CB::DistanceChanged, eDistanceTag, eCurrentValueSubTag, TKURat32_t>;
    common.FocalLengthChanged =
        PlugIn_NotifyWithData<&CB::FocalLengthChanged, eFocalLengthTag, eCurrentValueSubTag, TKURat32_t>;
    common.FocusModeChanged = PlugIn_NotifyWithData<&CB::FocusModeChanged, eFocusTag, eFocusModeSubTag, UInt32>;
    common.FocusStatusChanged =
        PlugIn_NotifyWithData<&CB::FocusStatusChanged, eFocusTag, eFocusStatusSubTag, UInt32>;
    common.FlashModeChanged = PlugIn_NotifyWithData<&CB::FlashModeChanged, eFlashTag, eValueSubTag, UInt32>;
    common.OrientationChanged = PlugIn_NotifyWithData<&CB::OrientationChanged, eOrientationTag, eValueSubTag, UInt32>;
    common.OrientationSensorActiveChanged = PlugIn_Notify<&CB::OrientationSensorActiveChanged, bool>;
    common.BodyChanged = PlugIn_BodyChanged;
    common.DataChanged = PlugIn_Notify<&CB::DataChanged, QVPData*>;
    common.ImageBufferSizeChanged = PlugIn_Notify<&CB::ImageBufferSizeChanged, UInt32>;
    common.ExposureTimeFeaturesChanged = PlugIn_Notify<&CB::ExposureTimeFeaturesChanged, UInt32>;
    common.ApertureFeaturesChanged = PlugIn_Notify<&CB::ApertureFeaturesChanged, UInt32>;
    common.SensitivityFeaturesChanged = PlugIn_Notify<&CB::SensitivityFeaturesChanged, UInt32>;
    common.DistanceFeaturesChanged = PlugIn_Notify<&CB::DistanceFeaturesChanged, UInt32>;
    common.DistanceMoveFeaturesChanged = PlugIn_Notify<&CB::DistanceMoveFeaturesChanged, UInt32>;
    common.DistanceStepFeaturesChanged = PlugIn_Notify<&CB::DistanceStepFeaturesChanged, UInt32>;
    common.FocalLengthFeaturesChanged = PlugIn_Notify<&CB::FocalLengthFeaturesChanged, UInt32>;
    common.FocusFeaturesChanged = PlugIn_Notify<&CB::FocusFeaturesChanged, UInt32>;
    common.ShutterFeaturesChanged = PlugIn_Notify<&CB::ShutterFeaturesChanged, UInt32>;
    common.ApertureOpenFeaturesChanged = PlugIn_Notify<&CB::ApertureOpenFeaturesChanged, UInt32>;
    common.FlashFeaturesChanged = PlugIn_Notify<&CB::FlashFeaturesChanged, UInt32>;
    common.OrientationFeaturesChanged = PlugIn_Notify<&CB::OrientationFeaturesChanged, UInt32>;
    common.OrientationSensorFeaturesChanged = PlugIn_Notify<&CB::OrientationSensorFeaturesChanged, UInt32>;
    common.BackStatusChanged = PlugIn_Notify<&CB::BackStatusChanged, UInt32>;
    common.BackPositionChanged = PlugIn_Notify<&CB::BackPositionChanged, UInt32>;
    common.AcquisitionModeChanged = PlugIn_Notify<&CB::AcquisitionModeChanged, UInt32>;
    common.NewImage = PlugIn_Notify<&CB::StorageNewImage, UInt64>;
    common.ImageChanged = PlugIn_Notify<&CB::StorageImageChanged, UInt64>;
    common.ImageRemoved = PlugIn_Notify<&CB::StorageImageRemoved, UInt64>;
    common.LiveModeRequest = PlugIn_Notify<&CB::LiveModeRequest, bool>;
    common.context = this;

    // The back reaches the body, and reports what only a back knows.
    mBackCallbackTable = common;
    mBackCallbackTable.GetSupportedDataVersion = BackPlugIn_GetSupportedDataVersion;
    mBackCallbackTable.HasData = BackPlugIn_HasData;
    mBackCallbackTable.SetData = BackPlugIn_SetData;
    mBackCallbackTable.GetData = BackPlugIn_GetData;
    mBackCallbackTable.MirrorUpModeChanged = PlugIn_Notify<&CB::MirrorUpModeChanged, bool>;
    mBackCallbackTable.ExposureMeteringChanged = PlugIn_Notify<&CB::ExposureMeteringChanged, UInt32>;
    mBackCallbackTable.DriveModeChanged = PlugIn_Notify<&CB::DriveModeChanged, UInt32>;
    mBackCallbackTable.BracketImgNumsChanged = PlugIn_Notify<&CB::BracketImgNumsChanged, UInt32>;
    mBackCallbackTable.BracketDeltaEVChanged = PlugIn_Notify<&CB::BracketDeltaEVChanged, UInt32>;
    mBackCallbackTable.IntervalFramesChanged = PlugIn_Notify<&CB::IntervalFramesChanged, UInt32>;
    mBackCallbackTable.IntervalTimeChanged = PlugIn_Notify<&CB::IntervalTimeChanged, UInt32>;
    mBackCallbackTable.ExposureCompensationChanged = PlugIn_Notify<&CB::ExposureCompensationChanged, UInt32>;
    mBackCallbackTable.SensitivityChanged = PlugIn_BackSensitivityChanged;

    // The body reaches the back, and reports the graduations of its lists.
    mBodyCallbackTable = common;
    mBodyCallbackTable.GetSupportedDataVersion = BodyPlugIn_GetSupportedDataVersion;
    mBodyCallbackTable.HasData = BodyPlugIn_HasData;
    mBodyCallbackTable.SetData = BodyPlugIn_SetData;
    mBodyCallbackTable.GetData = BodyPlugIn_GetData;
    mBodyCallbackTable.ApertureGraduationChanged =
        PlugIn_NotifyWithData<&CB::ApertureGraduationChanged, eApertureTag, eGraduationSubTag, UInt32>;
    mBodyCallbackTable.ExposureTimeGraduationChanged =
        PlugIn_NotifyWithData<&CB::ExposureTimeGraduationChanged, eExposureTimeTag, eGraduationSubTag, UInt32>;
    mBodyCallbackTable.SensitivityChanged = PlugIn_BodySensitivityChanged;
}
