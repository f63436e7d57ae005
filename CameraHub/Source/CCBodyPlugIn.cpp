#include "CCBodyPlugIn.h"

#include "CCDebug.h"
#include "TKLogFile.h"
#include "TKPlugin.h"
#include "XErr.h"

namespace {
constexpr const char* kSourceFile = "Source/CCBodyPlugIn";
constexpr const char* kNoBodyName = "NoBodyPlugin";

// The built-in body: it answers its type and name and nothing else.
bool NoBodyKnows(TKType id) { return id == eBodyNameTag || id == ePlugInTypeTag || id == ePlugInNameTag; }

UInt32 NoBodyGetSupportedDataVersion(QVPHandle, TKType id, TKType) { return NoBodyKnows(id) ? 1 : 0; }

bool NoBodyHasData(QVPHandle, TKType id, TKType) { return NoBodyKnows(id); }

TKStatus NoBodySetData(QVPHandle, QVPData* data, QVPProgress*, void*)
{
    return data != nullptr && NoBodyKnows(data->tagID) ? eQVP_ReadOnly : eQVP_UnknownTag;
}

TKStatus NoBodyGetData(QVPHandle, QVPData* data, QVPProgress*, void*)
{
    if (data == nullptr || !NoBodyKnows(data->tagID))
        return eQVP_UnknownTag;
    if (data->version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    if (data->tagID == ePlugInTypeTag) {
        if (data->length != sizeof(TKType) || data->pData == nullptr)
            return eQVP_InvalidSize;
        *static_cast<TKType*>(data->pData) = kNoBodyType;
        return eQVP_NoError;
    }
    if (data->length != sizeof(PIString) || data->pData == nullptr)
        return eQVP_InvalidSize;
    static_cast<PIString*>(data->pData)->AssignASCII(kNoBodyName);
    return eQVP_NoError;
}

void NoBodyExit() {}

TKStatus NoBodyCapture(QVPHandle, UInt32) { return eQVP_NoError; }

void NoBodyInit()
{
    if (CCDebugOn(4))
        DebugStream() << "NoBodyInit() " << kNoBodyName << "\n";
}

TKType NoBodyProbe(PluginCallbackIF*)
{
    if (CCDebugOn(4))
        DebugStream() << "NoBodyProbe(PluginCallbackIF *) NoBody Plug In returns " << 0 << "\n";
    return 0;
}

// The built-in body has no state; its one handle is the value 1.
QVPHandle NoBodyCreate(PluginCallbackIF*, TKType)
{
    if (CCDebugOn(4))
        DebugStream() << "NoBodyCreate(PluginCallbackIF *, TKType) Body instance created\n";
    return reinterpret_cast<QVPHandle>(std::uintptr_t(1));
}

template <const char* kText>
TKStatus NoBodyLogged(QVPHandle)
{
    if (CCDebugOn(4))
        DebugStream() << kText << "\n";
    return eQVP_NoError;
}

constexpr char kDestroyed[] = "NoBodyDestroy(QVPHandle) Body instance destroyed";
constexpr char kConnected[] = "NoBodyConnect(QVPHandle) Body instance connected";
constexpr char kDisconnected[] = "NoBodyDisconnect(QVPHandle) Body instance disconnected";

CCPlugIn::CommonEntries NoBodyCommonEntries()
{
    CCPlugIn::CommonEntries entries;
    entries.GetSupportedDataVersion = NoBodyGetSupportedDataVersion;
    entries.HasData = NoBodyHasData;
    entries.SetData = NoBodySetData;
    entries.GetData = NoBodyGetData;
    entries.Exit = NoBodyExit;
    entries.Capture = NoBodyCapture;
    return entries;
}

} // namespace

CCBodyPlugIn::CCBodyPlugIn() : CCPlugIn(NoBodyCommonEntries())
{
    mBody.BodyInit = NoBodyInit;
    mBody.BodyProbe = NoBodyProbe;
    mBody.BodyCreate = NoBodyCreate;
    mBody.BodyDestroy = NoBodyLogged<kDestroyed>;
    mBody.BodyConnect = NoBodyLogged<kConnected>;
    mBody.BodyDisconnect = NoBodyLogged<kDisconnected>;
}

CCBodyPlugIn::CCBodyPlugIn(std::unique_ptr<TKPlugin> bundle) : CCPlugIn(std::move(bundle))
{
    std::vector<std::string> missing;
    Bind(mBody.BodyInit, "BodyInit", true, missing);
    Bind(mBody.BodyProbe, "BodyProbe", true, missing);
    Bind(mBody.BodyCreate, "BodyCreate", true, missing);
    Bind(mBody.BodyDestroy, "BodyDestroy", true, missing);
    Bind(mBody.BodyConnect, "BodyConnect", true, missing);
    Bind(mBody.BodyDisconnect, "BodyDisconnect", true, missing);
    Bind(mBody.BodyPrepareAcquisition, "BodyPrepareAcquisition", false, missing);
    Bind(mBody.BodyEnableAcquisition, "BodyEnableAcquisition", false, missing);
    Bind(mBody.BodyDisableAcquisition, "BodyDisableAcquisition", false, missing);
    Bind(mBody.BodyStartAcquisition, "BodyStartAcquisition", false, missing);
    Bind(mBody.BodyAbortAcquisition, "BodyAbortAcquisition", false, missing);
    RefuseIfMissing(missing, "CCBodyPlugIn::CCBodyPlugIn(TKPlugin *)", "Incomplete PlugIn, missing required calls!", kSourceFile);
}

CCBodyPlugIn::~CCBodyPlugIn() = default;

void CCBodyPlugIn::Init() const { mBody.BodyInit(); }

TKType CCBodyPlugIn::BodyProbe(PluginCallbackIF* callbacks) const { return mBody.BodyProbe(callbacks); }

QVPHandle CCBodyPlugIn::Create(PluginCallbackIF* callbacks, TKType bodyType) const
{
    return mBody.BodyCreate(callbacks, bodyType);
}

TKStatus CCBodyPlugIn::Destroy(QVPHandle handle) const { return mBody.BodyDestroy(handle); }
TKStatus CCBodyPlugIn::Connect(QVPHandle handle) const { return mBody.BodyConnect(handle); }
TKStatus CCBodyPlugIn::Disconnect(QVPHandle handle) const { return mBody.BodyDisconnect(handle); }

TKStatus CCBodyPlugIn::PrepareAcquisition(QVPHandle handle) const
{
    return CallOptional(mBody.BodyPrepareAcquisition, eQVP_NoError, handle);
}
TKStatus CCBodyPlugIn::EnableAcquisition(QVPHandle handle) const
{
    return CallOptional(mBody.BodyEnableAcquisition, eQVP_NoError, handle);
}
TKStatus CCBodyPlugIn::DisableAcquisition(QVPHandle handle) const
{
    return CallOptional(mBody.BodyDisableAcquisition, eQVP_NoError, handle);
}
TKStatus CCBodyPlugIn::StartAcquisition(QVPHandle handle) const
{
    return CallOptional(mBody.BodyStartAcquisition, eQVP_NoError, handle);
}
TKStatus CCBodyPlugIn::AbortAcquisition(QVPHandle handle) const
{
    return CallOptional(mBody.BodyAbortAcquisition, eQVP_NoError, handle);
}

TKStatus CCBodyPlugIn::GetImageMetaData(QVPHandle handle, TKType id, CCMetaData* meta) const
{
    PIMetaData wire = CCWireMetaDataForBody(*meta);
    const TKStatus status = RequestGet(handle, id, 0, 0, &wire, sizeof wire);
    if (status == eQVP_NoError)
        CCCopyMetaDataFromBody(wire, *meta);
    return status;
}
