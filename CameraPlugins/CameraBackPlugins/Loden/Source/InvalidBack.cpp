#include "InvalidBack.h"

#include "XErr.h"

InvalidBack* InvalidBack::sInstance = &InvalidBack::GetInstance();

InvalidBack& InvalidBack::GetInstance()
{
    static InvalidBack sInvalidBack;
    return sInvalidBack;
}

void InvalidBack::Refuse(int line) const
{
    tk_raise_assertion("IsValid()", "Source/InvalidBack", line);
}

bool InvalidBack::IsValid() const
{
    return false;
}

UInt64 InvalidBack::GetGUID() const
{
    Refuse(__LINE__);
}

UInt32 InvalidBack::GetSupportedDataVersion(TKType, TKType) const
{
    Refuse(__LINE__);
}

bool InvalidBack::HasData(TKType, TKType) const
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::SetData(QVPData*, QVPProgress*, void*)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::GetData(QVPData*, QVPProgress*, void*)
{
    Refuse(__LINE__);
}

void* InvalidBack::Connect(PluginCallbackIF*)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::Disconnect()
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::GetWhiteRef(void*, UInt32)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::LoadWhiteRef(void*, UInt32, const TKPath&)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::SaveWhiteRef(const void*, UInt32, const PIImageInfo&, const PIMetaData&, const TKPath&)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::SetCameraDataPath(const TKPath&, QVPProgress*, void*)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::CopyCameraData(const TKPath&, QVPProgress*, void*)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::AutoDetectBody(UInt32&)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::PrepareAcquisition()
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::EnableAcquisition(UInt32&)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::DisableAcquisition()
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::StartAcquisition(void*, UInt32, UInt32, CAMBACKAcquisitionStatus, void*)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::GetBlackRef(void*, UInt32, double, CAMBACKAcquisitionStatus, void*)
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::AbortAcquisition()
{
    Refuse(__LINE__);
}

TKStatus InvalidBack::Capture()
{
    Refuse(__LINE__);
}

int InvalidBack::TsmHandler(const TKList<TKString>&)
{
    Refuse(__LINE__);
}
