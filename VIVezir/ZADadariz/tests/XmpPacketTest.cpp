#include "XmpTestSupport.h"
#include "addon_xmp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using XmpTest::ChildNames;
using XmpTest::Texts;
using XmpTest::Tree;

namespace {

QDomElement RdfOf(const QDomDocument& tree)
{
    return tree.documentElement().firstChildElement("rdf:RDF");
}

// A packet as another writer may lay it out, around the given descriptions.
QByteArray Packet(const QByteArray& descriptions)
{
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" +
           descriptions + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

} // namespace

TEST(XmpVocabulary, TablesHoldTheirTextsInOrder)
{
    EXPECT_EQ(rdfResource.RDF, "RDF");
    EXPECT_EQ(rdfResource.Resource, rdfResource.ResourceClass);
    EXPECT_EQ(rdfResource.ContainerMembershipProperty, "ContainerMembershipProperty");
    EXPECT_EQ(rdfResource.xmlns, "xmlns");
    EXPECT_EQ(rdfParseType.Collection + rdfParseType.Resource + rdfParseType.Literal, "CollectionResourceLiteral");
    EXPECT_EQ(xmpBasicUriPrefix, "xap");
    EXPECT_EQ(iptcCoreUriPrefix, "Iptc4xmpCore");
    EXPECT_EQ(dcUri, "http://purl.org/dc/elements/1.1/");
    EXPECT_EQ(jobUri, "http://ns.adobe.com/xap/1.0/sType/Job#");
    EXPECT_EQ(addPrefix("rdf", "li"), "rdf:li");
    EXPECT_EQ(addPrefix("", "li"), "li");
    EXPECT_EQ(addPrefix("rdf", ""), "");
}

TEST(XmpPacket, NewPacketHasTheFrameAndNoDescription)
{
    CXmpAddon packet;
    const QDomDocument tree = Tree(packet.serializeToBuffer(true));
    const QDomNodeList top = tree.childNodes();
    ASSERT_EQ(top.count(), 4);
    EXPECT_EQ(top.item(0).nodeName(), "xml");
    EXPECT_EQ(top.item(1).toProcessingInstruction().data(), "begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"");
    EXPECT_EQ(top.item(3).toProcessingInstruction().data(), "end=\"w\"");
    const QDomElement meta = top.item(2).toElement();
    EXPECT_EQ(meta.tagName(), "x:xmpmeta");
    EXPECT_EQ(meta.attribute("xmlns:x"), "adobe:ns:meta/");
    EXPECT_EQ(meta.attribute("x:velmoraxmptool"), "velmora xmptool for Adobe-XMP standard 1.0.0.0 by Velmora");
    EXPECT_EQ(meta.attribute("x:xmptk"), "XMP toolkit 3.0-28, framework 1.6");
    EXPECT_EQ(ChildNames(meta), QStringList{"rdf:RDF"});
    const QDomElement rdf = RdfOf(tree);
    EXPECT_EQ(rdf.attribute("xmlns:rdf"), "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    EXPECT_TRUE(rdf.hasAttribute("xmlns:iX"));
    EXPECT_FALSE(rdf.hasChildNodes());
}

TEST(XmpPacket, SingleValueWriteReadAndSchemaCreationOnRead)
{
    CXmpAddon packet;
    double exposure = 0.5;
    ASSERT_TRUE(packet.crsExposure(true, exposure));
    exposure = 9;
    EXPECT_TRUE(packet.crsExposure(false, exposure));
    EXPECT_EQ(exposure, 0.5);
    int contrast = 7;
    EXPECT_FALSE(packet.crsContrast(false, contrast));
    EXPECT_EQ(contrast, 0);
    xmpRational time{1, 125};
    EXPECT_FALSE(packet.exifExposureTime(false, time));
    EXPECT_EQ(time.numerator, 0);
    EXPECT_EQ(time.denominator, 0);

    const QDomElement rdf = RdfOf(Tree(packet.serializeToBuffer(true)));
    ASSERT_EQ(ChildNames(rdf), (QStringList{"rdf:Description", "rdf:Description"}));
    const QDomElement crs = rdf.firstChildElement();
    ASSERT_EQ(crs.attributes().count(), 1);
    EXPECT_EQ(crs.attribute("xmlns:crs"), crsUri);
    EXPECT_EQ(ChildNames(crs), QStringList{"crs:Exposure"});
    EXPECT_EQ(crs.firstChildElement().text(), "0.5");
    const QDomElement exif = crs.nextSiblingElement();
    EXPECT_EQ(exif.attribute("xmlns:exif"), exifUri);
    EXPECT_FALSE(exif.hasChildNodes());
}

// The stored bytes are the tree as QDomDocument writes it with an indent of
// one, for the packet this system writes and for one read from another
// writer, with text beyond ASCII, in both byte forms.
TEST(XmpPacket, StoredBytesAreTheTreeAsIndentedText)
{
    CXmpAddon own;
    own.checkAndSetDefaults();
    QString title = QString::fromUtf8("Lac Léman \xe6\x97\xa5\xe6\x9c\xac & <ciel>");
    ASSERT_TRUE(own.dcTitle(true, title, QStringLiteral("x-default")));
    CXmpAddon foreign;
    ASSERT_TRUE(foreign.parseFromBuffer(Packet("<rdf:Description xmlns:crs=\"" + crsUri.toUtf8()
                                               + "\" crs:Exposure=\"0.5\"/>")));
    for (CXmpAddon* packet : {&own, &foreign}) {
        const QString expected = packet->toString(1);
        EXPECT_EQ(packet->serializeToBuffer(true), expected.toUtf8());
        const QByteArray utf16 = packet->serializeToBuffer(false);
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2);
        EXPECT_EQ(text, QString(expected).replace(QStringLiteral("encoding=\"utf-8\""),
                                                   QStringLiteral("encoding=\"UTF-16\"")));
    }
}

TEST(XmpValues, TextFormsOfEachType)
{
    EXPECT_EQ(CXmpAddon::setBoolValue(true), "True");
    EXPECT_EQ(CXmpAddon::setBoolValue(false), "False");
    for (const char* yes : {"True", "true", "TRUE"})
        EXPECT_TRUE(CXmpAddon::getBoolValue(yes)) << yes;
    for (const char* no : {"1", "yes", " true", "False", ""})
        EXPECT_FALSE(CXmpAddon::getBoolValue(no)) << no;

    EXPECT_EQ(CXmpAddon::setDoubleValue(0.5), "0.5");
    EXPECT_EQ(CXmpAddon::setDoubleValue(1.0), "1");
    EXPECT_EQ(CXmpAddon::setDoubleValue(1234567.0), "1.23457e+06");
    EXPECT_EQ(CXmpAddon::getDoubleValue("1.23457e+06"), 1234570.0);
    EXPECT_EQ(CXmpAddon::getDoubleValue(" -.5 "), -0.5);
    for (const char* bad : {"abc", "1,5", "nan", "inf", "1e999", "0x10", ""})
        EXPECT_EQ(CXmpAddon::getDoubleValue(bad), 0.0) << bad;

    EXPECT_EQ(CXmpAddon::setIntegerValue(-5), "-5");
    EXPECT_EQ(CXmpAddon::setIntegerValue(1000000), "1000000");
    EXPECT_EQ(CXmpAddon::getIntegerValue("+25"), 25);
    EXPECT_EQ(CXmpAddon::getIntegerValue(" -7 "), -7);
    for (const char* bad : {"12.7", "1e3", "2147483648", "abc", ""})
        EXPECT_EQ(CXmpAddon::getIntegerValue(bad), 0) << bad;

    EXPECT_EQ(CXmpAddon::setRationalValue({-1, 3}), "-1/3");
    const struct
    {
        const char* text;
        int numerator, denominator;
    } rationals[] = {{"1/0", 1, 0}, {"1/125", 1, 125}, {" 2 / 3 ", 2, 3}, {"3", 0, 0}, {"1/2/3", 0, 0}, {"/", 0, 0}};
    for (const auto& r : rationals) {
        const xmpRational value = CXmpAddon::getRationalValue(r.text);
        EXPECT_EQ(value.numerator, r.numerator) << r.text;
        EXPECT_EQ(value.denominator, r.denominator) << r.text;
    }
}

TEST(XmpValues, DateTimeCarriesTheLocalZoneAndReadsTheClockAsWritten)
{
    const struct
    {
        const char* zone;
        xmpDateTime local;
        const char* text;
    } writes[] = {
        {"Etc/GMT-1", {2010, 5, 4, 10, 20, 30}, "2010-05-04T10:20:30+01:00"},
        {"Etc/GMT+5", {2010, 5, 4, 10, 20, 30}, "2010-05-04T10:20:30-05:00"},
        {"Etc/GMT-2", {2010, 5, 4, 1, 30, 0}, "2010-05-04T01:30:00+02:00"}, // the day before in UTC
        {"UTC", {2010, 5, 4, 1, 30, 0}, "2010-05-04T01:30:00Z"},
        {"Asia/Kolkata", {2010, 5, 4, 1, 30, 0}, "2010-05-04T01:30:00+05:30"},
        {"UTC", {2010, 5, 4, 25, 0, 0}, "2010-05-04T00:00:00Z"}, // no valid time
        {"Etc/GMT-1", {2010, 13, 4, 1, 0, 0}, "Z"},              // no valid date
    };
    for (const auto& w : writes) {
        const XmpTest::ScopedTimeZone zone(w.zone);
        EXPECT_EQ(CXmpAddon::setISODateValue(w.local), w.text) << w.zone;
    }

    const struct
    {
        const char* text;
        xmpDateTime value;
    } reads[] = {
        {"2010-05-04", {2010, 5, 4, 0, 0, 0}},
        {"2010-05-04T10:20", {2010, 5, 4, 10, 20, 0}},
        {"2010-05-04T10:20:30.25-05:00", {2010, 5, 4, 10, 20, 30}},
        {"2010-05-04T10:20:30,5Z", {2010, 5, 4, 10, 20, 30}},
        {"2010-05", {0, 0, 0, -1, -1, -1}},
        {"2010", {0, 0, 0, -1, -1, -1}},
        {"2010-02-30", {0, 0, 0, -1, -1, -1}},
        {"", {0, 0, 0, -1, -1, -1}},
    };
    for (const auto& r : reads) {
        const xmpDateTime v = CXmpAddon::getISODateValue(r.text);
        EXPECT_EQ((std::vector<int>{v.year, v.month, v.day, v.hour, v.minute, v.second}),
                  (std::vector<int>{r.value.year, r.value.month, r.value.day, r.value.hour, r.value.minute,
                                    r.value.second}))
            << r.text;
    }
}

TEST(XmpPacket, DuplicatedPropertyIsNeitherReadNorWritten)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(Packet("<rdf:Description xmlns:crs=\"" + crsUri.toUtf8() +
                                              "\"><crs:Exposure>1</crs:Exposure><crs:Exposure>2</crs:Exposure>"
                                              "</rdf:Description>")));
    double exposure = 5;
    EXPECT_FALSE(packet.crsExposure(false, exposure));
    EXPECT_EQ(exposure, 0.0);
    exposure = 3;
    EXPECT_FALSE(packet.crsExposure(true, exposure));
    EXPECT_EQ(Texts(Tree(packet.serializeToBuffer(true)).documentElement(), "crs:Exposure"), (QStringList{"1", "2"}));
}

// Packets of other writers: simple values as attributes, and XMP basic under
// the prefix "xmp". Both are read, and writes keep one prefix per namespace
// and one holder per property.
TEST(XmpPacket, ForeignPrefixesAndAttributeValuesAreReadAndRewrittenInPlace)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"2\" "
        "xmp:Label=\"red\"/>")));
    int rating = 0;
    EXPECT_TRUE(packet.xmpRating(false, rating));
    EXPECT_EQ(rating, 2);
    rating = 4;
    EXPECT_TRUE(packet.xmpRating(true, rating));
    xmpDateTime now = CXmpAddon::getCurrentDateTime();
    EXPECT_TRUE(packet.xmpModifyDate(true, now));

    const QDomElement rdf = RdfOf(Tree(packet.serializeToBuffer(true)));
    ASSERT_EQ(ChildNames(rdf), QStringList{"rdf:Description"});
    const QDomElement description = rdf.firstChildElement();
    EXPECT_FALSE(description.hasAttribute("xmp:Rating"));
    EXPECT_FALSE(description.hasAttribute("xmlns:xap"));
    EXPECT_EQ(description.attribute("xmp:Label"), "red");
    EXPECT_EQ(ChildNames(description), (QStringList{"xmp:Rating", "xmp:ModifyDate"}));
    EXPECT_EQ(Texts(description, "xmp:Rating"), QStringList{"4"});
}

TEST(XmpPacket, DeclarationOutsideDescriptionsIsNotASchema)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\" xmlns:crs=\"" + crsUri.toUtf8() +
        "\"><rdf:Description><crs:Exposure>1</crs:Exposure></rdf:Description></rdf:RDF></x:xmpmeta>"));
    double exposure = 0;
    EXPECT_FALSE(packet.crsExposure(false, exposure));
    EXPECT_EQ(ChildNames(RdfOf(Tree(packet.serializeToBuffer(true)))),
              (QStringList{"rdf:Description", "rdf:Description"}));
}

// Content without the wrapper moves into a new one: the packet stays one
// well-formed document, and a bare rdf:RDF stays the one in use.
TEST(XmpPacket, UnwrappedContentMovesIntoANewWrapper)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                       "<rdf:Description xmlns:xap=\"" + xmpBasicUri.toUtf8() +
                                       "\"><xap:Rating>2</xap:Rating></rdf:Description></rdf:RDF>"));
    int rating = 0;
    EXPECT_TRUE(packet.xmpRating(false, rating));
    EXPECT_EQ(rating, 2);
    QDomDocument tree = Tree(packet.serializeToBuffer(true));
    EXPECT_EQ(tree.documentElement().tagName(), "x:xmpmeta");
    EXPECT_EQ(ChildNames(tree.documentElement()), QStringList{"rdf:RDF"});

    ASSERT_TRUE(packet.parseFromBuffer("<other><x:xmpmeta/></other>"));
    rating = 1;
    EXPECT_TRUE(packet.xmpRating(true, rating));
    tree = Tree(packet.serializeToBuffer(true));
    ASSERT_EQ(tree.childNodes().count(), 1);
    EXPECT_EQ(ChildNames(tree.documentElement()), (QStringList{"other", "rdf:RDF"}));
}

// Accessors of one packet from two threads: the packet lock keeps the tree
// whole, and every value written last is there.
TEST(XmpPacket, AccessorsFromTwoThreadsKeepTheTreeWhole)
{
    CXmpAddon packet;
    std::atomic<int> ready{0};
    const auto writer = [&](int which) {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        for (int i = 0; i < 200; ++i) {
            int value = i;
            if (which == 0) {
                packet.xmpRating(true, value);
            } else {
                QList<int> iso{i, i + 1};
                packet.exifISOSpeedRatings(true, iso);
                packet.crsContrast(false, value);
            }
        }
    };
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    int rating = 0;
    EXPECT_TRUE(packet.xmpRating(false, rating));
    EXPECT_EQ(rating, 199);
    QList<int> iso;
    EXPECT_TRUE(packet.exifISOSpeedRatings(false, iso));
    EXPECT_EQ(iso, (QList<int>{199, 200}));
    EXPECT_EQ(ChildNames(RdfOf(Tree(packet.serializeToBuffer(true)))).size(), 3);
}
