#include "addon_xmp.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

QMutex& BaseURLLock()
{
    static QMutex lock;
    return lock;
}

QString& BaseURLSetting()
{
    static QString url(QStringLiteral("https://www.velmora.com/"));
    return url;
}

const QString kXmlnsColon = QStringLiteral("xmlns:");

} // namespace

CXmpAddon::CXmpAddon()
{
    addProcessingInstruction(XmpFrame::packetTarget, XmpFrame::packetBeginData);
    xmpMetaRoot();
    rdfRoot();
    addProcessingInstruction(XmpFrame::packetTarget, XmpFrame::packetEndData);
}

CXmpAddon::~CXmpAddon() = default;

QDomElement CXmpAddon::xmpMetaRoot()
{
    static const QString qualified = addPrefix(XmpFrame::metaPrefix, XmpFrame::metaName);
    for (QDomNode child = firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement() && child.nodeName() == qualified)
            return child.toElement();
    QDomElement root = createElement(qualified);
    QString value = XmpFrame::metaUri;
    attributeResource(true, root, rdfResource.xmlns, XmpFrame::metaPrefix, value, false, false);
    value = XmpFrame::toolText;
    attributeResource(true, root, XmpFrame::metaPrefix, XmpFrame::toolName, value, false, false);
    value = XmpFrame::toolkitText;
    attributeResource(true, root, XmpFrame::metaPrefix, XmpFrame::toolkitName, value, false, false);
    // A document holds one element. Content without the wrapper (a bare
    // rdf:RDF, an older wrapper) moves into the new one, so the packet stays
    // well-formed XML and its rdf:RDF stays in use.
    const QDomElement unwrapped = documentElement();
    if (unwrapped.isNull()) {
        appendChild(root);
    } else {
        replaceChild(root, unwrapped);
        root.appendChild(unwrapped);
    }
    return root;
}

QDomElement CXmpAddon::rdfRoot()
{
    static const QString kQualified = addPrefix(rdfResource.rdf, rdfResource.RDF);
    const QDomElement meta = xmpMetaRoot();
    // Found without listing every element of the packet; made when missing.
    QDomElement rdf = firstDescendant(meta, kQualified);
    if (rdf.isNull())
        rdf = getFirstElement(elementResource(true, meta, rdfResource.rdf, rdfResource.RDF, false));
    static const QString kRdfDeclaration = addPrefix(rdfResource.xmlns, rdfResource.rdf);
    static const QString kIXDeclaration = addPrefix(rdfResource.xmlns, XmpFrame::iXPrefix);
    setAttributeValue(rdf, kRdfDeclaration, XmpFrame::rdfSyntaxUri);
    setAttributeValue(rdf, kIXDeclaration, XmpFrame::iXUri);
    return rdf;
}

// The first description that declares the prefix, or failing that the
// schema's URI under a prefix of another writer (whose prefix the properties
// then keep, so the packet never binds one URI to two prefixes).
CXmpAddon::SchemaRef CXmpAddon::findSchema(const QString& prefix, const QString& uri)
{
    if (m_pFoundSchemas != nullptr) {
        for (const FoundSchema& found : qAsConst(*m_pFoundSchemas))
            if (found.prefix == prefix && found.uri == uri)
                return found.schema;
        QList<FoundSchema>* const memo = std::exchange(m_pFoundSchemas, nullptr);
        const SchemaRef schema = findSchema(prefix, uri);
        memo->append({prefix, uri, schema});
        m_pFoundSchemas = memo;
        return schema;
    }
    static const QString kDescription = addPrefix(rdfResource.rdf, rdfResource.Description);
    const QDomElement rdf = rdfRoot();
    const QString declaration = addPrefix(rdfResource.xmlns, prefix);
    QString foreignPrefix;
    // The descriptions in document order, up to the first that answers.
    const QDomElement description = firstDescendant(rdf, kDescription, [&](const QDomElement& candidate) {
        if (candidate.hasAttribute(declaration))
            return true;
        const QDomNamedNodeMap attributes = candidate.attributes();
        for (int j = 0; j < attributes.count(); ++j) {
            const QDomAttr attribute = attributes.item(j).toAttr();
            const QString name = attribute.name();
            if (name.startsWith(kXmlnsColon) && name.size() > kXmlnsColon.size() && attribute.value() == uri) {
                foreignPrefix = name.mid(kXmlnsColon.size());
                return true;
            }
        }
        return false;
    });
    if (!description.isNull())
        return {description, foreignPrefix.isNull() ? prefix : foreignPrefix};
    const QDomNodeList created = elementResource(true, rdf, rdfResource.rdf, rdfResource.Description, true);
    QDomElement made = created.item(created.count() - 1).toElement();
    QString value = uri;
    attributeResource(true, made, rdfResource.xmlns, prefix, value, true, false);
    return {made, prefix};
}

QDomElement CXmpAddon::xmpSchema(const QString& prefix, const QString& uri) { return findSchema(prefix, uri).element; }

bool CXmpAddon::singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name,
                                QString& value)
{
    if (schema.isNull())
        return false;
    if (!set)
        value.clear();
    // Other writers keep simple values as attributes of the description; such
    // a value counts as one holder of the property, and a write moves it into
    // an element so that the packet never holds the property twice.
    const QString qualified = addPrefix(prefix, name);
    const bool inAttribute = schema.hasAttribute(qualified);
    QDomElement element;
    const int holders = countDescendants(schema, qualified, 2, element) + (inAttribute ? 1 : 0);
    if (holders > 1 || (holders == 0 && !set))
        return false;
    if (!set) {
        value = inAttribute ? schema.attribute(qualified) : getNodeValue(element);
        return true;
    }
    if (holders == 0 || inAttribute) {
        // No element holds the value: it gets one of its own.
        schema.removeAttribute(qualified);
        appendTextElement(schema, qualified, value);
        return true;
    }
    return setNodeValue(element, value);
}

QString CXmpAddon::setBoolValue(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

bool CXmpAddon::getBoolValue(const QString& text) { return text.toLower() == QLatin1String("true"); }

QString CXmpAddon::setDoubleValue(double value) { return QString::asprintf("%g", value); }

double CXmpAddon::getDoubleValue(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return 0.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString CXmpAddon::setIntegerValue(int value) { return QString::number(value); }

int CXmpAddon::getIntegerValue(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return 0;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    return ok ? value : 0;
}

QString CXmpAddon::setRationalValue(const xmpRational& value)
{
    return setIntegerValue(value.numerator) + QLatin1Char('/') + setIntegerValue(value.denominator);
}

xmpRational CXmpAddon::getRationalValue(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return xmpRational{};
    return xmpRational{getIntegerValue(parts[0]), getIntegerValue(parts[1])};
}

QString CXmpAddon::setISODateValue(const xmpDateTime& value)
{
    const QDate date(value.year, value.month, value.day);
    QTime time(value.hour, value.minute, value.second);
    if (!time.isValid())
        time = QTime(0, 0, 0);
    const QDateTime local(date, time, Qt::LocalTime);
    QString text;
    if (date.isValid())
        text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const int offsetMinutes = date.isValid() ? local.offsetFromUtc() / 60 : 0;
    if (offsetMinutes == 0)
        return text + QLatin1Char('Z');
    const int magnitude = std::abs(offsetMinutes);
    return text + (offsetMinutes > 0 ? QLatin1Char('+') : QLatin1Char('-')) +
           QStringLiteral("%1:%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

xmpDateTime CXmpAddon::getISODateValue(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?(?:Z|[+-]\\d{2}:\\d{2})?)?$"));
    const QRegularExpressionMatch match = iso.match(text);
    const xmpDateTime invalid{0, 0, 0, -1, -1, -1};
    if (!match.hasMatch())
        return invalid;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return invalid;
    return xmpDateTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

xmpDateTime CXmpAddon::getCurrentDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return xmpDateTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

void CXmpAddon::setDefaultBaseURL(const QString& url)
{
    QMutexLocker locker(&BaseURLLock());
    BaseURLSetting() = url;
}

QString CXmpAddon::defaultBaseURL()
{
    QMutexLocker locker(&BaseURLLock());
    return BaseURLSetting();
}

QList<QString> CXmpAddon::defaultToneCurve() { return {QStringLiteral("0 , 0"), QStringLiteral("255, 255")}; }
