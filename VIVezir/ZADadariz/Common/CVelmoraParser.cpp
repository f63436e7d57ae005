#include "CVelmoraParser.h"

#include "SSequenceParser.h"

#include <QStringList>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kBlank = QStringLiteral(" ");

template <typename T, typename Convert>
bool CollectList(const CVelmoraParser& parser, const QString& key, unsigned short shot, QList<T>& values,
                 Convert convert)
{
    values.clear();
    // The line is found and split once: asking by index would search the
    // lines and walk the values again for every value, and an index of 16
    // bits would wrap on a long list.
    QString line;
    if (!parser.GetLine(key, shot, line))
        return false;
    // A run of blanks separates as one, as the sequence parser reads it.
    const QStringList entries = line.split(kBlank, Qt::SkipEmptyParts);
    values.reserve(entries.size());
    for (const QString& text : entries)
        values.append(convert(text));
    return !values.isEmpty();
}

// Value 0 of the key for the shot, converted; the output is written only when
// the value exists.
template <typename T, typename Convert>
bool ReadFirstValue(const CVelmoraParser& parser, const QString& key, unsigned short shot, T& value, Convert convert)
{
    QString text;
    if (!parser.GetStringValueByIndex(key, shot, 0, text))
        return false;
    value = convert(text);
    return true;
}

} // namespace

CVelmoraParser::CVelmoraParser(const QString& text)
{
    // Leading line breaks would otherwise make the line count fall one short
    // and hide the last line.
    QString body = text;
    while (body.startsWith(kLineBreak))
        body.remove(0, kLineBreak.size());
    const SSequenceParser lines(body, kLineBreak);
    const int count = lines.GetEntryCount();
    for (int i = 0; i < count; ++i) {
        QString line;
        if (lines.GetStringByIndex(static_cast<unsigned long>(i), line))
            m_listLines.append(line);
    }
}

bool CVelmoraParser::GetLine(const QString& key, unsigned short shot, QString& values) const
{
    QString wanted = key.toLower();
    if (shot > 1)
        wanted += QLatin1Char('_') + QString::number(shot);
    for (const QString& line : m_listLines) {
        QString word;
        if (!SSequenceParser(line, kBlank).GetStringByIndex(0, word))
            continue;
        if (word.toLower() != wanted)
            continue;
        // Only the key and its blank go: a value may hold the key's text too.
        QString rest = line;
        const int at = rest.indexOf(word + kBlank, 0, Qt::CaseInsensitive);
        if (at >= 0)
            rest.remove(at, word.size() + kBlank.size());
        // Further blanks between key and value would hide the first value.
        int start = 0;
        while (start < rest.size() && rest.at(start) == QLatin1Char(' '))
            ++start;
        values = rest.mid(start);
        return true;
    }
    return false;
}

int CVelmoraParser::GetValueCounts(const QString& key, unsigned short shot) const
{
    QString values;
    if (!GetLine(key, shot, values))
        return 0;
    return SSequenceParser(values, kBlank).GetEntryCount();
}

bool CVelmoraParser::GetStringValueByIndex(const QString& key, unsigned short shot, unsigned short index,
                                           QString& value) const
{
    QString values;
    if (!GetLine(key, shot, values))
        return false;
    const SSequenceParser parser(values, kBlank);
    if (index >= parser.GetEntryCount())
        return false;
    return parser.GetEntry(index, value);
}

bool CVelmoraParser::GetInteger(const QString& key, unsigned short shot, int& value) const
{
    return ReadFirstValue(*this, key, shot, value, [](const QString& text) { return text.toInt(); });
}

bool CVelmoraParser::GetReal(const QString& key, unsigned short shot, double& value) const
{
    return ReadFirstValue(*this, key, shot, value, [](const QString& text) { return text.toDouble(); });
}

bool CVelmoraParser::GetText(const QString& key, unsigned short shot, QString& value) const
{
    return ReadFirstValue(*this, key, shot, value, [](QString text) { return text.remove(QLatin1Char('"')); });
}

bool CVelmoraParser::GetFlagIfPositive(const QString& key, unsigned short shot, bool& value) const
{
    QString text;
    if (!GetStringValueByIndex(key, shot, 0, text) || text.toInt() < 1)
        return false;
    value = true;
    return true;
}

bool CVelmoraParser::GetAmountAndSwitch(unsigned short shot, unsigned short which, double& amount,
                                        bool& enabled) const
{
    amount = 1.0;
    enabled = false;
    const QString key = QStringLiteral("HSLC");
    QString amountText;
    QString switchText;
    if (!GetStringValueByIndex(key, shot, which, amountText)
        || !GetStringValueByIndex(key, shot, static_cast<unsigned short>(which + 4), switchText))
        return false;
    amount = amountText.toDouble();
    enabled = switchText.toInt() != 0;
    return true;
}

bool CVelmoraParser::GetList(const QString& key, unsigned short shot, QList<double>& values) const
{
    return CollectList(*this, key, shot, values, [](const QString& text) { return text.toDouble(); });
}

bool CVelmoraParser::GetList(const QString& key, unsigned short shot, QList<unsigned int>& values) const
{
    return CollectList(*this, key, shot, values, [](const QString& text) { return text.toUInt(); });
}
