#pragma once

#include "CArrayAddon.h"
#include "CDBEntity.h"
#include "CDBTable.h"
#include "CIDHandler.h"
#include "CRationalAddon.h"
#include "DBLayout.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <type_traits>

// A small database of named tables holding named, typed values, kept in
// memory and stored as one byte image: a file of its own, a part of another
// file at a base offset, or a buffer. Opening reads the records only; a
// value in a data area is read when it is first asked for.
//
// Results are codes (DBCodes.h), 0 for success. A trailing bool lock says
// whether the call takes the table sync lock; forms without it take it.
// The integer types a typed value is stored as (codes 1, 2 and 4 to 9).
template <typename T>
struct IsStoredInteger
    : std::integral_constant<bool, std::is_same<T, char>::value || std::is_same<T, unsigned char>::value ||
                                       std::is_same<T, short>::value || std::is_same<T, unsigned short>::value ||
                                       std::is_same<T, int>::value || std::is_same<T, unsigned int>::value ||
                                       std::is_same<T, long long>::value ||
                                       std::is_same<T, unsigned long long>::value>
{
};

class CDBFile : public CIDHandler
{
public:
    CDBFile();
    ~CDBFile();

    // --- lifecycle ---
    unsigned int New(const QString& fileName, const QString& dbName);
    unsigned int New(const QString& dbName);
    // The given file (the own file for null) at the base offset; a non-zero
    // base needs a file the caller holds open.
    unsigned int Open(QFile* file, unsigned long long baseOffset, const QString& fileName);
    unsigned int Open(QBuffer* buffer);
    unsigned int Open(QFile* file, QBuffer* buffer, unsigned long long baseOffset, const QString& fileName);
    unsigned int Close();
    unsigned int Flush();
    unsigned int Save(const QString& fileName);
    unsigned int Save(QByteArray& bytes);
    // Into a buffer device of the caller's (opened and closed here), such as
    // one that places the image inside a larger block without a copy.
    unsigned int Save(QBuffer& destination);
    unsigned int Save(QFile* sourceFile, QBuffer* sourceBuffer, unsigned long long sourceBase, QFile* destinationFile,
                      QBuffer* destinationBuffer, const QString& destinationFileName);
    void ForceWritingAll();
    // The image last saved into a buffer now lies in the given file at the
    // base offset (its host wrote it there): areas not held in memory are
    // read from there from now on, as after opening that image.
    void BindSavedImage(QFile* file, unsigned long long baseOffset);
    QString GetDBName() const;
    unsigned int SetDBName(const QString& name);
    bool IsOpen();
    bool DataIsSwapped() const { return m_bSwap; }

    // --- header, directory and tables of the image ---
    unsigned int InitDBHeader(const QString& dbName);
    unsigned int DataMustBeSwapped(bool& swap, unsigned int byteOrderWord) const;
    unsigned int ReadDBHeader(QFile* file, QBuffer* buffer, unsigned long long baseOffset);
    unsigned int WriteDBHeader(QFile* file, QBuffer* buffer, unsigned long long baseOffset,
                               unsigned long long directoryOffset);
    unsigned int ReadTableDirectory(QFile* file, QBuffer* buffer, unsigned long long baseOffset,
                                    unsigned long long directoryOffset, QList<unsigned long long>& offsets);
    unsigned int ReadAllTables(QFile* file, QBuffer* buffer, unsigned long long baseOffset,
                               const QList<unsigned long long>& offsets);
    unsigned int ReadTable(QFile* file, QBuffer* buffer, CDBTable* table, unsigned long long tableOffset,
                           unsigned long long baseOffset, bool swap);
    unsigned int WriteALLTables(QFile* file, QBuffer* buffer, qint64 position);
    unsigned int WriteTable(QFile* file, QBuffer* buffer, CDBTable* table, qint64 position, bool swap);
    unsigned int WriteTableDirectory(QFile* file, QBuffer* buffer, qint64 position);
    qint64 DoBoundaryCorrection(QFile* file, QBuffer* buffer);
    static qint64 GetWordBoundaryOffset(qint64 position) { return DBLayout::EvenPosition(position); }

    // --- data areas ---
    unsigned int ReadData(QFile* file, QBuffer* buffer, unsigned long long baseOffset, CDBTable* table,
                          const QString& entityName, bool swap);
    unsigned int WriteData(QFile* file, QBuffer* buffer, qint64 position, CDBTable* table, const QString& entityName,
                           bool swap);
    unsigned int ReadAllData(QFile* file, QBuffer* buffer, unsigned long long baseOffset, CDBTable* table, bool swap);
    unsigned int WriteAllData(QFile* file, QBuffer* buffer, qint64 position, CDBTable* table, bool swap);

    // --- tables ---
    CDBTable* GetTable(const QString& name) const;
    int GetTableIndex(const QString& name) const;
    bool HasTable(const QString& name, bool lock = true);
    unsigned int AddTable(const QString& name, bool lock = true);
    void TableSyncLock(bool lock);
    void TableSyncUnlock(bool lock);
    unsigned int DeleteTable(const QString& name, bool lock = true);
    unsigned int RenameTable(const QString& oldName, const QString& newName);
    unsigned int GetTableList(QList<QString>& names, bool lock = true);
    int TableCount(bool lock = true);

    // --- entities by name ---
    bool HasEntity(const QString& table, const QString& entity, bool lock = true);
    unsigned int DeleteEntity(const QString& table, const QString& entity, bool lock = true);
    unsigned int RenameEntity(const QString& table, const QString& oldName, const QString& newName);
    unsigned int GetEntityList(const QString& table, QList<QString>& names, bool lock = true);

    // --- raw entity access ---
    unsigned int SetEntity(const QString& table, const CDBEntity* entity, bool create, bool lock = true);
    unsigned int SetEntity(const QString& table, const QString& entity, unsigned long long code, const void* data,
                           unsigned long long count, bool create, bool lock = true);
    unsigned int GetEntity(QFile* file, const QString& table, const QString& entity, CDBEntity** out,
                           bool lock = true);
    unsigned int GetEntity(const QString& table, const QString& entity, CDBEntity** out);
    unsigned int GetEntity(QFile* file, const QString& table, const QString& entity, unsigned long long& code,
                           void** data, unsigned long long& count, bool lock = true);
    unsigned int GetEntity(const QString& table, const QString& entity, unsigned long long& code, void** data,
                           unsigned long long& count);
    unsigned int GetEntitySize(const QString& table, const QString& entity, unsigned long long& size,
                               bool lock = true);
    unsigned int GetEntityBestMatchUnbuffered(QFile* file, const QString& table, const QString& entity, void* buffer,
                                              unsigned long long size, bool lock = true);
    unsigned int GetEntityBestMatchUnbuffered(const QString& table, const QString& entity, void* buffer,
                                              unsigned long long size);
    unsigned int ReadExternalDataFromFile(QFile* file, unsigned long long baseOffset, const QString& table,
                                          const QString& entity, void* buffer, unsigned long long size,
                                          bool lock = true);

    // --- typed values (each takes the lock) ---
    // bool, char, the signed and unsigned integers of 8 to 64 bits, double,
    // QString (UTF-8) and QByteArray. A double from 0 to below 10^17 is
    // stored with code 13; other finite values of magnitude below 2^63 with
    // code 12 (numerator signed); anything else is refused with 800.
    unsigned int SetEntity(const QString& table, const QString& entity, bool value, bool create);
    unsigned int SetEntity(const QString& table, const QString& entity, double value, bool create);
    unsigned int SetEntity(const QString& table, const QString& entity, const QString& value, bool create);
    unsigned int SetEntity(const QString& table, const QString& entity, const QByteArray& value, bool create);
    template <typename T, typename = std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value>>
    unsigned int SetEntity(const QString& table, const QString& entity, T value, bool create)
    {
        static_assert(IsStoredInteger<T>::value, "stored integers are char, short, int and long long, "
                                                 "signed or unsigned");
        return SetNumber(table, entity, value, create);
    }

    // The value read through the given file when it is not yet in memory.
    template <typename T>
    unsigned int GetEntity(QFile* file, const QString& table, const QString& entity, T& value)
    {
        return GetTyped(file, nullptr, table, entity, value);
    }
    // Through the bound file, or the bound buffer when no file is bound.
    template <typename T>
    unsigned int GetEntity(const QString& table, const QString& entity, T& value)
    {
        return GetTyped(BoundFile(), BoundBufferIfNoFile(), table, entity, value);
    }

private:
    // Entity access through one device (file or buffer, either may be null).
    unsigned int LoadEntity(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                            CDBEntity** out);
    // Brings the entity's data area into memory through the device when it
    // is not there; a value in memory needs no device.
    unsigned int LoadValue(QFile* file, QBuffer* buffer, CDBTable* table, CDBEntity* entity);
    unsigned int GetRaw(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                        unsigned long long& code, void** data, unsigned long long& count);
    unsigned int BestMatch(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, void* target,
                           unsigned long long size);
    unsigned int ReadExternalData(QIODevice* device, unsigned long long baseOffset, CDBTable* table,
                                  CDBEntity* entity, void* target, unsigned long long size);
    unsigned int SetTyped(const QString& table, const QString& entity, unsigned long long code, const void* data,
                          unsigned long long count, bool create);
    // Reads the entity, resets nothing; 380 unless code and count fit.
    unsigned int FindTyped(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                           unsigned long long code, unsigned long long count, const char** bytes,
                          unsigned long long* gotCount = nullptr, unsigned long long* gotCode = nullptr);
    // A value of the code with any count above 0, as bytes.
    unsigned int GetBytes(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                          unsigned long long code, QByteArray& value);
    template <typename T>
    unsigned int SetNumber(const QString& table, const QString& entity, T value, bool create);
    // Bool, double, text and bytes, and the integers by their type code.
    template <typename T>
    unsigned int GetTyped(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, T& value);
    template <typename T>
    unsigned int GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, T& value);
    unsigned int GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, bool& value);
    unsigned int GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, double& value);
    unsigned int GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                          QString& value);
    unsigned int GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                          QByteArray& value);
    // Writes data areas, tables, directory and header into the device from
    // position 272 on; returns the header write's code. A flush also
    // reports that the last table was empty, a save does not.
    unsigned int WriteImage(QFile* file, QBuffer* buffer, const char* label, bool reportEmptyTable);
    void DestroyTables();
    unsigned int ReadEntityData(QIODevice* device, unsigned long long baseOffset, CDBTable* table,
                                CDBEntity* entity, bool swap);
    unsigned int WriteEntityData(QIODevice* device, CDBEntity* entity, bool swap);
    // The bound device for the forms without a file: the bound file, else
    // the bound buffer.
    QFile* BoundFile() const { return m_pFile; }
    QBuffer* BoundBufferIfNoFile() const { return m_pFile ? nullptr : m_pBuffer; }

    // The table of that name; with create, added when missing. Null when
    // there is none and none could be added.
    CDBTable* TableToWrite(const QString& name, bool create);
    // Drops the name index of the tables after the list or a name changed.
    void TablesChanged() { m_bTableIndexValid = false; }

    char m_Header[DBLayout::kHeaderSize];
    QList<CDBTable*> m_Tables;
    // Name to the first table of that name, built on the first lookup: a
    // document stores hundreds of values, each looked up by its table name.
    mutable QHash<QString, CDBTable*> m_TableIndex;
    mutable bool m_bTableIndexValid = false;
    QFile m_OwnFile;
    QFile* m_pFile = nullptr;
    QBuffer* m_pBuffer = nullptr;
    QMutex m_TableSyncLock;
    const bool m_bHostLittleEndian = true;
    bool m_bSwap = false;
    unsigned long long m_nBaseOffset = 0;
    CRationalAddon m_Rational;
    CArrayAddon m_Array;
    // Bytes of table and entity records read since the directory was read:
    // an image cannot hold more records than its size, whatever its offsets
    // say, so records read twice through shared offsets are bounded too.
    unsigned long long m_nRecordBytesRead = 0;
    // Set when a save wrote the data areas into another destination: the
    // data positions no longer describe the bound file.
    bool m_bPositionsElsewhere = false;
};
