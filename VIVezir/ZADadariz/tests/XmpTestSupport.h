#pragma once

// Helpers of the packet tests: a time zone set for one scope, and reading a
// packet's bytes back as a plain tree.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <ctime>
#include <string>

namespace XmpTest {

class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

inline QDomDocument Tree(const QByteArray& bytes)
{
    QDomDocument tree;
    tree.setContent(bytes, false);
    return tree;
}

// The names of an element's child elements, in order.
inline QStringList ChildNames(const QDomElement& parent)
{
    QStringList names;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names;
}

// The texts of the descendants with the given name, in document order.
inline QStringList Texts(const QDomElement& parent, const QString& name)
{
    QStringList texts;
    const QDomNodeList list = parent.elementsByTagName(name);
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i).toElement().text();
    return texts;
}

// The first description that declares the prefix, or a null element.
inline QDomElement Description(const QDomDocument& tree, const QString& prefix)
{
    const QDomNodeList all = tree.elementsByTagName("rdf:Description");
    for (int i = 0; i < all.count(); ++i)
        if (all.item(i).toElement().hasAttribute("xmlns:" + prefix))
            return all.item(i).toElement();
    return QDomElement();
}

// A packet of one description declaring the prefix, around the properties.
inline QByteArray Packet(const QString& prefix, const QString& uri, const QByteArray& properties)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description xmlns:" + prefix.toUtf8() + "=\"" +
           uri.toUtf8() + "\">" + properties + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

} // namespace XmpTest
