// The private parameter blocks of the maker's raw files: five ASCII tags of
// IFD 0, each parsed once into its block object, and one getter per setting.
#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

template <typename Block>
void CTIFFImageExpansion::LoadVelmoraBlock(std::unique_ptr<Block>& block, unsigned short tag)
{
    if (block)
        return;
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    if (CTIFFImage::GetTag(0u, tag, type, &data, count) != TiffCode::kOk || type != TiffType::kAscii ||
        data == nullptr || count == 0)
        return;
    const char* bytes = static_cast<const char*>(data);
    const auto size = static_cast<int>(qstrnlen(bytes, count));
    block = std::make_unique<Block>(QString::fromUtf8(bytes, size));
}

void CTIFFImageExpansion::GetVelmoraParams()
{
    LoadVelmoraBlock(m_pVelBack, 50453);
    LoadVelmoraBlock(m_pVelCamera, 50452);
    LoadVelmoraBlock(m_pVelProcess, 50455);
    LoadVelmoraBlock(m_pVelGeneral, 50586);
    LoadVelmoraBlock(m_pVelCapture, 50590);
}

void CTIFFImageExpansion::ReleaseVelmoraBlocks()
{
    m_pVelBack.reset();
    m_pVelCamera.reset();
    m_pVelProcess.reset();
    m_pVelGeneral.reset();
    m_pVelCapture.reset();
}

template <typename Block, typename... Out>
bool CTIFFImageExpansion::VelmoraGet(std::unique_ptr<Block> CTIFFImageExpansion::*block,
                                     bool (Block::*getter)(unsigned short, Out&...) const, unsigned short shot,
                                     Out&... out)
{
    CAutoMutex hold(&m_Lock);
    GetVelmoraParams();
    const Block* parsed = (this->*block).get();
    return parsed != nullptr && (parsed->*getter)(shot, out...);
}

using Image = CTIFFImageExpansion;

bool Image::VTIGetBaseISO(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelBack, &CVelParamBack50453::GetBaseISO, shot, value);
}
bool Image::VTIGetPixelPitch(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelBack, &CVelParamBack50453::GetPixelPitch, shot, value);
}
bool Image::VTIGetTargetBlackValue(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelBack, &CVelParamBack50453::GetTargetBlackValue, shot, value);
}
bool Image::VTIGetBackIdentifier(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelBack, &CVelParamBack50453::GetBackIdentifier, shot, value);
}
bool Image::VTIGetSerialNumberInternal(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelBack, &CVelParamBack50453::GetSerialNumberInternal, shot, value);
}
bool Image::VTIGetSerialNumberVelmora(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelBack, &CVelParamBack50453::GetSerialNumberVelmora, shot, value);
}

bool Image::VTIGetCameraIdentifier(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetCameraIdentifier, shot, value);
}
bool Image::VTIGetSerialNumber(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetSerialNumber, shot, value);
}
bool Image::VTIGetMaxExpTime(unsigned short shot, double& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetMaxExpTime, shot, value);
}
bool Image::VTIGetMinExpTime(unsigned short shot, double& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetMinExpTime, shot, value);
}
bool Image::VTIGetPostDelay(unsigned short shot, double& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetPostDelay, shot, value);
}
bool Image::VTIGetPreDelay(unsigned short shot, double& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetPreDelay, shot, value);
}
bool Image::VTIGetFlashDelay(unsigned short shot, double& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetFlashDelay, shot, value);
}
bool Image::VTIGetMaster(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelCamera, &CVelParamCamera50452::GetMaster, shot, value);
}

bool Image::VTIGetAdaptiveCompensation(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetAdaptiveCompensation, shot, value);
}
bool Image::VTIGetColorConversion(unsigned short shot, QList<double>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetColorConversion, shot, value);
}
bool Image::VTIGetColorConversionName(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetColorConversionName, shot, value);
}
bool Image::VTIGetColorConversionType(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetColorConversionType, shot, value);
}
bool Image::VTIGetColorEngine(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetColorEngine, shot, value);
}
bool Image::VTIGetCurve(unsigned short shot, QList<double>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetCurve, shot, value);
}
bool Image::VTIGetCurveAuto(unsigned short shot, bool& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetCurveAuto, shot, value);
}
bool Image::VTIGetCurveName(unsigned short shot, QString& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetCurveName, shot, value);
}
bool Image::VTIGetDesaturateNeutrals(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetDesaturateNeutrals, shot, value);
}
bool Image::VTIGetHue(unsigned short shot, double& value, bool& enabled)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetHue, shot, value, enabled);
}
bool Image::VTIGetSaturation(unsigned short shot, double& value, bool& enabled)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetSaturation, shot, value, enabled);
}
bool Image::VTIGetLightness(unsigned short shot, double& value, bool& enabled)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetLightness, shot, value, enabled);
}
bool Image::VTIGetContrast(unsigned short shot, double& value, bool& enabled)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetContrast, shot, value, enabled);
}
bool Image::VTIGetExposureCompensation(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetExposureCompensation, shot, value);
}
bool Image::VTIGetMoireSuppression(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetMoireSuppression, shot, value);
}
bool Image::VTIGetNeutral(unsigned short shot, QList<double>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetNeutral, shot, value);
}
bool Image::VTIGetTint(unsigned short shot, QList<unsigned int>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetTint, shot, value);
}
bool Image::VTIGetROI(unsigned short shot, QList<unsigned int>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetROI, shot, value);
}
bool Image::VTIGetScale(unsigned short shot, QList<unsigned int>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetScale, shot, value);
}
bool Image::VTIGetGrisol(unsigned short shot, QList<double>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetGrisol, shot, value);
}
bool Image::VTIGetUnsharpMask(unsigned short shot, QList<unsigned int>& value)
{
    return VelmoraGet(&Image::m_pVelProcess, &CVelParamProcess50455::GetUnsharpMask, shot, value);
}

bool Image::VTIGetSelection(unsigned short shot, QList<unsigned int>& value)
{
    return VelmoraGet(&Image::m_pVelGeneral, &CVelParamGeneral50586::GetSelection, shot, value);
}

bool Image::VTIGetTesselonStitched(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelCapture, &CVelParamCapture50590::GetTesselonStitched, shot, value);
}
bool Image::VTIGetTesselonTile(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelCapture, &CVelParamCapture50590::GetTesselonTile, shot, value);
}
bool Image::VTIGetNumberOfShots(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelCapture, &CVelParamCapture50590::GetNumberOfShots, shot, value);
}
bool Image::VTIGetPreview(unsigned short shot, int& value)
{
    return VelmoraGet(&Image::m_pVelCapture, &CVelParamCapture50590::GetPreview, shot, value);
}
