#pragma once

#include "CVelmoraParser.h"

// The back block: identity, sensitivity and sensor data of the camera back.
class CVelParamBack50453 : public CVelmoraParser
{
public:
    explicit CVelParamBack50453(const QString& text) : CVelmoraParser(text) {}

    bool GetBaseISO(unsigned short shot, int& value) const;
    bool GetIntegrationTime(unsigned short shot, double& value) const;
    bool GetPixelPitch(unsigned short shot, int& value) const;
    bool GetTargetBlackValue(unsigned short shot, int& value) const;
    bool GetBackIdentifier(unsigned short shot, QString& value) const;
    bool GetSerialNumberVelmora(unsigned short shot, QString& value) const;
    bool GetSerialNumberInternal(unsigned short shot, QString& value) const;
};
