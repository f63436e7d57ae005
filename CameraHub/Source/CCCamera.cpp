// The camera object: construction and destruction, the back's connection and
// the detection, selection and release of the body.
#include "CCCamera.h"

#include "CCBodyPlugInMgr.h"
#include "CCCameraMgr.h"
#include "CCCameraOps.h"
#include "CCDebug.h"
#include "CCGuard.h"
#include "TKLogFile.h"

namespace {
constexpr const char* kSourceFile = "Source/CCCamera";

// "<text><line>" and the GUID on one line; the GUID only when channel
// `guidChannel` is on.
void LogWithGUID(const CCOp& op, const char* line, UInt64 guid, unsigned int channel, unsigned int guidChannel)
{
    if (!CCDebugOn(channel))
        return;
    DebugStream() << op.Text().c_str() << line;
    if (CCDebugOn(guidChannel))
        CCLogGUID(guid);
    DebugStream() << "\n";
}

void LogWithType(const CCOp& op, const char* line, TKType type, unsigned int channel = 0)
{
    if (CCDebugOn(channel))
        DebugStream() << op.Text().c_str() << line << TKFourCharCode(type) << "\n";
}

} // namespace

CCCamera::CCCamera(UInt64 guid, CCBackPlugIn& backPlugIn)
    : mBackPlugIn(&backPlugIn), mImage(CCInitialRawImage()), mBlackRef(mImage), mGUID(guid),
      mAcquisitionLock(std::make_unique<TKCriticalSection>(0))
{
    FillCallbackTables();
    if (CCDebugOn(5))
        DebugStream() << "CCCamera::CCCamera(UInt64, CCBackPlugIn &)" << " camereobject created "
                      << static_cast<const void*>(this) << "\n";
}

CCCamera::~CCCamera()
{
    CCGuarded(kSourceFile, __LINE__, [this] {
        if (CCDebugOn(5))
            DebugStream() << "virtual CCCamera::~CCCamera()" << " camereobject will delete "
                          << static_cast<const void*>(this) << "\n";
        if (CCCameraCallbackIF* const callback = mCameraCallback.load())
            callback->DestroyCamera(this);
        DisconnectCamera();
    });
}

CCCameraCallbackIF* CCCamera::SetCallback(CCCameraCallbackIF* callback) { return mCameraCallback.exchange(callback); }

CCCameraCallbackIF* CCCamera::GetCallback() const { return mCameraCallback.load(); }

UInt64 CCCamera::GetGUID() const { return mGUID; }

bool CCCamera::GetConnected() const { return BackHandle() != nullptr; }

CCBackPlugIn& CCCamera::RequireBack(const CCOp& op, unsigned int channel) const
{
    if (mBackPlugIn == nullptr)
        CCRaiseNotAvailable(op, CCSide::kBack, channel);
    return *mBackPlugIn;
}

CCBodyPlugIn& CCCamera::RequireBody(const CCOp& op, unsigned int channel) const
{
    CCBodyPlugIn* const body = mBodyPlugIn.load();
    if (body == nullptr)
        CCRaiseNotAvailable(op, CCSide::kBody, channel);
    return *body;
}

TKStatus CCCamera::AutoDetectBody()
{
    const CCOp& op = CCOps::kAutoDetectBody;
    CCBackPlugIn& back = RequireBack(op);
    UInt32 type = 0;
    // Back plug-ins answer a detected body with true or with a non-zero
    // status; either counts.
    if (back.AutoDetectBody(BackHandle(), &type) != 0) {
        LogWithType(op, " Body autodetected, wanted type is ", type);
    } else {
        CCLogLine(op, " Autodetection of body failed!");
        if (!ProbeBodys(&type)) {
            CCLogLine(op, " Body probe failed!");
            return eQVP_BodyPluginNotFound;
        }
        LogWithType(op, " Body probed, wanted type is ", type);
    }
    return SelectBody(type);
}

bool CCCamera::ProbeBodys(TKType* bodyType)
{
    const CCBodyPlugInMgr& bodies = CCBodyPlugInMgr::GetInstance();
    if (bodies.GetNumPlugIns() == 0) {
        CCLogLine(CCOps::kProbeBodys, " No body plugins available", 5);
        return false;
    }
    for (UInt32 p = 0; p < bodies.GetNumPlugIns(); ++p) {
        CCBodyPlugIn* const plugIn = bodies.GetPlugIn(p);
        if (plugIn == nullptr)
            continue;
        const TKType found = plugIn->BodyProbe(&mBodyCallbackTable);
        if (found == 0)
            continue;
        // Only a type the plug-in lists itself is taken.
        const UInt32 count = plugIn->GetNumPlugInTypes();
        for (UInt32 i = 0; i < count; ++i) {
            UInt32 listed = 0;
            if (!plugIn->GetPlugInType(&listed, i) || listed != found)
                continue;
            *bodyType = found;
            TKString name;
            plugIn->GetPlugInName(name, i);
            if (CCDebugOn(5))
                DebugStream() << "bool CCCamera::ProbeBodys(TKType *)" << " " << name
                              << ": BodyProbe returns body type: " << static_cast<unsigned long long>(found) << "\n";
            return true;
        }
    }
    return false;
}

TKStatus CCCamera::SelectBody(TKType bodyType)
{
    const CCOp& op = CCOps::kSelectBody;
    if (mBodyConnected.load()) {
        CCLogLine(op, " Body was already connected, disconnect at first!");
        return eQVP_BodyAlreadyConnected;
    }
    if (CCBodyPlugInMgr::GetInstance().GetNumPlugIns() == 0) {
        CCLogLine(op, " No body plugins available");
        return eQVP_NoBodyPlugins;
    }
    CCBodyPlugIn* const previous = mBodyPlugIn.load();
    CCBodyPlugIn* const next = CCCameraMgr::GetInstance().GetBodyForType(bodyType);
    // A handle still held (after a body change or a failed connect) goes
    // back to the plug-in that made it before the plug-in is replaced, also
    // when no plug-in serves the new type.
    if (QVPHandle const held = mBodyHandle.exchange(nullptr)) {
        LogWithGUID(op, " Body is already connected for GUID ", mGUID, 0, 5);
        if (previous != nullptr)
            previous->Destroy(held);
    }
    mBodyPlugIn.store(next);
    if (next == nullptr) {
        LogWithType(op, " Found no body plugin for body type ", bodyType);
        return eQVP_BodyPluginNotFound;
    }
    QVPHandle const handle = next->Create(&mBodyCallbackTable, bodyType);
    mBodyHandle.store(handle);
    if (handle == nullptr) {
        LogWithType(op, " Could not create body for body type ", bodyType);
        return eQVP_UnableToCreateBody;
    }
    if (const TKStatus status = next->Connect(handle)) {
        if (CCDebugOn(0))
            DebugStream() << op.Text().c_str() << " Could not connect body for body type " << TKFourCharCode(bodyType)
                          << " status " << static_cast<long long>(status) << "\n";
        return eQVP_UnableToConnectBody;
    }
    LogWithType(op, " Body connected for body type ", bodyType);
    mBodyType.store(bodyType);
    mBodyConnected.store(true);
    return eQVP_NoError;
}

bool CCCamera::ConnectCamera()
{
    const CCOp& op = CCOps::kConnectCamera;
    CCBackPlugIn& back = RequireBack(op);
    if (QVPHandle const held = mBackHandle.exchange(nullptr)) {
        LogWithGUID(op, " Back is already connected for GUID ", mGUID, 0, 5);
        back.Disconnect(held);
    }
    QVPHandle const handle = back.Connect(mGUID, &mBackCallbackTable);
    mBackHandle.store(handle);
    LogWithGUID(op, handle != nullptr ? " Back connected for GUID " : " Back not connected for GUID ", mGUID,
                handle != nullptr ? 5 : 0, 5);
    return handle != nullptr;
}

TKStatus CCCamera::DisconnectCamera()
{
    CCLogLine(CCOps::kDisconnectCamera, "", 5);
    DisconnectBody();
    const TKStatus status = DisconnectBack();
    DestroyBody();
    return status;
}

TKStatus CCCamera::DisconnectBody()
{
    const CCOp& op = CCOps::kDisconnectBody;
    CCBodyPlugIn* const body = mBodyPlugIn.load();
    QVPHandle const handle = BodyHandle();
    if (body == nullptr || handle == nullptr) {
        CCLogLine(op, " There was no body to disconnect", 5);
        return eQVP_NoError;
    }
    if (!mBodyConnected.load()) {
        CCLogLine(op, " This body was not connected", 5);
        return eQVP_NoError;
    }
    const TKStatus status = body->Disconnect(handle);
    if (status != eQVP_NoError) {
        CCLogStatus(op, " Body disconnected with status ", status);
        return status;
    }
    mBodyType.store(0);
    mBodyConnected.store(false);
    return eQVP_NoError;
}

TKStatus CCCamera::DisconnectBack()
{
    const CCOp& op = CCOps::kDisconnectBack;
    QVPHandle const handle = mBackHandle.exchange(nullptr);
    if (handle == nullptr || mBackPlugIn == nullptr) {
        CCLogLine(op, " There was no back to disconnect");
        return eQVP_NoError;
    }
    const TKStatus status = mBackPlugIn->Disconnect(handle);
    if (status != eQVP_NoError)
        CCLogStatus(op, " Back disconnected with status ", status);
    return status;
}

TKStatus CCCamera::DestroyBody()
{
    const CCOp& op = CCOps::kDestroyBody;
    CCBodyPlugIn* const body = mBodyPlugIn.load();
    if (body == nullptr || BodyHandle() == nullptr) {
        CCLogLine(op, " There was no body to destroy", 5);
        return eQVP_NoError;
    }
    const TKStatus status = body->Destroy(mBodyHandle.exchange(nullptr));
    if (status != eQVP_NoError)
        CCLogStatus(op, " Body destroyed with status ", status);
    return status;
}

void CCCamera::GetBackPlugInType(TKType* type, UInt32 index)
{
    RequireBack(CCOps::kGetBackPlugInType).GetPlugInType(type, index);
}

void CCCamera::GetBackPlugInName(TKString& name, UInt32 index)
{
    RequireBack(CCOps::kGetBackPlugInName).GetPlugInName(name, index);
}
