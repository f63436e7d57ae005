// The image object's interface to its private-data store: tables of typed
// entities kept in tag 50740. The typed reads and writes are templates in
// the header; these are the table test, the raw forms and the deletions.
#include "CTIFFImageExpansion.h"

bool CTIFFImageExpansion::HasDNGPrivateData(const QString& table)
{
    return UsePrivateData(false, [&](CDBFile& store) { return store.HasTable(table) ? 0u : 1u; });
}

bool CTIFFImageExpansion::SetDNGPrivateDataParameter(const QString& table, const QString& entity,
                                                     unsigned long long type, void* data, unsigned long long size)
{
    return UsePrivateData(true, [&](CDBFile& store) { return store.SetEntity(table, entity, type, data, size, true); });
}

bool CTIFFImageExpansion::GetDNGPrivateDataParameter(const QString& table, const QString& entity,
                                                     unsigned long long& type, void** data, unsigned long long& size)
{
    return UsePrivateData(false, [&](CDBFile& store) {
        return store.GetEntity(&GetInternalQFileObject(), table, entity, type, data, size);
    });
}

bool CTIFFImageExpansion::GetDNGPrivateDataParameterBestMatchUnbuffered(const QString& table, const QString& entity,
                                                                        void* buffer, unsigned long long size)
{
    return UsePrivateData(false, [&](CDBFile& store) {
        return store.GetEntityBestMatchUnbuffered(&GetInternalQFileObject(), table, entity, buffer, size);
    });
}

bool CTIFFImageExpansion::GetDNGPrivateDataParameterSize(const QString& table, const QString& entity,
                                                         unsigned long long& size)
{
    return UsePrivateData(false, [&](CDBFile& store) { return store.GetEntitySize(table, entity, size); });
}

bool CTIFFImageExpansion::DeleteDNGPrivateData(const QString& table, const QString& entity)
{
    return UsePrivateData(true, [&](CDBFile& store) { return store.DeleteEntity(table, entity); });
}

bool CTIFFImageExpansion::DeleteDNGPrivateData(const QString& table)
{
    return UsePrivateData(true, [&](CDBFile& store) { return store.DeleteTable(table); });
}
