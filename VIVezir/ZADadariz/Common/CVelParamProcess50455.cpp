#include "CVelParamProcess50455.h"

bool CVelParamProcess50455::GetAdaptiveCompensation(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("AdaptiveCompensation"), shot, value);
}

bool CVelParamProcess50455::GetColorConversion(unsigned short shot, QList<double>& value) const
{
    return GetList(QStringLiteral("ColorConversion"), shot, value);
}

bool CVelParamProcess50455::GetColorConversionName(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("ColorConversionName"), shot, value);
}

bool CVelParamProcess50455::GetColorConversionType(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("ColorConversionType"), shot, value);
}

bool CVelParamProcess50455::GetColorEngine(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("ColorEngine"), shot, value);
}

bool CVelParamProcess50455::GetCurve(unsigned short shot, QList<double>& value) const
{
    return GetList(QStringLiteral("Curve"), shot, value);
}

bool CVelParamProcess50455::GetCurveAuto(unsigned short shot, bool& value) const
{
    return GetFlagIfPositive(QStringLiteral("CurveAuto"), shot, value);
}

bool CVelParamProcess50455::GetCurveName(unsigned short shot, QString& value) const
{
    return GetText(QStringLiteral("CurveName"), shot, value);
}

bool CVelParamProcess50455::GetDesaturateNeutrals(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("DesaturateNeutrals"), shot, value);
}

bool CVelParamProcess50455::GetHue(unsigned short shot, double& amount, bool& enabled) const
{
    return GetAmountAndSwitch(shot, 0, amount, enabled);
}

bool CVelParamProcess50455::GetSaturation(unsigned short shot, double& amount, bool& enabled) const
{
    return GetAmountAndSwitch(shot, 1, amount, enabled);
}

bool CVelParamProcess50455::GetLightness(unsigned short shot, double& amount, bool& enabled) const
{
    return GetAmountAndSwitch(shot, 2, amount, enabled);
}

bool CVelParamProcess50455::GetContrast(unsigned short shot, double& amount, bool& enabled) const
{
    return GetAmountAndSwitch(shot, 3, amount, enabled);
}

bool CVelParamProcess50455::GetExposureCompensation(unsigned short shot, double& value) const
{
    return GetReal(QStringLiteral("ExposureCompensation"), shot, value);
}

bool CVelParamProcess50455::GetExposureCompensation(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("ExposureCompensation"), shot, value);
}

bool CVelParamProcess50455::GetMoireSuppression(unsigned short shot, int& value) const
{
    return GetInteger(QStringLiteral("MoireSuppression"), shot, value);
}

bool CVelParamProcess50455::GetNeutral(unsigned short shot, QList<double>& value) const
{
    return GetList(QStringLiteral("Neutral"), shot, value);
}

bool CVelParamProcess50455::GetTint(unsigned short shot, QList<double>& value) const
{
    return GetList(QStringLiteral("Tint"), shot, value);
}

bool CVelParamProcess50455::GetTint(unsigned short shot, QList<unsigned int>& value) const
{
    return GetList(QStringLiteral("Tint"), shot, value);
}

bool CVelParamProcess50455::GetROI(unsigned short shot, QList<unsigned int>& value) const
{
    return GetList(QStringLiteral("ROI"), shot, value);
}

bool CVelParamProcess50455::GetScale(unsigned short shot, QList<unsigned int>& value) const
{
    return GetList(QStringLiteral("Scale"), shot, value);
}

bool CVelParamProcess50455::GetGrisol(unsigned short shot, QList<double>& value) const
{
    return GetList(QStringLiteral("Grisol"), shot, value);
}

bool CVelParamProcess50455::GetUnsharpMask(unsigned short shot, QList<double>& value) const
{
    return GetList(QStringLiteral("UnsharpMask"), shot, value);
}

bool CVelParamProcess50455::GetUnsharpMask(unsigned short shot, QList<unsigned int>& value) const
{
    return GetList(QStringLiteral("UnsharpMask"), shot, value);
}

bool CVelParamProcess50455::GetNoiseReduction(unsigned short shot, QList<unsigned int>& value) const
{
    return GetList(QStringLiteral("NoiseReduction"), shot, value);
}
