#pragma once

#include "CMutexAddon.h"
#include "addon_rdf.h"
#include "addon_xmp_tables.h"
#include "addon_xmp_vocabulary.h"

#include <QDomElement>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct xmpRational
{
    int numerator = 0;
    int denominator = 0; // 0 stays 0: nothing divides
};

// A calendar date and clock time: no zone, no fraction of a second.
struct xmpDateTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// One job reference of the job ticket list.
struct SJobRef
{
    QString name;
    QString id;
    QString url;
};

#define XMP_DECLARE_SINGLE(accessor, key, name, type, fallback) bool accessor(bool set, type& value);
#define XMP_DECLARE_LIST(accessor, key, name, type, container, fallback) bool accessor(bool set, QList<type>& value);
#define XMP_DECLARE_LANG(accessor, key, name, type, container) \
    bool accessor(bool set, type& value, QString language);
#define XMP_DECLARE_OWN(accessor, type) bool accessor(bool set, type& value);

// The XMP packet of one image: the frame around rdf:RDF, one rdf:Description
// per schema and one accessor per property. Every accessor holds the packet
// lock for its whole run; the document operations it calls take the document
// lock one at a time, so the order is always packet lock, then document lock.
class CXmpAddon : public RDFDocument
{
public:
    CXmpAddon();
    ~CXmpAddon() override;

    QDomElement xmpMetaRoot();
    QDomElement rdfRoot();
    QDomElement xmpSchema(const QString& prefix, const QString& uri);

    bool singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name, QString& value);
    bool singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name, bool& value);
    bool singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name, double& value);
    bool singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name, int& value);
    bool singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name,
                         xmpRational& value);
    bool singleNodeValue(bool set, QDomElement schema, const QString& prefix, const QString& name,
                         xmpDateTime& value);

    static QString setBoolValue(bool value);
    static bool getBoolValue(const QString& text);
    static QString setDoubleValue(double value);
    static double getDoubleValue(const QString& text);
    static QString setIntegerValue(int value);
    static int getIntegerValue(const QString& text);
    static QString setRationalValue(const xmpRational& value);
    static xmpRational getRationalValue(const QString& text);
    static QString setISODateValue(const xmpDateTime& value);
    static xmpDateTime getISODateValue(const QString& text);
    static xmpDateTime getCurrentDateTime();

    // The address written as xap:BaseURL when a packet has none: the
    // organisation's web address unless the application sets another.
    static void setDefaultBaseURL(const QString& url);
    static QString defaultBaseURL();
    static QList<QString> defaultToneCurve();

    XMP_ALL_TABLES(XMP_DECLARE_SINGLE, XMP_DECLARE_LIST, XMP_DECLARE_LANG, XMP_DECLARE_SINGLE)
    XMP_OWN_SHAPES(XMP_DECLARE_OWN)

    // Fills every missing setting of the fixed list with its default, then
    // stamps the modification date. Takes no lock of its own.
    void checkAndSetDefaults();

private:
    // A schema's description and the prefix its properties use there.
    struct SchemaRef
    {
        QDomElement element;
        QString prefix;
    };
    SchemaRef findSchema(const QString& prefix, const QString& uri);
    // The schemas found while the defaults are filled in, by prefix and URI:
    // filling in adds properties but never moves or declares another
    // description, so each schema is looked for once (null otherwise).
    struct FoundSchema
    {
        QString prefix;
        QString uri;
        SchemaRef schema;
    };
    QList<FoundSchema>* m_pFoundSchemas = nullptr;
    // The element names below each description, gathered once while the
    // defaults are filled in, kept up to date as single values are added and
    // dropped when a list default is written.
    struct HeldNames
    {
        QDomElement schema;
        QSet<QString> names;
    };
    QList<HeldNames>* m_pHeldNames = nullptr;
    // The default of a list, written when the list cannot be read.
    template <typename T>
    void applyListDefault(bool (CXmpAddon::*accessor)(bool, QList<T>&), const QString& prefix, const QString& uri,
                          const QString& name, const QString& container, const std::optional<QList<T>>& fallback);
    // The default of a single value, written when no holder of the value is
    // found; only while the defaults are filled in. qualified is the name
    // under prefix, text the default's text.
    void applySingleDefault(const QString& prefix, const QString& uri, const QString& qualified, const QString& name,
                            const QString& text);

    template <typename T>
    bool singleTyped(bool set, QDomElement schema, const QString& prefix, const QString& name, T& value);
    bool listTexts(bool set, QDomElement schema, const QString& prefix, const QString& name,
                   const QString& container, QStringList& texts);
    bool languageText(bool set, QDomElement schema, const QString& prefix, const QString& name, QString& value,
                      const QString& language);

    template <typename T>
    bool singleAccessor(const QString& prefix, const QString& uri, const QString& name, bool set, T& value);
    template <typename T>
    bool listAccessor(const QString& prefix, const QString& uri, const QString& name, const QString& container,
                      bool set, QList<T>& values);
    bool languageAccessor(const QString& prefix, const QString& uri, const QString& name, bool set, QString& value,
                          const QString& language);
    template <typename T>
    bool fieldAccessor(const QString& prefix, const QString& uri, const QString& structure, const QString& field,
                       bool set, T& value);

    CMutexAddon m_PacketLock;
};

#undef XMP_DECLARE_SINGLE
#undef XMP_DECLARE_LIST
#undef XMP_DECLARE_LANG
#undef XMP_DECLARE_OWN
