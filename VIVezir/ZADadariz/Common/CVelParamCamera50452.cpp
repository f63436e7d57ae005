#include "CVelParamCamera50452.h"

bool CVelParamCamera50452::GetCameraIdentifier(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("Identifier"), shot, value);
}

bool CVelParamCamera50452::GetSerialNumber(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("SerialNumber"), shot, value);
}

bool CVelParamCamera50452::GetMaxExpTime(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("MaxExpTime"), shot, value);
}

bool CVelParamCamera50452::GetMinExpTime(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("MinExpTime"), shot, value);
}

bool CVelParamCamera50452::GetPostDelay(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("PostDelay"), shot, value);
}

bool CVelParamCamera50452::GetPreDelay(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("PreDelay"), shot, value);
}

bool CVelParamCamera50452::GetFlashDelay(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("FlashDelay"), shot, value);
}

bool CVelParamCamera50452::GetMaster(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("Master"), shot, value);
}
