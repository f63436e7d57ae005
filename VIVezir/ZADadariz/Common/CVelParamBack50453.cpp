#include "CVelParamBack50453.h"

bool CVelParamBack50453::GetBaseISO(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("BaseISO"), shot, value);
}

bool CVelParamBack50453::GetIntegrationTime(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("IntegrationTime"), shot, value);
}

bool CVelParamBack50453::GetPixelPitch(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("PixelPitch"), shot, value);
}

bool CVelParamBack50453::GetTargetBlackValue(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("TargetBlackValue"), shot, value);
}

bool CVelParamBack50453::GetBackIdentifier(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("Identifier"), shot, value);
}

bool CVelParamBack50453::GetSerialNumberVelmora(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("SerialNumberVelmora"), shot, value);
}

bool CVelParamBack50453::GetSerialNumberInternal(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("SerialNumberInternal"), shot, value);
}
