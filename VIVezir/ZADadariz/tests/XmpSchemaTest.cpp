#include "XmpTestSupport.h"
#include "addon_xmp.h"

#include <gtest/gtest.h>

using XmpTest::ChildNames;
using XmpTest::Description;
using XmpTest::Packet;
using XmpTest::Texts;
using XmpTest::Tree;

TEST(XmpLists, BagAndSeqKeepTheWrittenOrderAndReplaceAllItems)
{
    CXmpAddon packet;
    QList<QString> subjects{"b", "c", "a"};
    ASSERT_TRUE(packet.dcSubject(true, subjects));
    QList<QString> creators{"1", "2", "3", "4", "5"};
    ASSERT_TRUE(packet.dcCreator(true, creators));
    creators = {"y", "x"};
    ASSERT_TRUE(packet.dcCreator(true, creators));
    QList<QString> empty;
    ASSERT_TRUE(packet.dcType(true, empty));

    const QDomElement dc = Description(Tree(packet.serializeToBuffer(true)), "dc");
    EXPECT_EQ(ChildNames(dc), (QStringList{"dc:subject", "dc:Creator", "dc:type"}));
    EXPECT_EQ(ChildNames(dc.firstChildElement("dc:subject")), QStringList{"rdf:Bag"});
    EXPECT_EQ(Texts(dc.firstChildElement("dc:subject"), "rdf:li"), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(ChildNames(dc.firstChildElement("dc:Creator")), QStringList{"rdf:Seq"});
    EXPECT_EQ(Texts(dc.firstChildElement("dc:Creator"), "rdf:li"), (QStringList{"y", "x"}));
    EXPECT_TRUE(ChildNames(dc.firstChildElement("dc:type").firstChildElement("rdf:Bag")).isEmpty());

    QList<QString> read{"stale"};
    EXPECT_TRUE(packet.dcSubject(false, read));
    EXPECT_EQ(read, (QList<QString>{"b", "c", "a"}));
    EXPECT_TRUE(packet.dcType(false, read));
    EXPECT_TRUE(read.isEmpty());
    read = {"kept"};
    EXPECT_FALSE(packet.dcPublisher(false, read));
    EXPECT_EQ(read, QList<QString>{"kept"});
}

TEST(XmpLists, ForeignShapesAreNotReadAndWritesAddBesideThem)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "dc", dcUri,
        "<dc:creator><rdf:Seq><rdf:li>low</rdf:li></rdf:Seq></dc:creator>"
        "<dc:subject><rdf:Seq><rdf:li>s</rdf:li></rdf:Seq></dc:subject>"
        "<dc:Contributor><rdf:Bag><rdf:li>a<rdf:Bag><rdf:li>b</rdf:li><rdf:li>c</rdf:li></rdf:Bag></rdf:li>"
        "</rdf:Bag></dc:Contributor><dc:Contributor><rdf:Bag><rdf:li>second</rdf:li></rdf:Bag></dc:Contributor>")));
    QList<QString> read{"kept"};
    EXPECT_FALSE(packet.dcCreator(false, read)); // the lower-case name is another property
    EXPECT_FALSE(packet.dcSubject(false, read)); // a Seq where a Bag belongs
    EXPECT_EQ(read, QList<QString>{"kept"});
    EXPECT_TRUE(packet.dcContributor(false, read)); // the first of two, nested items included
    EXPECT_EQ(read, (QList<QString>{"abc", "b", "c"}));

    QList<QString> subjects{"new"};
    ASSERT_TRUE(packet.dcSubject(true, subjects));
    const QDomElement dc = Description(Tree(packet.serializeToBuffer(true)), "dc");
    EXPECT_EQ(ChildNames(dc.firstChildElement("dc:subject")), (QStringList{"rdf:Seq", "rdf:Bag"}));
    EXPECT_TRUE(packet.dcSubject(false, read));
    EXPECT_EQ(read, QList<QString>{"new"});
}

TEST(XmpLists, IntegerAndDateItemsUseTheirTextForms)
{
    CXmpAddon packet;
    QList<int> iso{100, 200};
    ASSERT_TRUE(packet.exifISOSpeedRatings(true, iso));
    iso = {400};
    ASSERT_TRUE(packet.exifISOSpeedRatings(true, iso));
    QList<int> area{-5};
    ASSERT_TRUE(packet.exifSubjectArea(true, area));
    const QDomElement exif = Description(Tree(packet.serializeToBuffer(true)), "exif");
    EXPECT_EQ(Texts(exif, "rdf:li"), (QStringList{"400", "-5"}));

    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "exif", exifUri,
        "<exif:SubjectArea><rdf:Seq><rdf:li>+7</rdf:li><rdf:li>1e3</rdf:li><rdf:li>12.5</rdf:li></rdf:Seq>"
        "</exif:SubjectArea>")));
    EXPECT_TRUE(packet.exifSubjectArea(false, area));
    EXPECT_EQ(area, (QList<int>{7, 0, 0}));

    const XmpTest::ScopedTimeZone zone("UTC");
    QList<xmpDateTime> dates{{2020, 1, 2, 3, 4, 5}};
    ASSERT_TRUE(packet.dcDate(true, dates));
    EXPECT_EQ(Texts(Description(Tree(packet.serializeToBuffer(true)), "dc"), "rdf:li"),
              QStringList{"2020-01-02T03:04:05Z"});
    dates.clear();
    EXPECT_TRUE(packet.dcDate(false, dates));
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(dates[0].second, 5);
}

TEST(XmpLanguages, ItemsAreMatchedByTheLiteralLanguage)
{
    CXmpAddon packet;
    QString text = "first";
    ASSERT_TRUE(packet.dcTitle(true, text, "en"));
    text = "second";
    ASSERT_TRUE(packet.dcTitle(true, text, "en"));
    text = "zweiter";
    ASSERT_TRUE(packet.dcTitle(true, text, "de"));
    text = "default";
    ASSERT_TRUE(packet.dcTitle(true, text, "x-default"));
    text = "none";
    ASSERT_TRUE(packet.dcTitle(true, text, ""));

    const QDomElement title = Description(Tree(packet.serializeToBuffer(true)), "dc").firstChildElement("dc:title");
    const QDomNodeList items = title.elementsByTagName("rdf:li");
    ASSERT_EQ(items.count(), 4);
    const QStringList languages{"en", "de", "x-default", ""};
    for (int i = 0; i < items.count(); ++i) {
        EXPECT_TRUE(items.item(i).toElement().hasAttribute("xml:lang"));
        EXPECT_EQ(items.item(i).toElement().attribute("xml:lang"), languages[i]);
    }
    EXPECT_EQ(items.item(0).toElement().text(), "second");

    const struct
    {
        const char* language;
        bool found;
        const char* text;
    } reads[] = {{"en", true, "second"}, {"EN", false, ""}, {"x-default", true, "default"},
                 {"", true, "none"},      {"fr", false, ""}};
    for (const auto& r : reads) {
        text = "stale";
        EXPECT_EQ(packet.dcTitle(false, text, r.language), r.found) << r.language;
        EXPECT_EQ(text, r.text) << r.language;
    }
    text = "kept";
    EXPECT_FALSE(packet.dcRights(false, text, "en")); // no Alt at all
    EXPECT_EQ(text, "kept");
}

TEST(XmpLanguages, TwoItemsOfOneLanguageAreBothWrittenAndTheFirstRead)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "dc", dcUri,
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"en\">a</rdf:li><rdf:li>bare</rdf:li>"
        "<rdf:li xml:lang=\"en\">b</rdf:li></rdf:Alt></dc:description>")));
    QString text;
    EXPECT_TRUE(packet.dcDescription(false, text, "en"));
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(packet.dcDescription(false, text, ""));
    EXPECT_EQ(text, "bare");
    text = "c";
    EXPECT_TRUE(packet.dcDescription(true, text, "en"));
    const QDomElement dc = Description(Tree(packet.serializeToBuffer(true)), "dc");
    EXPECT_EQ(Texts(dc, "rdf:li"), (QStringList{"c", "bare", "c"}));
}

TEST(XmpFlash, FieldsAreWrittenOneByOneInAResourceStructure)
{
    CXmpAddon packet;
    int mode = 9;
    EXPECT_FALSE(packet.exifFlashReturn(false, mode));
    EXPECT_EQ(mode, 9);
    bool fired = true;
    ASSERT_TRUE(packet.exifFlashFired(true, fired));
    mode = 3;
    ASSERT_TRUE(packet.exifFlashMode(true, mode));
    QDomElement flash = Description(Tree(packet.serializeToBuffer(true)), "exif").firstChildElement("exif:Flash");
    EXPECT_EQ(flash.attribute("rdf:parseType"), "Resource");
    EXPECT_EQ(ChildNames(flash), (QStringList{"exif:Fired", "exif:Mode"}));
    EXPECT_EQ(Texts(flash, "exif:Fired"), QStringList{"True"});
    EXPECT_EQ(Texts(flash, "exif:Mode"), QStringList{"3"});

    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "exif", exifUri,
        "<exif:Flash rdf:parseType=\"Literal\"><exif:Fired>tRuE</exif:Fired><exif:Function>1</exif:Function>"
        "<exif:Return>abc</exif:Return></exif:Flash>")));
    EXPECT_TRUE(packet.exifFlashFired(false, fired));
    EXPECT_TRUE(fired);
    bool function = true;
    EXPECT_TRUE(packet.exifFlashFunction(false, function));
    EXPECT_FALSE(function);
    mode = 5;
    EXPECT_TRUE(packet.exifFlashReturn(false, mode));
    EXPECT_EQ(mode, 0);
    bool redEye = false;
    ASSERT_TRUE(packet.exifFlashRedEyeMode(true, redEye));
    flash = Description(Tree(packet.serializeToBuffer(true)), "exif").firstChildElement("exif:Flash");
    EXPECT_EQ(flash.attribute("rdf:parseType"), "Resource");
}

TEST(XmpJobs, JobReferencesAreStructuresInABag)
{
    CXmpAddon packet;
    QList<SJobRef> jobs{{"one", "1", "u1"}, {"two", "2", ""}};
    ASSERT_TRUE(packet.xmpBJJobRef(true, jobs));
    QList<SJobRef> replace{{"three", "3", "u3"}};
    ASSERT_TRUE(packet.xmpBJJobRef(true, replace));
    ASSERT_TRUE(packet.xmpBJJobRef(true, jobs));

    const QDomElement bj = Description(Tree(packet.serializeToBuffer(true)), "xmpBJ");
    EXPECT_EQ(bj.attribute("xmlns:stJob"), jobUri);
    const QDomNodeList items = bj.elementsByTagName("rdf:li");
    ASSERT_EQ(items.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items.item(i).toElement().attribute("rdf:parseType"), "Resource");
        EXPECT_EQ(ChildNames(items.item(i).toElement()), (QStringList{"stJob:name", "stJob:id", "stJob:url"}));
    }

    QList<SJobRef> read{{"mine", "", ""}};
    EXPECT_TRUE(packet.xmpBJJobRef(false, read)); // appends to what the caller holds
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[1].name, "one");
    EXPECT_EQ(read[2].id, "2");
    EXPECT_EQ(read[2].url, "");

    QList<SJobRef> none;
    EXPECT_FALSE(packet.xmpBJJobRef(true, none));
    read = {{"kept", "", ""}};
    EXPECT_FALSE(packet.xmpBJJobRef(false, read));
    EXPECT_EQ(read.size(), 1);
    QList<QString> advisory;
    EXPECT_TRUE(packet.xmpAdvisory(true, advisory)); // an empty text list is a success
}

TEST(XmpJobs, RightsUseTheirPrefixedNames)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(Packet("xmpRights", xmpRightsUri, "<xmpRights:Marked>True</xmpRights:Marked>")));
    bool marked = true;
    EXPECT_FALSE(packet.xmpRightsMarked(false, marked));
    EXPECT_FALSE(marked);
    marked = true;
    ASSERT_TRUE(packet.xmpRightsMarked(true, marked));
    EXPECT_EQ(Texts(Description(Tree(packet.serializeToBuffer(true)), "xmpRights"), "xmpRights:RightsMarked"),
              QStringList{"True"});
}

TEST(XmpDefaults, NewPacketGetsTheFixedSettingsInOrder)
{
    const XmpTest::ScopedTimeZone zone("UTC");
    CXmpAddon packet;
    packet.checkAndSetDefaults();
    const QDomDocument tree = Tree(packet.serializeToBuffer(true));
    const QDomElement rdf = tree.documentElement().firstChildElement("rdf:RDF");
    QStringList order;
    for (QDomElement d = rdf.firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
        order << d.attributes().item(0).nodeName();
    EXPECT_EQ(order, (QStringList{"xmlns:crs", "xmlns:exif", "xmlns:xap"}));

    const QDomElement crs = Description(tree, "crs");
    const QStringList names = ChildNames(crs);
    EXPECT_EQ(names.size(), 36);
    EXPECT_EQ(names.first(), "crs:Version");
    EXPECT_EQ(names.last(), "crs:WhiteBalance");
    for (const char* absent : {"crs:Brightness", "crs:GreenHue", "crs:Temperature", "crs:VignetteAmount",
                               "crs:VignetteMidpoint"})
        EXPECT_FALSE(names.contains(absent)) << absent;
    const struct
    {
        const char* name;
        const char* text;
    } texts[] = {{"crs:Version", "3.6"},  {"crs:Exposure", "0"},       {"crs:CropBottom", "1"},
                 {"crs:AutoBrightness", "True"}, {"crs:HasCrop", "False"}, {"crs:RawFileName", ""},
                 {"crs:CameraProfile", "Embedded"}, {"crs:WhiteBalance", "As Shot"}};
    for (const auto& t : texts)
        EXPECT_EQ(Texts(crs, t.name), QStringList{t.text}) << t.name;
    EXPECT_EQ(Texts(crs.firstChildElement("crs:ToneCurve"), "rdf:li"), (QStringList{"0 , 0", "255, 255"}));
    EXPECT_EQ(Texts(Description(tree, "exif"), "exif:ExifVersion"), QStringList{"0221"});
    const QDomElement xap = Description(tree, "xap");
    EXPECT_EQ(ChildNames(xap), (QStringList{"xap:BaseURL", "xap:ModifyDate"}));
    EXPECT_EQ(Texts(xap, "xap:BaseURL"), QStringList{CXmpAddon::defaultBaseURL()});
    EXPECT_TRUE(Texts(xap, "xap:ModifyDate").value(0).endsWith("Z"));

    // A second run changes nothing but the modification date.
    const int before = tree.elementsByTagName("*").count();
    packet.checkAndSetDefaults();
    EXPECT_EQ(Tree(packet.serializeToBuffer(true)).elementsByTagName("*").count(), before);
}

TEST(XmpDefaults, PresentValuesStayWhateverTheyRead)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(Packet(
        "crs", crsUri,
        "<crs:Exposure>+0.50</crs:Exposure><crs:Contrast>x</crs:Contrast><crs:Shadows>1</crs:Shadows>"
        "<crs:Shadows>2</crs:Shadows><crs:ToneCurve>flat</crs:ToneCurve>")));
    QString url = "mine";
    ASSERT_TRUE(packet.xmpBaseURL(true, url));
    packet.checkAndSetDefaults();
    const QDomDocument tree = Tree(packet.serializeToBuffer(true));
    const QDomElement crs = Description(tree, "crs");
    EXPECT_EQ(Texts(crs, "crs:Exposure"), QStringList{"+0.50"});
    EXPECT_EQ(Texts(crs, "crs:Contrast"), QStringList{"x"});
    EXPECT_EQ(Texts(crs, "crs:Shadows"), (QStringList{"1", "2"}));
    const QDomElement curve = crs.firstChildElement("crs:ToneCurve");
    EXPECT_EQ(curve.firstChild().nodeValue(), "flat");
    EXPECT_EQ(Texts(curve, "rdf:li"), (QStringList{"0 , 0", "255, 255"}));
    EXPECT_EQ(Texts(Description(tree, "xap"), "xap:BaseURL"), QStringList{"mine"});
}

// A value held as an attribute of the description, or by an element deeper
// in it, counts as present; the default then adds nothing for it.
TEST(XmpDefaults, ValuesHeldAsAttributesOrDeeperElementsCountAsPresent)
{
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description xmlns:crs=\"" + crsUri.toUtf8()
        + "\" crs:Sharpness=\"40\"><crs:Look><crs:Saturation>7</crs:Saturation></crs:Look>"
          "</rdf:Description></rdf:RDF></x:xmpmeta>"));
    packet.checkAndSetDefaults();
    const QDomElement crs = Description(Tree(packet.serializeToBuffer(true)), "crs");
    EXPECT_EQ(crs.attribute("crs:Sharpness"), "40");
    EXPECT_EQ(crs.elementsByTagName("crs:Sharpness").count(), 0);
    EXPECT_EQ(Texts(crs, "crs:Saturation"), QStringList{"7"});
    EXPECT_FALSE(ChildNames(crs).contains("crs:Saturation"));
    EXPECT_EQ(Texts(crs, "crs:Exposure"), QStringList{"0"});
}

TEST(XmpDefaults, ModificationDateCarriesTheLocalZone)
{
    const struct
    {
        const char* zone;
        QStringList endings;
    } zones[] = {{"Europe/Berlin", {"+01:00", "+02:00"}}, {"UTC", {"Z"}}};
    for (const auto& z : zones) {
        const XmpTest::ScopedTimeZone zone(z.zone);
        CXmpAddon packet;
        packet.checkAndSetDefaults();
        const QString date = Texts(Description(Tree(packet.serializeToBuffer(true)), "xap"), "xap:ModifyDate").value(0);
        EXPECT_TRUE(date.endsWith(z.endings.value(0)) || date.endsWith(z.endings.value(z.endings.size() - 1)))
            << z.zone << " " << date.toStdString();
        EXPECT_EQ(CXmpAddon::getISODateValue(date).year, CXmpAddon::getCurrentDateTime().year);
    }
}
