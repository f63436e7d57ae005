#pragma once

// The plug-in's nine entry points, resolved once from the built module, and
// record calls in the shape tests use them.

#include "QVPData.h"

#include <QString>

class RawDngApi
{
public:
    // The loaded plug-in; null (with the reason in `error`) when it cannot
    // be loaded or lacks an entry point.
    static RawDngApi* Get(QString* error = nullptr);

    int Create(const QString& path, QVPHandle& handle) const;
    int Open(const QString& path, QVPHandle& handle) const;
    int Flush(QVPHandle handle) const { return m_flush(handle); }
    int Close(QVPHandle handle) const { return m_close(handle); }
    bool Has(QVPHandle handle, UInt32 id, UInt32 subId = 0) const { return m_has(handle, id, subId); }
    int Get(QVPHandle handle, QVPData& record) const { return m_get(handle, &record, nullptr, nullptr); }
    int Set(QVPHandle handle, QVPData& record) const { return m_set(handle, &record, nullptr, nullptr); }
    int Delete(QVPHandle handle, UInt32 id) const;

    // A record of `size` bytes at `data`, version 1 unless told.
    int Get(QVPHandle handle, UInt32 id, void* data, UInt64 size, UInt32 version = 1) const;
    int Set(QVPHandle handle, UInt32 id, const void* data, UInt64 size, UInt32 version = 1) const;
    template <typename Record>
    int Get(QVPHandle handle, UInt32 id, Record& record) const
    {
        return Get(handle, id, &record, sizeof(record));
    }
    template <typename Record>
    int Set(QVPHandle handle, UInt32 id, const Record& record) const
    {
        return Set(handle, id, &record, sizeof(record));
    }

private:
    int (*m_create)(const unsigned short*, QVPHandle*) = nullptr;
    int (*m_open)(const unsigned short*, QVPHandle*) = nullptr;
    int (*m_flush)(QVPHandle) = nullptr;
    int (*m_close)(QVPHandle) = nullptr;
    bool (*m_has)(QVPHandle, UInt32, UInt32) = nullptr;
    int (*m_get)(QVPHandle, QVPData*, QVPProgress*, void*) = nullptr;
    int (*m_set)(QVPHandle, QVPData*, QVPProgress*, void*) = nullptr;
    int (*m_remove)(QVPHandle, QVPData*, QVPProgress*, void*) = nullptr;
};
