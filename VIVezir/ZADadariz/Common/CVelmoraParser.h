#pragma once

#include <QList>
#include <QString>

// The private parameter blocks of the maker's raw files: lines separated by
// CR LF, each a key and blank-separated values. Keys match without regard to
// case; shot n >= 2 reads the key followed by "_n", shots 0 and 1 the plain key.
class CVelmoraParser
{
public:
    explicit CVelmoraParser(const QString& text);

    // The value part of the first line of the key for the shot.
    bool GetLine(const QString& key, unsigned short shot, QString& values) const;
    int GetValueCounts(const QString& key, unsigned short shot) const;
    bool GetStringValueByIndex(const QString& key, unsigned short shot, unsigned short index, QString& value) const;

protected:
    // The getter patterns the block classes are made of; each writes its
    // output only as its pattern says.
    bool GetInteger(const QString& key, unsigned short shot, int& value) const;
    bool GetReal(const QString& key, unsigned short shot, double& value) const;
    bool GetText(const QString& key, unsigned short shot, QString& value) const;
    bool GetFlagIfPositive(const QString& key, unsigned short shot, bool& value) const;
    bool GetAmountAndSwitch(unsigned short shot, unsigned short which, double& amount, bool& enabled) const;
    bool GetList(const QString& key, unsigned short shot, QList<double>& values) const;
    bool GetList(const QString& key, unsigned short shot, QList<unsigned int>& values) const;

private:
    QList<QString> m_listLines;
};
