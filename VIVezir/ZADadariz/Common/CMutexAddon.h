#pragma once

#include <mutex>

// One non-recursive mutex: the lock of a TIFF image object. A thread that
// locks it twice blocks for ever. A standard mutex rather than Qt's, whose
// lock the thread checker cannot see (Qt is not built with it).
class CMutexAddon
{
public:
    CMutexAddon();
    virtual ~CMutexAddon();
    CMutexAddon(const CMutexAddon&) = delete;
    CMutexAddon& operator=(const CMutexAddon&) = delete;

    void lock() const;
    void unlock() const;

private:
    mutable std::mutex m_Mutex;
};
