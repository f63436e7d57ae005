#pragma once

#include "DBLayout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class CDBFile;
class CDBTable;

// One named, typed value of a table. Its name, data type code, element
// count and 8-byte value field form the 280-byte entity record of the image;
// a value of more than 8 bytes (and every value of codes 10 to 13) is held in
// the data bytes and written to a data area of its own.
class CDBEntity
{
public:
    CDBEntity();
    // Copies record and data bytes; the copy's position, size and marks are 0.
    CDBEntity(const CDBEntity& other);
    // Copies record and data bytes; keeps this entity's position, size and marks.
    CDBEntity& operator=(const CDBEntity& other);
    ~CDBEntity() = default;

    // Bytes of one element of the code; 0 for a code outside 1 to 13.
    static unsigned long long ElementWidth(unsigned long long code);
    // Stores the value's size (saturating at the largest 64-bit number) and
    // tells whether the value lives in a data area.
    static bool IsOffset(unsigned long long code, unsigned long long count, unsigned long long& size);
    // Reverses, when asked, the byte order of each conversion unit of the
    // count elements at data (the caller guarantees their bytes are there).
    void SwapEntityData(unsigned long long code, unsigned long long count, void* data, bool swap) const;

    bool HasData() const { return !m_Data.isEmpty(); }
    QString GetEntityName() const;
    unsigned int SetEntityName(const QString& name);

    unsigned long long GetDataTypeCode() const { return m_nDataTypeCode; }
    unsigned long long GetElementCount() const { return m_nElementCount; }
    // The value's size in bytes by its code and count.
    unsigned long long ValueSize() const;
    bool IsInline() const;
    const unsigned char* GetValueField() const { return m_Value; }
    unsigned long long GetDataOffset() const;
    const QByteArray& GetData() const { return m_Data; }
    unsigned long long GetDataPosition() const { return m_nDataPosition; }
    unsigned long long GetDataSize() const { return m_nDataSize; }
    bool IsChanged() const { return m_bChanged; }
    bool IsLoaded() const { return m_bLoaded; }

    // The record as the image holds it, numbers converted when swap is set.
    void EncodeRecord(char* record, bool swap) const;
    // Takes a record of the image; numbers converted when swap is set.
    void DecodeRecord(const char* record, bool swap);

private:
    friend class CDBFile;
    friend class CDBTable;

    void SetDataOffset(unsigned long long offset);

    char m_Name[DBLayout::kNameSize];
    unsigned long long m_nDataTypeCode = 0;
    unsigned long long m_nElementCount = 0;
    unsigned char m_Value[DBLayout::kValueFieldSize];
    unsigned long long m_nDataPosition = 0;
    unsigned long long m_nDataSize = 0;
    bool m_bChanged = false;
    bool m_bLoaded = false;
    QByteArray m_Data;
};
