#pragma once

#include <QString>

// One string read as entries separated by a delimiter (found without regard
// to letter case). A run of delimiters counts as one; there is no quoting.
class SSequenceParser
{
public:
    SSequenceParser() = default;
    SSequenceParser(const QString& sequence, const QString& delimiter);

    // Refuses an empty sequence or delimiter and keeps the earlier contents.
    bool SetString(const QString& sequence, const QString& delimiter);
    int GetEntryCount() const;
    bool GetStringByIndex(unsigned long index, QString& entry) const;

    bool GetEntry(unsigned long index, QString& entry) const;
    bool GetEntry(unsigned long index, bool& value) const;
    bool GetEntry(unsigned long index, int& value) const;
    bool GetEntry(unsigned long index, unsigned int& value) const;
    bool GetEntry(unsigned long index, double& value) const;

    // Each appends the separator, then the value's text.
    static void AddValue(QString& target, bool value, const QString& separator);
    static void AddValue(QString& target, int value, const QString& separator);
    static void AddValue(QString& target, unsigned int value, const QString& separator);
    static void AddValue(QString& target, double value, int digits, const QString& separator);
    // An empty text appends nothing, not even the separator.
    static void AddValue(QString& target, const QString& text, const QString& separator);

private:
    // Sets the output to zero, then to the converted entry when it exists; a
    // text that does not convert gives zero.
    template <typename T, typename Convert>
    bool ConvertEntry(unsigned long index, T& value, Convert convert) const
    {
        value = T();
        QString entry;
        if (!GetStringByIndex(index, entry))
            return false;
        value = convert(entry);
        return true;
    }

    int SkipRun(int position) const;

    QString m_strSequence;
    QString m_strDelimiter;
};
