#include "DNGHandleRegistry.h"

#include "DNGFile.h"

namespace {

std::uint64_t KeyOf(QVPHandle handle)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

} // namespace

QVPHandle DNGHandleRegistry::Add(std::unique_ptr<DNGFile> file)
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    const std::uint64_t key = ++m_lastSerial << 32;
    m_files.emplace(key, std::move(file));
    return reinterpret_cast<QVPHandle>(static_cast<std::uintptr_t>(key));
}

DNGFile* DNGHandleRegistry::Find(QVPHandle handle)
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    const auto found = m_files.find(KeyOf(handle));
    return found != m_files.end() ? found->second.get() : nullptr;
}

bool DNGHandleRegistry::Remove(QVPHandle handle)
{
    std::unique_ptr<DNGFile> file;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        const auto found = m_files.find(KeyOf(handle));
        if (found == m_files.end())
            return false;
        file = std::move(found->second);
        m_files.erase(found);
    }
    return true; // the file is destroyed outside the lock
}
