#include "addon_rdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

QDomElement AppendElement(RDFDocument& doc, QDomNode parent, const QString& name)
{
    QDomElement element = doc.createElement(name);
    parent.appendChild(element);
    return element;
}

} // namespace

TEST(RdfDocument, NewDocumentHoldsOnlyTheDeclaration)
{
    RDFDocument doc;
    EXPECT_EQ(doc.serializeToBuffer(true), kDeclaration);
    doc.parseFromBuffer("<a/>");
    doc.initDocument();
    EXPECT_EQ(doc.serializeToBuffer(true), kDeclaration);
}

TEST(RdfDocument, ElementResourceFindsAtAnyDepthAndCreatesOnlyWhenAsked)
{
    RDFDocument doc;
    QDomElement root = AppendElement(doc, doc, "root");
    QDomElement middle = AppendElement(doc, root, "mid");
    AppendElement(doc, middle, "p:x");
    AppendElement(doc, root, "p:x");

    EXPECT_EQ(doc.elementResource(false, root, "p", "x", false).count(), 2); // one two levels down
    EXPECT_EQ(doc.elementResource(true, root, "p", "x", false).count(), 2);  // nothing added
    EXPECT_EQ(root.childNodes().count(), 2);

    const QDomNodeList three = doc.elementResource(true, root, "p", "x", true);
    ASSERT_EQ(three.count(), 3);
    EXPECT_EQ(three.item(2), root.lastChild());

    EXPECT_EQ(doc.elementResource(false, root, "q", "x", false).count(), 0); // other prefix
    const QDomNodeList created = doc.elementResource(true, root, "q", "x", false);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.item(0), root.lastChild());
    EXPECT_TRUE(doc.elementResource(true, QDomElement(), "p", "x", true).isEmpty());
    EXPECT_TRUE(doc.getFirstElement(QDomNodeList()).isNull());
}

TEST(RdfDocument, AttributeResourceKeepsOverwritesAndClears)
{
    RDFDocument doc;
    QDomElement element = AppendElement(doc, doc, "e");
    QString value = "one";
    doc.attributeResource(true, element, "p", "a", value, false, false);
    value = "two";
    EXPECT_EQ(doc.attributeResource(true, element, "p", "a", value, false, false).value(), "one");
    EXPECT_EQ(doc.attributeResource(true, element, "p", "a", value, true, false).value(), "two");
    EXPECT_TRUE(doc.attributeResource(false, element, "p", "b", value, true, false).isNull());
    EXPECT_FALSE(element.hasAttribute("p:b"));
    doc.attributeResource(true, element, "", "c", value, false, false);
    doc.attributeResource(true, element, "xmlns", "p", value, false, false);
    ASSERT_EQ(element.attributes().count(), 3);
    EXPECT_TRUE(doc.attributeResource(true, element, "", "", value, false, true).isNull());
    EXPECT_EQ(element.attributes().count(), 0);
}

TEST(RdfDocument, NodeValueReplacesChildrenAndReadsAllNestedText)
{
    RDFDocument doc;
    QDomElement element = AppendElement(doc, doc, "e");
    QDomElement inner = AppendElement(doc, element, "i");
    inner.appendChild(doc.createTextNode("ab"));
    AppendElement(doc, inner, "j").appendChild(doc.createTextNode("cd"));
    element.appendChild(doc.createTextNode("ef"));
    EXPECT_EQ(doc.getNodeValue(element), "abcdef");

    EXPECT_TRUE(doc.setNodeValue(element, "v"));
    ASSERT_EQ(element.childNodes().count(), 1);
    EXPECT_TRUE(element.firstChild().isText());
    EXPECT_EQ(doc.getNodeValue(element), "v");

    EXPECT_TRUE(doc.setNodeValue(element, ""));
    EXPECT_EQ(doc.getNodeValue(element), "");
    EXPECT_FALSE(doc.setNodeValue(QDomNode(), "v"));
    EXPECT_EQ(doc.getNodeValue(QDomNode()), "");

    doc.cleanUpNode(element);
    EXPECT_FALSE(element.hasChildNodes());
}

TEST(RdfDocument, ParseReplacesTheTreeAndRefusesUnsafeOrBrokenBytes)
{
    RDFDocument doc;
    ASSERT_TRUE(doc.parseFromBuffer("<?xpacket begin=\"\"?><a><b>t</b>  </a>"));
    EXPECT_EQ(doc.documentElement().tagName(), "a");
    EXPECT_EQ(doc.serializeToBuffer(true), "<?xpacket begin=\"\"?>\n<a>\n <b>t</b>\n</a>\n");

    const QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY m \"&l;&l;&l;\">]>"
                              "<a>&m;</a>";
    QString utf16Text = QString::fromLatin1("<!DOCTYPE a><a/>");
    const QByteArray utf16(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    QByteArray huge = "<a>";
    huge.append(QByteArray(kMaxRdfPacketBytes, 'x')).append("</a>");
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case refused[] = {
        {"empty", QByteArray()},
        {"malformed", "<a><b></a>"},
        {"entity declarations", laughs},
        {"document type in UTF-16", QByteArray("\xFF\xFE", 2) + utf16},
        {"over the size cap", huge},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(doc.parseFromBuffer("<old/>"));
        EXPECT_FALSE(doc.parseFromBuffer(c.bytes));
        EXPECT_TRUE(doc.documentElement().isNull());
        // The document still grows after a refusal.
        doc.appendChild(doc.createElement("n"));
        EXPECT_EQ(doc.documentElement().tagName(), "n");
    }
}

// The stored text is the tree exactly as QDomDocument writes it with an
// indent of one, for every kind of node a packet can hold, with the
// characters that become references in text and in attribute values, under
// each declaration: none, UTF-8 in either quote, and another encoding.
TEST(RdfDocument, StoredTextIsTheTreeAsQDomIndentsIt)
{
    const QByteArray body =
        "<!-- lead --><r a='q&quot;&lt;&gt;&amp;&#9;&#10;&#13; x]]&gt;y \xF0\x9F\x98\x80' b=\"2\" c=\"\">"
        "<e>t\"&lt;&gt;&amp;\t\n&#13; x]]&gt;y \xC3\xA9\xE6\x97\xA5</e><m>before<in/>after</m>"
        "<m2><i1/>mid<i2/><!--x--></m2><!--dash-->text<![CDATA[c]]>d<?pi inner?><k/><?pj?>"
        "<deep><deeper><deepest z='1'/><!--c-c-->  </deeper></deep><empty/></r><!-- tail -->";
    const struct
    {
        const char* what;
        QByteArray declaration;
    } cases[] = {
        {"no declaration", ""},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {"UTF-8 in single quotes", "<?xml version='1.0' encoding='UTF-8'?>"},
        {"version only", "<?xml version=\"1.0\"?>"},
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RDFDocument doc;
        ASSERT_TRUE(doc.parseFromBuffer(c.declaration + "<?xpacket begin=\"\"?>" + body));
        EXPECT_EQ(doc.serializeToBuffer(true), doc.toString(1).toUtf8());
    }

    // Nodes no parse makes: text outside an element, an empty text, lone
    // surrogates, a comment ending in '-' and a CDATA end inside CDATA.
    RDFDocument built;
    built.appendChild(built.createTextNode("a\"b"));
    QDomElement root = built.createElement("r");
    built.appendChild(root);
    root.setAttribute("s", QString(QChar(0xD800)) + "x");
    root.appendChild(built.createElement("et")).appendChild(built.createTextNode(""));
    root.appendChild(built.createTextNode(QString(QChar(0xDC00)) + "y\r"));
    root.appendChild(built.createComment("end-"));
    root.appendChild(built.createCDATASection("a]]>b"));
    const QString expected = built.toString(1);
    EXPECT_EQ(built.serializeToBuffer(true), expected.toUtf8());
}

TEST(RdfDocument, SerialisesAsUtf16ThatParsesBack)
{
    RDFDocument doc;
    doc.appendChild(doc.createElement("b")).appendChild(doc.createTextNode(QString::fromUtf8("\xC3\xA9")));
    QString text = QString::fromUtf8(doc.serializeToBuffer(true));
    const QByteArray utf16 = doc.serializeToBuffer(false);
    text.replace("encoding=\"utf-8\"", "encoding=\"UTF-16\"");
    ASSERT_EQ(utf16.size(), text.size() * 2); // no byte-order mark
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), text.size()), text);

    RDFDocument read;
    ASSERT_TRUE(read.parseFromBuffer(utf16));
    EXPECT_EQ(read.documentElement().text(), QString::fromUtf8("\xC3\xA9"));
}

TEST(RdfDocument, FilesRoundTripAndFailuresLeaveThingsAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("p.xmp");
    RDFDocument doc;
    doc.appendChild(doc.createElement("a")).appendChild(doc.createTextNode("t"));
    const QByteArray before = doc.serializeToBuffer(true);

    EXPECT_FALSE(doc.openFile(dir.filePath("missing.xmp")));
    EXPECT_EQ(doc.serializeToBuffer(true), before);

    ASSERT_TRUE(doc.saveFile(path, true));
    RDFDocument read;
    ASSERT_TRUE(read.openFile(path));
    EXPECT_EQ(read.documentElement().tagName(), "a");
    EXPECT_EQ(read.documentElement().text(), "t");

    // A target that cannot be replaced stays as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(doc.saveFile(dir.filePath("taken"), true));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
    EXPECT_FALSE(doc.saveFile(dir.filePath("no/such/folder/p.xmp"), true));
}
