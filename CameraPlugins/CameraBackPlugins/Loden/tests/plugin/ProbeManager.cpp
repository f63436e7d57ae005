// A back manager for testing the entry-point shell: it answers fixed values,
// and fails in a chosen way for the handles 1 (XFuncErr with code 77),
// 2 (std::invalid_argument) and 3 (a plain text).
#include "BackMgrIF.h"
#include "TKString.h"
#include "XErr.h"

#include <stdexcept>

namespace {

void FailFor(void* handle)
{
    switch (reinterpret_cast<std::uintptr_t>(handle)) {
    case 1:
        throw XFuncErr("FireC_Probe", 77);
    case 2:
        throw std::invalid_argument("probe");
    case 3:
        throw "probe";
    default:
        break;
    }
}

TKStatus PathAnswer(void* handle, const TKPath& path)
{
    FailFor(handle);
    return TKString(path.GetFilePath()).Compare(TKString("/probe/ref.REF"), false) == 0 ? 0 : 1;
}

class ProbeManager : public BackMgrIF {
public:
    void Init(CAMBACKConnect connect, void* user) override
    {
        if (!user)
            throw "no user";
        if (connect) {
            ConnectionData data{42};
            connect(&data, true, user);
        }
    }
    void Exit() override { throw "not initialised"; }
    UInt32 GetSupportedDataVersion(void* handle, TKType, TKType) const override
    {
        FailFor(handle);
        return 1;
    }
    bool HasData(void* handle, TKType, TKType) const override
    {
        FailFor(handle);
        return true;
    }
    TKStatus SetData(void* handle, QVPData*, QVPProgress*, void*) override
    {
        FailFor(handle);
        return 11;
    }
    TKStatus GetData(void* handle, QVPData*, QVPProgress*, void*) override
    {
        FailFor(handle);
        return 12;
    }
    bool Probe(UInt64 guid) override { return guid == 42; }
    TKStatus AutoDetectBody(void* handle, UInt32& bodyType) override
    {
        bodyType = 5;
        FailFor(handle);
        return 13;
    }
    void* Connect(UInt64 guid, PluginCallbackIF*) override
    {
        if (guid != 42)
            throw std::invalid_argument("unknown back");
        return reinterpret_cast<void*>(std::uintptr_t(0x1234));
    }
    TKStatus Disconnect(void* handle) override
    {
        FailFor(handle);
        return 0;
    }
    TKStatus GetWhiteRef(void* handle, void*, UInt32) override
    {
        FailFor(handle);
        return 14;
    }
    TKStatus LoadWhiteRef(void* handle, void*, UInt32, const TKPath& file) override { return PathAnswer(handle, file); }
    TKStatus SaveWhiteRef(void* handle, const void*, UInt32, const PIImageInfo&, const PIMetaData&,
                          const TKPath& file) override
    {
        return PathAnswer(handle, file);
    }
    TKStatus SetCameraDataPath(void* handle, const TKPath& folder, QVPProgress*, void*) override
    {
        return PathAnswer(handle, folder);
    }
    TKStatus CopyCameraData(void* handle, const TKPath& folder, QVPProgress*, void*) override
    {
        return PathAnswer(handle, folder);
    }
    void DisconnectAndReconnectCurrentBack() override { throw std::runtime_error("no back"); }
    TKStatus PrepareAcquisition(void* handle) override
    {
        FailFor(handle);
        return 15;
    }
    TKStatus EnableAcquisition(void* handle, UInt32& value) override
    {
        value = 9;
        FailFor(handle);
        return 16;
    }
    TKStatus DisableAcquisition(void* handle) override
    {
        FailFor(handle);
        return 17;
    }
    TKStatus StartAcquisition(void* handle, void*, UInt32, UInt32, CAMBACKAcquisitionStatus, void*) override
    {
        FailFor(handle);
        return 18;
    }
    TKStatus GetBlackRef(void* handle, void*, UInt32, double, CAMBACKAcquisitionStatus, void*) override
    {
        FailFor(handle);
        return 19;
    }
    TKStatus AbortAcquisition(void* handle) override
    {
        FailFor(handle);
        return 20;
    }
    TKStatus Capture(void* handle) override
    {
        FailFor(handle);
        return 21;
    }
};

BackMgrIF* ProbeInstance()
{
    static ProbeManager manager;
    return &manager;
}

} // namespace

BackMgrIF* (*const BackMgrIF::GetInstance)() = &ProbeInstance;
