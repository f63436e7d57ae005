// The property accessors of the packet, generated from the schema tables, and
// the shapes they share: single values, lists, language alternatives and
// structure fields.
#include "CAutoMutex.h"
#include "addon_xmp.h"

#include <QDate>
#include <QTime>
#include <QVector>

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

QString ToText(const QString& value) { return value; }
QString ToText(bool value) { return CXmpAddon::setBoolValue(value); }
QString ToText(double value) { return CXmpAddon::setDoubleValue(value); }
QString ToText(int value) { return CXmpAddon::setIntegerValue(value); }
QString ToText(const xmpRational& value) { return CXmpAddon::setRationalValue(value); }
QString ToText(const xmpDateTime& value) { return CXmpAddon::setISODateValue(value); }

void FromText(const QString& text, QString& value) { value = text; }
void FromText(const QString& text, bool& value) { value = CXmpAddon::getBoolValue(text); }
void FromText(const QString& text, double& value) { value = CXmpAddon::getDoubleValue(text); }
void FromText(const QString& text, int& value) { value = CXmpAddon::getIntegerValue(text); }
void FromText(const QString& text, xmpRational& value) { value = CXmpAddon::getRationalValue(text); }
void FromText(const QString& text, xmpDateTime& value) { value = CXmpAddon::getISODateValue(text); }

// The elements of a live list, taken before the tree changes under it.
QVector<QDomElement> Elements(const QDomNodeList& list)
{
    QVector<QDomElement> elements;
    elements.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        elements.append(list.item(i).toElement());
    return elements;
}

} // namespace

template <typename T>
bool CXmpAddon::singleTyped(bool set, QDomElement schema, const QString& prefix, const QString& name, T& value)
{
    QString text;
    if (set) {
        text = ToText(value);
        return singleNodeValue(true, schema, prefix, name, text);
    }
    const bool found = singleNodeValue(false, schema, prefix, name, text);
    FromText(text, value);
    return found;
}

bool CXmpAddon::singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name, bool& value)
{
    return singleTyped(set, schema, prefix, name, value);
}

bool CXmpAddon::singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name,
                                double& value)
{
    return singleTyped(set, schema, prefix, name, value);
}

bool CXmpAddon::singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name, int& value)
{
    return singleTyped(set, schema, prefix, name, value);
}

bool CXmpAddon::singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name,
                                xmpRational& value)
{
    return singleTyped(set, schema, prefix, name, value);
}

bool CXmpAddon::singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name,
                                xmpDateTime& value)
{
    return singleTyped(set, schema, prefix, name, value);
}

// The first property element and the first container of the given kind in
// it; a write creates what is missing and replaces the items, a read takes
// the text of every item below the container.
bool CXmpAddon::listTexts(bool set, QDomElement schema, const QString& prefix, const QString& name,
                          const QString& container, QStringList& texts)
{
    const QDomElement property = getFirstElement(elementResource(set, schema, prefix, name, false));
    QDomElement list = getFirstElement(elementResource(set, property, rdfResource.rdf, container, false));
    if (list.isNull())
        return false;
    if (set) {
        static const QString kItem = addPrefix(rdfResource.rdf, rdfResource.li);
        cleanUpNode(list);
        for (const QString& text : texts)
            appendTextElement(list, kItem, text);
        return true;
    }
    texts.clear();
    for (const QDomElement& item : Elements(elementResource(false, list, rdfResource.rdf, rdfResource.li, false)))
        texts.append(getNodeValue(item));
    return true;
}

// Items are told apart by the literal text of xml:lang: case-sensitive, no
// fallback, a missing attribute equal to an empty language.
bool CXmpAddon::languageText(bool set, QDomElement schema, const QString& prefix, const QString& name, QString& value,
                             const QString& language)
{
    const QDomElement property = getFirstElement(elementResource(set, schema, prefix, name, false));
    QDomElement alternatives = getFirstElement(elementResource(set, property, rdfResource.rdf, rdfResource.Alt, false));
    if (alternatives.isNull())
        return false;
    const QVector<QDomElement> items =
        Elements(elementResource(false, alternatives, rdfResource.rdf, rdfResource.li, false));
    QString none;
    const auto languageOf = [&](const QDomElement& item) {
        return attributeResource(false, item, rdfResource.xml, rdfResource.lang, none, false, false).value();
    };
    if (!set) {
        value.clear();
        for (const QDomElement& item : items)
            if (languageOf(item) == language) {
                value = getNodeValue(item);
                return true;
            }
        return false;
    }
    bool matched = false;
    for (const QDomElement& item : items)
        if (languageOf(item) == language) {
            setNodeValue(item, value);
            matched = true;
        }
    if (!matched) {
        const QDomNodeList all = elementResource(true, alternatives, rdfResource.rdf, rdfResource.li, true);
        const QDomElement item = all.item(all.count() - 1).toElement();
        QString attributeValue = language;
        attributeResource(true, item, rdfResource.xml, rdfResource.lang, attributeValue, false, false);
        setNodeValue(item, value);
    }
    return true;
}

template <typename T>
bool CXmpAddon::singleAccessor(const QString& prefix, const QString& uri, const QString& name, bool set, T& value)
{
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(prefix, uri);
    return singleNodeValue(set, schema.element, schema.prefix, name, value);
}

template <typename T>
bool CXmpAddon::listAccessor(const QString& prefix, const QString& uri, const QString& name, const QString& container,
                             bool set, QList<T>& values)
{
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(prefix, uri);
    QStringList texts;
    if (set)
        for (const T& value : values)
            texts.append(ToText(value));
    if (!listTexts(set, schema.element, schema.prefix, name, container, texts))
        return false;
    if (!set) {
        values.clear();
        for (const QString& text : texts) {
            T value{};
            FromText(text, value);
            values.append(value);
        }
    }
    return true;
}

bool CXmpAddon::languageAccessor(const QString& prefix, const QString& uri, const QString& name, bool set,
                                 QString& value, const QString& language)
{
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(prefix, uri);
    return languageText(set, schema.element, schema.prefix, name, value, language);
}

// One field of a structure property marked rdf:parseType="Resource"; the
// other fields stay as they are.
template <typename T>
bool CXmpAddon::fieldAccessor(const QString& prefix, const QString& uri, const QString& structure,
                              const QString& field, bool set, T& value)
{
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(prefix, uri);
    const QDomElement element = getFirstElement(elementResource(set, schema.element, schema.prefix, structure, false));
    QString parseType = rdfResource.Resource;
    attributeResource(set, element, rdfResource.rdf, rdfResource.parseType, parseType, true, false);
    const QDomElement fieldElement = getFirstElement(elementResource(set, element, schema.prefix, field, false));
    if (fieldElement.isNull())
        return false;
    if (set)
        return setNodeValue(fieldElement, ToText(value));
    FromText(getNodeValue(fieldElement), value);
    return true;
}

#define XMP_DEFINE_SINGLE(accessor, key, name, type, fallback)                           \
    bool CXmpAddon::accessor(bool set, type& value)                                      \
    {                                                                                    \
        return singleAccessor(key##UriPrefix, key##Uri, QStringLiteral(name), set, value); \
    }
#define XMP_DEFINE_LIST(accessor, key, name, type, container, fallback)                                       \
    bool CXmpAddon::accessor(bool set, QList<type>& value)                                                    \
    {                                                                                                         \
        return listAccessor(key##UriPrefix, key##Uri, QStringLiteral(name), rdfResource.container, set, value); \
    }
#define XMP_DEFINE_LANG(accessor, key, name, type, container)                                     \
    bool CXmpAddon::accessor(bool set, type& value, QString language)                             \
    {                                                                                             \
        return languageAccessor(key##UriPrefix, key##Uri, QStringLiteral(name), set, value, language); \
    }
#define XMP_DEFINE_FIELD(accessor, key, name, type, structure)                                                \
    bool CXmpAddon::accessor(bool set, type& value)                                                           \
    {                                                                                                         \
        return fieldAccessor(key##UriPrefix, key##Uri, QStringLiteral(structure), QStringLiteral(name), set, value); \
    }

XMP_ALL_TABLES(XMP_DEFINE_SINGLE, XMP_DEFINE_LIST, XMP_DEFINE_LANG, XMP_DEFINE_FIELD)

bool CXmpAddon::xmpBJJobRef(bool set, QList<SJobRef>& value)
{
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(xmpBJUriPrefix, xmpBJUri);
    QString declaration = jobUri;
    attributeResource(set, schema.element, rdfResource.xmlns, jobUriPrefix, declaration, true, false);
    const QDomElement property =
        getFirstElement(elementResource(set, schema.element, schema.prefix, QStringLiteral("JobRef"), false));
    QDomElement bag = getFirstElement(elementResource(set, property, rdfResource.rdf, rdfResource.Bag, false));
    if (bag.isNull())
        return false;
    const QString name = QStringLiteral("name"), id = QStringLiteral("id"), url = QStringLiteral("url");
    if (set) {
        cleanUpNode(bag);
        if (value.isEmpty())
            return false;
        for (SJobRef& job : value) {
            const QDomNodeList items = elementResource(true, bag, rdfResource.rdf, rdfResource.li, true);
            QDomElement item = items.item(items.count() - 1).toElement();
            QString parseType = rdfResource.Resource;
            attributeResource(true, item, rdfResource.rdf, rdfResource.parseType, parseType, true, false);
            singleNodeValue(true, item, jobUriPrefix, name, job.name);
            singleNodeValue(true, item, jobUriPrefix, id, job.id);
            singleNodeValue(true, item, jobUriPrefix, url, job.url);
        }
        return true;
    }
    const QVector<QDomElement> items = Elements(elementResource(false, bag, rdfResource.rdf, rdfResource.li, false));
    for (const QDomElement& item : items) {
        SJobRef job;
        singleNodeValue(false, item, jobUriPrefix, name, job.name);
        singleNodeValue(false, item, jobUriPrefix, id, job.id);
        singleNodeValue(false, item, jobUriPrefix, url, job.url);
        value.append(job);
    }
    return !items.isEmpty();
}

// tiff:DateTime in the TIFF text form. A record that is no calendar date
// writes an empty text (an invalid clock time counts as midnight); a text
// that does not match the pattern reads as the invalid date and time.
bool CXmpAddon::tiffDateTime(bool set, xmpDateTime& value)
{
    static const QString dateFormat = QStringLiteral("yyyy:MM:dd");
    static const QString timeFormat = QStringLiteral("HH:mm:ss");
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(tiffUriPrefix, tiffUri);
    const QString name = QStringLiteral("DateTime");
    QString text;
    if (set) {
        const QDate date(value.year, value.month, value.day);
        QTime time(value.hour, value.minute, value.second);
        if (!time.isValid())
            time = QTime(0, 0, 0);
        if (date.isValid())
            text = date.toString(dateFormat) + QLatin1Char(' ') + time.toString(timeFormat);
        return singleNodeValue(true, schema.element, schema.prefix, name, text);
    }
    if (!singleNodeValue(false, schema.element, schema.prefix, name, text))
        return false;
    const QDate date = QDate::fromString(text.left(10), dateFormat);
    const QTime time = QTime::fromString(text.mid(11), timeFormat);
    if (text.size() != 19 || text.at(10) != QLatin1Char(' ') || !date.isValid() || !time.isValid()) {
        value = xmpDateTime{0, 0, 0, -1, -1, -1};
        return true;
    }
    value = xmpDateTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    return true;
}

template <typename T>
void CXmpAddon::applyListDefault(bool (CXmpAddon::*accessor)(bool, QList<T>&), const QString& prefix,
                                 const QString& uri, const QString& name, const QString& container,
                                 const std::optional<QList<T>>& fallback)
{
    if (!fallback)
        return;
    {
        // The list reads when its property holds a container of the kind:
        // that is looked for without reading the items.
        CAutoMutex guard(&m_PacketLock);
        const SchemaRef schema = findSchema(prefix, uri);
        const QDomElement property = firstDescendant(schema.element, addPrefix(schema.prefix, name));
        if (!firstDescendant(property, addPrefix(rdfResource.rdf, container)).isNull())
            return;
    }
    QList<T> value = *fallback;
    (this->*accessor)(true, value);
    // The tree changed: names gathered before no longer hold.
    if (m_pHeldNames != nullptr)
        m_pHeldNames->clear();
}

void CXmpAddon::applySingleDefault(const QString& prefix, const QString& uri, const QString& qualified,
                                   const QString& name, const QString& text)
{
    CAutoMutex guard(&m_PacketLock);
    const SchemaRef schema = findSchema(prefix, uri);
    if (schema.element.isNull() || m_pHeldNames == nullptr)
        return;
    HeldNames* held = nullptr;
    for (HeldNames& counted : *m_pHeldNames)
        if (counted.schema == schema.element)
            held = &counted;
    if (held == nullptr) {
        m_pHeldNames->append({schema.element, descendantNames(schema.element)});
        held = &m_pHeldNames->last();
    }
    // One holder (an element or an attribute) is read as the value and
    // kept; several are neither read nor written. With none, the value is
    // written as an element of its own, as a write of the property does.
    const QString qualifiedHere = schema.prefix == prefix ? qualified : addPrefix(schema.prefix, name);
    if (held->names.contains(qualifiedHere) || schema.element.hasAttribute(qualifiedHere))
        return;
    appendTextElement(schema.element, qualifiedHere, text);
    held->names.insert(qualifiedHere);
}

// Whether two values of a row are the same, bit for bit for the plain ones.
template <typename T>
bool SameValue(const T& a, const T& b)
{
    if constexpr (std::is_same<T, QString>::value) {
        return a == b;
    } else {
        static_assert(std::is_trivially_copyable<T>::value, "plain values are compared by their bytes");
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}

// A single value is tested against the description's element names,
// gathered once, where a read would search the whole description for each
// value; its name under this library's prefix and the text of the row's
// default are made once (the text again only for a default that changed).
#define XMP_DEFAULT_SINGLE(accessor, key, name, type, fallback)                                   \
    if (const auto value = std::optional<type>(fallback)) {                                       \
        static const QString qualified = addPrefix(key##UriPrefix, QStringLiteral(name));        \
        static const std::pair<type, QString> first{*value, ToText(*value)};                      \
        applySingleDefault(key##UriPrefix, key##Uri, qualified, QStringLiteral(name),             \
                           SameValue(first.first, *value) ? first.second : ToText(*value));       \
    }
#define XMP_DEFAULT_LIST(accessor, key, name, type, container, fallback)                                   \
    applyListDefault<type>(&CXmpAddon::accessor, key##UriPrefix, key##Uri, QStringLiteral(name), rdfResource.container, \
                           std::optional<QList<type>>(fallback));
#define XMP_NO_DEFAULT(accessor, key, name, type, extra)

// Runs on a packet without descriptions create them in the order crs, exif,
// xap. A property that is held once keeps its text, however it reads.
void CXmpAddon::checkAndSetDefaults()
{
    QList<FoundSchema> found;
    QList<HeldNames> held;
    m_pFoundSchemas = &found;
    m_pHeldNames = &held;
    struct Forget
    {
        CXmpAddon& packet;
        ~Forget()
        {
            packet.m_pFoundSchemas = nullptr;
            packet.m_pHeldNames = nullptr;
        }
    } forget{*this};
    XMP_CRS_TABLE(XMP_DEFAULT_SINGLE, XMP_DEFAULT_LIST, XMP_NO_DEFAULT, XMP_NO_DEFAULT)
    XMP_EXIF_TABLE(XMP_DEFAULT_SINGLE, XMP_DEFAULT_LIST, XMP_NO_DEFAULT, XMP_NO_DEFAULT)
    XMP_BASIC_TABLE(XMP_DEFAULT_SINGLE, XMP_DEFAULT_LIST, XMP_NO_DEFAULT, XMP_NO_DEFAULT)
    xmpDateTime now = getCurrentDateTime();
    xmpModifyDate(true, now);
}
