#include "addon_rdf.h"

#include "CAutoMutex.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The keyword in the byte forms a parser may read it in: 8-bit encodings and
// UTF-8, UTF-16 and UTF-32 in both byte orders.
bool ContainsKeyword(const QByteArray& bytes, const char* keyword)
{
    const QByteArray plain(keyword);
    QByteArray le16, be16, le32, be32;
    for (const char c : plain) {
        le16.append(c).append('\0');
        be16.append('\0').append(c);
        le32.append(c).append(3, '\0');
        be32.append(3, '\0').append(c);
    }
    for (const QByteArray& form : {plain, le16, be16, le32, be32})
        if (bytes.contains(form))
            return true;
    return false;
}

// A packet never needs a document type: refusing it means no entity is ever
// declared, so none is expanded.
bool AcceptablePacket(const QByteArray& bytes)
{
    return bytes.size() <= kMaxRdfPacketBytes && !ContainsKeyword(bytes, "<!DOCTYPE") &&
           !ContainsKeyword(bytes, "<!ENTITY");
}

// Bytes in UTF-16 under a declaration that names UTF-8 parse nowhere, ours
// included; the UTF-16 form therefore names its own encoding.
QString DeclareUtf16(QString text)
{
    static const QRegularExpression declaration(QStringLiteral("^(<\\?xml[^?]*encoding=)([\"'])[^\"']*\\2"));
    return text.replace(declaration, QStringLiteral("\\1\"UTF-16\""));
}

// The tree as indented text, as QDomDocument::toString(1) writes it. That
// call picks its codec from the declaration with a regular expression it
// compiles anew each time, the largest cost of storing a packet; under the
// UTF-8 declaration this document writes, the stream's own UTF-8 codec gives
// the same text.
QString IndentedText(const QDomDocument& document)
{
    const QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    static const QString kUtf8 = QStringLiteral("version=\"1.0\" encoding=\"utf-8\"");
    if (declaration.isNull() || declaration.target() != QLatin1String("xml")
        || declaration.data().compare(kUtf8, Qt::CaseInsensitive) != 0)
        return document.toString(1);
    QString text;
    {
        QTextStream stream(&text, QIODevice::WriteOnly);
        stream.setCodec("UTF-8");
        // This form writes a declaration naming the stream's codec in place
        // of the document's; the document's own is put back.
        document.save(stream, 1, QDomNode::EncodingFromTextStream);
    }
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0)
        return document.toString(1);
    return QStringLiteral("<?xml ") + declaration.data() + QStringLiteral("?>") + text.midRef(lineEnd);
}

} // namespace

QString addPrefix(const QString& prefix, const QString& name)
{
    if (prefix.isEmpty() || name.isEmpty())
        return name;
    return prefix + QLatin1Char(':') + name;
}

RDFDocument::RDFDocument() { initDocument(); }

RDFDocument::~RDFDocument() = default;

void RDFDocument::discardTree()
{
    QDomDocument::operator=(QDomDocument());
    // A default document has no tree to append to; creating any node gives it one.
    createDocumentFragment();
}

void RDFDocument::initDocument()
{
    m_bNamespaceProcessing = false;
    discardTree();
    addProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\""));
}

QDomProcessingInstruction RDFDocument::addProcessingInstruction(const QString& target, const QString& data)
{
    QDomProcessingInstruction instruction = createProcessingInstruction(target, data);
    appendChild(instruction);
    return instruction;
}

bool RDFDocument::setNodeValue(QDomNode node, const QString& value)
{
    CAutoMutex guard(&m_DocumentLock);
    if (node.isNull())
        return false;
    while (node.hasChildNodes())
        node.removeChild(node.firstChild());
    node.appendChild(createTextNode(value));
    return node.hasChildNodes();
}

QString RDFDocument::getNodeValue(const QDomNode& node)
{
    CAutoMutex guard(&m_DocumentLock);
    return node.toElement().text();
}

QDomElement RDFDocument::getFirstElement(const QDomNodeList& list)
{
    CAutoMutex guard(&m_DocumentLock);
    if (list.isEmpty())
        return QDomElement();
    return list.item(0).toElement();
}

void RDFDocument::cleanUpNode(QDomElement element)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
}

QDomNodeList RDFDocument::elementResource(bool create, QDomElement parent, const QString& prefix, const QString& name,
                                          bool appendNew)
{
    CAutoMutex guard(&m_DocumentLock);
    if (parent.isNull())
        return QDomNodeList();
    const QString qualified = addPrefix(prefix, name);
    QDomNodeList found = parent.elementsByTagName(qualified);
    if (create && (appendNew || found.isEmpty())) {
        parent.appendChild(createElement(qualified));
        found = parent.elementsByTagName(qualified);
    }
    return found;
}

QDomElement RDFDocument::appendTextElement(QDomElement parent, const QString& qualifiedName, const QString& text)
{
    CAutoMutex guard(&m_DocumentLock);
    QDomElement element = createElement(qualifiedName);
    parent.appendChild(element);
    element.appendChild(createTextNode(text));
    return element;
}

QHash<QString, int> RDFDocument::descendantNameCounts(const QDomElement& root)
{
    CAutoMutex guard(&m_DocumentLock);
    QHash<QString, int> names;
    // Walked without recursion, as a packet from outside may nest deeply.
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (node.isElement())
            ++names[node.nodeName()];
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != root && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == root)
            break;
        node = node.nextSibling();
    }
    return names;
}

QDomAttr RDFDocument::attributeResource(bool create, QDomElement element, const QString& prefix, const QString& name,
                                        QString& value, bool overwrite, bool removeAll)
{
    CAutoMutex guard(&m_DocumentLock);
    if (element.isNull())
        return QDomAttr();
    const QString qualified = addPrefix(prefix, name);
    if (!create)
        return element.attributeNode(qualified);
    if (removeAll) {
        const QDomNamedNodeMap attributes = element.attributes();
        while (attributes.count() > 0)
            element.removeAttributeNode(attributes.item(0).toAttr());
        return QDomAttr();
    }
    QDomAttr attribute = element.attributeNode(qualified);
    if (!attribute.isNull()) {
        // An equal value is left alone: a change of the tree makes every live
        // node list walk the tree again.
        if (overwrite && attribute.value() != value)
            attribute.setValue(value);
        return attribute;
    }
    element.setAttribute(qualified, value);
    return element.attributeNode(qualified);
}

bool RDFDocument::parseLocked(const QByteArray& bytes)
{
    discardTree();
    if (!AcceptablePacket(bytes))
        return false;
    if (setContent(bytes, m_bNamespaceProcessing))
        return true;
    // What a failed parse leaves is of no use; keep an empty document that can grow.
    discardTree();
    return false;
}

bool RDFDocument::parseFromBuffer(const QByteArray& bytes)
{
    CAutoMutex guard(&m_DocumentLock);
    return parseLocked(bytes);
}

QByteArray RDFDocument::serializeToBuffer(bool utf8) { return serializeToBuffer(utf8, true); }

QByteArray RDFDocument::serializeToBuffer(bool utf8, bool lock)
{
    CAutoMutex guard(&m_DocumentLock, lock);
    if (utf8)
        return IndentedText(*this).toUtf8();
    const QString text = DeclareUtf16(IndentedText(*this));
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

bool RDFDocument::openFile(const QString& path)
{
    CAutoMutex guard(&m_DocumentLock);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte past the cap is enough to refuse an oversized file.
    return parseLocked(file.read(kMaxRdfPacketBytes + 1));
}

bool RDFDocument::saveFile(const QString& path, bool utf8)
{
    CAutoMutex guard(&m_DocumentLock);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = serializeToBuffer(utf8, false);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    return file.commit();
}
