#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

using Image = CTIFFImageExpansion;

namespace {

const char kBack[] = "BaseISO 50\r\nPixelPitch 6\r\nTargetBlackValue 256\r\nIdentifier \"B\xC3\xA4\x63k\"\r\n"
                     "SerialNumberInternal \"SI-1\"\r\nSerialNumberVelmora \"SV-2\"\r\n";
const char kCamera[] = "Identifier \"Cam\"\r\nSerialNumber \"C-7\"\r\nMaxExpTime 32\r\nMinExpTime 0.001\r\n"
                       "PostDelay 0.25\r\npredelay 0.5\r\nPreDelay_2 0.7\r\nFlashDelay 0.01\r\nMaster 1\r\n";
const char kProcess[] = "AdaptiveCompensation 1\r\nColorConversion 1 0 0.5\r\nColorConversionName \"Std\"\r\n"
                        "ColorConversionType 2\r\nColorEngine 3\r\nCurve 0 0.5 1\r\nCurveAuto 1\r\n"
                        "CurveName \"Film\"\r\nDesaturateNeutrals 4\r\nHSLC 5 -6 7 8 1 0 1 0\r\n"
                        "ExposureCompensation 2\r\nMoireSuppression 5\r\nNeutral 0.9 1 1.1\r\nTint 1 2\r\n"
                        "ROI 0 0 100 200\r\nScale 50 60\r\nGrisol 0.1 0.2\r\nUnsharpMask 1 2 3\r\n";
const char kGeneral[] = "Selection 1 2 3 4\r\n";
const char kCapture[] = "TesselonStitched 1\r\nTesselonTile 2\r\nNumberOfShots 4\r\nPreview 0\r\n";

void PutText(Image& image, unsigned short tag, const QByteArray& text)
{
    QByteArray bytes = text;
    bytes.append('\0');
    ASSERT_EQ(image.SetTag(0, tag, TiffType::kAscii, bytes.data(), static_cast<unsigned int>(bytes.size())), 0u);
}

QString Show(int v) { return QString::number(v); }
QString Show(double v) { return QString::number(v); }
QString Show(bool v) { return v ? "yes" : "no"; }
QString Show(const QString& v) { return v; }
QString Show(unsigned int v) { return QString::number(v); }
template <typename T>
QString Show(const QList<T>& v)
{
    QStringList parts;
    for (const T& item : v)
        parts << Show(item);
    return parts.join(',');
}

// One getter call for a shot, shown as its result and value.
struct Row
{
    const char* name;
    std::function<QString(Image&, unsigned short)> call;
    const char* expected;
};

template <typename T>
Row One(const char* name, bool (Image::*getter)(unsigned short, T&), const char* expected, T start = T())
{
    return Row{name,
               [getter, start](Image& image, unsigned short shot) {
                   T value = start;
                   const bool found = (image.*getter)(shot, value);
                   return (found ? "true " : "false ") + Show(value);
               },
               expected};
}

Row Two(const char* name, bool (Image::*getter)(unsigned short, double&, bool&), const char* expected)
{
    return Row{name,
               [getter](Image& image, unsigned short shot) {
                   double value = -99;
                   bool enabled = true;
                   const bool found = (image.*getter)(shot, value, enabled);
                   return (found ? "true " : "false ") + Show(value) + " " + Show(enabled);
               },
               expected};
}

std::vector<Row> AllGetters()
{
    using DL = QList<double>;
    using UL = QList<unsigned int>;
    return {
        One<int>("BaseISO", &Image::VTIGetBaseISO, "true 50", -1),
        One<int>("PixelPitch", &Image::VTIGetPixelPitch, "true 6", -1),
        One<int>("TargetBlackValue", &Image::VTIGetTargetBlackValue, "true 256", -1),
        One<QString>("BackIdentifier", &Image::VTIGetBackIdentifier, "true B\xC3\xA4\x63k", "-"),
        One<QString>("SerialNumberInternal", &Image::VTIGetSerialNumberInternal, "true SI-1", "-"),
        One<QString>("SerialNumberVelmora", &Image::VTIGetSerialNumberVelmora, "true SV-2", "-"),
        One<QString>("CameraIdentifier", &Image::VTIGetCameraIdentifier, "true Cam", "-"),
        One<QString>("SerialNumber", &Image::VTIGetSerialNumber, "true C-7", "-"),
        One<double>("MaxExpTime", &Image::VTIGetMaxExpTime, "true 32", -1),
        One<double>("MinExpTime", &Image::VTIGetMinExpTime, "true 0.001", -1),
        One<double>("PostDelay", &Image::VTIGetPostDelay, "true 0.25", -1),
        One<double>("PreDelay", &Image::VTIGetPreDelay, "true 0.5", -1),
        One<double>("FlashDelay", &Image::VTIGetFlashDelay, "true 0.01", -1),
        One<int>("Master", &Image::VTIGetMaster, "true 1", -1),
        One<int>("AdaptiveCompensation", &Image::VTIGetAdaptiveCompensation, "true 1", -1),
        One<DL>("ColorConversion", &Image::VTIGetColorConversion, "true 1,0,0.5", DL{9}),
        One<QString>("ColorConversionName", &Image::VTIGetColorConversionName, "true Std", "-"),
        One<int>("ColorConversionType", &Image::VTIGetColorConversionType, "true 2", -1),
        One<int>("ColorEngine", &Image::VTIGetColorEngine, "true 3", -1),
        One<DL>("Curve", &Image::VTIGetCurve, "true 0,0.5,1", DL{9}),
        One<bool>("CurveAuto", &Image::VTIGetCurveAuto, "true yes", false),
        One<QString>("CurveName", &Image::VTIGetCurveName, "true Film", "-"),
        One<int>("DesaturateNeutrals", &Image::VTIGetDesaturateNeutrals, "true 4", -1),
        Two("Hue", &Image::VTIGetHue, "true 5 yes"),
        Two("Saturation", &Image::VTIGetSaturation, "true -6 no"),
        Two("Lightness", &Image::VTIGetLightness, "true 7 yes"),
        Two("Contrast", &Image::VTIGetContrast, "true 8 no"),
        One<int>("ExposureCompensation", &Image::VTIGetExposureCompensation, "true 2", -1),
        One<int>("MoireSuppression", &Image::VTIGetMoireSuppression, "true 5", -1),
        One<DL>("Neutral", &Image::VTIGetNeutral, "true 0.9,1,1.1", DL{9}),
        One<UL>("Tint", &Image::VTIGetTint, "true 1,2", UL{9}),
        One<UL>("ROI", &Image::VTIGetROI, "true 0,0,100,200", UL{9}),
        One<UL>("Scale", &Image::VTIGetScale, "true 50,60", UL{9}),
        One<DL>("Grisol", &Image::VTIGetGrisol, "true 0.1,0.2", DL{9}),
        One<UL>("UnsharpMask", &Image::VTIGetUnsharpMask, "true 1,2,3", UL{9}),
        One<UL>("Selection", &Image::VTIGetSelection, "true 1,2,3,4", UL{9}),
        One<int>("TesselonStitched", &Image::VTIGetTesselonStitched, "true 1", -1),
        One<int>("TesselonTile", &Image::VTIGetTesselonTile, "true 2", -1),
        One<int>("NumberOfShots", &Image::VTIGetNumberOfShots, "true 4", -1),
        One<int>("Preview", &Image::VTIGetPreview, "true 0", -1),
    };
}

class VelmoraParams : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(image.New(dir.filePath("v.tif"), Image::PLAIN_TIFF), 0u); }
    void PutAll()
    {
        PutText(image, 50453, kBack);
        PutText(image, 50452, kCamera);
        PutText(image, 50455, kProcess);
        PutText(image, 50586, kGeneral);
        PutText(image, 50590, kCapture);
    }

    QTemporaryDir dir;
    Image image;
};

} // namespace

TEST_F(VelmoraParams, EveryGetterReadsItsBlockAndKey)
{
    PutAll();
    const std::vector<Row> rows = AllGetters();
    ASSERT_EQ(rows.size(), 40u);
    for (const Row& row : rows)
        EXPECT_EQ(row.call(image, 1), QString::fromUtf8(row.expected)) << row.name;
}

TEST_F(VelmoraParams, ShotsSelectSuffixedKeys)
{
    PutAll();
    const struct
    {
        unsigned short shot;
        const char* expected;
    } cases[] = {{0, "true 0.5"}, {1, "true 0.5"}, {2, "true 0.7"}, {3, "false -1"}};
    const Row preDelay = One<double>("PreDelay", &Image::VTIGetPreDelay, "", -1);
    for (const auto& c : cases)
        EXPECT_EQ(preDelay.call(image, c.shot), c.expected) << c.shot;
    // A missing shot with the block present: lists end empty, colour
    // adjustments at 1.0 and off.
    EXPECT_EQ(One<QList<double>>("Neutral", &Image::VTIGetNeutral, "", QList<double>{9}).call(image, 2), "false ");
}

// Without a tag every getter fails and leaves its value; a tag added later,
// or of the wrong type, is looked for again at the next call.
TEST_F(VelmoraParams, MissingBlocksLeaveValuesAndAreLookedForAgain)
{
    for (const Row& row : AllGetters()) {
        const QString shown = row.call(image, 1);
        EXPECT_TRUE(shown.startsWith("false ")) << row.name;
    }
    int engine = 99;
    EXPECT_FALSE(image.VTIGetColorEngine(1, engine));
    EXPECT_EQ(engine, 99);
    double hue = -99;
    bool enabled = true;
    EXPECT_FALSE(image.VTIGetHue(1, hue, enabled));
    EXPECT_EQ(hue, -99);
    EXPECT_TRUE(enabled);

    const QByteArray asBytes = "ColorEngine 3\r\n";
    ASSERT_EQ(image.SetTag(0, 50455, TiffType::kByte, const_cast<char*>(asBytes.constData()),
                           static_cast<unsigned int>(asBytes.size())),
              0u);
    EXPECT_FALSE(image.VTIGetColorEngine(1, engine));
    PutText(image, 50455, "ColorEngine 3\r\n");
    EXPECT_TRUE(image.VTIGetColorEngine(1, engine));
    EXPECT_EQ(engine, 3);
    // Parsed once: a later change of the tag is not seen while the image is open.
    PutText(image, 50455, "ColorEngine 4\r\n");
    EXPECT_TRUE(image.VTIGetColorEngine(1, engine));
    EXPECT_EQ(engine, 3);
    EXPECT_FALSE(image.VTIGetHue(1, hue, enabled));
    EXPECT_EQ(hue, 1.0);
    EXPECT_FALSE(enabled);
}
