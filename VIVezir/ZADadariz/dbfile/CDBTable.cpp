#include "CDBTable.h"

#include "DBCodes.h"
#include "DBDevice.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>

#include <cstring>
#include <memory>

CDBTable::CDBTable() { std::memset(m_Name, 0, sizeof m_Name); }

CDBTable::~CDBTable() { Clear(); }

void CDBTable::Clear()
{
    while (!m_Entities.isEmpty())
        delete m_Entities.takeFirst();
    m_bIndexValid = false;
    m_nReadOffset = 0;
    m_nWrittenOffset = 0;
}

QString CDBTable::GetTableName() const { return DBLayout::GetName(m_Name); }

unsigned int CDBTable::SetTableName(const QString& name)
{
    return DBLayout::SetName(m_Name, name) ? DBCode::kOk : DBCode::kNameTooLong;
}

CDBEntity* CDBTable::GetEntity(const QString& name) const
{
    if (!m_bIndexValid) {
        m_Index.clear();
        m_Index.reserve(m_Entities.size());
        // From the last to the first, so that of equal names the first,
        // which every lookup must find, is the one that stays.
        for (int i = m_Entities.size() - 1; i >= 0; --i)
            m_Index.insert(m_Entities[i]->GetEntityName(), m_Entities[i]);
        m_bIndexValid = true;
    }
    return m_Index.value(name, nullptr);
}

int CDBTable::GetEntityIndex(const QString& name) const
{
    const CDBEntity* entity = GetEntity(name);
    return entity ? m_Entities.indexOf(const_cast<CDBEntity*>(entity)) : -1;
}

void CDBTable::Append(CDBEntity* entity)
{
    Append(entity, entity->GetEntityName());
}

void CDBTable::Append(CDBEntity* entity, const QString& storedName)
{
    m_Entities.append(entity);
    if (!m_bIndexValid)
        return;
    CDBEntity*& indexed = m_Index[storedName];
    if (indexed == nullptr)
        indexed = entity;
}

void CDBTable::Remove(CDBEntity* entity)
{
    const int index = m_Entities.indexOf(entity);
    if (index < 0)
        return;
    if (m_bIndexValid) {
        const auto indexed = m_Index.find(entity->GetEntityName());
        if (indexed != m_Index.end() && indexed.value() == entity) {
            // Another entity of the name would now be the first one.
            if (HasDuplicateNames())
                m_bIndexValid = false;
            else
                m_Index.erase(indexed);
        }
    }
    delete m_Entities.takeAt(index);
}

unsigned int CDBTable::DeleteEntity(const QString& name)
{
    CDBEntity* entity = GetEntity(name);
    if (!entity)
        return DBCode::kNoSuchEntity;
    Remove(entity);
    return DBCode::kOk;
}

unsigned int CDBTable::SetEntity(const CDBEntity* entity)
{
    if (!entity)
        return DBCode::kNullEntity;
    const QString name = entity->GetEntityName();
    Put(std::make_unique<CDBEntity>(*entity), name);
    return DBCode::kOk;
}

unsigned int CDBTable::SetEntity(const QString& name, unsigned long long code, const void* data,
                                 unsigned long long count)
{
    // Built in place: a document stores hundreds of values one by one.
    auto entity = std::make_unique<CDBEntity>();
    if (entity->SetEntityName(name) != DBCode::kOk) {
        qDebug() << "-=<(ERROR)>=- CDBTable: SetEntity() - Invalid entity name (" << name << ").";
        return DBCode::kNameTooLong;
    }
    entity->m_nDataTypeCode = code;
    entity->m_nElementCount = count;
    unsigned long long size = 0;
    const bool inData = CDBEntity::IsOffset(code, count, size);
    if (data == nullptr)
        size = 0;
    if (inData)
        entity->m_Data = QByteArray(static_cast<const char*>(data), static_cast<int>(size));
    else if (size > 0)
        std::memcpy(entity->m_Value, data, static_cast<std::size_t>(size));
    // The name as stored (Latin-1, cut at a NUL) is the one lookups find.
    const QString storedName = DBLayout::FieldEquals(entity->m_Name, name) ? name : entity->GetEntityName();
    Put(std::move(entity), storedName);
    return DBCode::kOk;
}

void CDBTable::Put(std::unique_ptr<CDBEntity> entity, const QString& storedName)
{
    entity->m_bChanged = true;
    CDBEntity* replaced = GetEntity(storedName);
    if (replaced == nullptr || HasDuplicateNames()) {
        if (replaced != nullptr)
            Remove(replaced);
        Append(entity.release(), storedName);
        return;
    }
    // The only entity of the name: the new one takes its index entry and
    // goes to the end of the list.
    m_Index[storedName] = entity.get();
    delete m_Entities.takeAt(m_Entities.indexOf(replaced));
    m_Entities.append(entity.release());
}

unsigned int CDBTable::RenameEntity(const QString& oldName, const QString& newName)
{
    CDBEntity* entity = GetEntity(oldName);
    if (!entity)
        return DBCode::kNoSuchEntity;
    const unsigned int result = entity->SetEntityName(newName);
    m_bIndexValid = false;
    return result;
}

unsigned int CDBTable::GetEntityList(QList<QString>& list) const
{
    list.clear();
    for (const CDBEntity* entity : m_Entities)
        list.append(entity->GetEntityName());
    return list.isEmpty() ? DBCode::kNoEntities : DBCode::kOk;
}

unsigned int CDBTable::ReadEntity(QFile* file, QBuffer* buffer, qint64 position, CDBEntity* entity, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    // A buffer sought past its end would grow; positions come from images.
    if (position < 0 || !DBDevice::Holds(device, static_cast<unsigned long long>(position), 0) ||
        !device->seek(position))
        return DBCode::kEntitySeek;
    if (!entity)
        return DBCode::kMissingEntity;
    char record[DBLayout::kEntityRecordSize];
    switch (DBDevice::ReadRecord(device, record, sizeof record)) {
    case DBDevice::ReadResult::End:
        qDebug() << "-=<(ERROR)>=- CDBTable: ReadEntity() - Can't continue reading the entity from the file bcoz end "
                    "of the file reached";
        return DBCode::kEndOfData;
    case DBDevice::ReadResult::Error:
        qDebug() << "-=<(ERROR)>=- CDBTable: ReadEntity() - Can't read the entity header.";
        return DBCode::kEntityReadError;
    case DBDevice::ReadResult::Complete:
        break;
    }
    entity->DecodeRecord(record, swap);
    return DBCode::kOk;
}

unsigned int CDBTable::WriteEntity(QFile* file, QBuffer* buffer, qint64 position, CDBEntity* entity, bool swap)
{
    QIODevice* device = nullptr;
    if (const unsigned int picked = DBDevice::Pick(file, buffer, device))
        return picked;
    if (position < 0 || !device->seek(position))
        return DBCode::kEntitySeek;
    if (!entity)
        return DBCode::kMissingEntity;
    char record[DBLayout::kEntityRecordSize];
    entity->EncodeRecord(record, swap);
    if (!DBDevice::WriteRecord(device, record, sizeof record)) {
        qDebug() << "-=<(ERROR)>=- CDBTable: WriteEntity() - Can't write the entity header.";
        return DBCode::kEntityWriteError;
    }
    return DBCode::kOk;
}
