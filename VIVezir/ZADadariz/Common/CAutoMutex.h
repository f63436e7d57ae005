#pragma once

class CMutexAddon;

// Holds a CMutexAddon for the extent of one scope. The flag form lets an
// operation run under a lock its caller already holds: that caller passes
// false and the guard neither locks nor unlocks.
class CAutoMutex
{
public:
    explicit CAutoMutex(CMutexAddon* mutex);
    CAutoMutex(CMutexAddon* mutex, bool lock);
    virtual ~CAutoMutex();
    CAutoMutex(const CAutoMutex&) = delete;
    CAutoMutex& operator=(const CAutoMutex&) = delete;

private:
    CMutexAddon* m_pMutex;
    bool m_bLocked;
};
