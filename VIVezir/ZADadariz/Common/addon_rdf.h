#pragma once

#include "CMutexAddon.h"

#include <QByteArray>
#include <QDomDocument>
#include <QSet>
#include <QString>

#include <functional>

// Largest packet a document accepts. Real packets are a few kilobytes; the
// cap keeps a crafted file from making the parser build a tree without end.
constexpr int kMaxRdfPacketBytes = 16 * 1024 * 1024;

// The qualified name prefix + ":" + name, or name alone when either is empty.
QString addPrefix(const QString& prefix, const QString& name);

// The XML tree of one packet. Names are plain qualified names: parsing runs
// without namespace processing, so an element or attribute is found only by
// the literal text of its name. Every operation that touches the tree under
// the document lock takes it for its own run only; callers that chain several
// operations hold a lock of their own around the chain.
class RDFDocument : public QDomDocument
{
public:
    RDFDocument();
    virtual ~RDFDocument();
    RDFDocument(const RDFDocument&) = delete;
    RDFDocument& operator=(const RDFDocument&) = delete;

    // Empties the tree and leaves only the XML declaration.
    void initDocument();
    QDomProcessingInstruction addProcessingInstruction(const QString& target, const QString& data);

    bool setNodeValue(QDomNode node, const QString& value);
    QString getNodeValue(const QDomNode& node);
    QDomElement getFirstElement(const QDomNodeList& list);
    void cleanUpNode(QDomElement element);

    // The descendants of parent named prefix:name, in document order; with
    // create, a new empty element is appended to parent when there is none,
    // and with appendNew always.
    QDomNodeList elementResource(bool create, QDomElement parent, const QString& prefix, const QString& name,
                                 bool appendNew);
    // The first descendant of root of that qualified name that accept takes
    // (any, without accept), in document order: the first element that
    // elementResource would list and accept would take, found without
    // listing the rest.
    QDomElement firstDescendant(const QDomElement& root, const QString& qualifiedName,
                                const std::function<bool(const QDomElement&)>& accept = {});
    // How many descendants of root have that qualified name, counted up to
    // limit, and the first of them (null when none has).
    int countDescendants(const QDomElement& root, const QString& qualifiedName, int limit, QDomElement& first);
    // Appends an element of that qualified name holding the text to parent.
    QDomElement appendTextElement(QDomElement parent, const QString& qualifiedName, const QString& text);
    // The names of the descendants of root: those elementResource would
    // find something for.
    QSet<QString> descendantNames(const QDomElement& root);
    QDomAttr attributeResource(bool create, QDomElement element, const QString& prefix, const QString& name,
                               QString& value, bool overwrite, bool removeAll);
    // attributeResource writing with overwrite, for a qualified name at hand.
    void setAttributeValue(QDomElement element, const QString& qualifiedName, const QString& value);

    // Outside bytes: a DOCTYPE or entity declaration, or more than
    // kMaxRdfPacketBytes, is refused before the parser sees the bytes.
    bool parseFromBuffer(const QByteArray& bytes);
    QByteArray serializeToBuffer(bool utf8);
    QByteArray serializeToBuffer(bool utf8, bool lock);
    bool openFile(const QString& path);
    // Writes a temporary file beside path and renames it over path, so a
    // failed write leaves the old file whole.
    bool saveFile(const QString& path, bool utf8);

private:
    void discardTree();
    bool parseLocked(const QByteArray& bytes);

    CMutexAddon m_DocumentLock;
    bool m_bNamespaceProcessing = false;
};
