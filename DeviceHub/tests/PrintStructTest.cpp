#include "HCConversion.h"
#include "HCLogCapture.h"

#include "CBlemishPixel.h"
#include "DefektVektor.h"

#include <cstdio>
#include <string>

namespace {

std::string at(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "@%p", address);
    return text;
}

using PrintStruct = LogCapture;

TEST_F(PrintStruct, SmallRecordsPrintInTheirOwnForms)
{
    const HCVersion version{0, 0, 1};
    HCDebug::PrintStruct("Version", version, 1);
    EXPECT_EQ(Take(), "\tVersion" + at(&version) + "=\"1.0.0\",\n");

    const HCPos pos{3, 4};
    HCDebug::PrintStruct("pos", pos, 0);
    EXPECT_EQ(Take(), "pos" + at(&pos) + "={\n\tx=3,\n\ty=\"4\",\n}\n");

    HCDebug::PrintStruct("t", TKURat32_t{1, 125}, 0);
    EXPECT_EQ(Take(), "t=0.008000={numerator=1,denominator=125,},\n");
    HCDebug::PrintStruct("t", TKURat32_t{1, 0}, 0);
    EXPECT_EQ(Take(), "t=inf={numerator=1,denominator=0,},\n");

    const HCImageDim dim{{97, 61}, 12};
    HCDebug::PrintStruct("ImageDim", dim, 0);
    EXPECT_EQ(Take(),
              "ImageDim" + at(&dim) + "={\n\tDim" + at(&dim.Dim) + "={width=97,height=61,},\n\tBitsPerPixel=12,\n},\n");

    // A four-character code is written between quotes.
    _HCBodyMetaData_ body;
    body.Model = tk_fourcc("H3D ");
    body.LensName = "80mm";
    HCDebug::PrintStruct("Body", body, 0);
    const std::string log = Take();
    EXPECT_NE(log.find("\tModel='H3D ',\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tLensName=\"80mm\",\n"), std::string::npos) << log;
}

TEST_F(PrintStruct, ShadingPrintsAtMostTwoEntriesAndNamesTheirTypes)
{
    _HCShaderInfo_ info;
    info.NumberOfEntries = 5;
    info.ShaderImageInfo[0].Type = eHCBlackShadingType_Offset;
    info.ShaderImageInfo[0].Value.Offset = 256;
    info.ShaderImageInfo[1].Type = 7;
    const HCShaderInfo_v1& record = info;
    HCDebug::PrintStruct("ShaderInfo", record, 0);
    const HCBlackShadingEntry& first = info.ShaderImageInfo[0];
    const HCBlackShadingEntry& second = info.ShaderImageInfo[1];
    EXPECT_EQ(Take(),
              "ShaderInfo" + at(&record) + "={\n\tVersion" + at(&info.Version)
                  + "=\"1.0.0\",\n\tEnabled=0,\n\tBlackOffset=0,\n" + "\tShaderImageInfo[ 0 ]" + at(&first)
                  + "={,\n\t\tType=0/\"eHCBlackShadingType_Offset\",\n" + "\t\tValue" + at(&first.Value)
                  + "={\n\t\t\tOffset=256,\n\t\t},\n\t},\n" + "\tShaderImageInfo[ 1 ]" + at(&second)
                  + "={,\n\t\tType=7/\"invalid-blackshading-type\",\n" + "\t\tValue" + at(&second.Value)
                  + "={\n\t\t},\n\t},\n" + "\tNumberOfEntries=5,\n},\n");

    HCBlackShadingEntry image{};
    image.Type = eHCBlackShadingType_Image;
    image.Value.Image = HCShaderImageInfo{1, {1, 2, 3, 4}, {5, 6, 7, 8}, 0.5, 9, 20.25};
    HCDebug::PrintStruct("E", image, 0);
    const std::string log = Take();
    EXPECT_NE(log.find("\t\tImage=" + at(&image.Value.Image) + "={,\n\t\t\tCount=1,\n\t\t\tLower={1,2,3,4},\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\t\t\tTemperature=20.250000,\n\t\t},\n"), std::string::npos) << log;
}

TEST_F(PrintStruct, DefectListsPrintTheirVectors)
{
    HCDebug::PrintStruct("PDV", static_cast<const PunktDefektVektor*>(nullptr), 1);
    EXPECT_EQ(Take(), "\tPDV=" + std::string(at(nullptr)).substr(1) + "={\n\t}\n");

    CBlemishPixel2 defects(16);
    defects.PDV->AddPunktDefekt(5, 6);
    defects.SDV->AddSpaltenDefekt(7, 1, 9);
    HCDebug::PrintStruct("Blemish", defects, 0);
    const std::string log = Take();
    EXPECT_EQ(log.rfind("Blemish" + at(&defects) + "={\n", 0), 0u) << log;
    EXPECT_NE(log.find("\tPDV=" + at(defects.PDV.get()).substr(1)
                       + "={\n\t\takt_anz=1,V={\n\t\t\t{znr=5,snr=6},\n"
                         "\t\t}\n\t}\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\t\t\t{snr=7,znr_first=1,znr_last=9},\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tZDV="), std::string::npos) << log;
    EXPECT_NE(log.find("\tDSDV="), std::string::npos) << log;

    // Nothing at all without "Info", nested records included.
    SetInfo(false);
    HCDebug::PrintStruct("Blemish", defects, 0);
    HCDebug::PrintStruct("Context", _HCImageContext_(), 0);
    EXPECT_EQ(Take(), "");
}

TEST_F(PrintStruct, ImageContextNestsItsRecords)
{
    _HCImageContext_ context;
    context.Context = 1ull << 40;
    context.ImageType = tk_fourcc("Imag");
    HCDebug::PrintStruct("Context", context, 0);
    const std::string log = Take();
    EXPECT_NE(log.find("\tContext=1099511627776,\n\tImageID=0,\n\tImageType='Imag',\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\t\tData=(nil),\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\t\t\tAperture=0.000000={numerator=0,denominator=1,},\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\t\t\tWhiteBalanceMode=0,\n\t\t}\n\t},\n"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 3), "},\n");
}

} // namespace
