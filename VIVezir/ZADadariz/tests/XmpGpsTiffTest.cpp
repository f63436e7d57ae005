#include "XmpTestSupport.h"
#include "addon_xmp.h"

#include <gtest/gtest.h>

using XmpTest::ChildNames;
using XmpTest::Description;
using XmpTest::Packet;
using XmpTest::Texts;
using XmpTest::Tree;

namespace {

template <typename T>
struct Row
{
    bool (CXmpAddon::*accessor)(bool, T&);
    const char* element;
};

bool operator==(const xmpRational& a, const xmpRational& b)
{
    return a.numerator == b.numerator && a.denominator == b.denominator;
}

// Writes a distinct value through every row, then checks that each property
// is one element of the description holding its text, and reads back.
template <typename T, typename Make, typename Text>
void CheckRows(const QString& prefix, const std::vector<Row<T>>& rows, Make make, Text text)
{
    CXmpAddon packet;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        T value = make(static_cast<int>(i));
        EXPECT_TRUE((packet.*rows[i].accessor)(true, value)) << rows[i].element;
    }
    const QDomElement description = Description(Tree(packet.serializeToBuffer(true)), prefix);
    ASSERT_EQ(ChildNames(description).size(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const T expected = make(static_cast<int>(i));
        EXPECT_EQ(Texts(description, rows[i].element), QStringList{text(expected)}) << rows[i].element;
        T read{};
        EXPECT_TRUE((packet.*rows[i].accessor)(false, read)) << rows[i].element;
        EXPECT_TRUE(read == expected) << rows[i].element;
    }
}

QString Number(int i) { return QString::number(1000000 + i); }

} // namespace

TEST(XmpGps, EveryPropertyIsOneElementOfTheExifDescription)
{
    const XmpTest::ScopedTimeZone zone("UTC");
    CheckRows<QString>(
        "exif",
        {{&CXmpAddon::exifGPSVersionID, "exif:GPSVersionID"}, {&CXmpAddon::exifGPSLatitude, "exif:GPSLatitude"},
         {&CXmpAddon::exifGPSLongitude, "exif:GPSLongitude"}, {&CXmpAddon::exifGPSSatellites, "exif:GPSSatellites"},
         {&CXmpAddon::exifGPSStatus, "exif:GPSStatus"}, {&CXmpAddon::exifGPSMeasureMode, "exif:GPSMeasureMode"},
         {&CXmpAddon::exifGPSSpeedRef, "exif:GPSSpeedRef"}, {&CXmpAddon::exifGPSTrackRef, "exif:GPSTrackRef"},
         {&CXmpAddon::exifGPSImgDirectionRef, "exif:GPSImgDirectionRef"},
         {&CXmpAddon::exifGPSMapDatum, "exif:GPSMapDatum"}, {&CXmpAddon::exifGPSDestLatitude, "exif:GPSDestLatitude"},
         {&CXmpAddon::exifGPSDestLongitude, "exif:GPSDestLongitude"},
         {&CXmpAddon::exifGPSDestBearingRef, "exif:GPSDestBearingRef"},
         {&CXmpAddon::exifGPSDestDistanceRef, "exif:GPSDestDistanceRef"},
         {&CXmpAddon::exifGPSProcessingMethod, "exif:GPSProcessingMethod"},
         {&CXmpAddon::exifGPSAreaInformation, "exif:GPSAreaInformation"}},
        [](int i) { return QString("text %1").arg(i); }, [](const QString& v) { return v; });
    CheckRows<int>("exif",
                   {{&CXmpAddon::exifGPSAltitudeRef, "exif:GPSAltitudeRef"},
                    {&CXmpAddon::exifGPSDifferential, "exif:GPSDifferential"}},
                   [](int i) { return 1000000 + i; }, [](int v) { return QString::number(v); });
    CheckRows<xmpRational>(
        "exif",
        {{&CXmpAddon::exifGPSAltitude, "exif:GPSAltitude"}, {&CXmpAddon::exifGPSDOP, "exif:GPSDOP"},
         {&CXmpAddon::exifGPSSpeed, "exif:GPSSpeed"}, {&CXmpAddon::exifGPSTrack, "exif:GPSTrack"},
         {&CXmpAddon::exifGPSImgDirection, "exif:GPSImgDirection"},
         {&CXmpAddon::exifGPSDestBearing, "exif:GPSDestBearing"},
         {&CXmpAddon::exifGPSDestDistance, "exif:GPSDestDistance"}},
        [](int i) { return xmpRational{512 + i, i == 0 ? 0 : -10}; }, &CXmpAddon::setRationalValue);

    CXmpAddon packet;
    xmpDateTime stamp{2010, 5, 4, 13, 2, 1};
    ASSERT_TRUE(packet.exifGPSTimeStamp(true, stamp));
    EXPECT_EQ(Texts(Description(Tree(packet.serializeToBuffer(true)), "exif"), "exif:GPSTimeStamp"),
              QStringList{"2010-05-04T13:02:01Z"});
}

TEST(XmpGps, ReadOfAMissingPropertyResetsTheValueAndAddsTheExifDescription)
{
    CXmpAddon packet;
    xmpRational speed{7, 8};
    EXPECT_FALSE(packet.exifGPSSpeed(false, speed));
    EXPECT_EQ(speed.numerator, 0);
    EXPECT_EQ(speed.denominator, 0);
    xmpDateTime stamp{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(packet.exifGPSTimeStamp(false, stamp));
    EXPECT_EQ(stamp.year, 0);
    EXPECT_EQ(stamp.hour, -1);
    const QDomElement exif = Description(Tree(packet.serializeToBuffer(true)), "exif");
    ASSERT_FALSE(exif.isNull());
    EXPECT_TRUE(ChildNames(exif).isEmpty());

    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "exif", exifUri, "<exif:GPSSpeed>1/2</exif:GPSSpeed><exif:GPSSpeed>3/4</exif:GPSSpeed>")));
    EXPECT_FALSE(packet.exifGPSSpeed(false, speed));
    speed = {9, 9};
    EXPECT_FALSE(packet.exifGPSSpeed(true, speed));
    EXPECT_EQ(Texts(Description(Tree(packet.serializeToBuffer(true)), "exif"), "exif:GPSSpeed"),
              (QStringList{"1/2", "3/4"}));
}

TEST(XmpTiff, EverySimplePropertyIsOneElementOfTheTiffDescription)
{
    CheckRows<int>("tiff",
                   {{&CXmpAddon::tiffImageWidth, "tiff:ImageWidth"},
                    {&CXmpAddon::tiffImageLength, "tiff:ImageLength"},
                    {&CXmpAddon::tiffCompression, "tiff:Compression"},
                    {&CXmpAddon::tiffPhotometricInterpretation, "tiff:PhotometricInterpretation"},
                    {&CXmpAddon::tiffOrientation, "tiff:Orientation"},
                    {&CXmpAddon::tiffSamplesPerPixel, "tiff:SamplesPerPixel"},
                    {&CXmpAddon::tiffPlanarConfiguration, "tiff:PlanarConfiguration"},
                    {&CXmpAddon::tiffYCbCrPositioning, "tiff:YCbCrPositioning"},
                    {&CXmpAddon::tiffResolutionUnit, "tiff:ResolutionUnit"}},
                   [](int i) { return 1000000 + i; }, [](int v) { return QString::number(v); });
    CheckRows<xmpRational>(
        "tiff", {{&CXmpAddon::tiffXResolution, "tiff:XResolution"}, {&CXmpAddon::tiffYResolution, "tiff:YResolution"}},
        [](int i) { return xmpRational{300 + i, 1}; }, &CXmpAddon::setRationalValue);
    CheckRows<QString>("tiff",
                       {{&CXmpAddon::tiffMake, "tiff:Make"},
                        {&CXmpAddon::tiffModel, "tiff:Model"},
                        {&CXmpAddon::tiffSoftware, "tiff:Software"}},
                       Number, [](const QString& v) { return v; });

    CXmpAddon packet;
    QString make = "first";
    ASSERT_TRUE(packet.tiffMake(true, make));
    make = "second";
    ASSERT_TRUE(packet.tiffMake(true, make));
    EXPECT_EQ(Texts(Description(Tree(packet.serializeToBuffer(true)), "tiff"), "tiff:Make"), QStringList{"second"});
}

TEST(XmpTiff, ArraysAreSequencesWhoseItemsAreReplaced)
{
    CXmpAddon packet;
    using IntList = bool (CXmpAddon::*)(bool, QList<int>&);
    for (const IntList accessor : {&CXmpAddon::tiffBitsPerSample, &CXmpAddon::tiffYCbCrSubSampling,
                                   &CXmpAddon::tiffTransferFunction}) {
        QList<int> values{16, 16, 16};
        ASSERT_TRUE((packet.*accessor)(true, values));
        values = {8};
        ASSERT_TRUE((packet.*accessor)(true, values));
    }
    using RationalList = bool (CXmpAddon::*)(bool, QList<xmpRational>&);
    for (const RationalList accessor : {&CXmpAddon::tiffWhitePoint, &CXmpAddon::tiffPrimaryChromaticities,
                                        &CXmpAddon::tiffYCbCrCoefficients, &CXmpAddon::tiffReferenceBlackWhite}) {
        QList<xmpRational> values{{3127, 10000}, {3290, 10000}};
        ASSERT_TRUE((packet.*accessor)(true, values));
    }
    QList<int> empty;
    ASSERT_TRUE(packet.tiffTransferFunction(true, empty));

    const QDomElement tiff = Description(Tree(packet.serializeToBuffer(true)), "tiff");
    EXPECT_EQ(ChildNames(tiff),
              (QStringList{"tiff:BitsPerSample", "tiff:YCbCrSubSampling", "tiff:TransferFunction", "tiff:WhitePoint",
                           "tiff:PrimaryChromaticities", "tiff:YCbCrCoefficients", "tiff:ReferenceBlackWhite"}));
    EXPECT_EQ(ChildNames(tiff.firstChildElement("tiff:BitsPerSample")), QStringList{"rdf:Seq"});
    EXPECT_EQ(Texts(tiff.firstChildElement("tiff:BitsPerSample"), "rdf:li"), QStringList{"8"});
    EXPECT_EQ(Texts(tiff.firstChildElement("tiff:YCbCrSubSampling"), "rdf:li"), QStringList{"8"});
    EXPECT_EQ(ChildNames(tiff.firstChildElement("tiff:TransferFunction").firstChildElement("rdf:Seq")),
              QStringList());
    EXPECT_EQ(Texts(tiff.firstChildElement("tiff:ReferenceBlackWhite"), "rdf:li"),
              (QStringList{"3127/10000", "3290/10000"}));

    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "tiff", tiffUri,
        "<tiff:WhitePoint><rdf:Seq><rdf:li>abc</rdf:li><rdf:li>1/2/3</rdf:li><rdf:li>72/</rdf:li></rdf:Seq>"
        "</tiff:WhitePoint><tiff:BitsPerSample><rdf:Bag><rdf:li>8</rdf:li></rdf:Bag></tiff:BitsPerSample>")));
    QList<xmpRational> points{{1, 1}};
    ASSERT_TRUE(packet.tiffWhitePoint(false, points));
    ASSERT_EQ(points.size(), 3);
    EXPECT_TRUE(points[0] == (xmpRational{0, 0}));
    EXPECT_TRUE(points[1] == (xmpRational{0, 0}));
    EXPECT_TRUE(points[2] == (xmpRational{72, 0}));
    QList<int> kept{5};
    EXPECT_FALSE(packet.tiffBitsPerSample(false, kept)); // a Bag is no sequence
    EXPECT_EQ(kept, QList<int>{5});
}

TEST(XmpTiff, DateTimeUsesTheTiffTextForm)
{
    struct Case
    {
        const char* what;
        xmpDateTime written;
        const char* text;
    };
    const Case cases[] = {
        {"a plain moment", {2012, 3, 4, 5, 6, 7}, "2012:03:04 05:06:07"},
        {"month 13 is no date", {2012, 13, 4, 5, 6, 7}, ""},
        {"an invalid clock time counts as midnight", {2012, 3, 4, 25, 0, 0}, "2012:03:04 00:00:00"},
    };
    for (const Case& c : cases) {
        CXmpAddon packet;
        xmpDateTime value = c.written;
        EXPECT_TRUE(packet.tiffDateTime(true, value)) << c.what;
        EXPECT_EQ(Texts(Description(Tree(packet.serializeToBuffer(true)), "tiff"), "tiff:DateTime"),
                  QStringList{c.text})
            << c.what;
    }

    CXmpAddon packet;
    xmpDateTime read{1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(packet.tiffDateTime(false, read));
    EXPECT_EQ(read.year, 1); // a missing property leaves the record alone
    xmpDateTime moment{2012, 3, 4, 5, 6, 7};
    ASSERT_TRUE(packet.tiffDateTime(true, moment));
    EXPECT_TRUE(packet.tiffDateTime(false, read));
    EXPECT_EQ((std::vector<int>{read.year, read.month, read.day, read.hour, read.minute, read.second}),
              (std::vector<int>{2012, 3, 4, 5, 6, 7}));

    ASSERT_TRUE(packet.parseFromBuffer(Packet("tiff", tiffUri, "<tiff:DateTime>2012-03-04T05:06:07</tiff:DateTime>")));
    EXPECT_TRUE(packet.tiffDateTime(false, read));
    EXPECT_EQ((std::vector<int>{read.year, read.month, read.day, read.hour, read.minute, read.second}),
              (std::vector<int>{0, 0, 0, -1, -1, -1}));
}

TEST(XmpTiff, LanguageAlternativesMatchTheLiteralTag)
{
    using Lang = bool (CXmpAddon::*)(bool, QString&, QString);
    const struct
    {
        Lang accessor;
        const char* element;
    } rows[] = {{&CXmpAddon::tiffImageDescription, "tiff:ImageDescription"},
                {&CXmpAddon::tiffCopyright, "tiff:Copyright"}};
    for (const auto& row : rows) {
        CXmpAddon packet;
        QString text = "A";
        ASSERT_TRUE((packet.*row.accessor)(true, text, "en"));
        text = "B";
        ASSERT_TRUE((packet.*row.accessor)(true, text, "de"));
        const QDomElement property =
            Description(Tree(packet.serializeToBuffer(true)), "tiff").firstChildElement(row.element);
        EXPECT_EQ(ChildNames(property), QStringList{"rdf:Alt"}) << row.element;
        EXPECT_EQ(Texts(property, "rdf:li"), (QStringList{"A", "B"})) << row.element;
        text = "stale";
        EXPECT_FALSE((packet.*row.accessor)(false, text, "fr")) << row.element;
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE((packet.*row.accessor)(false, text, "EN")) << row.element;
        EXPECT_TRUE((packet.*row.accessor)(false, text, "de")) << row.element;
        EXPECT_EQ(text, "B");
    }
}
