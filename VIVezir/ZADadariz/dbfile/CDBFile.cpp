#include "CDBFile.h"

#include "CAutoMutex.h"
#include "DBCodes.h"
#include "DBDevice.h"
#include "DBLimits.h"

#include <QDebug>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Base plus offset, or false when the sum passes 64 bits or the region of
// length bytes there does not lie inside the device.
bool Reach(const QIODevice* device, unsigned long long base, unsigned long long offset, unsigned long long length,
           unsigned long long& position)
{
    if (offset > ~0ull - base)
        return false;
    position = base + offset;
    return position <= static_cast<unsigned long long>(std::numeric_limits<qint64>::max()) &&
           DBDevice::Holds(device, position, length);
}

// Scoped lock on a QMutex only when asked.
class OptionalLock
{
public:
    OptionalLock(QMutex& mutex, bool lock) : m_pMutex(lock ? &mutex : nullptr)
    {
        if (m_pMutex)
            m_pMutex->lock();
    }
    ~OptionalLock()
    {
        if (m_pMutex)
            m_pMutex->unlock();
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    QMutex* m_pMutex;
};

} // namespace

CDBFile::CDBFile() { std::memset(m_Header, 0, sizeof m_Header); }

CDBFile::~CDBFile() { Close(); }

void CDBFile::DestroyTables()
{
    TablesChanged();
    while (!m_Tables.isEmpty())
        delete m_Tables.takeFirst();
}

// ---------------------------------------------------------------- names

QString CDBFile::GetDBName() const { return DBLayout::GetName(m_Header + DBLayout::kHeaderNameOffset); }

unsigned int CDBFile::SetDBName(const QString& name)
{
    return DBLayout::SetName(m_Header + DBLayout::kHeaderNameOffset, name) ? DBCode::kOk : DBCode::kNameTooLong;
}

// ---------------------------------------------------------------- header

unsigned int CDBFile::DataMustBeSwapped(bool& swap, unsigned int byteOrderWord) const
{
    // The word reads the same in either order; the host is little-endian.
    if (byteOrderWord == DBLayout::kLittleEndianWord) {
        swap = !m_bHostLittleEndian;
        return DBCode::kOk;
    }
    if (byteOrderWord == DBLayout::kBigEndianWord) {
        swap = m_bHostLittleEndian;
        return DBCode::kOk;
    }
    qDebug() << "-=<(ERROR)>=- CDBFile: DataMustBeSwapped() - The image db holds a wrong byte order information.";
    return DBCode::kBadByteOrder;
}

unsigned int CDBFile::InitDBHeader(const QString& dbName)
{
    DBLayout::StoreU32(m_Header, DBLayout::kLittleEndianWord, false);
    DBLayout::StoreU32(m_Header + 4, DBLayout::kIdentification, false);
    DBLayout::StoreU64(m_Header + DBLayout::kHeaderDirectoryOffset, 0, false);
    SetDBName(dbName);
    return DataMustBeSwapped(m_bSwap, DBLayout::kLittleEndianWord);
}

unsigned int CDBFile::ReadDBHeader(QFile* file, QBuffer* buffer, unsigned long long baseOffset)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!device->isOpen())
        return DBCode::kHeaderSeek;
    unsigned long long position = 0;
    if (!Reach(device, baseOffset, 0, 0, position))
        return DBCode::kOutsideImage;
    if (!device->seek(static_cast<qint64>(position)))
        return DBCode::kHeaderSeek;
    char header[DBLayout::kHeaderSize];
    switch (DBDevice::ReadRecord(device, header, sizeof header)) {
    case DBDevice::ReadResult::End:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadDBHeader() - Can't continue reading data from the image bcoz end of "
                    "the db reached";
        return DBCode::kEndOfData;
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadDBHeader() - Can't read the header of the tiff image.";
        return DBCode::kReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    std::memcpy(m_Header, header, sizeof header);
    const unsigned int word = DBLayout::LoadU32(header, false);
    if (const unsigned int result = DataMustBeSwapped(m_bSwap, word))
        return result;
    if (DBLayout::LoadU32(header + 4, m_bSwap) != DBLayout::kIdentification) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadDBHeader() - The db has an invalid identification number.";
        return DBCode::kBadIdentification;
    }
    // The header in memory holds its numbers in memory order.
    DBLayout::StoreU32(m_Header + 4, DBLayout::kIdentification, false);
    DBLayout::StoreU64(m_Header + DBLayout::kHeaderDirectoryOffset,
                       DBLayout::LoadU64(header + DBLayout::kHeaderDirectoryOffset, m_bSwap), false);
    return DBCode::kOk;
}

unsigned int CDBFile::WriteDBHeader(QFile* file, QBuffer* buffer, unsigned long long baseOffset,
                                    unsigned long long directoryOffset)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (baseOffset > static_cast<unsigned long long>(std::numeric_limits<qint64>::max()) ||
        !device->seek(static_cast<qint64>(baseOffset)))
        return DBCode::kHeaderSeek;
    DBLayout::StoreU64(m_Header + DBLayout::kHeaderDirectoryOffset, directoryOffset, false);
    char header[DBLayout::kHeaderSize];
    std::memcpy(header, m_Header, sizeof header);
    DBLayout::StoreU32(header + 4, DBLayout::LoadU32(m_Header + 4, false), m_bSwap);
    DBLayout::StoreU64(header + DBLayout::kHeaderDirectoryOffset, directoryOffset, m_bSwap);
    if (!DBDevice::WriteRecord(device, header, sizeof header)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteDBHeader() - Can't write the db header to the db.";
        return DBCode::kHeaderOrCountWriteError;
    }
    return DBCode::kOk;
}

// ---------------------------------------------------------------- directory and tables

unsigned int CDBFile::ReadTableDirectory(QFile* file, QBuffer* buffer, unsigned long long baseOffset,
                                         unsigned long long directoryOffset, QList<unsigned long long>& offsets)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    offsets.clear();
    m_nRecordBytesRead = 0;
    unsigned long long position = 0;
    if (!Reach(device, baseOffset, directoryOffset, 0, position))
        return DBCode::kOutsideImage;
    if (!device->seek(static_cast<qint64>(position)))
        return DBCode::kDirectorySeek;
    const auto fail = [](DBDevice::ReadResult result) {
        if (result == DBDevice::ReadResult::Error) {
            qDebug() << "-=<(ERROR)>=- CDBFile: ReadTableDirectory() - Can't read the number of table counts.";
            return DBCode::kReadError;
        }
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadTableDirectory() - Can't continue reading data from the db bcoz end "
                    "of the db reached";
        return DBCode::kEndOfData;
    };
    char countBytes[8];
    const DBDevice::ReadResult countRead = DBDevice::ReadRecord(device, countBytes, sizeof countBytes);
    if (countRead != DBDevice::ReadResult::Complete)
        return fail(countRead);
    const unsigned long long count = DBLayout::LoadU64(countBytes, m_bSwap);
    if (count == 0)
        return fail(DBDevice::ReadResult::End);
    // The offsets must lie inside the device before their list is made.
    if (count > (static_cast<unsigned long long>(device->size()) - (position + 8)) / 8 ||
        count > DBLimits::kMaxRecordBlock / 8)
        return DBCode::kOutsideImage;
    QByteArray bytes(static_cast<int>(count * 8), Qt::Uninitialized);
    const DBDevice::ReadResult listRead = DBDevice::ReadRecord(device, bytes.data(), bytes.size());
    if (listRead != DBDevice::ReadResult::Complete)
        return fail(listRead);
    offsets.reserve(static_cast<int>(count));
    for (unsigned long long i = 0; i < count; ++i)
        offsets.append(DBLayout::LoadU64(bytes.constData() + i * 8, m_bSwap));
    return DBCode::kOk;
}

unsigned int CDBFile::ReadAllTables(QFile* file, QBuffer* buffer, unsigned long long baseOffset,
                                    const QList<unsigned long long>& offsets)
{
    for (const unsigned long long offset : offsets) {
        auto table = std::make_unique<CDBTable>();
        if (ReadTable(file, buffer, table.get(), offset, baseOffset, m_bSwap) != DBCode::kOk)
            return DBCode::kTableUnreadable;
        m_Tables.append(table.release());
        TablesChanged();
    }
    return DBCode::kOk;
}

unsigned int CDBFile::ReadTable(QFile* file, QBuffer* buffer, CDBTable* table, unsigned long long tableOffset,
                                unsigned long long baseOffset, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!table)
        return DBCode::kNullTable;
    table->Clear();
    table->m_nReadOffset = tableOffset;
    if (tableOffset == 0) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadTable() - No valid table offset is available.";
        return DBCode::kZeroTableOffset;
    }
    unsigned long long position = 0;
    if (!Reach(device, baseOffset, tableOffset, 0, position) || !device->seek(static_cast<qint64>(position))) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadTable() - table offset is out of the file's range (" << tableOffset
                 << ").";
        return DBCode::kTableOutOfRange;
    }
    const auto endOfData = [] {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadTable() - Can't continue reading data from the db bcoz end of the db "
                    "reached";
        return DBCode::kEndOfData;
    };
    switch (DBDevice::ReadRecord(device, table->m_Name, DBLayout::kNameSize)) {
    case DBDevice::ReadResult::End:
        return endOfData();
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadTable() - Can't read the table name out of the db.";
        return DBCode::kTableReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    char countBytes[8];
    switch (DBDevice::ReadRecord(device, countBytes, sizeof countBytes)) {
    case DBDevice::ReadResult::End:
        return endOfData();
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadTable() - Can't read the the entity counts of the table: "
                 << table->GetTableName() << " out of the db.";
        return DBCode::kTableReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    const unsigned long long count = DBLayout::LoadU64(countBytes, swap);
    table->m_nStoredEntityCount = count;
    // The records must lie inside the device, and all records read from this
    // image together cannot be more than it holds.
    const unsigned long long size = static_cast<unsigned long long>(device->size());
    const unsigned long long after = static_cast<unsigned long long>(device->pos());
    const unsigned long long room = size >= after ? (size - after) / DBLayout::kEntityRecordSize : 0;
    if (count > room || count > DBLimits::kMaxRecordBlock / DBLayout::kEntityRecordSize)
        return DBCode::kOutsideImage;
    const unsigned long long bytes = DBLayout::kTableHeadSize + count * DBLayout::kEntityRecordSize;
    if (bytes > size || m_nRecordBytesRead > size - bytes)
        return DBCode::kOutsideImage;
    m_nRecordBytesRead += bytes;
    // The records follow the count back to back: one request for all of
    // them (their size is checked against the device above).
    QByteArray records(static_cast<int>(count * DBLayout::kEntityRecordSize), Qt::Uninitialized);
    switch (DBDevice::ReadRecord(device, records.data(), records.size())) {
    case DBDevice::ReadResult::End:
        return endOfData();
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBTable: ReadEntity() - Can't read the entity header.";
        return DBCode::kEntityReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    table->m_Entities.reserve(static_cast<int>(count));
    for (unsigned long long i = 0; i < count; ++i) {
        auto entity = std::make_unique<CDBEntity>();
        entity->DecodeRecord(records.constData() + i * DBLayout::kEntityRecordSize, swap);
        table->Append(entity.release());
    }
    return DBCode::kOk;
}

qint64 CDBFile::DoBoundaryCorrection(QFile* file, QBuffer* buffer)
{
    QIODevice* device = nullptr;
    if (DBDevice::Pick(file, buffer, device) != 0)
        return 0;
    return DBDevice::AlignForWrite(device);
}

unsigned int CDBFile::WriteTable(QFile* file, QBuffer* buffer, CDBTable* table, qint64 position, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!table)
        return DBCode::kNullTable;
    table->m_nWrittenOffset = 0;
    if (table->m_Entities.isEmpty())
        return DBCode::kEmptyTable;
    device->seek(position);
    table->m_nWrittenOffset = static_cast<unsigned long long>(DBDevice::AlignForWrite(device));
    if (!DBDevice::WriteRecord(device, table->m_Name, DBLayout::kNameSize)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteTable() - Can't write table name (" << table->GetTableName()
                 << ") to the db db.";
        return DBCode::kTableNameWriteError;
    }
    char countBytes[8];
    DBLayout::StoreU64(countBytes, static_cast<unsigned long long>(table->m_Entities.size()), swap);
    if (!DBDevice::WriteRecord(device, countBytes, sizeof countBytes)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteTable() - Can't write directory count information the image db.";
        return DBCode::kEntityCountWriteError;
    }
    for (CDBEntity* entity : table->m_Entities) {
        if (const unsigned int result = table->WriteEntity(file, buffer, device->pos(), entity, swap))
            return result;
    }
    return DBCode::kOk;
}

unsigned int CDBFile::WriteALLTables(QFile* file, QBuffer* buffer, qint64 position)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!device->seek(position))
        return DBCode::kTablesSeek;
    QList<CDBTable*> failed;
    unsigned int result = DBCode::kOk;
    for (CDBTable* table : qAsConst(m_Tables)) {
        const qint64 start = DBDevice::AlignForWrite(device);
        result = WriteTable(file, buffer, table, start, m_bSwap);
        if (result != DBCode::kOk) {
            failed.append(table);
            // The next record overwrites what this one left.
            if (start < 0 || !device->seek(start))
                return DBCode::kTablesSeek;
        }
    }
    for (int i = failed.size() - 1; i >= 0; --i) {
        m_Tables.removeOne(failed[i]);
        delete failed[i];
        TablesChanged();
    }
    return result;
}

unsigned int CDBFile::WriteTableDirectory(QFile* file, QBuffer* buffer, qint64 position)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!device->seek(position))
        return DBCode::kDirectorySeek;
    if (m_Tables.isEmpty())
        return DBCode::kNoTablesForDirectory;
    char number[8];
    DBLayout::StoreU64(number, static_cast<unsigned long long>(m_Tables.size()), m_bSwap);
    if (!DBDevice::WriteRecord(device, number, sizeof number)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteTableDirectory() - Can't write the table counts of ("
                 << m_Tables.size() << ") to the db.";
        return DBCode::kHeaderOrCountWriteError;
    }
    for (const CDBTable* table : qAsConst(m_Tables)) {
        DBLayout::StoreU64(number, table->m_nWrittenOffset, m_bSwap);
        if (!DBDevice::WriteRecord(device, number, sizeof number)) {
            qDebug() << "-=<(ERROR)>=- CDBFile: WriteTableDirectory() - Can't write the table offset ("
                     << table->m_nWrittenOffset << ") to the directory table list in the db.";
            return DBCode::kTableOffsetWriteError;
        }
    }
    return DBCode::kOk;
}

// ---------------------------------------------------------------- data areas

unsigned int CDBFile::ReadData(QFile* file, QBuffer* buffer, unsigned long long baseOffset, CDBTable* table,
                               const QString& entityName, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!table) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadData() - Invalid table pointer.";
        return DBCode::kNullTable;
    }
    CDBEntity* entity = table->GetEntity(entityName);
    if (!entity) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadData() - The entity (" << entityName << ") of the table ("
                 << table->GetTableName() << ") does not exists";
        return DBCode::kEntityNotInTable;
    }
    return ReadEntityData(device, baseOffset, table, entity, swap);
}

unsigned int CDBFile::ReadEntityData(QIODevice* device, unsigned long long baseOffset, CDBTable* table,
                                     CDBEntity* entity, bool swap)
{
    if (entity->m_bLoaded || entity->m_bChanged || entity->IsInline())
        return DBCode::kOk;
    const unsigned long long size = entity->ValueSize();
    const unsigned long long offset = entity->GetDataOffset();
    unsigned long long position = 0;
    // The area must lie inside the device before its bytes are allocated.
    if (!Reach(device, baseOffset, offset, size, position) || size > DBLimits::kMaxDataArea)
        return DBCode::kOutsideImage;
    if (!device->seek(static_cast<qint64>(position))) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadData() - Can't point to the offset of the entity (" << entity->GetEntityName()
                 << ") of the table (" << table->GetTableName() << ").";
        table->Remove(entity);
        return DBCode::kDataUnreachable;
    }
    entity->m_nDataPosition = offset;
    entity->m_nDataSize = size;
    entity->m_Data.resize(static_cast<int>(size));
    switch (DBDevice::ReadRecord(device, entity->m_Data.data(), entity->m_Data.size())) {
    case DBDevice::ReadResult::End:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadData() - Can't continue reading data from the db bcoz end of the db "
                    "reached";
        entity->m_Data.clear();
        return DBCode::kEndOfData;
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadData() - Unable to read the datas of the entity (" << entity->GetEntityName()
                 << ")";
        table->Remove(entity);
        return DBCode::kDataReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    entity->SwapEntityData(entity->m_nDataTypeCode, entity->m_nElementCount, entity->m_Data.data(), swap);
    entity->m_bLoaded = true;
    return DBCode::kOk;
}

unsigned int CDBFile::WriteData(QFile* file, QBuffer* buffer, qint64 position, CDBTable* table,
                                const QString& entityName, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!table) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteData() - Invalid table pointer.";
        return DBCode::kNullTable;
    }
    if (!device->seek(position))
        return DBCode::kDataSeek;
    CDBEntity* entity = table->GetEntity(entityName);
    if (!entity) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteData() - The entity (" << entityName << ") does not exists.";
        return DBCode::kEntityNotInTable;
    }
    return WriteEntityData(device, entity, swap);
}

unsigned int CDBFile::WriteEntityData(QIODevice* device, CDBEntity* entity, bool swap)
{
    if (!entity->HasData())
        return DBCode::kOk;
    const qint64 start = DBDevice::AlignForWrite(device);
    if (start < 0)
        return DBCode::kDataWriteError;
    entity->SetDataOffset(static_cast<unsigned long long>(start));
    const auto length = static_cast<unsigned long long>(entity->m_Data.size());
    if (length == entity->m_nDataSize && static_cast<unsigned long long>(start) == entity->m_nDataPosition &&
        !entity->m_bChanged) {
        return device->seek(start + entity->m_Data.size()) ? DBCode::kOk : DBCode::kSkipFailed;
    }
    // Only a database of the other byte order needs a converted copy.
    QByteArray swapped;
    if (swap) {
        swapped = entity->m_Data;
        entity->SwapEntityData(entity->m_nDataTypeCode, entity->m_nElementCount, swapped.data(), swap);
    }
    const QByteArray& bytes = swap ? swapped : entity->m_Data;
    entity->m_nDataPosition = static_cast<unsigned long long>(start);
    entity->m_nDataSize = length;
    if (!DBDevice::WriteRecord(device, bytes.constData(), bytes.size())) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteData() - Can't write the entity external data to the db.";
        return DBCode::kDataWriteError;
    }
    if (auto* file = qobject_cast<QFile*>(device))
        file->flush();
    entity->m_bChanged = false;
    return DBCode::kOk;
}

unsigned int CDBFile::ReadAllData(QFile* file, QBuffer* buffer, unsigned long long baseOffset, CDBTable* table,
                                  bool swap)
{
    if (!table) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadAllData() - Invalid table pointer.";
        return DBCode::kNullTable;
    }
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    // Each entity itself, not the first of its name, so that two entities of
    // one name both keep their values. A failed area may take its entity out
    // of the list: walk a copy.
    const QList<CDBEntity*> entities = table->m_Entities;
    for (CDBEntity* entity : entities)
        ReadEntityData(device, baseOffset, table, entity, swap);
    return DBCode::kOk;
}

unsigned int CDBFile::WriteAllData(QFile* file, QBuffer* buffer, qint64 position, CDBTable* table, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (!table) {
        qDebug() << "-=<(ERROR)>=- CDBFile: WriteAllData() - Invalid table pointer.";
        return DBCode::kNullTable;
    }
    if (!device->seek(position))
        return DBCode::kDataStartSeek;
    // Each entity itself, not the first of its name: two entities of one
    // name each keep their own area.
    for (CDBEntity* entity : qAsConst(table->m_Entities))
        WriteEntityData(device, entity, swap);
    return DBCode::kOk;
}

// ---------------------------------------------------------------- lifecycle

unsigned int CDBFile::New(const QString& fileName, const QString& dbName)
{
    QMutexLocker locker(&m_TableSyncLock);
    m_pFile = &m_OwnFile;
    if (m_OwnFile.isOpen()) {
        qDebug() << "-=<(ERROR)>=- CDBFile: New() - Can't create the DB bcoz it's already created as a file "
                    "(New(void) is overwritten).";
        return DBCode::kAlreadyOpen;
    }
    m_nBaseOffset = 0;
    m_OwnFile.setFileName(fileName);
    if (!m_OwnFile.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: New() - Can't create the DB bcoz access denied.";
        return DBCode::kCreateDenied;
    }
    InitDBHeader(dbName);
    DestroyTables();
    m_bPositionsElsewhere = false;
    return DBCode::kOk;
}

unsigned int CDBFile::New(const QString& dbName)
{
    QMutexLocker locker(&m_TableSyncLock);
    if (m_pFile) {
        qDebug() << "-=<(ERROR)>=- CDBFile: New() - Can't create the DB bcoz it's already created as a file.";
        return DBCode::kAlreadyOpen;
    }
    m_nBaseOffset = 0;
    InitDBHeader(dbName);
    DestroyTables();
    m_bPositionsElsewhere = false;
    return DBCode::kOk;
}

unsigned int CDBFile::Open(QFile* file, QBuffer* buffer, unsigned long long baseOffset, const QString& fileName)
{
    const bool open = file ? file->isOpen() : (buffer && buffer->isOpen());
    if (baseOffset == 0) {
        if (open) {
            qDebug() << "-=<(ERROR)>=- CDBFile: Open() - Can't open the db bcoz it's already open.";
            return DBCode::kAlreadyOpen;
        }
        bool denied = false;
        if (file) {
            if (!fileName.isEmpty()) {
                file->setFileName(fileName);
                // A missing file is not created: the header read then fails.
                if (QFileInfo::exists(fileName))
                    denied = !file->open(QIODevice::ReadWrite);
            }
        } else if (buffer) {
            denied = !buffer->open(QIODevice::ReadWrite);
        } else {
            denied = true;
        }
        if (denied) {
            qDebug() << "-=<(ERROR)>=- CDBFile: Open() - Can't open the db bcoz access denied.";
            return DBCode::kOpenDenied;
        }
    } else if (!open) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Open() - Can't continue bcoz db is not open.";
        return DBCode::kNotOpen;
    }
    if (const unsigned int result = ReadDBHeader(file, buffer, baseOffset)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Open() - An error occured while reading the db header.";
        return result;
    }
    DestroyTables();
    m_bPositionsElsewhere = false;
    const unsigned long long directoryOffset = DBLayout::LoadU64(m_Header + DBLayout::kHeaderDirectoryOffset, false);
    if (directoryOffset == 0)
        return DBCode::kNoDirectory;
    QList<unsigned long long> offsets;
    if (const unsigned int result = ReadTableDirectory(file, buffer, baseOffset, directoryOffset, offsets)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Open() - An error occured while reading the table list.";
        return result;
    }
    if (ReadAllTables(file, buffer, baseOffset, offsets) != DBCode::kOk) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Open() - An error occured while reading a table.";
        return DBCode::kTableUnreadable;
    }
    return DBCode::kOk;
}

unsigned int CDBFile::Open(QFile* file, unsigned long long baseOffset, const QString& fileName)
{
    QMutexLocker locker(&m_TableSyncLock);
    m_nBaseOffset = baseOffset;
    m_pFile = file ? file : &m_OwnFile;
    return Open(m_pFile, nullptr, baseOffset, fileName);
}

unsigned int CDBFile::Open(QBuffer* buffer)
{
    QMutexLocker locker(&m_TableSyncLock);
    m_nBaseOffset = 0;
    m_pBuffer = buffer;
    if (!buffer)
        return DBCode::kNullBuffer;
    return Open(nullptr, buffer, 0, QString());
}

unsigned int CDBFile::Close()
{
    QMutexLocker locker(&m_TableSyncLock);
    DestroyTables();
    // A file bound inside another file belongs to the caller.
    if (m_pFile && m_pFile->isOpen() && m_nBaseOffset == 0)
        m_pFile->close();
    if (m_pBuffer && m_pBuffer->isOpen()) {
        m_pBuffer->buffer().clear();
        m_pBuffer->close();
    }
    m_nBaseOffset = 0;
    m_pFile = nullptr;
    m_pBuffer = nullptr;
    m_bPositionsElsewhere = false;
    return DBCode::kOk;
}

bool CDBFile::IsOpen()
{
    QMutexLocker locker(&m_TableSyncLock);
    if (m_pFile)
        return m_pFile->isOpen();
    return m_pBuffer && m_pBuffer->isOpen();
}

void CDBFile::BindSavedImage(QFile* file, unsigned long long baseOffset)
{
    QMutexLocker locker(&m_TableSyncLock);
    m_pFile = file;
    m_pBuffer = nullptr;
    m_nBaseOffset = baseOffset;
    m_bPositionsElsewhere = false;
}

void CDBFile::ForceWritingAll()
{
    for (CDBTable* table : qAsConst(m_Tables)) {
        for (CDBEntity* entity : qAsConst(table->m_Entities)) {
            if (entity->HasData())
                entity->m_bChanged = true;
        }
    }
}

unsigned int CDBFile::WriteImage(QFile* file, QBuffer* buffer, const char* label, bool reportEmptyTable)
{
    QIODevice* device = file ? static_cast<QIODevice*>(file) : static_cast<QIODevice*>(buffer);
    for (CDBTable* table : qAsConst(m_Tables))
        WriteAllData(file, buffer, device->pos(), table, m_bSwap);
    const unsigned int tables = WriteALLTables(file, buffer, device->pos());
    if (tables != DBCode::kOk && (reportEmptyTable || tables != DBCode::kEmptyTable))
        qDebug() << "-=<(ERROR)>=- CDBFile:" << label << "- An error occured while saving a the tables.";
    // A database whose tables were all empty keeps none and gets no
    // directory; offset 0 makes it open as a database without tables.
    unsigned long long directoryOffset = 0;
    if (!m_Tables.isEmpty()) {
        const qint64 directory = DBDevice::AlignForWrite(device);
        directoryOffset = directory > 0 ? static_cast<unsigned long long>(directory) : 0;
        if (directory < 0 || WriteTableDirectory(file, buffer, directory) != DBCode::kOk)
            qDebug() << "-=<(ERROR)>=- CDBFile:" << label << "- An error occured while saving the table directory.";
    }
    const qint64 end = device->pos();
    const unsigned int result = WriteDBHeader(file, buffer, 0, directoryOffset);
    if (result != DBCode::kOk)
        qDebug() << "-=<(ERROR)>=- CDBFile:" << label << "- Can't write the db header";
    device->seek(end);
    if (file) {
        file->flush();
        file->resize(end);
    }
    return result;
}

unsigned int CDBFile::Flush()
{
    if (!m_pFile) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Flush() - Can't flush the db bcoz of an invalid internal file object "
                    "pointer.";
        return DBCode::kNoFile;
    }
    if (!m_pFile->isOpen()) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Flush() - Can't flush the db bcoz db isn't open for writing.";
        return DBCode::kNotOpenForWriting;
    }
    if (m_pFile->fileName().isEmpty())
        return DBCode::kNoFileName;
    // Inside another file the image has only the room it was given; a
    // rewrite could run past it into the host file's own data.
    if (m_nBaseOffset != 0) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Flush() - Can't flush the db bcoz it lies inside another file.";
        return DBCode::kEmbeddedFlush;
    }
    if (m_Tables.isEmpty())
        return DBCode::kNothingToWrite;
    if (!m_pFile->seek(DBLayout::kHeaderSize)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Flush() - Can't seek to the end of the db header.";
        return DBCode::kBehindHeaderSeek;
    }
    for (CDBTable* table : qAsConst(m_Tables))
        ReadAllData(m_pFile, nullptr, 0, table, m_bSwap);
    // After a save elsewhere the data positions describe that destination,
    // not this file: every area is written again.
    if (m_bPositionsElsewhere)
        ForceWritingAll();
    m_pFile->seek(DBLayout::kHeaderSize);
    const unsigned int result = WriteImage(m_pFile, nullptr, "Flush()", true);
    m_bPositionsElsewhere = false;
    return result;
}

unsigned int CDBFile::Save(QFile* sourceFile, QBuffer* sourceBuffer, unsigned long long sourceBase,
                           QFile* destinationFile, QBuffer* destinationBuffer, const QString& destinationFileName)
{
    if ((sourceFile && !sourceFile->isOpen()) || (!sourceFile && sourceBuffer && !sourceBuffer->isOpen()))
        return DBCode::kNotOpenForWriting;
    bool opened = false;
    if (destinationFile) {
        destinationFile->setFileName(destinationFileName);
        opened = destinationFile->open(QIODevice::ReadWrite);
    } else if (destinationBuffer) {
        opened = destinationBuffer->open(QIODevice::ReadWrite);
    }
    if (!opened) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Save() - Can't save the db bcoz db isn't open for writing.";
        return DBCode::kNotOpenForWriting;
    }
    QIODevice* destination = destinationFile ? static_cast<QIODevice*>(destinationFile)
                                             : static_cast<QIODevice*>(destinationBuffer);
    if (m_Tables.isEmpty()) {
        destination->close();
        return DBCode::kNothingToWrite;
    }
    bool placed = true;
    if (!destinationFile)
        placed = DBDevice::WriteRecord(destination, m_Header, DBLayout::kHeaderSize);
    if (!placed || !destination->seek(DBLayout::kHeaderSize)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: Save() - Can't seek to the end of the db header.";
        destination->close();
        return DBCode::kBehindHeaderSeek;
    }
    if (sourceFile || sourceBuffer) {
        QBuffer* buffer = sourceFile ? nullptr : sourceBuffer;
        for (CDBTable* table : qAsConst(m_Tables))
            ReadAllData(sourceFile, buffer, sourceBase, table, m_bSwap);
    }
    ForceWritingAll();
    const unsigned int result =
        WriteImage(destinationFile, destinationFile ? nullptr : destinationBuffer, "Save()", false);
    destination->close();
    if (destination != m_pFile)
        m_bPositionsElsewhere = true;
    return result;
}

unsigned int CDBFile::Save(const QString& fileName)
{
    QMutexLocker locker(&m_TableSyncLock);
    QFile destination;
    return Save(m_pFile, m_pBuffer, m_nBaseOffset, &destination, nullptr, fileName);
}

unsigned int CDBFile::Save(QByteArray& bytes)
{
    QBuffer destination;
    const unsigned int result = Save(destination);
    bytes = destination.buffer();
    return result;
}

unsigned int CDBFile::Save(QBuffer& destination)
{
    QMutexLocker locker(&m_TableSyncLock);
    return Save(m_pFile, m_pBuffer, m_nBaseOffset, nullptr, &destination, QString());
}

// ---------------------------------------------------------------- tables

CDBTable* CDBFile::GetTable(const QString& name) const
{
    if (!m_bTableIndexValid) {
        m_TableIndex.clear();
        // From the last to the first: of equal names the first stays.
        for (int i = m_Tables.size() - 1; i >= 0; --i)
            m_TableIndex.insert(m_Tables[i]->GetTableName(), m_Tables[i]);
        m_bTableIndexValid = true;
    }
    return m_TableIndex.value(name, nullptr);
}

int CDBFile::GetTableIndex(const QString& name) const
{
    CDBTable* table = GetTable(name);
    return table ? m_Tables.indexOf(table) : -1;
}

bool CDBFile::HasTable(const QString& name, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    return GetTable(name) != nullptr;
}

unsigned int CDBFile::AddTable(const QString& name, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    if (name.isEmpty()) {
        qDebug() << "-=<(ERROR)>=- CDBFile: AddTable() - Unable to add the table to the internal table list bcoz of "
                    "invalid table name ("
                 << name << ").";
        return DBCode::kEmptyTableName;
    }
    if (GetTable(name)) {
        qDebug() << "-=<(ERROR)>=- CDBFile: AddTable() - Unable to add the table to the internal table list bcoz the "
                    "table name allready exists ("
                 << name << ").";
        return DBCode::kTableExists;
    }
    auto table = std::make_unique<CDBTable>();
    if (const unsigned int result = table->SetTableName(name))
        return result;
    // Indexed under its name as stored, which lookups find, unless a table
    // of that stored name (an unmatched name stores as another) is first.
    CDBTable*& indexed = m_TableIndex[table->GetTableName()];
    if (indexed == nullptr)
        indexed = table.get();
    m_Tables.append(table.release());
    return DBCode::kOk;
}

CDBTable* CDBFile::TableToWrite(const QString& name, bool create)
{
    // One search of the tables: a document stores hundreds of values.
    CDBTable* found = GetTable(name);
    if (!found && create && AddTable(name, false) == DBCode::kOk)
        found = m_Tables.last();
    return found;
}

void CDBFile::TableSyncLock(bool lock)
{
    if (lock)
        m_TableSyncLock.lock();
}

void CDBFile::TableSyncUnlock(bool lock)
{
    if (lock)
        m_TableSyncLock.unlock();
}

unsigned int CDBFile::DeleteTable(const QString& name, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    const int index = GetTableIndex(name);
    if (index < 0) {
        qDebug() << "-=<(ERROR)>=- CDBFile: DeleteTable() - Unable to delete the table bcoz table wasen't found in "
                    "the table list ("
                 << name << ").";
        return DBCode::kNoSuchTable;
    }
    delete m_Tables.takeAt(index);
    TablesChanged();
    qDebug() << "-=<(ERROR)>=- CDBFile: DeleteTable() - Table successfully deleted from the table list (" << name
             << ").";
    return DBCode::kOk;
}

unsigned int CDBFile::RenameTable(const QString& oldName, const QString& newName)
{
    QMutexLocker locker(&m_TableSyncLock);
    CDBTable* table = GetTable(oldName);
    if (!table) {
        qDebug() << "-=<(ERROR)>=- CDBFile: RenameTable() - Table (" << oldName << ") not found and unable to rename.";
        return DBCode::kNoSuchTable;
    }
    TablesChanged();
    return table->SetTableName(newName);
}

unsigned int CDBFile::GetTableList(QList<QString>& names, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    names.clear();
    for (const CDBTable* table : qAsConst(m_Tables))
        names.append(table->GetTableName());
    return names.isEmpty() ? DBCode::kNoTables : DBCode::kOk;
}

int CDBFile::TableCount(bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    return m_Tables.size();
}

// ---------------------------------------------------------------- entities by name

bool CDBFile::HasEntity(const QString& table, const QString& entity, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    const CDBTable* found = GetTable(table);
    return found && found->HasEntity(entity);
}

unsigned int CDBFile::DeleteEntity(const QString& table, const QString& entity, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    CDBTable* found = GetTable(table);
    return found ? found->DeleteEntity(entity) : DBCode::kNoSuchTable;
}

unsigned int CDBFile::RenameEntity(const QString& table, const QString& oldName, const QString& newName)
{
    QMutexLocker locker(&m_TableSyncLock);
    CDBTable* found = GetTable(table);
    return found ? found->RenameEntity(oldName, newName) : DBCode::kNoSuchTable;
}

unsigned int CDBFile::GetEntityList(const QString& table, QList<QString>& names, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    const CDBTable* found = GetTable(table);
    return found ? found->GetEntityList(names) : DBCode::kNoSuchTable;
}

// ---------------------------------------------------------------- raw entity access

unsigned int CDBFile::SetEntity(const QString& table, const CDBEntity* entity, bool create, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    CDBTable* found = TableToWrite(table, create);
    return found ? found->SetEntity(entity) : DBCode::kNoSuchTable;
}

unsigned int CDBFile::SetEntity(const QString& table, const QString& entity, unsigned long long code,
                                const void* data, unsigned long long count, bool create, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    CDBTable* found = TableToWrite(table, create);
    return found ? found->SetEntity(entity, code, data, count) : DBCode::kNoSuchTable;
}

unsigned int CDBFile::LoadEntity(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                                 CDBEntity** out)
{
    CDBTable* found = GetTable(table);
    if (!found)
        return DBCode::kNoSuchTable;
    CDBEntity* target = found->GetEntity(entity);
    if (!target) // ReadData reports the missing entity with its message.
        return ReadData(file, buffer, m_nBaseOffset, found, entity, m_bSwap);
    if (const unsigned int result = LoadValue(file, buffer, found, target))
        return result;
    *out = target;
    return DBCode::kOk;
}

unsigned int CDBFile::LoadValue(QFile* file, QBuffer* buffer, CDBTable* table, CDBEntity* entity)
{
    // A value that is already in memory needs no device (a database made in
    // memory has none).
    const bool inMemory = entity->IsInline() || entity->IsLoaded() || entity->IsChanged();
    if (inMemory && !file && !buffer)
        return DBCode::kOk;
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    return ReadEntityData(device, m_nBaseOffset, table, entity, m_bSwap);
}

unsigned int CDBFile::GetEntity(QFile* file, const QString& table, const QString& entity, CDBEntity** out, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    return LoadEntity(file, nullptr, table, entity, out);
}

unsigned int CDBFile::GetEntity(const QString& table, const QString& entity, CDBEntity** out)
{
    QMutexLocker locker(&m_TableSyncLock);
    return LoadEntity(BoundFile(), BoundBufferIfNoFile(), table, entity, out);
}

unsigned int CDBFile::GetRaw(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                             unsigned long long& code, void** data, unsigned long long& count)
{
    CDBTable* found = GetTable(table);
    if (!found)
        return DBCode::kNoSuchTable;
    code = 0;
    count = 0;
    CDBEntity* loaded = found->GetEntity(entity);
    if (!loaded)
        return DBCode::kNoSuchEntity;
    // A failed load may have destroyed the entity: it is not touched then.
    if (const unsigned int result = LoadValue(file, buffer, found, loaded))
        return result;
    code = loaded->m_nDataTypeCode;
    count = loaded->m_nElementCount;
    if (data)
        *data = loaded->IsInline() ? static_cast<void*>(loaded->m_Value) : static_cast<void*>(loaded->m_Data.data());
    return DBCode::kOk;
}

unsigned int CDBFile::GetEntity(QFile* file, const QString& table, const QString& entity, unsigned long long& code,
                                void** data, unsigned long long& count, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    return GetRaw(file, nullptr, table, entity, code, data, count);
}

unsigned int CDBFile::GetEntity(const QString& table, const QString& entity, unsigned long long& code, void** data,
                                unsigned long long& count)
{
    QMutexLocker locker(&m_TableSyncLock);
    return GetRaw(BoundFile(), BoundBufferIfNoFile(), table, entity, code, data, count);
}

unsigned int CDBFile::GetEntitySize(const QString& table, const QString& entity, unsigned long long& size, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    const CDBTable* found = GetTable(table);
    if (!found)
        return DBCode::kNoSuchTable;
    const CDBEntity* target = found->GetEntity(entity);
    if (!target)
        return DBCode::kNoSuchEntity;
    size = target->ValueSize();
    return DBCode::kOk;
}

unsigned int CDBFile::BestMatch(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                                void* target, unsigned long long size)
{
    CDBTable* found = GetTable(table);
    if (!found)
        return DBCode::kNoSuchTable;
    CDBEntity* value = found->GetEntity(entity);
    if (!value)
        return DBCode::kNoSuchEntity;
    if (!target)
        return DBCode::kSizeMismatch;
    const bool inMemory = value->IsLoaded() || value->IsChanged();
    if (value->IsInline() || (inMemory && size == static_cast<unsigned long long>(value->m_Data.size()))) {
        if (value->IsInline() && size != value->ValueSize())
            return DBCode::kSizeMismatch;
        std::memcpy(target, value->IsInline() ? static_cast<const void*>(value->m_Value) : value->m_Data.constData(),
                    static_cast<std::size_t>(size));
        return DBCode::kOk;
    }
    if (inMemory || size != value->ValueSize())
        return DBCode::kSizeMismatch;
    QIODevice* device = nullptr;
    if (DBDevice::Pick(file, buffer, device) != 0)
        return DBCode::kNoFile;
    return ReadExternalData(device, m_nBaseOffset, found, value, target, size);
}

unsigned int CDBFile::GetEntityBestMatchUnbuffered(QFile* file, const QString& table, const QString& entity,
                                                   void* buffer, unsigned long long size, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    return BestMatch(file, nullptr, table, entity, buffer, size);
}

unsigned int CDBFile::GetEntityBestMatchUnbuffered(const QString& table, const QString& entity, void* buffer,
                                                   unsigned long long size)
{
    QMutexLocker locker(&m_TableSyncLock);
    return BestMatch(BoundFile(), BoundBufferIfNoFile(), table, entity, buffer, size);
}

unsigned int CDBFile::ReadExternalDataFromFile(QFile* file, unsigned long long baseOffset, const QString& table,
                                               const QString& entity, void* buffer, unsigned long long size, bool lock)
{
    const OptionalLock guard(m_TableSyncLock, lock);
    if (!file)
        return DBCode::kNoFile;
    CDBTable* found = GetTable(table);
    if (!found)
        return DBCode::kNoSuchTable;
    CDBEntity* value = found->GetEntity(entity);
    if (!value)
        return DBCode::kNoSuchEntity;
    return ReadExternalData(file, baseOffset, found, value, buffer, size);
}

unsigned int CDBFile::ReadExternalData(QIODevice* device, unsigned long long baseOffset, CDBTable* table,
                                       CDBEntity* entity, void* target, unsigned long long size)
{
    if (entity->IsInline())
        return DBCode::kInlineValue;
    unsigned long long position = 0;
    if (!Reach(device, baseOffset, entity->GetDataOffset(), size, position) ||
        size > static_cast<unsigned long long>(std::numeric_limits<qint64>::max()))
        return DBCode::kOutsideImage;
    const QString name = entity->GetEntityName();
    if (!device->seek(static_cast<qint64>(position))) {
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadExternalDataFromFile() - Can't point to the offset of the entity ("
                 << name << ") from the table (" << table->GetTableName() << ")";
        table->Remove(entity);
        return DBCode::kDataUnreachable;
    }
    switch (DBDevice::ReadRecord(device, static_cast<char*>(target), static_cast<qint64>(size))) {
    case DBDevice::ReadResult::End:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadExternalDataFromFile() - Can't continue reading data from the db bcoz "
                    "end of the db reached";
        return DBCode::kEndOfData;
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBFile: ReadExternalDataFromFile() - Unable to read the datas of the entity ("
                 << name << ")";
        table->Remove(entity);
        return DBCode::kDataReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    // The caller gets the value in host order, as a loaded value is.
    entity->SwapEntityData(entity->m_nDataTypeCode, entity->m_nElementCount, target, m_bSwap);
    return DBCode::kOk;
}

// ---------------------------------------------------------------- typed values

unsigned int CDBFile::SetTyped(const QString& table, const QString& entity, unsigned long long code,
                               const void* data, unsigned long long count, bool create)
{
    QMutexLocker locker(&m_TableSyncLock);
    CDBTable* found = TableToWrite(table, create);
    if (!found)
        return DBCode::kNoSuchTable;
    // An empty text or array stores nothing.
    if (count == 0)
        return DBCode::kOk;
    return found->SetEntity(entity, code, data, count);
}

namespace {

// The data type code each integer type is stored with.
template <typename T>
struct TypeCode;
template <>
struct TypeCode<char> { static constexpr unsigned long long value = DBType::kChar; };
template <>
struct TypeCode<unsigned char> { static constexpr unsigned long long value = DBType::kUChar; };
template <>
struct TypeCode<short> { static constexpr unsigned long long value = DBType::kShort; };
template <>
struct TypeCode<unsigned short> { static constexpr unsigned long long value = DBType::kUShort; };
template <>
struct TypeCode<int> { static constexpr unsigned long long value = DBType::kInt; };
template <>
struct TypeCode<unsigned int> { static constexpr unsigned long long value = DBType::kUInt; };
template <>
struct TypeCode<long long> { static constexpr unsigned long long value = DBType::kInt64; };
template <>
struct TypeCode<unsigned long long> { static constexpr unsigned long long value = DBType::kUInt64; };

} // namespace

template <typename T>
unsigned int CDBFile::SetNumber(const QString& table, const QString& entity, T value, bool create)
{
    return SetTyped(table, entity, TypeCode<T>::value, &value, 1, create);
}

unsigned int CDBFile::SetEntity(const QString& table, const QString& entity, bool value, bool create)
{
    const unsigned char byte = value ? 1 : 0;
    return SetTyped(table, entity, DBType::kUChar, &byte, 1, create);
}

unsigned int CDBFile::SetEntity(const QString& table, const QString& entity, double value, bool create)
{
    // Magnitudes of 2^63 and more, infinities and NaN have no stored form.
    if (!(std::fabs(value) < 9223372036854775808.0))
        return DBCode::kDoubleOutOfRange;
    if (value >= 0.0 && value < 1e17) {
        const URATIONAL128 form = m_Rational.GetURational128WithBias(value);
        return SetTyped(table, entity, DBType::kDouble, &form, 1, create);
    }
    // Negative values and values of 10^17 and more: the same three words
    // for the magnitude, the numerator carrying the sign.
    const URATIONAL128 magnitude = m_Rational.GetURational128WithBias(std::fabs(value));
    RATIONAL128 form{static_cast<std::int64_t>(magnitude.numerator), static_cast<std::int64_t>(magnitude.denominator),
                     magnitude.bias};
    if (value < 0.0)
        form.numerator = -form.numerator;
    return SetTyped(table, entity, DBType::kSignedDouble, &form, 1, create);
}

unsigned int CDBFile::SetEntity(const QString& table, const QString& entity, const QString& value, bool create)
{
    const QByteArray bytes = value.toUtf8();
    return SetTyped(table, entity, DBType::kChar, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                    create);
}

unsigned int CDBFile::SetEntity(const QString& table, const QString& entity, const QByteArray& value, bool create)
{
    return SetTyped(table, entity, DBType::kBytes, value.constData(), static_cast<unsigned long long>(value.size()),
                    create);
}

unsigned int CDBFile::FindTyped(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                                unsigned long long code, unsigned long long count, const char** bytes,
                               unsigned long long* gotCount, unsigned long long* gotCode)
{
    unsigned long long storedCode = 0;
    unsigned long long storedCount = 0;
    void* data = nullptr;
    const unsigned int read = GetRaw(file, buffer, table, entity, storedCode, &data, storedCount);
    if (read == DBCode::kNoSuchTable)
        return read;
    if (read != DBCode::kOk || !data)
        return DBCode::kNoValueOfType;
    // count 0 asks for any count above 0; code 13 also takes its signed twin.
    const bool codeFits = storedCode == code || (code == DBType::kDouble && storedCode == DBType::kSignedDouble);
    const bool countFits = count == 0 ? storedCount > 0 : storedCount == count;
    if (!codeFits || !countFits)
        return DBCode::kNoValueOfType;
    *bytes = static_cast<const char*>(data);
    if (gotCount)
        *gotCount = storedCount;
    if (gotCode)
        *gotCode = storedCode;
    return DBCode::kOk;
}

template <typename T>
unsigned int CDBFile::GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, T& value)
{
    const unsigned long long code = TypeCode<T>::value;
    QMutexLocker locker(&m_TableSyncLock);
    value = T{};
    const char* bytes = nullptr;
    const unsigned int result = FindTyped(file, buffer, table, entity, code, 1, &bytes);
    if (result == DBCode::kOk)
        std::memcpy(&value, bytes, sizeof value);
    return result;
}

unsigned int CDBFile::GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, bool& value)
{
    unsigned char byte = 0;
    const unsigned int result = GetValue(file, buffer, table, entity, byte);
    value = byte == 1;
    return result;
}

unsigned int CDBFile::GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                              double& value)
{
    QMutexLocker locker(&m_TableSyncLock);
    value = 0.0;
    const char* bytes = nullptr;
    unsigned long long code = 0;
    const unsigned int result = FindTyped(file, buffer, table, entity, DBType::kDouble, 1, &bytes, nullptr, &code);
    if (result != DBCode::kOk)
        return result;
    URATIONAL128 form = m_Rational.GetURational128(bytes);
    bool negative = false;
    if (code == DBType::kSignedDouble && static_cast<std::int64_t>(form.numerator) < 0) {
        negative = true;
        form.numerator = 0ull - form.numerator;
    }
    const double magnitude = m_Rational.GetDoubleWithBias(form);
    value = negative ? -magnitude : magnitude;
    return result;
}

unsigned int CDBFile::GetBytes(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                              unsigned long long code, QByteArray& value)
{
    const char* bytes = nullptr;
    unsigned long long count = 0;
    const unsigned int result = FindTyped(file, buffer, table, entity, code, 0, &bytes, &count);
    if (result == DBCode::kOk)
        value = QByteArray(bytes, static_cast<int>(count));
    return result;
}

unsigned int CDBFile::GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                              QString& value)
{
    QMutexLocker locker(&m_TableSyncLock);
    value.clear();
    QByteArray utf8;
    const unsigned int result = GetBytes(file, buffer, table, entity, DBType::kChar, utf8);
    if (result == DBCode::kOk)
        value = QString::fromUtf8(utf8);
    return result;
}

unsigned int CDBFile::GetValue(QFile* file, QBuffer* buffer, const QString& table, const QString& entity,
                              QByteArray& value)
{
    QMutexLocker locker(&m_TableSyncLock);
    value.clear();
    return GetBytes(file, buffer, table, entity, DBType::kBytes, value);
}

template <typename T>
unsigned int CDBFile::GetTyped(QFile* file, QBuffer* buffer, const QString& table, const QString& entity, T& value)
{
    return GetValue(file, buffer, table, entity, value);
}

template unsigned int CDBFile::GetTyped<bool>(QFile*, QBuffer*, const QString&, const QString&, bool&);
template unsigned int CDBFile::GetTyped<char>(QFile*, QBuffer*, const QString&, const QString&, char&);
template unsigned int CDBFile::GetTyped<unsigned char>(QFile*, QBuffer*, const QString&, const QString&, unsigned char&);
template unsigned int CDBFile::GetTyped<short>(QFile*, QBuffer*, const QString&, const QString&, short&);
template unsigned int CDBFile::GetTyped<unsigned short>(QFile*, QBuffer*, const QString&, const QString&, unsigned short&);
template unsigned int CDBFile::GetTyped<int>(QFile*, QBuffer*, const QString&, const QString&, int&);
template unsigned int CDBFile::GetTyped<unsigned int>(QFile*, QBuffer*, const QString&, const QString&, unsigned int&);
template unsigned int CDBFile::GetTyped<long long>(QFile*, QBuffer*, const QString&, const QString&, long long&);
template unsigned int CDBFile::GetTyped<unsigned long long>(QFile*, QBuffer*, const QString&, const QString&, unsigned long long&);
template unsigned int CDBFile::GetTyped<double>(QFile*, QBuffer*, const QString&, const QString&, double&);
template unsigned int CDBFile::GetTyped<QString>(QFile*, QBuffer*, const QString&, const QString&, QString&);
template unsigned int CDBFile::GetTyped<QByteArray>(QFile*, QBuffer*, const QString&, const QString&, QByteArray&);
template unsigned int CDBFile::SetNumber<char>(const QString&, const QString&, char, bool);
template unsigned int CDBFile::SetNumber<unsigned char>(const QString&, const QString&, unsigned char, bool);
template unsigned int CDBFile::SetNumber<short>(const QString&, const QString&, short, bool);
template unsigned int CDBFile::SetNumber<unsigned short>(const QString&, const QString&, unsigned short, bool);
template unsigned int CDBFile::SetNumber<int>(const QString&, const QString&, int, bool);
template unsigned int CDBFile::SetNumber<unsigned int>(const QString&, const QString&, unsigned int, bool);
template unsigned int CDBFile::SetNumber<long long>(const QString&, const QString&, long long, bool);
template unsigned int CDBFile::SetNumber<unsigned long long>(const QString&, const QString&, unsigned long long, bool);
