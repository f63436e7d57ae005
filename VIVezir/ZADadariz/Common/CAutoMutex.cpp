#include "CAutoMutex.h"

#include "CMutexAddon.h"

CAutoMutex::CAutoMutex(CMutexAddon* mutex) : CAutoMutex(mutex, true) {}

CAutoMutex::CAutoMutex(CMutexAddon* mutex, bool lock) : m_pMutex(mutex), m_bLocked(lock)
{
    if (m_pMutex != nullptr && m_bLocked)
        m_pMutex->lock();
}

CAutoMutex::~CAutoMutex()
{
    if (m_pMutex != nullptr && m_bLocked)
        m_pMutex->unlock();
}
