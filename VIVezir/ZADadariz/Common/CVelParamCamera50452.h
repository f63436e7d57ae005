#pragma once

#include "CVelmoraParser.h"

// The camera block: identity and timing of the camera body.
class CVelParamCamera50452 : public CVelmoraParser
{
public:
    explicit CVelParamCamera50452(const QString& text) : CVelmoraParser(text) {}

    bool GetCameraIdentifier(unsigned short shot, QString& value) const;
    bool GetSerialNumber(unsigned short shot, QString& value) const;
    bool GetMaxExpTime(unsigned short shot, double& value) const;
    bool GetMinExpTime(unsigned short shot, double& value) const;
    bool GetPostDelay(unsigned short shot, double& value) const;
    bool GetPreDelay(unsigned short shot, double& value) const;
    bool GetFlashDelay(unsigned short shot, double& value) const;
    bool GetMaster(unsigned short shot, int& value) const;
};
