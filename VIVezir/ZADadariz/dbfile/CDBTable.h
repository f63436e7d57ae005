#pragma once

#include "CDBEntity.h"
#include "DBLayout.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QBuffer;
class QFile;

// A named, ordered list of entities. The table owns its entities. It takes
// no lock: the database's table sync lock covers it.
class CDBTable
{
public:
    CDBTable();
    ~CDBTable();
    // Every entity belongs to one table only.
    CDBTable(const CDBTable&) = delete;
    CDBTable& operator=(const CDBTable&) = delete;

    QString GetTableName() const;

    // The first entity of that name, or null; its position from 0, or -1.
    CDBEntity* GetEntity(const QString& name) const;
    int GetEntityIndex(const QString& name) const;
    bool HasEntity(const QString& name) const { return GetEntity(name) != nullptr; }

    unsigned int DeleteEntity(const QString& name);
    // Puts a copy of the entity at the end, in place of one of the same name,
    // with its changed mark set; the caller keeps its entity.
    unsigned int SetEntity(const CDBEntity* entity);
    // Builds an entity from count elements of the code at data.
    unsigned int SetEntity(const QString& name, unsigned long long code, const void* data, unsigned long long count);
    unsigned int RenameEntity(const QString& oldName, const QString& newName);
    unsigned int GetEntityList(QList<QString>& list) const;

    int EntityCount() const { return m_Entities.size(); }
    const QList<CDBEntity*>& Entities() const { return m_Entities; }
    unsigned long long GetReadOffset() const { return m_nReadOffset; }
    unsigned long long GetWrittenOffset() const { return m_nWrittenOffset; }

    // The entity record at position of the one given device.
    unsigned int ReadEntity(QFile* file, QBuffer* buffer, qint64 position, CDBEntity* entity, bool swap);
    unsigned int WriteEntity(QFile* file, QBuffer* buffer, qint64 position, CDBEntity* entity, bool swap);

private:
    friend class CDBFile;

    // Only the database names its tables: it finds them by a name index.
    unsigned int SetTableName(const QString& name);
    void Append(CDBEntity* entity);
    void Append(CDBEntity* entity, const QString& storedName);
    // Puts the entity at the end in place of the first one of its stored
    // name, with its changed mark set.
    void Put(std::unique_ptr<CDBEntity> entity, const QString& storedName);
    // Takes the entity out of the list and destroys it.
    void Remove(CDBEntity* entity);
    void Clear();

    char m_Name[DBLayout::kNameSize];
    unsigned long long m_nStoredEntityCount = 0;
    QList<CDBEntity*> m_Entities;
    unsigned long long m_nReadOffset = 0;
    unsigned long long m_nWrittenOffset = 0;
    // Name to the first entity of that name, built on the first lookup and
    // kept up as entities come and go, so that replacing values one by one
    // never rebuilds it; only a rename, or removing the first of two
    // entities of one name (an image may hold such), drops it.
    mutable QHash<QString, CDBEntity*> m_Index;
    mutable bool m_bIndexValid = false;
    // Whether the list holds some name twice: the valid index has one entry
    // per name.
    bool HasDuplicateNames() const { return m_Index.size() < m_Entities.size(); }
};
