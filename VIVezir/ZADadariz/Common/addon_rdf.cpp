#include "addon_rdf.h"

#include "CAutoMutex.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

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

// The tree as indented text, exactly as QDomDocument::toString(1) writes
// it, without the stream that call writes through: that stream asks its
// codec about every character, and under UTF-8 (the codec toString picks
// with no declaration or one naming UTF-8) every character passes. Trees
// this writer does not cover (another codec, namespaces, a document type,
// entity references) are left to toString.
class IndentedWriter
{
public:
    // False, with nothing written, when the tree is not covered.
    bool Write(const QDomDocument& document, QString& text)
    {
        if (!document.doctype().name().isEmpty() || !Utf8Declared(document))
            return false;
        m_Text.reserve(8192);
        if (!Tree(document))
            return false;
        text = std::move(m_Text);
        return true;
    }

private:
    // toString picks its codec from the encoding of a leading XML
    // declaration, UTF-8 without one.
    static bool Utf8Declared(const QDomDocument& document)
    {
        const QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
        if (declaration.isNull() || declaration.target() != QLatin1String("xml"))
            return true;
        const QString data = declaration.data();
        const int at = data.indexOf(QLatin1String("encoding"));
        if (at < 0)
            return true;
        static const QString kDouble = QStringLiteral("encoding=\"utf-8\"");
        static const QString kSingle = QStringLiteral("encoding='utf-8'");
        return data.indexOf(QLatin1String("encoding"), at + 1) < 0
               && (data.midRef(at, kDouble.size()).compare(kDouble, Qt::CaseInsensitive) == 0
                   || data.midRef(at, kSingle.size()).compare(kSingle, Qt::CaseInsensitive) == 0);
    }

    // Text for the layout: a text or a CDATA section.
    static bool IsText(const QDomNode& node) { return node.isText() || node.isCDATASection(); }

    void Indent(int depth)
    {
        for (int i = 0; i < depth; ++i)
            m_Text.append(QLatin1Char(' '));
    }

    // Markup characters become references: '<' and '&' always, '>' after
    // "]]", '"' in attribute values and in text outside elements, the line
    // breaks and tabs of attribute values, and a carriage return in text.
    void Escaped(const QString& value, bool attribute, bool quotes)
    {
        const QChar* chars = value.constData();
        const int size = value.size();
        int plain = 0;
        for (int i = 0; i < size; ++i) {
            const ushort c = chars[i].unicode();
            const char* reference = nullptr;
            switch (c) {
            case '<':
                reference = "&lt;";
                break;
            case '&':
                reference = "&amp;";
                break;
            case '"':
                reference = quotes ? "&quot;" : nullptr;
                break;
            case '>':
                reference = i >= 2 && chars[i - 1] == QLatin1Char(']') && chars[i - 2] == QLatin1Char(']') ? "&gt;" : nullptr;
                break;
            case '\t':
                reference = attribute ? "&#x9;" : nullptr;
                break;
            case '\n':
                reference = attribute ? "&#xa;" : nullptr;
                break;
            case '\r':
                reference = "&#xd;";
                break;
            default:
                break;
            }
            if (reference == nullptr)
                continue;
            m_Text.append(chars + plain, i - plain);
            m_Text.append(QLatin1String(reference));
            plain = i + 1;
        }
        m_Text.append(chars + plain, size - plain);
    }

    // Walked without recursion, as a packet from outside may nest deeply.
    // Whether the siblings around a node are text decides its indent and
    // line end; each sibling is asked once.
    bool Tree(const QDomDocument& document)
    {
        QDomNode node = document.firstChild();
        int depth = 0;
        bool afterText = false;
        while (!node.isNull()) {
            QDomNode next = node.nextSibling();
            const bool beforeText = IsText(next);
            bool text = false;
            if (node.isElement()) {
                const QDomElement element = node.toElement();
                const QDomNode first = element.firstChild();
                if (!Open(element, first, depth, afterText, beforeText))
                    return false;
                if (!first.isNull()) {
                    node = first;
                    ++depth;
                    afterText = false;
                    continue;
                }
            } else if (!Leaf(node, depth, afterText, beforeText, text)) {
                return false;
            }
            while (next.isNull() && depth > 0) {
                node = node.parentNode();
                --depth;
                next = node.nextSibling();
                Close(node.toElement(), depth, text, IsText(next));
                text = false;
            }
            afterText = text;
            node = next;
        }
        return true;
    }

    // Text below the document (depth 0) has its quotes escaped too.
    bool Leaf(const QDomNode& node, int depth, bool afterText, bool beforeText, bool& text)
    {
        switch (node.nodeType()) {
        case QDomNode::TextNode:
            text = true;
            Escaped(node.nodeValue(), false, depth == 0);
            return true;
        case QDomNode::CDATASectionNode:
            text = true;
            m_Text.append(QLatin1String("<![CDATA["));
            m_Text.append(node.nodeValue());
            m_Text.append(QLatin1String("]]>"));
            return true;
        case QDomNode::CommentNode: {
            if (!afterText)
                Indent(depth);
            const QString value = node.nodeValue();
            m_Text.append(QLatin1String("<!--"));
            m_Text.append(value);
            if (value.endsWith(QLatin1Char('-')))
                m_Text.append(QLatin1Char(' '));
            m_Text.append(QLatin1String("-->"));
            if (!beforeText)
                m_Text.append(QLatin1Char('\n'));
            return true;
        }
        case QDomNode::ProcessingInstructionNode:
            m_Text.append(QLatin1String("<?"));
            m_Text.append(node.nodeName());
            m_Text.append(QLatin1Char(' '));
            m_Text.append(node.nodeValue());
            m_Text.append(QLatin1String("?>\n"));
            return true;
        default:
            return false;
        }
    }

    // The start tag; an element without children is closed in it.
    bool Open(const QDomElement& element, const QDomNode& first, int depth, bool afterText, bool beforeText)
    {
        if (!element.namespaceURI().isNull())
            return false;
        if (!afterText)
            Indent(depth);
        m_Text.append(QLatin1Char('<'));
        m_Text.append(element.tagName());
        // The attribute map's own order, the one toString walks.
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0, n = attributes.count(); i < n; ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (!attribute.namespaceURI().isNull())
                return false;
            m_Text.append(QLatin1Char(' '));
            m_Text.append(attribute.name());
            m_Text.append(QLatin1String("=\""));
            Escaped(attribute.value(), true, true);
            m_Text.append(QLatin1Char('"'));
        }
        if (first.isNull()) {
            m_Text.append(QLatin1String("/>"));
            if (!beforeText)
                m_Text.append(QLatin1Char('\n'));
        } else {
            m_Text.append(QLatin1Char('>'));
            if (!IsText(first))
                m_Text.append(QLatin1Char('\n'));
        }
        return true;
    }

    void Close(const QDomElement& element, int depth, bool afterText, bool beforeText)
    {
        if (!afterText)
            Indent(depth);
        m_Text.append(QLatin1String("</"));
        m_Text.append(element.tagName());
        m_Text.append(QLatin1Char('>'));
        if (!beforeText)
            m_Text.append(QLatin1Char('\n'));
    }

    QString m_Text;
};

// Visits the elements below root in document order until visit answers
// false. Walked without recursion, as a packet from outside may nest deeply.
template <typename Visit>
void WalkElements(const QDomElement& root, Visit visit)
{
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && !visit(node.toElement()))
            return;
        QDomNode next = node.firstChild();
        while (next.isNull()) {
            next = node.nextSibling();
            if (!next.isNull())
                break;
            node = node.parentNode();
            if (node.isNull() || node == root)
                return;
        }
        node = next;
    }
}

QString IndentedText(const QDomDocument& document)
{
    QString text;
    if (IndentedWriter().Write(document, text))
        return text;
    return document.toString(1);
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

QDomElement RDFDocument::firstDescendant(const QDomElement& root, const QString& qualifiedName,
                                         const std::function<bool(const QDomElement&)>& accept)
{
    CAutoMutex guard(&m_DocumentLock);
    QDomElement found;
    WalkElements(root, [&](const QDomElement& element) {
        if (element.tagName() == qualifiedName && (!accept || accept(element)))
            found = element;
        return found.isNull();
    });
    return found;
}

int RDFDocument::countDescendants(const QDomElement& root, const QString& qualifiedName, int limit,
                                  QDomElement& first)
{
    CAutoMutex guard(&m_DocumentLock);
    first = QDomElement();
    int count = 0;
    WalkElements(root, [&](const QDomElement& element) {
        if (element.tagName() == qualifiedName && ++count == 1)
            first = element;
        return count < limit;
    });
    return count;
}

QDomElement RDFDocument::appendTextElement(QDomElement parent, const QString& qualifiedName, const QString& text)
{
    CAutoMutex guard(&m_DocumentLock);
    QDomElement element = createElement(qualifiedName);
    parent.appendChild(element);
    element.appendChild(createTextNode(text));
    return element;
}

QSet<QString> RDFDocument::descendantNames(const QDomElement& root)
{
    CAutoMutex guard(&m_DocumentLock);
    QSet<QString> names;
    WalkElements(root, [&](const QDomElement& element) {
        names.insert(element.tagName());
        return true;
    });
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

void RDFDocument::setAttributeValue(QDomElement element, const QString& qualifiedName, const QString& value)
{
    CAutoMutex guard(&m_DocumentLock);
    if (element.isNull())
        return;
    QDomAttr attribute = element.attributeNode(qualifiedName);
    if (attribute.isNull())
        element.setAttribute(qualifiedName, value);
    else if (attribute.value() != value) // an equal value is left alone, as there
        attribute.setValue(value);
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
