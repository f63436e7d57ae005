#include "CVelParamCapture50590.h"

bool CVelParamCapture50590::GetTesselonStitched(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("TesselonStitched"), shot, value);
}

bool CVelParamCapture50590::GetTesselonTile(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("TesselonTile"), shot, value);
}

bool CVelParamCapture50590::GetNumberOfShots(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("NumberOfShots"), shot, value);
}

bool CVelParamCapture50590::GetPreview(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("Preview"), shot, value);
}
