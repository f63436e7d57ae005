#pragma once

#include <atomic>
#include <mutex>

// One object of T per deliverable that compiles this library in: made by the
// first GetInstance call (on whichever thread comes first), handed to every
// later call, and never destroyed, so it outlives every caller, static
// destructors included. Every call is counted.
template <typename T>
class CSingleton
{
public:
    static T* GetInstance()
    {
        std::call_once(m_Created, [] { m_pInstance.store(new T); });
        m_nInstanceCount.fetch_add(1);
        return m_pInstance.load();
    }
    static unsigned long GetInstanceCount() { return m_nInstanceCount.load(); }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    inline static std::once_flag m_Created;
    inline static std::atomic<T*> m_pInstance{nullptr};
    inline static std::atomic<unsigned long> m_nInstanceCount{0};
};
