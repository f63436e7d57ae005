#pragma once

#include "CVelmoraParser.h"

// The process block: development settings.
class CVelParamProcess50455 : public CVelmoraParser
{
public:
    explicit CVelParamProcess50455(const QString& text) : CVelmoraParser(text) {}

    bool GetAdaptiveCompensation(unsigned short shot, int& value) const;
    bool GetColorConversion(unsigned short shot, QList<double>& value) const;
    bool GetColorConversionName(unsigned short shot, QString& value) const;
    bool GetColorConversionType(unsigned short shot, int& value) const;
    bool GetColorEngine(unsigned short shot, int& value) const;
    bool GetCurve(unsigned short shot, QList<double>& value) const;
    bool GetCurveAuto(unsigned short shot, bool& value) const;
    bool GetCurveName(unsigned short shot, QString& value) const;
    bool GetDesaturateNeutrals(unsigned short shot, int& value) const;
    bool GetHue(unsigned short shot, double& amount, bool& enabled) const;
    bool GetSaturation(unsigned short shot, double& amount, bool& enabled) const;
    bool GetLightness(unsigned short shot, double& amount, bool& enabled) const;
    bool GetContrast(unsigned short shot, double& amount, bool& enabled) const;
    bool GetExposureCompensation(unsigned short shot, double& value) const;
    bool GetExposureCompensation(unsigned short shot, int& value) const;
    bool GetMoireSuppression(unsigned short shot, int& value) const;
    bool GetNeutral(unsigned short shot, QList<double>& value) const;
    bool GetTint(unsigned short shot, QList<double>& value) const;
    bool GetTint(unsigned short shot, QList<unsigned int>& value) const;
    bool GetROI(unsigned short shot, QList<unsigned int>& value) const;
    bool GetScale(unsigned short shot, QList<unsigned int>& value) const;
    bool GetGrisol(unsigned short shot, QList<double>& value) const;
    bool GetUnsharpMask(unsigned short shot, QList<double>& value) const;
    bool GetUnsharpMask(unsigned short shot, QList<unsigned int>& value) const;
    bool GetNoiseReduction(unsigned short shot, QList<unsigned int>& value) const;
};
