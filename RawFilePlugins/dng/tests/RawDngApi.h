#pragma once

// The plug-in's nine entry points, resolved once from the built module as a
// host resolves them, and record calls in the shape tests use them. Every
// test program loads the plug-in through this one loader.

#include "QVPData.h"

#include <QString>

class RawDngApi
{
public:
    // The entry points themselves, for tests of the C boundary.
    struct EntryPoints
    {
        int (*create)(const unsigned short*, QVPHandle*) = nullptr;
        int (*open)(const unsigned short*, QVPHandle*) = nullptr;
        int (*flush)(QVPHandle) = nullptr;
        int (*close)(QVPHandle) = nullptr;
        UInt32 (*supported)(QVPHandle, UInt32, UInt32) = nullptr;
        bool (*has)(QVPHandle, UInt32, UInt32) = nullptr;
        int (*get)(QVPHandle, QVPData*, QVPProgress*, void*) = nullptr;
        int (*set)(QVPHandle, QVPData*, QVPProgress*, void*) = nullptr;
        int (*remove)(QVPHandle, QVPData*, QVPProgress*, void*) = nullptr;
    };

    // The loaded plug-in; null (with the reason in `error`) when it cannot
    // be loaded or lacks an entry point.
    static RawDngApi* Get(QString* error = nullptr);

    const EntryPoints& Entries() const { return m_entry; }

    int Create(const QString& path, QVPHandle& handle) const;
    int Open(const QString& path, QVPHandle& handle) const;
    int Flush(QVPHandle handle) const { return m_entry.flush(handle); }
    int Close(QVPHandle handle) const { return m_entry.close(handle); }
    bool Has(QVPHandle handle, UInt32 id, UInt32 subId = 0) const { return m_entry.has(handle, id, subId); }
    int Get(QVPHandle handle, QVPData& record) const { return m_entry.get(handle, &record, nullptr, nullptr); }
    int Set(QVPHandle handle, QVPData& record) const { return m_entry.set(handle, &record, nullptr, nullptr); }
    int Delete(QVPHandle handle, QVPData& record) const { return m_entry.remove(handle, &record, nullptr, nullptr); }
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
    EntryPoints m_entry;
};
