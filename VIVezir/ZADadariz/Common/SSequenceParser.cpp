#include "SSequenceParser.h"

SSequenceParser::SSequenceParser(const QString& sequence, const QString& delimiter)
    : m_strSequence(sequence), m_strDelimiter(delimiter)
{
}

bool SSequenceParser::SetString(const QString& sequence, const QString& delimiter)
{
    if (sequence.isEmpty() || delimiter.isEmpty())
        return false;
    m_strSequence = sequence;
    m_strDelimiter = delimiter;
    return true;
}

// From the position just after one delimiter, past any delimiters that follow
// it at once.
int SSequenceParser::SkipRun(int position) const
{
    const int length = m_strDelimiter.size();
    while (m_strSequence.indexOf(m_strDelimiter, position, Qt::CaseInsensitive) == position)
        position += length;
    return position;
}

int SSequenceParser::GetEntryCount() const
{
    if (m_strSequence.isEmpty() || m_strDelimiter.isEmpty())
        return 0;
    int count = 1;
    int end = 0;
    int found = m_strSequence.indexOf(m_strDelimiter, 0, Qt::CaseInsensitive);
    while (found >= 0) {
        if (found != end)
            ++count;
        end = SkipRun(found + m_strDelimiter.size());
        found = m_strSequence.indexOf(m_strDelimiter, end, Qt::CaseInsensitive);
    }
    return count;
}

bool SSequenceParser::GetStringByIndex(unsigned long index, QString& entry) const
{
    if (m_strSequence.isEmpty() || m_strDelimiter.isEmpty())
        return false;
    int start = 0;
    for (unsigned long i = 0; i < index; ++i) {
        const int found = m_strSequence.indexOf(m_strDelimiter, start, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        start = SkipRun(found + m_strDelimiter.size());
    }
    int end = m_strSequence.indexOf(m_strDelimiter, start, Qt::CaseInsensitive);
    if (end < 0)
        end = m_strSequence.size();
    if (end == 0 || end <= start)
        return false;
    entry = m_strSequence.mid(start, end - start);
    return true;
}

bool SSequenceParser::GetEntry(unsigned long index, QString& entry) const { return GetStringByIndex(index, entry); }

bool SSequenceParser::GetEntry(unsigned long index, bool& value) const
{
    value = false;
    QString entry;
    if (!GetStringByIndex(index, entry))
        return false;
    const QString lower = entry.toLower();
    if (lower == QLatin1String("true") || entry == QLatin1String("1")) {
        value = true;
        return true;
    }
    return lower == QLatin1String("false") || entry == QLatin1String("0");
}

bool SSequenceParser::GetEntry(unsigned long index, int& value) const
{
    return ConvertEntry(index, value, [](const QString& entry) { return entry.toInt(); });
}

bool SSequenceParser::GetEntry(unsigned long index, unsigned int& value) const
{
    return ConvertEntry(index, value, [](const QString& entry) { return entry.toUInt(); });
}

bool SSequenceParser::GetEntry(unsigned long index, double& value) const
{
    // QString::toDouble reads the C locale: decimal point, optional exponent.
    return ConvertEntry(index, value, [](const QString& entry) { return entry.toDouble(); });
}

void SSequenceParser::AddValue(QString& target, bool value, const QString& separator)
{
    target += separator;
    target += value ? QLatin1String("1") : QLatin1String("0");
}

void SSequenceParser::AddValue(QString& target, int value, const QString& separator)
{
    target += separator;
    target += QString::number(value);
}

void SSequenceParser::AddValue(QString& target, unsigned int value, const QString& separator)
{
    target += separator;
    target += QString::number(value);
}

void SSequenceParser::AddValue(QString& target, double value, int digits, const QString& separator)
{
    target += separator;
    target += QString::number(value, 'g', digits);
}

void SSequenceParser::AddValue(QString& target, const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return;
    target += separator;
    target += text;
}
