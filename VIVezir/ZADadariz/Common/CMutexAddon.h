#pragma once

#include <QMutex>

// One non-recursive mutex: the lock of a TIFF image object. A thread that
// locks it twice blocks for ever.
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
    mutable QMutex m_Mutex;
};
