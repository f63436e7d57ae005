#include "RawDngApi.h"

#include "TKPlugin.h"
#include "TKString.h"

#include <string>

namespace {

template <typename F>
bool Resolve(TKPlugin& plugin, const char* name, F& function)
{
    function = reinterpret_cast<F>(plugin.Resolve(name));
    return function != nullptr;
}

int WithPath(int (*entry)(const unsigned short*, QVPHandle*), const QString& path, QVPHandle& handle)
{
    const std::u16string text = path.toStdU16String();
    return entry(reinterpret_cast<const unsigned short*>(text.c_str()), &handle);
}

} // namespace

RawDngApi* RawDngApi::Get(QString* error)
{
    // Kept loaded until the process ends, as a host keeps it: unloading
    // would drop the module's own process-wide tables under their users.
    static TKPlugin& plugin = *new TKPlugin(TKPath(TKString(TARVIK_PLUGIN_DIR "/RawFiles/RawDng.bundle")));
    static RawDngApi api;
    static const bool ready = [] {
        EntryPoints& e = api.m_entry;
        return plugin.Load() && Resolve(plugin, "Create", e.create) && Resolve(plugin, "Open", e.open)
            && Resolve(plugin, "Flush", e.flush) && Resolve(plugin, "Close", e.close)
            && Resolve(plugin, "GetSupportedDataVersion", e.supported) && Resolve(plugin, "HasData", e.has)
            && Resolve(plugin, "GetData", e.get) && Resolve(plugin, "SetData", e.set)
            && Resolve(plugin, "DeleteData", e.remove);
    }();
    if (!ready && error != nullptr)
        *error = plugin.IsLoaded() ? QStringLiteral("an entry point is missing") : QString(plugin.GetLoadError());
    return ready ? &api : nullptr;
}

int RawDngApi::Create(const QString& path, QVPHandle& handle) const
{
    return WithPath(m_entry.create, path, handle);
}

int RawDngApi::Open(const QString& path, QVPHandle& handle) const
{
    return WithPath(m_entry.open, path, handle);
}

int RawDngApi::Delete(QVPHandle handle, UInt32 id) const
{
    QVPData record = QVPRecord(id, 0);
    return m_entry.remove(handle, &record, nullptr, nullptr);
}

int RawDngApi::Get(QVPHandle handle, UInt32 id, void* data, UInt64 size, UInt32 version) const
{
    QVPData record = QVPRecord(id, 0, data, size);
    record.version = version;
    return m_entry.get(handle, &record, nullptr, nullptr);
}

int RawDngApi::Set(QVPHandle handle, UInt32 id, const void* data, UInt64 size, UInt32 version) const
{
    QVPData record = QVPRecord(id, 0, const_cast<void*>(data), size);
    record.version = version;
    return m_entry.set(handle, &record, nullptr, nullptr);
}
