#pragma once

#include "RationalTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Raw tag bytes to typed lists and back, and string encodings. Every pointer
// form reads n values already in the processor's byte order.
class CArrayAddon
{
public:
    CArrayAddon() = default;
    virtual ~CArrayAddon() = default;

    QList<unsigned short> GetUShortArray(int count, const void* data) const;
    QList<short> GetShortArray(int count, const void* data) const;
    QList<unsigned int> GetUInt32Array(int count, const void* data) const;
    QList<int> GetInt32Array(int count, const void* data) const;
    QList<unsigned long long> GetUInt64Array(int count, const void* data) const;
    QList<long long> GetInt64Array(int count, const void* data) const;
    QList<URATIONAL64> GetURational64Array(int count, const void* data) const;
    QList<RATIONAL64> GetRational64Array(int count, const void* data) const;
    QList<double> GetDouble64Array(int count, const void* data) const;

    QByteArray GetByteArray(int count, const void* data) const;
    QByteArray GetByteArray(const QList<unsigned short>& list) const;
    QByteArray GetByteArray(const QList<short>& list) const;
    QByteArray GetByteArray(const QList<unsigned int>& list) const;
    QByteArray GetByteArray(const QList<int>& list) const;
    QByteArray GetByteArray(const QList<unsigned long long>& list) const;
    QByteArray GetByteArray(const QList<long long>& list) const;
    QByteArray GetByteArray(const QList<URATIONAL64>& list) const;
    QByteArray GetByteArray(const QList<RATIONAL64>& list) const;
    QByteArray GetByteArray(const QList<URATIONAL128>& list) const;
    QByteArray GetByteArray(const QList<RATIONAL128>& list) const;

    QByteArray ConvertStringToUTF8ByteArray(const QString& text) const;
    QString ConvertUTF8ByteArrayToString(const QByteArray& bytes) const;
    // One byte per character; a character above 255 becomes '?'.
    QByteArray ConvertStringToASCIIByteArray(const QString& text) const;
    QString ConvertASCIIByteArrayToString(const QByteArray& bytes) const;
    // Copies min(length, capacity) UTF-16 units; writes no terminator.
    void ConvertStringToUShortArray(const QString& text, unsigned short* buffer, int capacity) const;
    void ConvertUShortArrayToString(const unsigned short* buffer, int count, QString& text) const;
};
